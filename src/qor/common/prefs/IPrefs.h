#pragma once

#include "base/reflection/Value.h"

#include <string_view>

namespace Qor::Prefs {

/// A store of values by name: numbers, texts, truth values, `Base::Json`, and lists, maps and objects of
/// registered types.
class IPrefs {
public:
    virtual ~IPrefs() = default;

    template <class T>
    void Set(std::string_view key, const T& value) {
        SetValue(key, Base::Value::Of(value));
    }

    /// Converts between numbers, texts and truth values. Throws `ConversionError` for a value that a `T`
    /// cannot hold.
    template <class T>
    T Get(std::string_view key, T defaultValue = T()) const {
        const std::optional<Base::Value> value = GetValue(key, Base::TypeOf<T>());
        return value ? value->As<T>() : std::move(defaultValue);
    }
    /// A null default is empty text.
    std::string Get(std::string_view key, const char* defaultValue) const {
        return Get<std::string>(key, defaultValue ? defaultValue : "");
    }

    /// Adds to the stored number, or to `defaultValue`, in one step. Returns the sum, which wraps around.
    virtual std::int64_t Add(std::string_view key, std::int64_t value, std::int64_t defaultValue) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    /// A copy, oldest first.
    virtual std::vector<std::string> GetKeys() const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Save() = 0;

protected:
    virtual void SetValue(std::string_view key, const Base::Value& value) = 0;
    /// Nothing when the key is absent.
    virtual std::optional<Base::Value> GetValue(std::string_view key, const Base::Type& type) const = 0;
};

} // namespace Qor::Prefs
