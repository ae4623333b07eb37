#include "engine/ui/Image.h"

namespace Engine {

void Image::PopulateMesh(GraphicMesh& mesh, const Rect& area) const {
    const Handle<Sprite> shown = sprite; // Asking for the texture can run the game's code.
    if (!shown) {
        Graphic::PopulateMesh(mesh, area);
        return;
    }
    mesh.texture = shown->GetTexture();
    if (mesh.texture)
        mesh.AddRectangle(area, color, shown->UvRect());
}

} // namespace Engine
