/*
 * Describes scene objects, components, transforms and object templates to the reflection system,
 * under names such as "Engine.Transform". The function can be called repeatedly, but only the
 * first call registers anything.
 */
#include "engine/scene/Module.h"

#include "base/reflection/Registration.h"
#include "engine/core/Module.h"
#include "engine/scene/ObjectTemplate.h"

namespace Engine {

void RegisterSceneModule() {
    static bool isRegistered = false;
    // The flag is set before the work starts, so a repeated or nested call returns at once.
    if (std::exchange(isRegistered, true))
        return;
    RegisterCoreModule();
    Base::Assembly& assembly = EngineAssembly();

    // IsActive has no setter because it follows from the ancestors and the scene; IsActiveSelf is
    // the flag to set. The Parent lambda leaves SetParent's second argument at its default.
    // AddComponent and GetComponent take a type known only at run time: the first throws for a
    // type that is no component, the second answers null when nothing matches.
    assembly.Class<SceneObject, Object>("Engine.SceneObject")
        .Factory(&SceneObject::Create, {"name"})
        .Property("Transform", &SceneObject::GetTransform)
        .Property("IsActive", &SceneObject::IsActive)
        .Property("IsActiveSelf", &SceneObject::IsActiveSelf, &SceneObject::SetActive)
        .Property("Layer", &SceneObject::GetLayer, &SceneObject::SetLayer)
        .Property("Tag", &SceneObject::Tag, &SceneObject::SetTag)
        .Property("Parent", &SceneObject::Parent,
                  [](SceneObject& self, Handle<SceneObject> to) { self.SetParent(to); })
        .Property("Children", &SceneObject::Children)
        .Property("Components", &SceneObject::Components)
        .Method("Find", &SceneObject::Find, {"name"})
        .Method("FindChild", &SceneObject::FindChild, {"path"})
        .Method("SetActive", &SceneObject::SetActive, {"active"})
        .Method("AddComponent",
                [](SceneObject& self, const Base::Type& type) { return self.AddComponent(type); }, {"type"})
        .Method("GetComponent",
                [](SceneObject& self, const Base::Type& type) { return self.GetComponent(type); }, {"type"});

    // IsEnabled is not marked as stored; cloning carries it over in a separate step.
    assembly.Class<Component, Object>("Engine.Component")
        .Property("Owner", &Component::Owner)
        .Property("Transform", &Component::GetTransform)
        .Property("IsEnabled", &Component::IsEnabled, &Component::SetEnabled);

    // Only the local pose is marked as stored. The world values depend on the parents as well, so
    // a copy placed under another parent must get its pose from the local ones.
    assembly.Class<Transform, Component>("Engine.Transform")
        .Property("Position", &Transform::Position, &Transform::SetPosition)
        .Property("Rotation", &Transform::Rotation, &Transform::SetRotation)
        .Property("EulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles)
        .Property("LocalEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("Scale", &Transform::Scale, &Transform::SetScale)
        .Property("Right", &Transform::Right)
        .Property("Up", &Transform::Up)
        .Property("Forward", &Transform::Forward)
        .Method("Rotate", &Transform::Rotate, {"degrees"})
        .Method("LookAt", &Transform::LookAt, {"target"})
        .Property("LocalPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Stored()
        .Property("LocalRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Stored()
        .Property("LocalScale", &Transform::LocalScale, &Transform::SetLocalScale)
        .Stored();

    // Without an argument the parent is null, which makes the new object a root of the active
    // scene.
    assembly.Class<ObjectTemplate, AssetObject>("Engine.ObjectTemplate")
        .Method("Instantiate", &ObjectTemplate::Instantiate, {{"parent", nullptr}});
}

} // namespace Engine
