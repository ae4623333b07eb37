#pragma once

#include "engine/scene/SceneObject.h"

namespace Engine {

/// An asset that holds a dormant tree of objects to make copies of.
class ObjectTemplate final : public AssetObject {
public:
    static constexpr std::string_view Extension = ".prefab";

    /// Takes over a root made by `SceneObject::CreateDormant`.
    explicit ObjectTemplate(Handle<SceneObject> root);

    const Handle<SceneObject>& Root() const { return m_Root; }

    Handle<SceneObject> Instantiate(const Handle<SceneObject>& parent = nullptr) const;

private:
    void CollectParts(std::vector<Object*>& parts) override;

    Handle<SceneObject> m_Root;
};

/// A deep copy, under `parent` or as a root of the active scene, with the original's name and local pose.
///
/// Components must be of registered types. Their stored fields are copied before any of them wakes; handles
/// into the original tree then point into the copy, and all others are shared.
Handle<SceneObject> Clone(const Handle<SceneObject>& original, const Handle<SceneObject>& parent = nullptr);

} // namespace Engine
