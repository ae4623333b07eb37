/*
 * Reads style declarations and style sheets, and finds out which rules apply to an element.
 * Style::Parse splits declarations and hands each to Set, which fills one optional member; a
 * member left unset means that the style has no say about it. StyleSheet::Parse blanks out
 * comments, reads selectors into chains of parts, and uses Style::Parse for the text between the
 * braces. Apply later merges the style of each matching rule into the caller's, in the order of
 * the sheet. Bad input throws InvalidDataError, to which the sheet parser adds a line number.
 */
#include "engine/ui/elements/Style.h"

#include "base/Error.h"
#include "engine/ui/elements/Element.h"

#include <charconv>

namespace Engine::Ui {
namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Gives at least one piece, and keeps empty ones: "a;;b" yields "a", "" and "b", and an empty text
// yields one empty piece. Callers have to skip or reject those. The pieces are views into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    // A run of blanks leaves empty pieces, which are dropped, so a returned word has at least one
    // character. The selector parser relies on this when it looks at word[0].
    for (std::string_view piece : Split(Trim(text), ' '))
        if (!(piece = Trim(piece)).empty())
            words.push_back(piece);
    return words;
}

// Being noreturn, it can end functions such as Choose and ToEdges that have no value left to
// return.
[[noreturn]] void Bad(std::string_view property, std::string_view value) {
    throw Base::InvalidDataError(
        fmt::format("Bad value \"{}\" for the style property \"{}\"", value, property));
}

float Number(std::string_view property, std::string_view text) {
    std::string_view digits = text;
    if (digits.ends_with("px"))
        digits.remove_suffix(2);
    float value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must use up the whole text, so "12px" gives 12, but "12 px", "12em" and a bare
    // "px" are refused. The message shows the text with its suffix.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        Bad(property, text);
    return value;
}

Length ToLength(std::string_view property, std::string_view text) {
    // The flag marks a percentage, and the number stays as written: "50%" becomes {50, true}, not
    // 0.5.
    if (text.ends_with('%'))
        return {Number(property, text.substr(0, text.size() - 1)), true};
    return {Number(property, text), false};
}

Edges ToEdges(std::string_view property, std::string_view text) {
    std::vector<float> v;
    for (std::string_view word : Words(text))
        v.push_back(Number(property, word));
    // The text has the order of CSS (top, right, bottom, left), whereas Edges starts at the left:
    // "1 2 3 4" becomes {4, 1, 2, 3}, and "1 2" becomes {2, 1, 2, 1}. Three values, which CSS
    // would allow, are refused, as is an empty text.
    switch (v.size()) {
    case 1: return {v[0], v[0], v[0], v[0]};
    case 2: return {v[1], v[0], v[1], v[0]};
    case 4: return {v[3], v[0], v[1], v[2]};
    default: Bad(property, text);
    }
}

template <class E>
E Choose(std::string_view property, std::string_view text,
         std::initializer_list<std::pair<std::string_view, E>> choices) {
    for (const auto& [word, value] : choices)
        if (word == text)
            return value;
    Bad(property, text);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An unset value leaves the target as it is, so merging can replace a value but not clear one.
template <class T>
void Take(std::optional<T>& to, const std::optional<T>& from) {
    if (from)
        to = from;
}

} // namespace

Color ParseColor(std::string_view text) {
    text = Trim(text);
    if (text == "transparent")
        return Colors::Clear;
    if (text == "white")
        return Colors::White;
    if (text == "black")
        return Colors::Black;
    std::vector<int> digits;
    // The first character is skipped here and checked below. An empty text must not be cut at 1,
    // where substr would throw its own out_of_range. Characters that are not hex digits enter the
    // list as -1 and make the colour invalid.
    for (char c : text.substr(text.empty() ? 0 : 1))
        digits.push_back(HexDigit(c));
    const bool valid = text.starts_with('#') && std::ranges::find(digits, -1) == digits.end() &&
                       (digits.size() == 3 || digits.size() == 6 || digits.size() == 8);
    if (!valid)
        throw Base::InvalidDataError(fmt::format("Bad colour \"{}\"", text));
    // A single digit stands for itself doubled: 8 means 88 in hex, which is 136 / 255, the same as
    // 8 / 15.
    if (digits.size() == 3)
        return {digits[0] / 15.0f, digits[1] / 15.0f, digits[2] / 15.0f, 1};
    const auto channel = [&](std::size_t i) {
        // A pair beyond the end reads as 1, which makes six-digit colours opaque. "#ff8000" gives
        // 1, 128 / 255, 0 and alpha 1; with eight digits the last pair is the alpha.
        return i + 1 < digits.size() ? static_cast<float>(digits[i] * 16 + digits[i + 1]) / 255 : 1.0f;
    };
    return {channel(0), channel(2), channel(4), channel(6)};
}

