/*
 * Gathers a texture handle from each image with a sprite in its owner's subtree, inactive ones
 * included; a shared texture is listed repeatedly.
 */
#include "qor/resources/utility/HookSpriteTextures.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace Qor::ResourceManagement {

void HookSpriteTextures::OnWake() {
    for (const Handle<Image>& image : Owner()->GetComponentsInSubtree<Image>(Search::IncludeInactive))
        if (image && image->sprite)
            textures.push_back(image->sprite->GetTexture());
}

} // namespace Qor::ResourceManagement
