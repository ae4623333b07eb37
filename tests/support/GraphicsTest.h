/*
 * Adds graphics to the engine fixture, with helpers that place objects in the scene and read back
 * what is drawn. A test places its objects first and then calls DrawFrame, which steps the engine
 * until the capture is done.
 */
#pragma once

#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Module.h"
#include "engine/graphics/Screen.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineTest.h"

namespace Testing {

/// An engine with graphics and a small screen. The test's program must use engine_graphics.
class GraphicsTest : public EngineTest {
protected:
    // The screen is square, so row 10 of its picture starts at pixel 10 * 64 = 640.
    static constexpr int Side = 64;

    GraphicsTest() {
        Engine::RegisterGraphicsModule();
        Engine::Application::Facts().screenWidth = Side;
        Engine::Application::Facts().screenHeight = Side;
    }

    template <class T>
    static Engine::Handle<T> Place(Engine::Vec3 position = {}, Engine::Vec3 degrees = {}) {
        // The transform is set before the component is added, so the component starts out in its
        // final place.
        const auto object = Engine::SceneObject::Create();
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetEulerAngles(degrees);
        return object->AddComponent<T>();
    }

    static Engine::Handle<Engine::MeshRenderer> PlaceBox(Engine::Vec3 position, Engine::Vec3 size,
                                                         Engine::Color color = Engine::Colors::White) {
        using namespace Engine;
        const auto box = Place<MeshRenderer>(position);
        box->GetTransform().SetLocalScale(size);
        // Mesh and material are made anew for this box, so changing its colour leaves other boxes
        // as they are.
        box->mesh = Create<Mesh>(MeshData::Cube());
        box->materials = {Create<Material>(Shader::Find("Lit"))};
        box->materials[0]->SetColor("_Color", color);
        return box;
    }

    /// Runs one frame and gives its picture, bottom row first.
    static std::vector<Engine::Color> DrawFrame() {
        const auto picture = Await(Engine::Screen::Capture());
        std::vector<Engine::Color> pixels = picture->ReadPixels();
        // The pixels are already copied out, so the captured texture can go at once instead of
        // piling up over many calls.
        Engine::DestroyNow(picture);
        return pixels;
    }
};

} // namespace Testing
