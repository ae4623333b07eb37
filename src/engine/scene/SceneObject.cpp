/*
 * Maintains the tree of scene objects and works out which of them are active. Only the root of a
 * tree stores the scene; the others look it up through their parents. An object is active when its
 * own flag is set and its parent is active or, for a root, when it has a scene. Each change of
 * flag, parent or scene ends in RefreshActivity, which updates the flags of the subtree and then
 * lets the components wake, enable or disable.
 */
#include "engine/scene/SceneObject.h"

#include "base/Error.h"
#include "base/reflection/Type.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

constexpr int LayerCount = 32;

template <class Node>
Node& RootOf(Node& object) {
    Node* root = &object;
    while (root->Parent())
        root = root->Parent().Get();
    return *root;
}

void AppendSubtree(SceneObject& object, Search search, std::vector<Handle<SceneObject>>& objects) {
    // An inactive object ends the branch, because nothing below it can be active.
    if (search == Search::ActiveOnly && !object.IsActive())
        return;
    objects.emplace_back(&object);
    for (const Handle<SceneObject>& child : object.Children())
        AppendSubtree(*child, search, objects);
}

} // namespace

Handle<SceneObject> SceneObject::Create(std::string name) {
    Handle<SceneObject> object = CreateDormant(std::move(name));
    object->EnterScene(Scene::Active());
    return object;
}

// The object has no scene yet, so it is inactive and its Transform stays asleep until EnterScene
// or SetParent places it under something active.
Handle<SceneObject> SceneObject::CreateDormant(std::string name) {
    const std::shared_ptr<SceneObject> object(new SceneObject);
    Adopt(object);
    object->SetName(std::move(name));
    object->m_Transform = object->AddComponent<Transform>();
    return object.get();
}

// Acts on the root, so calling this on a child moves the whole tree. Going from one scene to
// another leaves the activity unchanged and triggers no callbacks.
void SceneObject::EnterScene(std::shared_ptr<Scene> scene) {
    RootOf(*this).m_Scene = std::move(scene);
    RootOf(*this).RefreshActivity();
}

Handle<SceneObject> SceneObject::Find(std::string_view name) {
    // Inactive objects are passed over, and the name must match exactly, including case.
    for (const Handle<SceneObject>& object : FindObjects<SceneObject>())
        if (object->m_Active && object->Name() == name)
            return object;
    return nullptr;
}

void SceneObject::SetActive(bool active) {
    m_ActiveSelf = active;
    RefreshActivity();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerCount)
        throw Base::OutOfRangeError("layer", "A layer is a number from 0 to 31.");
    m_Layer = layer;
}

std::shared_ptr<Scene> SceneObject::GetScene() const {
    return RootOf(*this).m_Scene;
}

void SceneObject::KeepAcrossScenes() {
    // A dormant tree is left alone, since entering the kept scene would wake it.
    if (GetScene())
        EnterScene(Scene::Kept());
}

void SceneObject::SetParent(Handle<SceneObject> parent, Keep keep) {
    if (IsBeingDestroyed() || (parent && parent->IsBeingDestroyed()))
        throw Base::InvalidOperationError(
            "An object that is being destroyed cannot get a parent or a child.");
    // The walk starts at the new parent itself, so an object cannot become its own parent either.
    // If A holds B and B holds C, giving A the parent C visits C, B and A, then throws before
    // anything has changed.
    for (const SceneObject* above = parent.Get(); above; above = above->m_Parent.Get())
        if (above == this)
            throw Base::InvalidOperationError("'" + Name() + "' cannot become its own descendant.");

    Transform& transform = GetTransform();
    // The world pose is read while the old parent still applies.
    const Vec3 position = transform.Position();
    const Quat rotation = transform.Rotation();
    const Vec3 scale = transform.Scale();

    // The scene must be looked up before LeaveParent, because afterwards this object is its own
    // root. A child that becomes a root thus stays in the scene of its former tree, and one that
    // gets a parent gives up its own entry.
    m_Scene = parent ? nullptr : GetScene();
    // Leaving first avoids a duplicate entry when the parent stays the same; the object then just
    // becomes the last child.
    LeaveParent();
    if (parent) {
        parent->m_Children.emplace_back(this);
        m_Parent = std::move(parent);
    }

    if (keep == Keep::WorldPose) {
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        transform.SetScale(scale);
    }
    // Comes last, so that callbacks find the parent and the pose already settled.
    RefreshActivity();
}

