/*
 * Writes reflected objects as JSON, fills them from JSON and copies them, in three walks over a
 * type's stored members. `Writer` goes by the type a value has at run time, `Reader` by the
 * declared type and any type name in the JSON, and `Cloner` works without JSON. How a member is
 * held steers all three: inline objects belong to their holder, shared ones may be of a derived
 * type, and links are not followed into their target's members. Hooks run before an object's
 * members are read out and after they are filled in.
 */
#include "base/reflection/Serializer.h"

#include "base/Decimal.h"
#include "base/Error.h"
#include "base/reflection/Conversion.h"
#include "base/reflection/Type.h"

namespace Base {
namespace {

// Depth starts at 0 and grows by one per container or object, so `Writer` accepts 64 levels and
// throws at the 65th. This is what ends the walk when shared objects refer to each other in a
// cycle.
constexpr int DeepestNesting = 64;
constexpr std::string_view TypeKey = "$type";

// Relies on the order of `TypeKind`: the kinds from `Struct` on count as composite. `Decimal` is
// excepted, so it is handled as a plain value and not member by member.
bool IsComposite(const Type& type) {
    return type.Kind() >= TypeKind::Struct && &type != &TypeOf<Decimal>();
}

/// An array has no stored members, so it would pass for an empty object and lose its items.
void RefuseArray(const Type& type) {
    if (type.IsArray())
        throw NotSupportedError("A " + type.FullName() + " cannot be stored; use a list.");
}

bool IsContainer(const Type& type) {
    return type.Kind() == TypeKind::List || type.Kind() == TypeKind::Map;
}

void CallHook(const Value& object, void (ISerializationHooks::*hook)()) {
    if (const auto hooks = object.GetType()->Shape().hooks)
        (hooks(object.Box().get())->*hook)();
}

int Deeper(int depth, const Type& type) {
    if (depth >= DeepestNesting)
        throw InvalidOperationError("A " + type.FullName() + " contains itself, or is nested too deeply.");
    return depth + 1;
}

Value NewObject(const Type& type) {
    // With a public constructor the default value is skipped and `Create` makes the object;
    // without one, `Create` is only the fallback for a null default.
    Value object = type.FindConstructor(BindingFlags::Public) ? Value() : type.DefaultValue();
    return object ? object : type.Create();
}

class Writer {
public:
    explicit Writer(JsonOptions options) : m_Options(options) {}

    Json Write(const Value& value, TypeUse use, int depth) const {
        if (!value)
            return nullptr;
        const Type& type = *value.GetType();
        if (type.Kind() == TypeKind::Bool)
            return value.As<bool>();
        if (type.Kind() == TypeKind::Float)
            return value.As<float>();
        if (type.IsNumber())
            return std::visit([](auto number) { return Json(number); }, ToNumber(value));
        if (IsContainer(type))
            return WriteContainer(value, Deeper(depth, type));
        // A link to an object falls through to `ToString` below, so its target's members are not
        // written.
        if (IsComposite(type) && use.holding != Holding::Link)
            return WriteObject(value, use, Deeper(depth, type));
        return value.ToString();
    }

private:
    Json WriteContainer(const Value& container, int depth) const {
        const TypeShape& shape = container.GetType()->Shape();
        Json::Array items;
        Json::Object members;
        // Null items are kept whatever `omitNulls` says, so a list keeps its length and positions.
        shape.forEach(container.Box().get(), [&](const Value& key, const Value& item) {
            if (shape.kind == TypeKind::List)
                items.push_back(Write(item, shape.element, depth));
            else
                members.emplace_back(key.ToString(), Write(item, shape.element, depth));
        });
        return shape.kind == TypeKind::List ? Json(std::move(items)) : Json(std::move(members));
    }

