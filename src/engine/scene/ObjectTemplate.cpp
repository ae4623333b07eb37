/*
 * Copies a tree of scene objects in two passes while the copy is still dormant. The first pass
 * builds the objects and components and records which copy belongs to which original; the second
 * copies the stored fields and uses that record to redirect links. Only then does the copy get a
 * parent or a scene, which is what can wake its components.
 */
#include "engine/scene/ObjectTemplate.h"

#include "base/Error.h"
#include "base/reflection/Serializer.h"
#include "engine/scene/Scene.h"

#include <unordered_map>

using namespace Base;

namespace Engine {
namespace {

class TreeCopier {
public:
    /// Gives `copy` the shape of `original`: its settings, default components and children.
    void CopyStructure(const Handle<SceneObject>& original, const Handle<SceneObject>& copy) {
        m_Copies[original.Id()] = copy;
        copy->SetActive(original->IsActiveSelf());
        copy->SetLayer(original->GetLayer());
        copy->SetTag(original->Tag());

        for (const Handle<Component>& component : original->Components()) {
            const Type* type = component->FindType();
            if (!type)
                throw NotSupportedError(component->ToString() +
                                        " cannot be cloned: its type is not registered.");
            // Each new object already has a Transform from CreateDormant, so that one is paired up
            // instead of adding a second.
            const Handle<Component> twin = component.As<Transform>()
                                               ? Handle<Component>(&copy->GetTransform())
                                               : copy->AddComponent(*type);
            twin->SetEnabled(component->IsEnabled());
            m_Copies[component.Id()] = twin;
            m_Components.push_back(component);
        }
        for (const Handle<SceneObject>& child : original->Children()) {
            const auto twin = SceneObject::CreateDormant(child->Name());
            twin->SetParent(copy, Keep::LocalPose);
            CopyStructure(child, twin);
        }
    }

    // Must run after the whole structure is copied, since a field may link to an object that comes
    // later in the tree.
    void CopyFields() {
        // A link to a child of the original becomes a link to that child's twin, while a link to
        // something outside the tree is not in the map and stays as it is.
        const auto remap = [this](const Value& link) {
            const auto copy = m_Copies.find(link.As<Object&>().Id());
            return copy == m_Copies.end() ? link : Value::Of(copy->second);
        };
        for (const Handle<Component>& component : m_Components)
            CopyStoredFields(Value::Of(component), Value::Of(m_Copies.at(component.Id())), remap);
    }

private:
    std::unordered_map<ObjectId, Handle<Object>> m_Copies;
    std::vector<Handle<Component>> m_Components;
};

} // namespace

// The root must not be null. The name is read through m_Root because the parameter has been moved
// from.
ObjectTemplate::ObjectTemplate(Handle<SceneObject> root) : m_Root(std::move(root)) {
    SetName(m_Root->Name());
}

Handle<SceneObject> ObjectTemplate::Instantiate(const Handle<SceneObject>& parent) const {
    return Clone(m_Root, parent);
}

void ObjectTemplate::CollectParts(std::vector<Object*>& parts) {
    parts.push_back(m_Root.Get());
}

Handle<SceneObject> Clone(const Handle<SceneObject>& original, const Handle<SceneObject>& parent) {
    const auto copy = SceneObject::CreateDormant(original->Name());
    try {
        TreeCopier copier;
        copier.CopyStructure(original, copy);
        copier.CopyFields();
        if (parent)
            copy->SetParent(parent, Keep::LocalPose);
        else
            copy->EnterScene(Scene::Active());
    } catch (...) {
        // Removes the half-built copy, which would otherwise remain as a dormant object.
        DestroyNow(copy);
        throw;
    }
    return copy;
}

} // namespace Engine
