#pragma once

#include "engine/core/Object.h"

#include <fmt/format.h>

#include <string>
#include <variant>

namespace Qor {

/// Names whoever asks for a callback: a text by its value, an object by its identity. It does not keep the
/// object alive, so unregister before the object goes.
class Listener {
public:
    Listener() = default;
    Listener(std::nullptr_t) {}
    Listener(std::string name) : m_Key(std::move(name)) {}
    Listener(std::string_view name) : m_Key(std::string(name)) {}
    Listener(const char* name) : m_Key(name ? Key(std::string(name)) : Key()) {}

    template <class T>
    Listener(const T* object) {
        if constexpr (std::derived_from<T, Engine::Object>)
            m_Key = object ? Key(object->Id()) : Key();
        else
            m_Key = object ? Key(static_cast<const void*>(object)) : Key();
    }

    template <class T>
    Listener(const std::shared_ptr<T>& object) : Listener(object.get()) {}

    /// Still names the object after it has been destroyed.
    template <class T>
    Listener(const Engine::Handle<T>& object) : m_Key(object.Id() != 0 ? Key(object.Id()) : Key()) {}

    explicit operator bool() const { return m_Key.index() != 0; }
    bool IsText() const { return std::holds_alternative<std::string>(m_Key); }

    /// The text, or what tells the object from others.
    std::string ToString() const {
        if (const auto* address = std::get_if<const void*>(&m_Key))
            return fmt::format("{}", *address);
        if (const auto* id = std::get_if<Engine::ObjectId>(&m_Key))
            return fmt::format("#{}", *id);
        return IsText() ? std::get<std::string>(m_Key) : std::string();
    }

    bool operator==(const Listener&) const = default;
    std::size_t Hash() const { return std::hash<Key>()(m_Key); }

private:
    using Key = std::variant<std::monostate, const void*, Engine::ObjectId, std::string>;

    Key m_Key;
};

} // namespace Qor

template <>
struct std::hash<Qor::Listener> {
    std::size_t operator()(const Qor::Listener& listener) const { return listener.Hash(); }
};
