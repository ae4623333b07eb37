/*
 * Makes the UI components known to reflection under their "Engine." names, and hooks canvas
 * drawing into the frame loop. The names and fields given here are what stored objects refer to,
 * so changing one affects the data that uses it.
 */
#include "engine/ui/Module.h"

#include "base/reflection/Registration.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Module.h"
#include "engine/graphics/Module.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectangleTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace Engine {

void RegisterUiModule() {
    static bool isRegistered = false;
    // Sets the flag before any work, so that a repeated call returns at once and `DrawAll` is not
    // added twice.
    if (std::exchange(isRegistered, true))
        return;
    RegisterGraphicsModule();
    Base::Assembly& assembly = EngineAssembly();

    assembly.Class<Canvas, Component>("Engine.Canvas")
        .Constructor<>()
        .Field("referenceSize", &Canvas::referenceSize)
        .Field("order", &Canvas::order);
    assembly.Class<RectangleTransform, Component>("Engine.RectangleTransform")
        .Constructor<>()
        .Field("anchorMin", &RectangleTransform::anchorMin)
        .Field("anchorMax", &RectangleTransform::anchorMax)
        .Field("size", &RectangleTransform::size)
        .Field("offset", &RectangleTransform::offset);
    // The material is private and goes through its getter and setter, unlike the public fields.
    assembly.Class<Graphic, Component>("Engine.Graphic")
        .Constructor<>()
        .Field("color", &Graphic::color)
        .Field("isRayCastTarget", &Graphic::isRayCastTarget)
        .Property("Material", &Graphic::GetMaterial, &Graphic::SetMaterial)
        .Stored();
    // Names `Graphic` as its base, which the statement above has registered.
    assembly.Class<Image, Graphic>("Engine.Image").Constructor<>().Field("sprite", &Image::sprite);
    assembly.Class<UiEventSystem, Component>("Engine.UiEventSystem").Constructor<>();

    FrameLoop::On(FramePhase::Gui).Add(Canvas::DrawAll);
}

} // namespace Engine
