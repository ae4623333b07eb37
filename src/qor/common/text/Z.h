#pragma once

#include "base/text/Format.h"
#include "qor/common/text/tresk.h"

namespace Qor {

/// Formatting on the main thread that allocates nothing while the pools last.
///
///     std::string title = Z::F("{0}: {1}/{2}", name, done, total);
///
/// Read each handler exactly once: one that is never read keeps its text for good.
class Z {
public:
    static treskHandler S(tresk format) { return tresk::Format(std::move(format)); }

    /// Joins two to six texts, of which null ones count as empty.
    template <class... Texts>
        requires(sizeof...(Texts) >= 2 && sizeof...(Texts) <= 6)
    static treskHandler C(const Texts&... texts) {
        constexpr std::string_view places = "{0}{1}{2}{3}{4}{5}";
        return tresk::Format(places.substr(0, 3 * sizeof...(Texts)), Standard(texts)...);
    }

    /// Up to four values of any type, each in its standard text form: 1.5f is "1.5", and `tresk(1.5f)` is
    /// "1.500".
    template <class... Values>
        requires(sizeof...(Values) >= 1 && sizeof...(Values) <= 4)
    static treskHandler F(tresk::Pattern format, Values&&... values) {
        return tresk::Format(format, Standard(values)...);
    }

    /// Five to seven arguments, each converted to a `tresk`: here 1.5f is "1.500".
    template <class... Args>
        requires(sizeof...(Args) >= 5 && sizeof...(Args) <= 7)
    static treskHandler F(tresk::Pattern format, Args&&... args) {
        return tresk::Format(format, std::forward<Args>(args)...);
    }

private:
    /// Something that a `tresk` can refer to and that reads as the value's standard text.
    template <class T>
    static decltype(auto) Standard(T& value) {
        using Plain = std::remove_const_t<T>;
        constexpr bool isNumber = std::integral<Plain> && !std::same_as<Plain, bool> &&
                                  !std::same_as<Plain, char> && !std::same_as<Plain, char16_t> &&
                                  !std::same_as<Plain, char32_t>;
        if constexpr (isNumber)
            return NumberText(+value);
        else if constexpr (std::same_as<T, const tresk>)
            return value.ToString();
        else if constexpr (std::convertible_to<T&, std::string_view> || std::is_null_pointer_v<Plain>)
            return (value);
        else if constexpr (std::same_as<Plain, treskHandler>)
            return value.ToString().value_or(std::string());
        else
            return Base::ToText(value);
    }
};

} // namespace Qor
