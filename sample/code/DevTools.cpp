/*
 * Puts the sample's cheats into the GM menu and the debug console, and can play a scripted tour of
 * both. DeclareDevTools registers the methods with their menu paths, and the tools call them by
 * reflection. StartDevTools switches the tools on and then runs the tour, which feeds mouse and
 * key reports to the engine and waits some frames after each step so that the UI can react. The
 * cheats look up the sea and the robot on every call, so they keep no handles of their own.
 */
#include "Sample.h"
#include "SeaState.h"
#include "base/Error.h"
#include "base/reflection/Registration.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Waits.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Window.h"
#include "engine/input/Controls.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/elements/UiDocument.h"
#include "engine/ui/elements/Widgets.h"
#include "qor/devtools/console/DebugConsoleItemAttribute.h"
#include "qor/devtools/console/DebugConsoleMain.h"
#include "qor/devtools/console/FpsDetector.h"
#include "qor/devtools/console/GUIHelper.h"
#include "qor/devtools/gm/GmAttributes.h"
#include "qor/devtools/gm/GmSystem.h"
#include "qor/devtools/gm/GmViews.h"
#include "qor/devtools/markup/MarkupUIManager.h"
#include "qor/vertexanimation/AnimatorWrapper.h"
#include "qor/water/WaterSystem.h"

#include <cmath>

using namespace Engine;
using DebugConosle::DebugConsoleMain;
using Qor::Gm::Runtime::GmSystem;
namespace GMPanel = Qor::Gm::Runtime::GMPanel;

namespace Sample {
namespace {

Ocq::WaterSystem& Sea() {
    const Handle<SceneObject> sea = SceneObject::Find("Sea");
    // The menu may be used before ShowSea has made the sea, so this is reported as an error rather
    // than dereferenced.
    if (!sea)
        throw Base::InvalidOperationError("There is no sea yet.");
    return *sea->GetComponent<Ocq::WaterSystem>();
}

/// The form's fields are text.
float Number(std::string_view name, const std::string& text) {
    const auto value = Base::ParseNumber<float>(text);
    // Infinity and NaN are refused as well as text that is no number, so neither reaches the sea.
    if (!value || !std::isfinite(*value))
        throw Base::ArgumentError(Base::Format("The {0} must be a number, not \"{1}\".", name, text));
    return *value;
}

/// What the GM menu and its overlay line reach. The menu makes one of these for itself.
class Cheats {
public:
    void SwitchState() { SwitchCharacterState(); }

    bool SlowMotion() const { return Clock::TimeScale() < 1; }
    // Slow motion is a quarter of normal speed. The getter reads the clock itself, so the toggle
    // also shows a scale that was set elsewhere.
    void SetSlowMotion(bool isSlow) { Clock::SetTimeScale(isSlow ? 0.25f : 1); }

    void Wind(std::string speed, std::string direction) {
        // Both fields are parsed and checked before either is applied, so a bad entry leaves the
        // wind as it was.
        const float metres = Number("speed", speed), degrees = Number("direction", direction);
        if (metres < 0)
            throw Base::ArgumentError("The wind's speed cannot be below 0.");
        Sea().WindSpeed = metres;
        Sea().WindRotation = degrees;
        Say(Base::Format("the wind blows at {0} m/s towards {1}°", metres, degrees));
    }