void SceneObject::MoveToFirstSibling() {
    if (!m_Parent)
        return;
    auto& siblings = m_Parent->m_Children;
    const auto self = std::find(siblings.begin(), siblings.end(), Handle<SceneObject>(this));
    // The other siblings keep their order: A, B, C becomes C, A, B when C is moved.
    std::rotate(siblings.begin(), self, self + 1);
}

Handle<SceneObject> SceneObject::FindChild(std::string_view path) {
    const std::size_t slash = path.find('/');
    for (const Handle<SceneObject>& child : m_Children) {
        if (child->Name() != path.substr(0, slash))
            continue;
        // For "arm/hand" the child must be named "arm" and is then searched for "hand". If that
        // fails, the loop tries the next sibling of the same name. Without a slash the whole path
        // is one name.
        if (auto found = slash == path.npos ? child : child->FindChild(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

std::vector<Handle<SceneObject>> SceneObject::Subtree(Search search) {
    std::vector<Handle<SceneObject>> objects;
    AppendSubtree(*this, search, objects);
    return objects;
}

Handle<Component> SceneObject::AddComponent(const Base::Type& type) {
    if (!Base::TypeOf<Component>().IsAssignableFrom(type))
        throw Base::ArgumentError(type.FullName() + " is not a component.");
    Handle<Component> component = CreateObject(type).As<Component>();
    Attach(component);
    return component;
}

Handle<Component> SceneObject::GetComponent(const Base::Type& type) const {
    for (const Handle<Component>& component : m_Components)
        if (component->IsA(type))
            return component;
    return nullptr;
}

void SceneObject::Attach(const Handle<Component>& component) {
    if (IsBeingDestroyed()) {
        // The component exists already but has no owner yet, so it is destroyed here before the
        // error is thrown.
        DestroyNow(component);
        throw Base::InvalidOperationError("An object that is being destroyed cannot get a component.");
    }
    component->m_Owner = this;
    m_Components.push_back(component);
    // Needs the owner set above. On an active object this runs OnWake before AddComponent returns.
    component->Refresh();
}

void SceneObject::RefreshActivity() {
    const auto shouldBeActive = [](const SceneObject& object) {
        return object.m_ActiveSelf &&
               (object.m_Parent ? object.m_Parent->m_Active : object.m_Scene != nullptr);
    };
    // If this object's state stays the same, so does that of everything below it. Setting the flag
    // of a child under an inactive parent therefore ends here.
    if (m_Active == shouldBeActive(*this))
        return;

    // All flags first, so that each callback sees the whole subtree as it will be.
    std::vector<Handle<Component>> components;
    // Parents come before their children in the subtree, so each object reads a parent flag that
    // is already up to date.
    for (const Handle<SceneObject>& object : Subtree()) {
        object->m_Active = shouldBeActive(*object);
        components.insert(components.end(), object->m_Components.begin(), object->m_Components.end());
    }
    // The handles are a snapshot. A callback may destroy a component further on, whose handle is
    // then empty and is skipped.
    for (const Handle<Component>& component : components)
        if (component)
            component->Refresh();
}

void SceneObject::LeaveParent() {
    if (m_Parent)
        std::erase(m_Parent->m_Children, Handle<SceneObject>(this));
    m_Parent = nullptr;
}

void SceneObject::CollectParts(std::vector<Object*>& parts) {
    for (const Handle<Component>& component : m_Components)
        parts.push_back(component.Get());
    for (const Handle<SceneObject>& child : m_Children)
        parts.push_back(child.Get());
}

void SceneObject::OnRelease() {
    // Takes the object out of its parent's list, so that no walk over the children meets a
    // destroyed one.
    LeaveParent();
    m_Children.clear();
    m_Components.clear();
    m_Active = false;
}

} // namespace Engine
