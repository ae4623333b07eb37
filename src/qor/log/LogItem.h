#pragma once

#include "base/reflection/Value.h"
#include "qor/log/RefCount.h"

#include <string_view>

namespace Qor {
class TStringBuilder;
}

namespace Qor::Log {

/// A value on its way into a log item: a text, which is only referred to, a number, or a boxed object.
/// Null is written as nothing.
struct LogArgument {
    LogArgument(const std::convertible_to<std::string_view> auto& value) : text(value) {}
    LogArgument(const char* value) : text(value ? value : "") {}
    LogArgument(char* value) : text(value ? value : "") {}
    LogArgument(std::nullptr_t) {}
    LogArgument(Base::Value value) : object(std::move(value)) {}
    template <class T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    LogArgument(T value) : object(Base::Value::Of(value)) {}

    std::string_view text;
    Base::Value object;
};

/// One value of a log item: the object if there is one, else the text. A pooled item keeps its text's
/// storage.
struct LogValue {
    /// Always inlined: every log call makes one for each of its values.
    [[gnu::always_inline]] void Assign(const LogArgument& argument) {
        text.clear();
        text.append(argument.text);
        object = argument.object;
    }

    std::string text;
    Base::Value object;
};

/// One log event, shared by every appender that accepts it. An appender calls `AddRef` before it queues the
/// item and `Release` when it has written it; the values do not change in between.
class LogItem final : public RefCount<std::vector<LogValue>>, public std::enable_shared_from_this<LogItem> {
public:
    explicit LogItem(std::size_t itemCnt) : RefCount(std::vector<LogValue>(itemCnt)) {}

    using RefCount::Dispose;

    /// For the one who hands the item out, before the first hold: the item then keeps itself alive until its
    /// last holder lets go, so that a holder needs only a plain pointer and touches no shared count.
    const std::shared_ptr<LogItem>& KeepSelf(std::shared_ptr<LogItem> self) {
        return m_Self = std::move(self);
    }
    /// Undoes `KeepSelf` for an item that nobody took.
    std::shared_ptr<LogItem> DropSelf() { return std::move(m_Self); }

    /// When set, its text ends the line.
    std::shared_ptr<TStringBuilder> StringBuilder;

private:
    void Dispose(bool disposing) override;

    std::shared_ptr<LogItem> m_Self;
};

/// Idle log items, by their number of values. Safe on any thread.
class LogItemPool {
public:
    /// The item may still hold an earlier event's values. From now on at most `capacity` idle items of this
    /// size are kept.
    static std::shared_ptr<LogItem> Acquire(std::size_t itemCnt, std::size_t capacity);

    /// Ignores an item that still has holders.
    static void Release(std::shared_ptr<LogItem> item);
};

} // namespace Qor::Log
