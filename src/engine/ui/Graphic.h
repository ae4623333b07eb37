#pragma once

#include "engine/graphics/Overlay.h"
#include "engine/scene/Component.h"

namespace Engine {

/// What a graphic draws. Positions are pixels from the bottom left of the screen.
struct GraphicMesh {
    std::vector<OverlayVertex> vertices;
    std::vector<std::uint16_t> indices;
    Handle<Texture> texture;

    void Clear();
    void AddRectangle(const Rect& area, Color color, const Rect& uv = {0, 0, 1, 1});
};

/// Something on a canvas that is drawn and can be pointed at; by itself, a rectangle of one colour. It gives
/// its object a `RectangleTransform` when that has none. Main thread only.
class Graphic : public Component {
public:
    Color color = Colors::White;

    /// Whether ray casts hit its rectangle, whatever it draws there.
    bool isRayCastTarget = true;

    /// Fills the empty `mesh` for a graphic that covers `area` of the screen.
    virtual void PopulateMesh(GraphicMesh& mesh, const Rect& area) const;

    /// Null stands for the overlay's own material.
    virtual Handle<Material> GetMaterial() const { return m_Material; }
    void SetMaterial(Handle<Material> material) { m_Material = std::move(material); }

protected:
    void OnWake() override;

private:
    Handle<Material> m_Material;
};

} // namespace Engine
