"""Writes each C++ block of the given Markdown files to OUT/NAME.cpp, exactly as it is printed.

usage: snippets.py ROOT OUT DOCUMENT...

A block is fenced by a line "```cpp" and a line "```", and the line just before its fence names it:
"<!-- snippet: NAME -->", which the rendered page does not show. Every block needs a name of its own, so that
none goes unbuilt. Prints one line "NAME;KIND" a block, KIND being "assembly" for a block that declares a
hot-update assembly and "code" for the rest. Files are rewritten only when they change, and files of blocks that
are gone are removed.
"""

import pathlib
import re
import sys

NAME = re.compile(r"<!-- snippet: ([a-z0-9-]+) -->")
# A fence that looks like C++ but would not be built.
LOOKALIKE = re.compile(r"```\s*(c\+\+|cxx|cc|hpp|h|C\+\+|CPP)\s*$")


def fail(document, number, message):
    sys.exit(f"{document}:{number}: {message}")


def blocks(root, document):
    lines = (root / document).read_text(encoding="utf-8").split("\n")
    number = 0
    while number < len(lines):
        line = lines[number]
        if LOOKALIKE.fullmatch(line):
            fail(document, number + 1, 'a C++ block is fenced "```cpp", so that it is built')
        if line != "```cpp":
            number += 1
            continue
        named = NAME.fullmatch(lines[number - 1]) if number else None
        if not named:
            fail(document, number + 1, 'name the block on the line before it: "<!-- snippet: NAME -->"')
        end = number + 1
        while end < len(lines) and lines[end] != "```":
            end += 1
        if end == len(lines):
            fail(document, number + 1, "the block has no end")
        yield named.group(1), number + 2, lines[number + 1 : end]
        number = end + 1


def main():
    root, out, documents = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3:]
    out.mkdir(parents=True, exist_ok=True)
    written = set()
    for document in documents:
        for name, first, code in blocks(root, document):
            if name in written:
                fail(document, first - 1, f'a second block is named "{name}"')
            written.add(name)
            # Errors then point into the document.
            text = f'#line {first} "{document}"\n' + "\n".join(code) + "\n"
            path = out / f"{name}.cpp"
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                path.write_text(text, encoding="utf-8")
            kind = "assembly" if any(line.startswith("QOR_ASSEMBLY(") for line in code) else "code"
            print(f"{name};{kind}")
    for stale in out.glob("*.cpp"):
        if stale.stem not in written:
            stale.unlink()


main()
