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
    // What every frame reads of thousands of renderers starts a cache line of its own (`Create` starts the
    // object on one): the visibility test, then the count and names of the renderer's own values and the
    // first of them. The test needs nothing of the base, since the round is kept at -1 while the renderer is
    // not running.
    alignas(Base::CacheLine) std::int64_t m_SeenInRound = -1;

public:
    /// Values of this renderer alone, which win over its materials'.
    PropertyBlock properties;
    Handle<Mesh> mesh;
    ShadowCasting shadows = ShadowCasting::On;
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
    std::int64_t m_SeenBeforeDisabling = -1;
};

} // namespace Engine
