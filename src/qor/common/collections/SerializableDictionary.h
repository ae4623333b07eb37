#pragma once

#include "base/collections/OrderedMap.h"
#include "base/reflection/SerializationHooks.h"
#include "qor/common/collections/Null.h"

namespace Qor {

template <class... Arguments>
class SerializableDictionaryBase;

/// `SerializableDictionaryBase<>` is the root of all kinds, for one type test.
template <>
class SerializableDictionaryBase<> {
public:
    virtual ~SerializableDictionaryBase() = default;

protected:
    SerializableDictionaryBase() = default;
    SerializableDictionaryBase(const SerializableDictionaryBase&) = default;
    SerializableDictionaryBase& operator=(const SerializableDictionaryBase&) = default;
};

/// An `OrderedMap` that is stored as two arrays, `{"m_keys": [...], "m_values": [...]}`, with its values in
/// the form `TValueStorage`. One thread at a time. Register each concrete kind:
///
///     Prices::BindFields(assembly.Class<Prices>("Game.Prices"));
template <class TKey, class TValue, class TValueStorage>
class SerializableDictionaryBase<TKey, TValue, TValueStorage> : public SerializableDictionaryBase<>,
                                                                public Base::OrderedMap<TKey, TValue>,
                                                                public Base::ISerializationHooks {
    using Map = Base::OrderedMap<TKey, TValue>;

public:
    using Map::Map;
    SerializableDictionaryBase() = default;

    explicit SerializableDictionaryBase(const Map& dict) : Map(dict) {}
    SerializableDictionaryBase(const Map& dict, Base::KeyComparison comparer) : Map(comparer) {
        for (const auto& [key, value] : dict)
            this->Add(key, value);
    }

    template <class ClassBuilder>
    static void BindFields(ClassBuilder builder) {
        builder.Field("m_keys", &SerializableDictionaryBase::m_keys).Private();
        builder.Field("m_values", &SerializableDictionaryBase::m_values).Private();
    }

    int Count() const { return static_cast<int>(this->size()); }
    bool ContainsKey(Map::KeyView key) const { return this->Contains(key); }
    bool TryGetValue(Map::KeyView key, TValue& value) const {
        return Detail::CopyFound(this->Find(key), value);
    }

    /// Takes any range of pairs. A repeated key keeps its last value.
    template <class Pairs>
    void CopyFrom(const Pairs& dict) {
        const std::vector<std::pair<TKey, TValue>> pairs(dict.begin(), dict.end()); // It may be this map.
        this->Clear();
        for (const auto& [key, value] : pairs)
            this->Set(key, value);
    }

    void OnBeforeSerialize() {
        m_keys = this->Keys();
        m_values.emplace(this->size());
        std::size_t i = 0;
        for (const auto& [key, value] : *this)
            SetValue(*m_values, i++, value);
    }

    /// Arrays that are missing or differ in length are ignored.
    void OnAfterDeserialize() {
        if (!m_keys || !m_values || m_keys->size() != m_values->size())
            return;
        this->Clear();
        for (std::size_t i = 0; i < m_keys->size(); ++i)
            this->Set((*m_keys)[i], GetValue(*m_values, i));
        m_keys.reset();
        m_values.reset();
    }

protected:
    virtual void SetValue(std::vector<TValueStorage>& storage, std::size_t i, const TValue& value) const = 0;
    virtual TValue GetValue(const std::vector<TValueStorage>& storage, std::size_t i) const = 0;

private:
    void OnBeforeSave() final { OnBeforeSerialize(); }
    void OnAfterLoad() final { OnAfterDeserialize(); }

    std::optional<std::vector<TKey>> m_keys;
    std::optional<std::vector<TValueStorage>> m_values;
};

/// The kind whose values are stored as they are.
template <class TKey, class TValue>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue, TValue> {
public:
    using SerializableDictionaryBase<TKey, TValue, TValue>::SerializableDictionaryBase;

protected:
    void SetValue(std::vector<TValue>& storage, std::size_t i, const TValue& value) const override {
        storage[i] = value;
    }
    TValue GetValue(const std::vector<TValue>& storage, std::size_t i) const override { return storage[i]; }
};

} // namespace Qor
