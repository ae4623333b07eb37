/*
 * Turns the first touch into an orbiting camera, a zoom or a tap on the robot. Every frame the
 * input is refreshed first, then Follow adjusts yaw, pitch and distance, and the camera is placed
 * anew from those three.
 */
#include "Sample.h"
#include "engine/graphics/Screen.h"
#include "engine/gui/GuiLayer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/elements/UiDocument.h"
#include "qor/input/InputMgr.h"
#include "qor/input/TouchManager.h"
#include "qor/vibration/VibrationManager.h"

using namespace Engine;
using namespace QorInput;
using Vibration::Device::VibrationManager;

namespace Sample {
namespace {

constexpr float TapPixels = 10; // A touch that strays further is a drag.
constexpr float DegreesPerPixel = 0.25f;
constexpr float ZoomPerNotch = 0.9f;

/// Sits on the camera, and keeps it looking at the stage.
class CameraControls final : public Component {
    void OnUpdate() override {
        InputMgr::Update();
        if (TouchManager::touchCount() > 0)
            Follow(*TouchManager::GetTouch(0));

        Transform& camera = Owner()->GetTransform();
        camera.SetEulerAngles({m_Pitch, m_Yaw, 0});
        // Backing away along the new forward direction keeps the point 0.75 above the origin in
        // the centre, so the rotation has to be set first.
        camera.SetPosition(Vec3(0, 0.75f, 0) - m_Distance * camera.Forward());
    }

    void Follow(const ITouch& touch) {
        if (const float notches = touch.scrollDelta().y; notches != 0) {
            // Each notch scales the distance, so one notch from 8 gives 7.2.
            m_Distance = std::clamp(m_Distance * std::pow(ZoomPerNotch, notches), 2.5f, 12.0f);
            return;
        }
        if (touch.state() == MapTouchState::Touch) {
            m_Finger = touch.fingerId();
            m_IsDrag = false;
        }
        if (touch.fingerId() != m_Finger)
            return;

        // Once a drag, the touch stays one until the next press, even if it returns to where it
        // began.
        m_IsDrag |= glm::distance(touch.position(), touch.touchPosition()) > TapPixels;
        if (m_IsDrag) {
            // Measured from the previous frame, not from the press: 40 pixels to the right turn
            // the camera by 10 degrees.
            const Vec2 turn = DegreesPerPixel * (touch.position() - m_LastPosition);
            m_Yaw += turn.x;
            // Keeps the camera from sinking below the point it looks at or passing over the top.
            m_Pitch = std::clamp(m_Pitch - turn.y, 0.0f, 80.0f);
        } else if (touch.state() == MapTouchState::Release && !IsOnDevTools(touch.touchPosition())) {
            SwitchCharacterState();
            VibrationManager::Play(0.05f, 1, 1);
        }
        m_LastPosition = touch.position();
    }

    /// The developer tools take their own taps.
    static bool IsOnDevTools(Vec2 position) {
        // Touches count y from the bottom and the UI from the top, hence the flip.
        return GuiLayer::IsPointerOverGui() ||
               Ui::UiDocument::Pick({position.x, static_cast<float>(Screen::Size().y) - position.y}) !=
                   nullptr;
    }

    float m_Yaw = 8;
    float m_Pitch = 15;
    float m_Distance = 8;
    int m_Finger = -1; ///< A finger that joined another is not followed.
    Vec2 m_LastPosition;
    bool m_IsDrag = false;
};

} // namespace

void StartControls() {
    InputMgr::Init();
    VibrationManager::Init(/*showLog*/ false);
    SceneObject::Find("Camera")->AddComponent<CameraControls>();
}

} // namespace Sample