    Json WriteObject(const Value& object, TypeUse use, int depth) const {
        const Type& type = *object.GetType();
        RefuseArray(type);
        // Must come before the members are read, as the hook may refresh them.
        CallHook(object, &ISerializationHooks::OnBeforeSave);

        Json::Array items;
        Json::Object members;
        // The type name is written only where the declared type would not tell: a shared
        // `Component` member that holds a `Game.Door` gets "$type": "Game.Door", and one that
        // holds a plain `Component` gets none.
        if (use.holding == Holding::Shared && use.type != &type)
            members.emplace_back(TypeKey, type.FullName());
        for (const DataMember* member : type.StoredMembers()) {
            Json json = Write(member->Get(object), member->use, depth);
            // In array form a member is known by its position alone, so nulls stay in: without the
            // null, [1, null, 3] would give 3 to the second member.
            if (type.IsStoredAsArray())
                items.push_back(std::move(json));
            else if (!json.IsNull() || !m_Options.omitNulls)
                members.emplace_back(member->name, std::move(json));
        }
        return type.IsStoredAsArray() ? Json(std::move(items)) : Json(std::move(members));
    }

    JsonOptions m_Options;
};

class Reader {
public:
    explicit Reader(const LinkResolver& links) : m_Links(links) {}

    /// Of the member that was being read; after an error, the one at fault.
    const std::string& Path() const { return m_Path; }

    // Goes by the type's members and not by the JSON: a name that no member has is ignored, and a
    // member missing from the JSON keeps its value. Likewise, [1, 2] for three members leaves the
    // third alone.
    void Fill(const Json& json, const Value& object) {
        const Type& type = *object.GetType();
        if (IsContainer(type))
            return FillContainer(json, object);
        RefuseArray(type);

        const std::vector<const DataMember*> members = type.StoredMembers();
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (!type.IsStoredAsArray()) {
                if (const Json* stored = json.Find(members[i]->name))
                    ReadMember(*stored, object, *members[i]);
            } else if (i < json.AsArray().size()) {
                ReadMember(json.AsArray()[i], object, *members[i]);
            }
        }
        CallHook(object, &ISerializationHooks::OnAfterLoad);
    }

private:
    // The path is cut back only when `work` returns. When it throws, the steps stay in `m_Path`
    // for the message in `FromJson`, such as `doors[2].speed`; undoing them during unwinding would
    // lose the place.
    template <class Work>
    void Within(std::string_view step, Work work) {
        const std::size_t length = m_Path.size();
        m_Path.append(length == 0 || step.starts_with('[') ? "" : ".").append(step);
        work();
        m_Path.resize(length);
    }

    void ReadMember(const Json& json, const Value& object, const DataMember& member) {
        Within(member.name, [&] {
            // Start from the present value, so that a nested object keeps what its holder gave it.
            const bool isNested = member.use.holding == Holding::Inline && IsComposite(*member.use.type);
            const Value value = Read(json, member.use, isNested ? member.Get(object) : Value());
            // `Get` may have given a copy, so a filled object has to be set back. Without a
            // setter, only what was filled in place remains.
            if (member.setter)
                member.Set(object, value);
        });
    }

    void FillContainer(const Json& json, const Value& container) {
        const TypeShape& shape = container.GetType()->Shape();
        const auto add = [&](const std::string& label, const Value& key, const Json& item) {
            Within("[" + label + "]",
                   [&] { shape.add(container.Box().get(), key, Read(item, shape.element, {})); });
        };
        if (shape.kind == TypeKind::Map) {
            for (const auto& [key, item] : json.AsObject())
                add(key, FromText(*shape.key.type, key), item);
        } else {
            for (std::size_t i = 0; i < json.AsArray().size(); ++i)
                add(std::to_string(i), {}, json.AsArray()[i]);
        }
    }

    Value Read(const Json& json, TypeUse use, Value present) {
        const Type& type = *use.type;
        // A JSON null leaves a nested object as it was, but gives a null value for a shared or
        // linked one.
        if (json.IsNull())
            return use.holding == Holding::Inline ? present : Value();
        if (use.holding == Holding::Link)
            return m_Links ? m_Links(json, type) : throw InvalidDataError("A link cannot be followed here.");
        if (type.Kind() == TypeKind::Bool)
            return Value::Of(json.AsBool());
        if (type.IsNumber() || (type.IsEnum() && json.IsNumber()))
            return FromNumber(type, ReadNumber(json, type));
        if (!IsContainer(type) && !IsComposite(type))
            return FromText(type, json.AsString());

        const Value object = present ? present : NewObject(ActualType(json, use));
        Fill(json, object);
        return object;
    }