    std::string WindInfo() {
        const Ocq::WaterSystem& sea = Sea();
        const Handle<VertexAnimation::AnimatorWrapper> robot =
            SceneObject::Find("Robot")->GetComponent<VertexAnimation::AnimatorWrapper>();
        return Base::Format("风 {0} 米/秒，{1}° · 机器人 {2}", sea.WindSpeed, sea.WindRotation,
                            robot->IsPlayingAnimation("Wave") ? "挥手" : "待机");
    }
};

/// The console commands that the frame-rate meter runs when it is pressed.
struct ConsoleCommands {
    static void openDebugMask() { DebugConsoleMain::GetInstance().SetConsoleVisible(true); }
    static void closeDebugMask() { DebugConsoleMain::GetInstance().SetConsoleVisible(false); }
};

void StartConsole() {
    DebugConsoleMain::Init();
    DebugConsoleMain& host = DebugConsoleMain::GetInstance();
    host.SetupConsole();
    host.SetConsoleVisible(false); // Until the meter is pressed.
    host.RegisterCommands(Base::TypeOf<ConsoleCommands>());
    host.AddConsoleComponent(std::make_shared<DebugConosle::FpsDetector>());
    // The GM menu's commands are console commands too, under their methods' names.
    host.AddPresetCommandStr("SwitchState", "Robot/Switch state");
    // The words after the command's name are its arguments: speed 1 and direction 35 here.
    host.AddPresetCommandStr("Wind 1 35", "Sea/Calm");
    host.AddPresetCommandStr("Wind 14 200", "Sea/Gale");
}

// The tour presses where a finger would, through the same input as the mouse.

Task<> Frames(int count) {
    for (int frame = 0; frame < count; ++frame)
        co_await NextFrame();
}

/// `point` counts from the top left, as the UI does.
Task<> Tap(Vec2 point) {
    // The mouse counts y from the bottom, so on a screen 720 high a point at 120 from the top is
    // reported at 600.
    Controls::ReportMousePosition({point.x, static_cast<float>(Screen::Size().y) - point.y});
    co_await NextFrame();
    Controls::ReportButton(Button::LeftMouse, true);
    // Press and release fall in separate frames, so that the UI sees the button held before it is
    // let go.
    co_await NextFrame();
    Controls::ReportButton(Button::LeftMouse, false);
    co_await Frames(3);
}

std::shared_ptr<Ui::Element> FindButton(const Ui::Element& element, std::string_view text) {
    // Searches depth first and returns the first match, so of two buttons with the same text the
    // earlier in the tree wins. The given element itself is not tested.
    for (const auto& child : element.Children()) {
        if (const auto button = std::dynamic_pointer_cast<Ui::Button>(child);
            button && button->Text() == text)
            return child;
        if (auto found = FindButton(*child, text))
            return found;
    }
    return nullptr;
}

Task<> TapElement(std::shared_ptr<Ui::Element> element) {
    // FindButton and Find report a missing element as null, which ends the tour here with a
    // message.
    if (!element)
        throw Base::InvalidOperationError("The tour found nothing to tap.");
    // An element that has just appeared may have no area yet, so the layout is brought up to date
    // before its centre is taken.
    Ui::UiDocument::LayOutAll();
    co_await Tap(element->Area().Min() + element->Area().Size() / 2.0f);
}

/// One of the GM panels on screen.
template <class View>
std::shared_ptr<View> ViewOf() {
    // Only the root's direct children are looked at, which is where the panels sit.
    for (const auto& view : GmSystem::I().UiMgr()->Document()->Root()->Children())
        if (auto match = std::dynamic_pointer_cast<View>(view))
            return match;
    throw Base::InvalidOperationError("The tour found a panel missing.");
}

// The text is taken by value, because the task may outlive the caller's argument.
Task<> TapMenuItem(std::string text) {
    co_await TapElement(FindButton(*GmSystem::I().UiMgr()->Document()->Root(), text));
}

// Each stop goes further than the last, from the overlay to the menu and the form; the console is
// a path of its own. Any other name plays on to the form.
Task<> PlayTour(std::string stop) {
    co_await Frames(5);
    if (stop == "console") {
        // Where the meter draws itself; its menu's columns are 300 pixels wide, from 100 pixels down.
        const Rect meter = DebugConosle::GUIHelper::RatioRect(0.28f, 0.01f, 0.2f, 0.07f);
        co_await Tap(meter.Min() + meter.Size() / 2.0f);
        co_await Tap({150, 120});       // "Robot", the first folder
        // The second column starts at 300, so its middle is at 450.
        co_await Tap({300 + 150, 120}); // and its command
        co_return;
    }
    if (stop == "overlay")
        co_return;
    // Tapping the overlay's box opens the menu, which the later taps rely on.
    co_await TapElement(ViewOf<GMPanel::GmKeyInfoView>()->Box());
    if (stop == "menu") {
        co_await TapMenuItem("Time");
        co_return;
    }
    co_await TapMenuItem("Sea");
    co_await TapMenuItem("Wind");

    // The form pops up over the menu with the declared speed, which gives way to 12 metres a second.
    const auto form = ViewOf<GMPanel::GmItemParaBtn>();
    // The form's inputs stand in the order of the method's parameters, so the first is the speed.
    const auto fields = form->Find<Ui::ScrollView>("m_paraList");
    const auto speed = fields ? std::dynamic_pointer_cast<Ui::TextField>(fields->ChildAt(0)) : nullptr;
    if (!speed)
        throw Base::InvalidOperationError("The wind's form has no speed field.");
    Ui::UiDocument::LayOutAll();
    // This tap gives the field the focus; the keys below go to whichever field has it.
    co_await Tap(speed->EditArea().Min() + speed->EditArea().Size() / 2.0f);
    // A field takes one key in every other frame. The default is ASCII, a key a character.
    const std::size_t length = speed->Value().size();
    // From the end, one Backspace for each character empties the field.
    Controls::ReportEditKey(EditKey::End);
    for (std::size_t key = 0; key < length; ++key)
        Controls::ReportEditKey(EditKey::Backspace);
    // A default of "12.5" takes End and four Backspaces, five keys in ten frames; the wait is 2 *
    // 4 + 4 = 12.
    co_await Frames(2 * static_cast<int>(length) + 4);
    Controls::ReportTyped("12");
    co_await Frames(2);
    co_await TapElement(form->Find<Ui::Button>("m_surBtn"));
}

Task<> PlayTourOrSay(std::string stop) {
    // A tour that fails is only reported, so the game itself goes on.
    try {
        co_await PlayTour(std::move(stop));
    } catch (...) {
        Say("error: " + Base::MessageOf());
    }
}

} // namespace

void DeclareDevTools(Base::Assembly& assembly) {
    using namespace Qor::Gm::Runtime;
    // The form's defaults come from the constants that the sea starts with, so the two cannot
    // drift apart.
    const std::string speed = Base::Format("{0}", SeaState::WindSpeed);
    const std::string direction = Base::Format("{0}", SeaState::WindRotation);
    assembly.Class<Cheats>("Sample.Cheats")
        .Constructor<>()
        .Method("SwitchState", &Cheats::SwitchState)
        .With<GmButtonAttribute>("Robot/Switch state")
        .Method("Wind", &Cheats::Wind, {{"speed", speed}, {"direction", direction}})
        .With<GmButtonAttribute>("Sea/Wind", "Speed (m/s),Towards (°)", /*isPop*/ true)
        .Method("WindInfo", &Cheats::WindInfo)
        .With<GmKeyInfoAttribute>(0.5f)
        .Property("SlowMotion", &Cheats::SlowMotion, &Cheats::SetSlowMotion)
        .With<GmToggleAttribute>("Time/Slow motion", 0.5f);
    assembly.AddAttribute(std::make_shared<GmRegisterAssemblyAttribute>(Base::TypeOf<Cheats>()));

    using DebugConosle::DebugConsoleItemAttribute;
    assembly.Class<ConsoleCommands>("Sample.ConsoleCommands")
        .StaticMethod("openDebugMask", &ConsoleCommands::openDebugMask)
        .With<DebugConsoleItemAttribute>("Shows the console")
        .StaticMethod("closeDebugMask", &ConsoleCommands::closeDebugMask)
        .With<DebugConsoleItemAttribute>("Hides the console");
}

Task<> StartDevTools() {
    GmSystem::I().SetActive(true);
    const std::string tour = Application::Setting("SampleTools").value_or("");
    // The console tour needs the console even without a window.
    if (Window::IsOpen() || tour == "console")
        StartConsole();
    if (!tour.empty())
        co_await PlayTourOrSay(tour);
}

} // namespace Sample
