/*
 * Splits a shader's text into shared code, passes and settings, line by line. Includes are read
 * recursively through the same loop, so an included file may hold directives as well. Ordinary
 * lines go to the pass that is open, or to the shared text when there is none, which makes the
 * position of a line matter. A directive that cannot be read ends the parse with an exception.
 */
#include "engine/graphics/gl/ShaderSource.h"

#include "base/Error.h"
#include "engine/assets/BuiltInResources.h"

#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>

namespace Engine::Gl {
namespace {

// Variants keep their keywords as bits of a 32-bit number, so a 33rd would have no bit.
constexpr std::size_t MaxKeywords = 32;

class Parser {
public:
    ShaderSource Parse(std::string_view text) {
        std::istringstream lines{std::string(text)};
        ReadLines(lines);
        if (m_Source.passes.empty())
            throw Base::InvalidDataError("A shader needs a pass or a kernel.");
        return std::move(m_Source);
    }

private:
    void ReadLines(std::istream& lines) {
        for (std::string line; std::getline(lines, line);) {
            // Lines that do not start with # yield no first word and fall through to the code. So
            // do #define and #if, which are left to the GLSL compiler.
            std::istringstream words(line.starts_with('#') ? line : "");
            words.imbue(std::locale::classic());
            const std::string first = Next(words);
            if (first == "#include")
                Include(Next(words));
            else if (first == "#extension")
                m_Source.extensions += line + '\n';
            else if (first != "#pragma")
                (IsInPass() ? m_Source.passes.back().code : m_Source.shared) += line + '\n';
            else if (!ReadDirective(words))
                throw Base::InvalidDataError("Faulty shader directive: " + line);
        }
    }

    // A file is put in once for the shared text or once for each pass, and not in a pass when the
    // shared text has it already. The name is noted before the file is read, so files that include
    // each other come to an end.
    void Include(const std::string& name) {
        if (m_IncludedByAll.contains(name) ||
            !(IsInPass() ? m_IncludedByPass : m_IncludedByAll).insert(name).second)
            return;
        std::ifstream file(BuiltInResources::FindFile("shaders/" + name).value_or(""));
        if (!file)
            throw Base::InvalidDataError("There is no shader include " + name + ".");
        ReadLines(file);
    }

    bool ReadDirective(std::istream& words) {
        const std::string directive = Next(words);
        if (directive == "pass" || directive == "kernel")
            return ReadPass(words, directive == "kernel");
        if (directive == "keywords")
            return ReadKeywords(words);
        if (directive == "default")
            return ReadDefault(words);
        if (directive == "queue")
            return static_cast<bool>(words >> m_Source.queue);
        if (directive == "property") {
            // The property comes first and the uniform second, but the uniform is the key. Naming
            // a uniform twice or leaving out a word makes the directive faulty.
            const std::string property = Next(words);
            return static_cast<bool>(m_Source.properties.emplace(Next(words), property).second && words);
        }
        return IsInPass() && ReadState(directive, Next(words), m_Source.passes.back());
    }

    bool ReadPass(std::istream& words, bool isKernel) {
        Pass& pass = m_Source.passes.emplace_back(Pass{.name = Next(words), .isKernel = isKernel});
        for (std::string define; words >> define;) {
            // "SIZE=8" becomes "#define SIZE 8".
            std::ranges::replace(define, '=', ' ');
            pass.defines += "#define " + define + '\n';
        }
        // Passes are compiled separately, so each needs its own copy of an include.
        m_IncludedByPass.clear();
        return !pass.name.empty();
    }

    bool ReadKeywords(std::istream& words) {
        for (std::string keyword; words >> keyword;)
            if (std::ranges::count(m_Source.keywords, PropertyId(keyword)) == 0)
                m_Source.keywords.emplace_back(keyword);
        return m_Source.keywords.size() <= MaxKeywords;
    }

    bool ReadDefault(std::istream& words) {
        const std::string property = Next(words);
        Vec4 value;
        int count = 0;
        for (float number = 0; count < 4 && words >> number;)
            value[count++] = number;
        m_Source.defaults.SetVector(property, value);
        return count > 0;
    }

    static bool ReadState(const std::string& directive, const std::string& word, Pass& pass) {
        if (directive == "blend")
            return Choose(pass.blend, word, {"off", "alpha", "premultiplied", "add"});
        if (directive == "cull")
            return Choose(pass.cull, word, {"back", "front", "off"});
        return directive == "depth" && Choose(pass.depth, word, {"write", "test", "off"});
    }

    template <class Enum>
    static bool Choose(Enum& choice, std::string_view word, std::initializer_list<std::string_view> names) {
        // The position in the list is the enum's value, so the names must keep the enum's order:
        // "add" is at 3, as is Blend::Add. An unknown word gives a number past the end, but the
        // false answer makes ReadLines throw before it is used.
        const auto name = std::ranges::find(names, word);
        choice = static_cast<Enum>(name - names.begin());
        return name != names.end();
    }

    // Takes a bare word or a quoted one with spaces, without its quotes. Gives an empty string at
    // the end of the line.
    static std::string Next(std::istream& words) {
        std::string word;
        words >> std::quoted(word);
        return word;
    }

    // A kernel does not count, so the lines below it join the shared text. All kernels of a file
    // thus compile the same code and differ by their defines.
    bool IsInPass() const { return !m_Source.passes.empty() && !m_Source.passes.back().isKernel; }

    ShaderSource m_Source;
    std::set<std::string> m_IncludedByAll;
    std::set<std::string> m_IncludedByPass;
};

} // namespace

ShaderSource ShaderSource::Parse(std::string_view text) {
    return Parser().Parse(text);
}

std::optional<int> ShaderSource::FindPass(std::string_view name) const {
    const auto pass = std::ranges::find(passes, name, &Pass::name);
    return pass == passes.end() ? std::nullopt : std::optional(static_cast<int>(pass - passes.begin()));
}

} // namespace Engine::Gl
