#include "engine/ui/Module.h"

#include "base/reflection/Registration.h"
#include "engine/core/Module.h"
#include "engine/graphics/Module.h"
#include "engine/ui/Image.h"

namespace Engine {

void RegisterUiModule() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    RegisterGraphicsModule();

    EngineAssembly()
        .Class<Image, Component>("Engine.Image")
        .Constructor<>()
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color);
}

} // namespace Engine
