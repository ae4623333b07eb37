#pragma once

#include "base/Error.h"
#include "base/reflection/Value.h"

#include <span>

namespace Qor {

/// A dictionary as tools see it, which do not know its types. What it hands out are copies. A key that is
/// none throws `ArgumentNullError`; storing under or of the wrong type throws `InvalidCastError`.
class IUntypedDictionary {
public:
    using Entry = std::pair<Base::Value, Base::Value>;

    virtual ~IUntypedDictionary() = default;

    virtual int Count() const = 0;
    virtual std::vector<Entry> Entries() const = 0;
    virtual std::vector<Base::Value> Keys() const = 0;
    virtual std::vector<Base::Value> Values() const = 0;

    /// Throws when the entries do not fit into `array` from `index` on.
    virtual void CopyTo(std::span<Entry> array, int index) const = 0;

    /// For these three a key of another type is merely absent. `Get` then gives none.
    virtual bool Contains(const Base::Value& key) const = 0;
    virtual Base::Value Get(const Base::Value& key) const = 0;
    virtual void Remove(const Base::Value& key) = 0;

    virtual void Set(const Base::Value& key, const Base::Value& value) = 0;
    /// Throws `ArgumentError` when the key is present.
    virtual void Add(const Base::Value& key, const Base::Value& value) = 0;
    virtual void Clear() = 0;

    static constexpr bool IsReadOnly() { return false; }
    static constexpr bool IsFixedSize() { return false; }
    static constexpr bool IsSynchronized() { return false; }
};

namespace Detail {

template <class Entries, class Entry>
void CopyEntries(const Entries& entries, std::span<Entry> array, int index) {
    if (index < 0 || index > std::ssize(array))
        throw Base::OutOfRangeError("index");
    if (std::ssize(entries) > std::ssize(array) - index)
        throw Base::ArgumentError("The array has no room for all the entries.");
    for (const auto& entry : entries)
        array[index++] = entry;
}

/// The untyped view of an `OrderedMap`, which must outlive it.
template <class Map>
class UntypedDictionary final : public IUntypedDictionary {
    using Value = Base::Value;
    using Key = Map::key_type;
    using Item = Map::mapped_type;

public:
    explicit UntypedDictionary(Map& map) : m_Map(map) {}

    int Count() const override { return static_cast<int>(m_Map.size()); }

    std::vector<Entry> Entries() const override {
        return Collect(
            [](const Key& key, const Item& item) { return Entry(Value::Of(key), Value::Of(item)); });
    }
    std::vector<Value> Keys() const override {
        return Collect([](const Key& key, const Item&) { return Value::Of(key); });
    }
    std::vector<Value> Values() const override {
        return Collect([](const Key&, const Item& item) { return Value::Of(item); });
    }
    void CopyTo(std::span<Entry> array, int index) const override { CopyEntries(Entries(), array, index); }

    bool Contains(const Value& key) const override {
        return Checked(key).template Is<Key>() && m_Map.Contains(KeyOf(key));
    }
    Value Get(const Value& key) const override {
        return Contains(key) ? Value::Of(m_Map.At(KeyOf(key))) : Value();
    }
    void Remove(const Value& key) override {
        if (Contains(key))
            m_Map.Remove(KeyOf(key));
    }

    void Set(const Value& key, const Value& value) override { m_Map.Set(KeyOf(key), value.As<Item>()); }
    void Add(const Value& key, const Value& value) override { m_Map.Add(KeyOf(key), value.As<Item>()); }
    void Clear() override { m_Map.Clear(); }

private:
    static const Value& Checked(const Value& key) {
        if (!key)
            throw Base::ArgumentNullError("key");
        return key;
    }

    static Key KeyOf(const Value& key) { return Checked(key).template As<Key>(); }

    template <class Convert>
    auto Collect(Convert convert) const {
        std::vector<std::invoke_result_t<Convert, const Key&, const Item&>> all;
        all.reserve(m_Map.size());
        for (const auto& [key, item] : m_Map)
            all.push_back(convert(key, item));
        return all;
    }

    Map& m_Map;
};

} // namespace Detail
} // namespace Qor
