/*
 * Turns JSON descriptions into trees of dormant scene objects in two passes. The first creates
 * each object, reads its settings, adds its components and descends into its children, noting ids
 * and where each component's stored fields are. The second fills in those fields, when the ids of
 * all descriptions are known. `ObjectReader` holds the state that the passes share; `ReadObjects`
 * runs them in this order and destroys the roots if either throws.
 */
#include "engine/scene/StoredObjects.h"

#include "base/Error.h"
#include "base/reflection/Serializer.h"
#include "base/reflection/Type.h"

#include <map>

using namespace Base;

namespace Engine {
namespace {

/// Adds where it happened to whatever `work` throws.
template <class Work>
void At(const std::string& place, Work work) {
    // Calls nest with the tree, so the outermost place comes first: "object 'Table': object
    // 'Lamp': position: ...". The first error stays attached as the cause; exceptions of other
    // kinds pass unchanged.
    try {
        work();
    } catch (const Error& error) {
        throw InvalidDataError(place + ": " + error.Message(), std::current_exception());
    }
}

Vec3 ReadVector(const Json& description, std::string_view key, Vec3 fallback) {
    const Value vector = Value::Of(fallback);
    // A missing key is no error and gives the fallback.
    if (const Json* stored = description.Find(key))
        At(std::string(key), [&] { FromJson(*stored, vector); });
    return vector.As<Vec3>();
}

/// Objects first and fields afterwards, so that a field can link to an object further down the file.
class ObjectReader {
public:
    explicit ObjectReader(const AssetLinks& assets) : m_Assets(assets) {}

    // Sets the name before entering `At`, so that messages show the stored name and not the
    // "Object" it was created with.
    void ReadObject(const Json& description, const Handle<SceneObject>& object) {
        if (const Json* name = description.Find("name"))
            object->SetName(name->AsString());
        At("object '" + object->Name() + "'", [&] {
            ReadSettings(description, object);
            if (const Json* components = description.Find("components"))
                for (const Json& component : components->AsArray())
                    ReadComponent(component, *object);
            // The child gets its parent before it is read. If reading it fails, it is therefore
            // destroyed along with the root.
            if (const Json* children = description.Find("children"))
                for (const Json& child : children->AsArray())
                    ReadObject(child, NewChild(object));
        });
    }

    // Must run after `ReadObject` has seen all descriptions, since `Resolve` can find only ids
    // that are already recorded.
    void ReadPendingFields() const {
        const AssetLinks links = [this](const Json& link, const Type& wanted) {
            return Resolve(link, wanted);
        };
        for (const auto& [component, fields] : m_PendingFields)
            At(component->ToString(), [&] { ReadFields(*fields, component, links); });
    }

private:
    static Handle<SceneObject> NewChild(const Handle<SceneObject>& parent) {
        auto child = SceneObject::CreateDormant("Object");
        child->SetParent(parent, Keep::LocalPose);
        return child;
    }

    void ReadSettings(const Json& description, const Handle<SceneObject>& object) {
        // Ids share one map across all descriptions of a call, so two roots cannot use the same
        // one either. An object without an id is valid, but no link can name it.
        if (const Json* id = description.Find("id"); id && !m_ById.emplace(id->AsString(), object).second)
            throw InvalidDataError("The id \"" + id->AsString() + "\" is used twice.");
        if (const Json* active = description.Find("active"))
            object->SetActive(active->AsBool());
        if (const Json* layer = description.Find("layer"))
            object->SetLayer(layer->AsInt32());
        if (const Json* tag = description.Find("tag"))
            object->SetTag(tag->AsString());

        Transform& transform = object->GetTransform();
        transform.SetLocalPosition(ReadVector(description, "position", Vec3(0)));
        transform.SetLocalEulerAngles(ReadVector(description, "rotation", Vec3(0)));
        transform.SetLocalScale(ReadVector(description, "scale", Vec3(1)));
    }

    // The object is dormant, so the component does not wake here, before its fields are set.
    void ReadComponent(const Json& description, SceneObject& object) {
        const Handle<Component> component = object.AddComponent(ReadType(description, TypeOf<Component>()));
        if (const Json* enabled = description.Find("enabled"))
            component->SetEnabled(enabled->AsBool());
        if (const Json* fields = description.Find("fields"))
            m_PendingFields.emplace_back(component, fields);
    }

    // A link without "object" goes to the assets. Otherwise the object itself is preferred and its
    // components come second: for an id "lamp", a field that wants a `SceneObject` gets the
    // object, and one that wants a `Light` gets its light.
    Handle<Object> Resolve(const Json& link, const Type& wanted) const {
        const Json* id = link.Find("object");
        if (!id)
            return m_Assets(link, wanted);
        const auto found = m_ById.find(id->AsString());
        if (found == m_ById.end())
            throw InvalidDataError("No object has the id \"" + id->AsString() + "\".");
        if (found->second->IsA(wanted))
            return found->second;
        if (const Handle<Component> component = found->second->GetComponent(wanted))
            return component;
        throw InvalidDataError("The object \"" + id->AsString() + "\" has no " + wanted.FullName() + ".");
    }

    const AssetLinks& m_Assets;
    std::map<std::string, Handle<SceneObject>> m_ById;
    // Points into the caller's descriptions, which must stay in place until the fields are read.
    std::vector<std::pair<Handle<Component>, const Json*>> m_PendingFields;
};

} // namespace

std::vector<Handle<SceneObject>> ReadObjects(std::span<const Json> descriptions, const AssetLinks& links) {
    std::vector<Handle<SceneObject>> roots;
    try {
        ObjectReader reader(links);
        // The root joins `roots` before it is read, so that the cleanup below also reaches one
        // that fails halfway.
        for (const Json& description : descriptions)
            reader.ReadObject(description, roots.emplace_back(SceneObject::CreateDormant("Object")));
        reader.ReadPendingFields();
    } catch (...) {
        std::ranges::for_each(roots, DestroyNow);
        throw;
    }
    return roots;
}

const Type& ReadType(const Json& description, const Type& base) {
    const std::string& name = description.At("type").AsString();
    const Type* type = Type::Find(name);
    if (!type)
        throw InvalidDataError("The type \"" + name + "\" is unknown.");
    // `base` itself passes as well as types derived from it.
    if (!base.IsAssignableFrom(*type))
        throw InvalidDataError("The type \"" + name + "\" is no " + base.FullName() + ".");
    return *type;
}

void ReadFields(const Json& fields, const Handle<Object>& target, const AssetLinks& links) {
    // Wraps the handles that `links` returns as values, the form in which the deserializer takes
    // them.
    FromJson(fields, Value::Of(target),
             [&](const Json& link, const Type& wanted) { return Value::Of(links(link, wanted)); });
}

} // namespace Engine
