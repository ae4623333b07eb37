#pragma once

#include "engine/core/Color.h"
#include "engine/core/Object.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Ui {

class Element;

enum class Display : std::uint8_t { Shown, None };
enum class Position : std::uint8_t { Relative, Absolute };
enum class Direction : std::uint8_t { Column, Row };
enum class Align : std::uint8_t { Stretch, Start, Center, End };

/// A length in layout units (pixels at the document's scale), or a share of the parent's inner size.
struct Length {
    float value = 0;
    bool isPercent = false;

    float Resolve(float whole) const { return isPercent ? whole * value / 100 : value; }
    bool operator==(const Length&) const = default;
};

struct Edges {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Edges&) const = default;
};

/// Style values, each unset until a rule or the element itself sets it. Unset values fall back to the
/// defaults of `ComputedStyle`; `color` and `fontSize` are inherited from the parent.
struct Style {
    std::optional<Display> display;
    std::optional<Position> position;
    std::optional<Direction> direction;
    std::optional<Align> alignItems;
    std::optional<Align> textAlign;
    std::optional<Length> width, height, minWidth, minHeight, maxWidth, maxHeight;
    std::optional<Length> left, top, right, bottom;
    std::optional<Edges> margin, padding;
    std::optional<float> grow, borderWidth, radius, fontSize, gap;
    std::optional<Color> background, color, borderColor, accent;

    /// Takes every value that `over` sets.
    void Merge(const Style& over);

    /// Sets one property from its text, as a style sheet writes it ("min-height", "48"). Throws
    /// `InvalidDataError` for an unknown property or a malformed value.
    void Set(std::string_view property, std::string_view value);

    /// Parses "name: value; name: value".
    static Style Parse(std::string_view declarations);
};

/// Every style value of an element once the sheets, its own style and its parent's are applied.
struct ComputedStyle {
    Display display = Display::Shown;
    Position position = Position::Relative;
    Direction direction = Direction::Column;
    Align alignItems = Align::Stretch;
    Align textAlign = Align::Start;
    std::optional<Length> width, height, minWidth, minHeight, maxWidth, maxHeight;
    std::optional<Length> left, top, right, bottom;
    Edges margin, padding;
    float grow = 0, borderWidth = 0, radius = 0, fontSize = 16, gap = 0;
    Color background = Colors::Clear, color = Colors::White, borderColor = Colors::Clear;
    Color accent{0.25f, 0.55f, 1, 1};
};

/// A list of rules, each a set of selectors and the values they give. A selector is a chain of compound
/// parts separated by blanks, each part an optional type name and any number of ".class" and "#name"
/// (as in `GroupBox.lines Label`); a chain matches an element that matches its last part and has ancestors
/// that match the others in order. `*` matches any element.
///
/// The format, with comments between slash-stars:
///
///     .panel Button, #m_ok { min-height: 48; background: #202833e6; padding: 8 16; }
///
/// Rules apply in the order of the sheets from the root down, and of the rules within each sheet: later
/// ones win, and an element's own style wins over all. Main thread only.
class StyleSheet final : public AssetObject {
public:
    static constexpr std::string_view Extension = ".style";

    /// Throws `InvalidDataError` with the line of the fault.
    static Handle<StyleSheet> Parse(std::string_view text);

    /// Merges into `style` the values of every rule that matches `element`.
    void Apply(const Element& element, Style& style) const;

private:
    struct Part {
        std::string type, name;
        std::vector<std::string> classes;
    };
    struct Rule {
        std::vector<std::vector<Part>> selectors;
        Style style;
    };

    static bool Matches(const std::vector<Part>& chain, const Element& element);
    static bool Matches(const Part& part, const Element& element);

    std::vector<Rule> m_Rules;
};

/// Reads "#rgb", "#rrggbb", "#rrggbbaa" and a few names. Throws `InvalidDataError`.
Color ParseColor(std::string_view text);

} // namespace Engine::Ui
