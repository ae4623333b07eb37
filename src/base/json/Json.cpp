/*
 * Converts between Json and nlohmann's ordered_json, which does the parsing and printing and keeps
 * members in their order. Parse and ToString each go through one recursive converter. The As
 * methods rest on Expect, which returns a reference into the value or throws with a short
 * description of what was found. Find, At and Set look up members by key through AsObject.
 */
#include "base/json/Json.h"

#include "base/Error.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>

namespace Base {
namespace {

using Library = nlohmann::ordered_json;

constexpr int DeepestNesting = 200;

Json FromLibrary(const Library& value) {
    switch (value.type()) {
    case Library::value_t::boolean: return value.get<bool>();
    case Library::value_t::number_integer: return value.get<std::int64_t>();
    case Library::value_t::number_unsigned: return value.get<std::uint64_t>();
    case Library::value_t::number_float: return value.get<double>();
    case Library::value_t::string: return value.get<std::string>();
    case Library::value_t::array: {
        Json::Array items;
        for (const Library& item : value)
            items.push_back(FromLibrary(item));
        return items;
    }
    case Library::value_t::object: {
        Json::Object members;
        for (const auto& [key, member] : value.items())
            members.emplace_back(key, FromLibrary(member));
        return members;
    }
    default: return nullptr;
    }
}

Library ToLibrary(const Json& value) {
    return std::visit(
        []<class T>(const T& data) {
            if constexpr (std::same_as<T, Json::Array>) {
                Library items = Library::array();
                for (const Json& item : data)
                    items.push_back(ToLibrary(item));
                return items;
            } else if constexpr (std::same_as<T, Json::Object>) {
                Library members = Library::object();
                for (const auto& [key, member] : data)
                    members[key] = ToLibrary(member);
                return members;
            } else {
                return Library(data);
            }
        },
        value.GetData());
}

[[noreturn]] void ThrowExpected(std::string_view expected, const Json& found) {
    // Arrays and objects are only named, since printing one could mean converting a great tree;
    // other values are cut to 40 characters.
    const std::string text = found.IsArray() ? "an array" : found.IsObject() ? "an object" : found.ToString();
    throw InvalidDataError(fmt::format("Expected {}, found {:.40}.", expected, text));
}

template <class T>
const T& Expect(const Json& value, std::string_view expected) {
    if (const T* data = std::get_if<T>(&value.GetData()))
        return *data;
    ThrowExpected(expected, value);
}

} // namespace

Json::Json(float value) {
    // The shortest digits that identify the float are read back as a double, so 0.1f becomes 0.1
    // and not 0.10000000149011612.
    const std::string digits = fmt::format("{}", value);
    std::from_chars(digits.data(), digits.data() + digits.size(), m_Data.emplace<double>(value));
}

Json Json::Parse(std::string_view text) {
    // FromLibrary recurses once per level, so the limit bounds its use of the stack. This error is
    // no Library::exception and passes the catch below unchanged.
    const auto boundDepth = [](int depth, Library::parse_event_t, Library&) {
        if (depth > DeepestNesting)
            throw InvalidDataError("The JSON text is nested too deeply.");
        return true;
    };
    try {
        return FromLibrary(Library::parse(text, boundDepth));
    } catch (const Library::exception& error) {
        const std::string_view message = error.what();
        // The library's message starts with a bracketed code and a space follows it, hence none
        // after the colon here. Without a bracket npos + 1 is 0 and the whole message stays.
        throw InvalidDataError(fmt::format("Malformed JSON:{}", message.substr(message.find(']') + 1)));
    }
}

std::string Json::ToString(int indent) const {
    // An indent of 0 would still break lines, so it becomes -1, which gives one line. Invalid
    // UTF-8 is replaced instead of throwing, so that ThrowExpected can print such a text.
    return ToLibrary(*this).dump(indent > 0 ? indent : -1, ' ', false, Library::error_handler_t::replace);
}

bool Json::AsBool() const {
    return Expect<bool>(*this, "true or false");
}

std::int64_t Json::AsInt64() const {
    // A value held as a double is refused even when it is whole.
    return Expect<std::int64_t>(*this, "an integer");
}

std::int32_t Json::AsInt32() const {
    if (!std::in_range<std::int32_t>(AsInt64()))
        ThrowExpected("a 32-bit integer", *this);
    return static_cast<std::int32_t>(AsInt64());
}

double Json::AsDouble() const {
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    if (const auto* integer = std::get_if<std::int64_t>(&m_Data))
        return static_cast<double>(*integer);
    if (const auto* large = std::get_if<std::uint64_t>(&m_Data))
        return static_cast<double>(*large);
    return Expect<double>(*this, "a number");
}

const std::string& Json::AsString() const {
    return Expect<std::string>(*this, "a text");
}

const Json::Array& Json::AsArray() const {
    return Expect<Array>(*this, "an array");
}

const Json::Object& Json::AsObject() const {
    return Expect<Object>(*this, "an object");
}

const Json* Json::Find(std::string_view key) const {
    for (const auto& [name, member] : AsObject())
        if (name == key)
            return &member;
    return nullptr;
}

const Json& Json::At(std::string_view key) const {
    if (const Json* member = Find(key))
        return *member;
    throw InvalidDataError(fmt::format("\"{}\" is missing.", key));
}

void Json::Set(std::string_view key, Json value) {
    // A null value turns into an object on its first Set; other kinds throw in Find.
    if (IsNull())
        m_Data = Object();
    if (const Json* member = Find(key))
        const_cast<Json&>(*member) = std::move(value);
    else
        std::get<Object>(m_Data).emplace_back(key, std::move(value));
}

} // namespace Base
