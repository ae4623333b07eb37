/*
 * Keeps the enabled renderers in an unordered list where each knows its own index, and tells
 * visibility by comparing round numbers.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/graphics/Enabled.h"
#include "engine/graphics/ForwardRenderer.h"
#include "engine/scene/Transform.h"

namespace Engine {

Bounds MeshRenderer::WorldBounds() const {
    return (mesh ? mesh->GetBounds() : Bounds{}).Transformed(GetTransform().LocalToWorld());
}

bool MeshRenderer::IsVisible() const {
    return m_SeenInRound == ForwardRenderer::Round();
}

void MeshRenderer::OnEnable() {
    m_SeenInRound = m_SeenBeforeDisabling;
    m_ListIndex = Enabled<MeshRenderer>().size();
    Enabled<MeshRenderer>().push_back(this);
}

// There can be thousands, so the last one takes this one's place.
void MeshRenderer::OnDisable() {
    // The round is put aside and comes back in `OnEnable`, so switching off and on within one
    // round does not make a visible renderer count as unseen.
    m_SeenBeforeDisabling = std::exchange(m_SeenInRound, -1);
    std::vector<MeshRenderer*>& renderers = Enabled<MeshRenderer>();
    renderers.back()->m_ListIndex = m_ListIndex;
    renderers[m_ListIndex] = renderers.back();
    renderers.pop_back();
}

} // namespace Engine
