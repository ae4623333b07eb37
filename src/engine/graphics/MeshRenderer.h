#pragma once

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class ShadowCasting : std::int32_t { Off, On, ShadowsOnly };

/// Shows a mesh at its object's pose, once with each material. Mesh and materials are shared, not owned.
///
/// A material is drawn with its shader's pass "Forward". Shadows and depth targets use the pass "Depth"; an
/// opaque material without one gets a plain one.
class MeshRenderer final : public Component {
    // What every frame reads comes first, beside the base's running flag: the visibility test, the culling
    // walk and the renderer's own values, whose first few live in the block. Thousands of renderers are
    // updated.
    std::int64_t m_SeenInRound = -1;

public:
    Handle<Mesh> mesh;
    ShadowCasting shadows = ShadowCasting::On;
    /// Values of this renderer alone, which win over its materials'.
    PropertyBlock properties;
    std::vector<Handle<Material>> materials;

    /// A point at the object's position when there is no mesh.
    Bounds WorldBounds() const;

    /// Whether a camera had it in view in the last frame that was rendered, or since.
    bool IsVisible() const;

private:
    friend class ForwardRenderer;

    void OnEnable() override;
    void OnDisable() override;

    std::size_t m_ListIndex = 0;
};

} // namespace Engine
