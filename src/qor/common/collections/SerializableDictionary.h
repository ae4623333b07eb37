#pragma once

#include "base/collections/OrderedMap.h"
#include "base/reflection/SerializationHooks.h"
#include "base/reflection/Serializer.h"
#include "qor/common/collections/Null.h"
#include "qor/common/collections/UntypedDictionary.h"

namespace Qor {

template <class... Arguments>
class SerializableDictionaryBase;

/// `SerializableDictionaryBase<>` is the root of all kinds, for one type test.
template <>
class SerializableDictionaryBase<> {
public:
    virtual ~SerializableDictionaryBase() = default;

    /// A view that reads and changes this dictionary, and must not outlive it.
    virtual std::unique_ptr<IUntypedDictionary> Untyped() = 0;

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
    using Pair = std::pair<TKey, TValue>;

    using Map::Add;
    using Map::Contains;
    using Map::Map;
    using Map::Remove;
    SerializableDictionaryBase() = default;

    explicit SerializableDictionaryBase(const Map& dict) : Map(dict) {}
    SerializableDictionaryBase(const Map& dict, Base::KeyComparison comparer) : Map(comparer) {
        for (const auto& [key, value] : dict)
            this->Add(key, value);
    }

    /// From what `GetObjectData` gave. The map is empty until `OnDeserialization`.
    explicit SerializableDictionaryBase(std::same_as<Base::Json> auto info) : m_Info(std::move(info)) {}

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

    static constexpr bool IsReadOnly() { return false; }

    void Add(const Pair& pair) { Add(pair.first, pair.second); }

    /// These two ask for the value to be equal as well.
    bool Contains(const Pair& pair) const {
        const TValue* value = this->Find(pair.first);
        return value && *value == pair.second;
    }
    bool Remove(const Pair& pair) { return Contains(pair) && Remove(pair.first); }

    /// Throws when the pairs do not fit into `pairs` from `index` on.
    void CopyTo(std::span<Pair> pairs, int index) const { Detail::CopyEntries(*this, pairs, index); }

    std::unique_ptr<IUntypedDictionary> Untyped() final {
        return std::make_unique<Detail::UntypedDictionary<Map>>(*this);
    }

    /// Takes any range of pairs. A repeated key keeps its last value.
    template <class Pairs>
    void CopyFrom(const Pairs& dict) {
        const std::vector<Pair> pairs(dict.begin(), dict.end()); // It may be this map.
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

    /// The live map with its comparison, for storing outside an asset. The two arrays play no part in it.
    Base::Json GetObjectData() const {
        return Base::Json::Object{{"ignoreCase", this->Comparison() == Base::KeyComparison::IgnoreCase},
                                  {"keys", Base::ToJson(Base::Value::Of(this->Keys()))},
                                  {"values", Base::ToJson(Base::Value::Of(this->Values()))}};
    }

    /// Fills the map from the data that it was made with, once. Throws for data that does not fit.
    void OnDeserialization() {
        const std::optional<Base::Json> info = std::exchange(m_Info, std::nullopt);
        if (!info)
            return;
        const auto keys = ReadList<TKey>(*info, "keys");
        const auto values = ReadList<TValue>(*info, "values");
        if (keys.size() != values.size())
            throw Base::InvalidDataError("The dictionary's keys and values differ in number.");

        Map map;
        if constexpr (std::same_as<TKey, std::string>)
            if (const Base::Json* ignoreCase = info->Find("ignoreCase"); ignoreCase && ignoreCase->AsBool())
                map = Map(Base::KeyComparison::IgnoreCase);
        for (std::size_t i = 0; i < keys.size(); ++i)
            map.Add(keys[i], values[i]);
        Map::operator=(std::move(map));
    }

protected:
    virtual void SetValue(std::vector<TValueStorage>& storage, std::size_t i, const TValue& value) const = 0;
    virtual TValue GetValue(const std::vector<TValueStorage>& storage, std::size_t i) const = 0;

private:
    void OnBeforeSave() final { OnBeforeSerialize(); }
    void OnAfterLoad() final { OnAfterDeserialize(); }

    template <class T>
    static std::vector<T> ReadList(const Base::Json& info, std::string_view name) {
        const Base::Json* stored = info.Find(name);
        if (!stored)
            throw Base::InvalidDataError("The dictionary's data has no " + std::string(name) + ".");
        std::vector<T> list;
        Base::FromJson(*stored, Base::Value::Refer(list));
        return list;
    }

    std::optional<Base::Json> m_Info;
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