// Set values of `over` win. Margin and padding are replaced as a whole, not edge by edge. A
// property that Set can fill must be listed here too, or it would be lost as soon as a rule is
// applied.
void Style::Merge(const Style& over) {
    Take(display, over.display);
    Take(position, over.position);
    Take(direction, over.direction);
    Take(alignItems, over.alignItems);
    Take(textAlign, over.textAlign);
    Take(width, over.width);
    Take(height, over.height);
    Take(minWidth, over.minWidth);
    Take(minHeight, over.minHeight);
    Take(maxWidth, over.maxWidth);
    Take(maxHeight, over.maxHeight);
    Take(left, over.left);
    Take(top, over.top);
    Take(right, over.right);
    Take(bottom, over.bottom);
    Take(margin, over.margin);
    Take(padding, over.padding);
    Take(grow, over.grow);
    Take(borderWidth, over.borderWidth);
    Take(radius, over.radius);
    Take(fontSize, over.fontSize);
    Take(gap, over.gap);
    Take(background, over.background);
    Take(color, over.color);
    Take(borderColor, over.borderColor);
    Take(accent, over.accent);
}

void Style::Set(std::string_view property, std::string_view value) {
    const std::string_view p = Trim(property);
    const std::string_view v = Trim(value);
    // Shared by align-items and text-align, so both accept the same words, and "left" and "start"
    // mean the same.
    const auto align = [&] {
        return Choose<Align>(p, v,
                             {{"stretch", Align::Stretch},
                              {"start", Align::Start},
                              {"left", Align::Start},
                              {"center", Align::Center},
                              {"end", Align::End},
                              {"right", Align::End}});
    };
    // The tables pair a property's name with the member it fills, so another length, number or
    // colour needs just a row here besides its line in Merge.
    const std::pair<std::string_view, std::optional<Length> Style::*> lengths[] = {
        {"width", &Style::width},        {"height", &Style::height},
        {"min-width", &Style::minWidth}, {"min-height", &Style::minHeight},
        {"max-width", &Style::maxWidth}, {"max-height", &Style::maxHeight},
        {"left", &Style::left},          {"top", &Style::top},
        {"right", &Style::right},        {"bottom", &Style::bottom}};
    const std::pair<std::string_view, std::optional<float> Style::*> numbers[] = {
        {"flex-grow", &Style::grow},
        {"border-width", &Style::borderWidth},
        {"border-radius", &Style::radius},
        {"font-size", &Style::fontSize},
        {"gap", &Style::gap}};
    const std::pair<std::string_view, std::optional<Color> Style::*> colors[] = {
        {"background-color", &Style::background},
        {"color", &Style::color},
        {"border-color", &Style::borderColor},
        {"accent-color", &Style::accent}};
    for (const auto& [name, member] : lengths)
        if (p == name)
            return void(this->*member = ToLength(p, v));
    for (const auto& [name, member] : numbers)
        if (p == name)
            return void(this->*member = Number(p, v));
    for (const auto& [name, member] : colors)
        if (p == name) {
            // ParseColor doesn't know the property, so its error is replaced by one that names it.
            try {
                return void(this->*member = ParseColor(v));
            } catch (const Base::InvalidDataError&) {
                Bad(p, v);
            }
        }
    if (p == "display")
        display = Choose<Display>(p, v, {{"flex", Display::Shown}, {"none", Display::None}});
    else if (p == "position")
        position =
            Choose<Position>(p, v, {{"relative", Position::Relative}, {"absolute", Position::Absolute}});
    else if (p == "flex-direction")
        direction = Choose<Direction>(p, v, {{"column", Direction::Column}, {"row", Direction::Row}});
    else if (p == "align-items")
        alignItems = align();
    else if (p == "text-align")
        textAlign = align();
    else if (p == "margin")
        margin = ToEdges(p, v);
    else if (p == "padding")
        padding = ToEdges(p, v);
    else
        throw Base::InvalidDataError(fmt::format("Unknown style property \"{}\"", p));
}

Style Style::Parse(std::string_view declarations) {
    Style style;
    // The split at semicolons comes first, so a value cannot contain one. Blank pieces are
    // skipped, which allows a trailing semicolon. When a property appears twice, the later
    // declaration wins.
    for (std::string_view declaration : Split(declarations, ';')) {
        if (Trim(declaration).empty())
            continue;
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos)
            throw Base::InvalidDataError(
                fmt::format("A style declaration needs a colon: \"{}\"", Trim(declaration)));
        style.Set(declaration.substr(0, colon), declaration.substr(colon + 1));
    }
    return style;
}

