#pragma once

#include "engine/scene/Transform.h"

#include <string_view>

namespace Engine {

class Scene;

/// The layers that have a meaning of their own. An object is on one of 32.
namespace Layer {
inline constexpr int Default = 0;
inline constexpr int Water = 4;
inline constexpr int Ui = 5;
} // namespace Layer

/// Which of its poses an object keeps when it gets another parent.
enum class Keep { WorldPose, LocalPose };

enum class Search { ActiveOnly, IncludeInactive };

/// A node of a scene: a transform, components and ordered children.
///
///     auto lamp = SceneObject::Create("Lamp");
///     lamp->SetParent(table, Keep::LocalPose);
///     lamp->AddComponent<Light>()->color = warmWhite;
///
/// Main thread only. Destroying it destroys its components and children. Lists are handed out by reference
/// and change with the object: copy one before a loop that runs callbacks.
class SceneObject final : public Object {
public:
    /// An active root object in the active scene.
    static Handle<SceneObject> Create(std::string name = "Object");

    /// An object that belongs to no scene, so that none of its components, or its descendants', wakes. Put it
    /// together, then call `EnterScene`.
    static Handle<SceneObject> CreateDormant(std::string name);
    void EnterScene(std::shared_ptr<Scene> scene);

    /// The first active object with this name, or null.
    static Handle<SceneObject> Find(std::string_view name);

    Transform& GetTransform() const { return *m_Transform; }

    bool IsActiveSelf() const { return m_ActiveSelf; }
    /// Active along with all its ancestors.
    bool IsActive() const { return m_Active; }
    void SetActive(bool active);

    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer);
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }

    /// The scene of the object's root; null for a dormant one.
    std::shared_ptr<Scene> GetScene() const;

    /// Takes the object's root, with all below it, out of reach of scene loads.
    void KeepAcrossScenes();

    const Handle<SceneObject>& Parent() const { return m_Parent; }
    const std::vector<Handle<SceneObject>>& Children() const { return m_Children; }

    /// Becomes the last child of `parent`, or a root when that is null.
    void SetParent(Handle<SceneObject> parent, Keep keep = Keep::WorldPose);
    void MoveToFirstSibling();

    /// A child by name, or a descendant by "child/grandchild"; null when there is none.
    Handle<SceneObject> FindChild(std::string_view path);

    /// This object and its descendants, depth first.
    std::vector<Handle<SceneObject>> Subtree(Search search = Search::IncludeInactive);

    /// On an active object the component wakes before this returns.
    template <std::derived_from<Component> T, class... Args>
    Handle<T> AddComponent(Args&&... args) {
        Handle<T> component = Engine::Create<T>(std::forward<Args>(args)...);
        Attach(component);
        return component;
    }
    Handle<Component> AddComponent(const Base::Type& type);

    /// The transform first, then the others in the order in which they were added.
    const std::vector<Handle<Component>>& Components() const { return m_Components; }

    template <class T>
    Handle<T> GetComponent() const {
        for (const Handle<Component>& component : m_Components)
            if (Handle<T> match = component.As<T>())
                return match;
        return nullptr;
    }

    Handle<Component> GetComponent(const Base::Type& type) const;

    /// Looks on this object, then on each ancestor.
    template <class T>
    Handle<T> GetComponentInParents() const {
        Handle<T> match = GetComponent<T>();
        return match || !m_Parent ? match : m_Parent->GetComponentInParents<T>();
    }

    /// In the order of `Subtree`.
    template <class T>
    std::vector<Handle<T>> GetComponentsInSubtree(Search search = Search::IncludeInactive) {
        std::vector<Handle<T>> matches;
        for (const Handle<SceneObject>& object : Subtree(search))
            for (const Handle<Component>& component : object->m_Components)
                if (Handle<T> match = component.As<T>())
                    matches.push_back(std::move(match));
        return matches;
    }

    template <class T>
    Handle<T> GetComponentInSubtree(Search search = Search::IncludeInactive) {
        const std::vector<Handle<T>> matches = GetComponentsInSubtree<T>(search);
        return matches.empty() ? nullptr : matches.front();
    }

private:
    friend class Component;

    SceneObject() = default;

    void Attach(const Handle<Component>& component);
    void RefreshActivity();
    void LeaveParent();
    void CollectParts(std::vector<Object*>& parts) override;
    void OnRelease() override;

    Handle<Transform> m_Transform;
    std::vector<Handle<Component>> m_Components;
    Handle<SceneObject> m_Parent;
    std::vector<Handle<SceneObject>> m_Children;
    std::shared_ptr<Scene> m_Scene; // Only a root's counts.
    std::string m_Tag;
    int m_Layer = Layer::Default;
    bool m_ActiveSelf = true;
    bool m_Active = false;
};

/// The oldest component of this type on an active object, or null. Walks all objects: not for every frame.
template <class T>
Handle<T> FindActiveComponent() {
    for (const Handle<T>& component : FindObjects<T>())
        if (component->Owner() && component->Owner()->IsActive())
            return component;
    return nullptr;
}

} // namespace Engine
