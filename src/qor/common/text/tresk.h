#pragma once

#include "base/text/TextView.h"
#include "qor/common/text/NumberText.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace Qor {

/// The ticket for a formatted text, good for one read. Equal texts that wait at the same time share a ticket.
struct treskHandler {
    /// Hands over the text. When there is none, logs an error and gives nothing.
    std::optional<std::string> ToString() const;
    operator std::string() const { return ToString().value_or(std::string()); }

    std::int32_t hash = 0;
};

/// A short text from pools of ready-made strings, and the formatter that works with them. `Z` has the usual
/// entry points.
///
///     std::string label = tresk::Format("{0} x{1}", name, 1.5f);  // "sword x1.500"
///
/// Main thread only. One made from a view, a literal or a named string refers to those characters, as a
/// `string_view` does; a text that waits for its handler always owns its own.
class tresk {
public:
    static constexpr int INITIAL_CACHE_CAPACITY = 128;
    static constexpr int INITIAL_STACK_CAPACITY = 48;
    static constexpr int INITIAL_BLOCK_CAPACITY = 32;
    static constexpr int INITIAL_INTERN_CAPACITY = 256;
    static constexpr int INITIAL_OPEN_CAPACITY = 5;
    static constexpr int INITIAL_SHALLOW_CAPACITY = 100;
    static constexpr char NEW_ALLOC_CHAR = 'X';
    static constexpr int DecimalAccuracy = 3;
    static constexpr std::size_t MaxArguments = 9;

    /// A format's pattern, which unlike an argument must not be null.
    class Pattern {
    public:
        Pattern(const char* text);
        Pattern(const std::string& text) : m_Text(text) {}
        Pattern(std::string_view text) : m_Text(text) {}

        std::string_view Text() const { return m_Text; }

    private:
        std::string_view m_Text;
    };

    /// Starts the pools afresh and forgets the waiting texts. The first use does this with the constants
    /// above. Shallow texts are plain values that need no pool, so the third and the last two are unused.
    static void Initialize(int cache_capacity, int stack_capacity, int block_capacity, int intern_capacity,
                           int open_capacity, int shallowCache_capacity);

    static tresk get(int length);
    /// A null text is empty.
    static tresk get(Base::TextView value);
    static tresk getShallow(Base::TextView value) { return std::string_view(value); }

    tresk(std::string_view value) : m_Borrowed(value), m_IsShallow(true) {}
    tresk(const std::string& value) : tresk(std::string_view(value)) {}
    tresk(const char* value) : tresk(value ? std::string_view(value) : std::string_view()) {}
    tresk(std::nullptr_t) : tresk(std::string_view()) {}
    tresk(const NumberText& value) : tresk(value.View()) {}
    tresk(std::string&& value) : m_Value(std::move(value)), m_IsShallow(true) {}
    /// Throws `NotSupportedError` unless `shallow`.
    tresk(Base::TextView value, bool shallow);

    /// "True" or "False".
    tresk(std::same_as<bool> auto value) : tresk(get(value ? "True" : "False")) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    tresk(T value) : tresk(get(NumberText(+value).View())) {}
    /// Always three fraction digits; further ones are cut off.
    tresk(float value);

    /// Gives a pooled string back. Later calls do nothing.
    void Dispose();
    bool IsDisposed() const { return m_IsDisposed; }
    bool IsShallow() const { return m_IsShallow; }

    std::string_view ToString() const { return m_Borrowed.data() ? m_Borrowed : m_Value; }
    operator std::string_view() const { return ToString(); }
    std::int32_t GetHashCode() const;

    /// Parks the text as it is. A string that is moved in comes out again without a copy.
    static treskHandler Format(tresk input);

    /// Fills the places "{0}" to "{9}", of which one without an argument prints as nothing; there are no
    /// escapes and no format specifiers. Disposes of every argument that is a `tresk`, also when it fails.
    template <class... Args>
        requires(sizeof...(Args) >= 1 && sizeof...(Args) <= MaxArguments)
    static treskHandler Format(Pattern input, Args&&... args) {
        return FormatSlots(input.Text(), {Slot(std::forward<Args>(args))...});
    }

    /// Takes a waiting text. When there is none, logs an error and gives nothing.
    static std::optional<tresk> GettreskByHash(std::int32_t hash);

    static void CheckMainThread();

private:
    friend struct treskHandler;
    struct Pooled {};

    tresk(Pooled, std::string&& value) : m_Value(std::move(value)) {}

    // A converted argument lives until the end of the call's full expression.
    static tresk* Slot(tresk& argument) { return &argument; }
    static tresk* Slot(tresk&& argument) { return &argument; }

    static treskHandler FormatSlots(std::string_view input, std::initializer_list<tresk*> args);

    std::string m_Value;
    std::string_view m_Borrowed;
    bool m_IsShallow = false;
    bool m_IsDisposed = false;
};

} // namespace Qor