Handle<StyleSheet> StyleSheet::Parse(std::string_view text) {
    auto sheet = std::make_shared<StyleSheet>();
    // Where the rule being read begins. It lives outside the try block because the handler turns
    // it into a line number.
    std::size_t at = 0;
    const auto lineOf = [&](std::size_t offset) {
        return 1 + std::count(text.begin(), text.begin() + offset, '\n');
    };
    try {
        std::string clean(text); // Comments become blanks, so offsets and lines stay.
        for (std::size_t open; (open = clean.find("/*")) != std::string::npos;) {
            const std::size_t close = clean.find("*/", open + 2);
            if (close == std::string::npos) {
                at = open;
                throw Base::InvalidDataError("A comment is not closed");
            }
            // Line breaks inside the comment survive, and every other character is overwritten in
            // place, so an offset into `clean` is on the same line in `text`.
            for (std::size_t i = open; i < close + 2; ++i)
                if (clean[i] != '\n')
                    clean[i] = ' ';
        }
        while ((at = clean.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
            const std::size_t open = clean.find('{', at);
            // A missing opening brace carries over into `close`, so one test covers both. The
            // first closing brace ends the rule; blocks do not nest.
            const std::size_t close = open == std::string::npos ? open : clean.find('}', open);
            if (close == std::string::npos)
                throw Base::InvalidDataError("A rule needs braces");
            Rule rule;
            // Commas separate alternatives, and blanks separate the parts of one chain, outermost
            // first. ".panel Button.big#ok, Label" gives two chains: the first has a part with
            // class "panel", then one with type "Button", class "big" and name "ok".
            for (std::string_view selector : Split(std::string_view(clean).substr(at, open - at), ',')) {
                std::vector<Part> chain;
                for (std::string_view word : Words(selector)) {
                    Part part;
                    std::size_t i = 0;
                    const auto token = [&] {
                        const std::size_t start = i;
                        while (i < word.size() && word[i] != '.' && word[i] != '#')
                            ++i;
                        // Copied into a string, because the sheet outlives `clean`, which the
                        // words point into.
                        return std::string(word.substr(start, i - start));
                    };
                    if (word[0] != '.' && word[0] != '#')
                        part.type = token();
                    while (i < word.size()) {
                        const char kind = word[i++];
                        std::string value = token();
                        // Catches a mark with nothing behind it, as in "Button." or "a..b".
                        if (value.empty())
                            throw Base::InvalidDataError(fmt::format("Bad selector \"{}\"", Trim(selector)));
                        if (kind == '.')
                            part.classes.push_back(std::move(value));
                        else
                            part.name = std::move(value);
                    }
                    chain.push_back(std::move(part));
                }
                // Refuses "a, , b" and a rule without a selector, and guarantees the last part
                // that Matches reads with back().
                if (chain.empty())
                    throw Base::InvalidDataError("A rule has an empty selector");
                rule.selectors.push_back(std::move(chain));
            }
            rule.style = Style::Parse(std::string_view(clean).substr(open + 1, close - open - 1));
            sheet->m_Rules.push_back(std::move(rule));
            at = close + 1;
        }
    } catch (const Base::InvalidDataError& error) {
        const std::size_t where = std::min(at, text.size());
        throw Base::InvalidDataError(fmt::format("Style sheet, line {}: {}", lineOf(where), error.Message()));
    }
    // Made while `sheet` still points to the object; the move below leaves it null.
    Handle<StyleSheet> handle = sheet.get();
    Adopt(std::move(sheet));
    return handle;
}

// Whatever a part leaves out matches anything. The type is compared with Kind() alone, so a
// selector for a base type does not reach derived kinds that return another name. All the classes
// listed must be present.
bool StyleSheet::Matches(const Part& part, const Element& element) {
    if (!part.type.empty() && part.type != "*" && part.type != element.Kind())
        return false;
    if (!part.name.empty() && part.name != element.Name())
        return false;
    return std::ranges::all_of(part.classes, [&](const std::string& c) { return element.HasClass(c); });
}

bool StyleSheet::Matches(const std::vector<Part>& chain, const Element& element) {
    if (!Matches(chain.back(), element))
        return false;
    // For ".a .b Label", a label inside .b inside .a starts with next at 2; the ancestor .b brings
    // it to 1 and .a to 0, which is a match. Ancestors that fit no part are passed over. Taking
    // the nearest fit is enough, since it leaves the most ancestors for the outer parts.
    std::size_t next = chain.size() - 1; // Parts before this one are matched by ancestors, innermost first.
    for (const Element* e = element.Parent(); e && next > 0; e = e->Parent())
        if (Matches(chain[next - 1], *e))
            --next;
    return next == 0;
}

void StyleSheet::Apply(const Element& element, Style& style) const {
    // Order alone decides between rules: a later "Label" rule overrides an earlier "#title" one,
    // unlike in CSS, where the name would weigh more. A rule is merged once, however many of its
    // selectors match.
    for (const Rule& rule : m_Rules)
        if (std::ranges::any_of(rule.selectors, [&](const auto& chain) { return Matches(chain, element); }))
            style.Merge(rule.style);
}

} // namespace Engine::Ui