    static Number ReadNumber(const Json& json, const Type& type) {
        if (type.Kind() == TypeKind::Float || type.Kind() == TypeKind::Double)
            return json.AsDouble();
        // An unsigned value is passed on as it is, because one such as 18446744073709551615 does
        // not fit in an `int64`.
        const auto* large = std::get_if<std::uint64_t>(&json.GetData());
        return large ? Number(*large) : Number(json.AsInt64());
    }

    static const Type& ActualType(const Json& json, TypeUse use) {
        const Json* name = use.holding == Holding::Shared && json.IsObject() ? json.Find(TypeKey) : nullptr;
        const Type* type = name ? Type::Find(name->AsString()) : use.type;
        // The message can dereference `name`: without a type name the type is the declared one,
        // which is taken to accept itself.
        if (!type || !use.type->IsAssignableFrom(*type))
            throw InvalidDataError("\"" + name->AsString() + "\" is no registered kind of " +
                                   use.type->FullName() + ".");
        return *type;
    }

    const LinkResolver& m_Links;
    std::string m_Path;
};

class Cloner {
public:
    explicit Cloner(const std::function<Value(const Value&)>& remap) : m_Remap(remap) {}

    void CopyMembers(const Value& from, const Value& to, int depth) const {
        CallHook(from, &ISerializationHooks::OnBeforeSave);
        for (const DataMember* member : from.GetType()->StoredMembers()) {
            // A read-only object held inline cannot be replaced, so its members are copied one by
            // one; other read-only members are left as `to` has them.
            if (member->setter)
                member->Set(to, Clone(member->Get(from), member->use, depth));
            else if (member->use.holding == Holding::Inline && IsComposite(*member->use.type))
                CopyMembers(member->Get(from), member->Get(to), Deeper(depth, *member->use.type));
        }
        CallHook(to, &ISerializationHooks::OnAfterLoad);
    }

private:
    /// `value` is already a copy, unless it is shared or linked.
    Value Clone(const Value& value, TypeUse use, int depth) const {
        if (!value)
            return value;
        if (use.holding == Holding::Link)
            return m_Remap(value);

        const Type& type = *value.GetType();
        if (IsContainer(type)) {
            const TypeShape& shape = type.Shape();
            // A plain copy would still refer to the source's shared items, so each item is cloned
            // into a fresh container.
            const Value copy = type.DefaultValue();
            shape.forEach(value.Box().get(), [&](const Value& key, const Value& item) {
                shape.add(copy.Box().get(), key, Clone(item, shape.element, Deeper(depth, type)));
            });
            return copy;
        }
        if (!IsComposite(type) || !type.GetAssembly())
            return value;
        // An inline value is copied onto itself: it is already a separate object, but its shared
        // members still point at the source's objects until `CopyMembers` puts clones in their
        // place. No record is kept of what was cloned, so two members that share one object end up
        // with one clone each.
        const Value copy = use.holding == Holding::Shared ? NewObject(type) : value;
        CopyMembers(value, copy, Deeper(depth, type));
        return copy;
    }

    const std::function<Value(const Value&)>& m_Remap;
};

} // namespace

Json ToJson(const Value& value, JsonOptions options) {
    // A null value has no type to pass, but `Write` returns a JSON null before it looks at one.
    return Writer(options).Write(value, {value.GetType()}, 0);
}

void FromJson(const Json& json, const Value& target, const LinkResolver& links) {
    Require(target.GetType(), "The object to read into");
    // Declared outside the `try`, so that the path to the failing member can still be read in the
    // handler.
    Reader reader(links);
    try {
        reader.Fill(json, target);
    } catch (const Error& error) {
        throw InvalidDataError((reader.Path().empty() ? "" : reader.Path() + ": ") + error.Message(),
                               std::current_exception());
    }
}

void CopyStoredFields(const Value& from, const Value& to, const std::function<Value(const Value&)>& remap) {
    Require(from.GetType(), "The object to copy");
    Cloner(remap).CopyMembers(from, to, 0);
}

} // namespace Base
