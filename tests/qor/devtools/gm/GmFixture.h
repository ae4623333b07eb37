/*
 * Supplies a set of sample commands and a fixture that runs them inside the engine's frame loop.
 * The commands are methods of one class, registered by reflection with the attributes that
 * describe their buttons, toggle and key info. What they do is written to shared inline variables,
 * which a test reads and the fixture's constructor resets. Commands that return tasks finish two
 * frames later, so a test has to step frames to see their end.
 */
#pragma once

#include "base/Error.h"
#include "base/reflection/Registration.h"
#include "engine/core/Clock.h"
#include "engine/core/Waits.h"
#include "qor/common/scheduling/FrameUpdateRegistry.h"
#include "qor/common/scheduling/TimerManager.h"
#include "qor/devtools/gm/GmAttributes.h"
#include "qor/devtools/gm/Module.h"
#include "support/GraphicsTest.h"

namespace GmTesting {

/// The commands of the test assembly: what they did, in order.
inline std::vector<std::string> s_Calls;
// Counts calls of Frame across all Cheats objects, while the member frames counts for one object.
// If the two differ, more than one object has been used.
inline int s_Frames = 0;
// Run by the Off command after it has recorded itself; left empty, it is skipped.
inline std::function<void()> s_OnOff;
/// Called as a command's task ends.
inline std::function<void(const std::string& command)> s_OnTaskEnd;

struct Cheats {
    bool fog = false;
    int frames = 0;

    bool Fog() const { return fog; }
    // Records every call, even one that does not change the value, so a needless second set shows
    // up in the list.
    void SetFog(bool on) {
        fog = on;
        s_Calls.push_back(fmt::format("fog {}", on));
    }
    std::string Hello() {
        s_Calls.push_back("hello");
        return "你好 there";
    }
    void Give(std::string item, std::string count) { s_Calls.push_back("give " + item + " x" + count); }
    void Wind(std::string speed) { s_Calls.push_back("wind " + speed); }
    void Rain(std::string amount) { s_Calls.push_back("rain " + amount); }
    // Joins the values with commas, so p and q are recorded as "many p,q".
    void Many(std::vector<std::string> values) {
        s_Calls.push_back("many " + fmt::format("{}", fmt::join(values, ",")));
    }
    std::string Frame() {
        ++s_Frames;
        return fmt::format("frame {}", ++frames);
    }
    void Off() {
        s_Calls.push_back("off");
        if (s_OnOff)
            s_OnOff();
    }
    // Two frames lie between the two records, which lets a test look at the state while the
    // command is still running.
    Engine::Task<> Slow() {
        s_Calls.push_back("slow begins");
        co_await Engine::NextFrame();
        co_await Engine::NextFrame();
        s_Calls.push_back("slow ends");
    }
    void Boom() { throw Base::InvalidOperationError("boom"); }

    /// Two frames of work that end by calling `s_OnTaskEnd`.
    template <class T>
    static Engine::Task<T> Later(std::string command, T value, bool fails) {
        co_await Engine::NextFrame();
        co_await Engine::NextFrame();
        // Comes before the failure check, so the end of a failing command is reported as well.
        if (s_OnTaskEnd)
            s_OnTaskEnd(command);
        if (fails)
            throw Base::InvalidOperationError(command + " failed");
        co_return value;
    }
    Engine::Task<int> Count() { return Later<int>("Count", 3, false); }
    Engine::Task<std::string> Name() { return Later<std::string>("Name", "a name", false); }
    Engine::Task<std::vector<int>> Numbers() { return Later<std::vector<int>>("Numbers", {1, 2}, false); }
    // Fails after its two frames, unlike Boom, which throws during the call itself. The value 0 is
    // never returned.
    Engine::Task<int> Broken() { return Later<int>("Broken", 0, true); }
};

// Registers once per process, however many fixtures are built. Each With belongs to the method or
// property just before it, so the two must be kept together.
inline void RegisterTestAssembly() {
    static bool done = false;
    if (std::exchange(done, true))
        return;
    Qor::Gm::RegisterModule();
    using namespace Qor::Gm::Runtime;
    Base::Assembly& assembly = Base::Assembly::Define("Tests.Gm");
    assembly.Class<Cheats>("Tests.Cheats")
        .Constructor<>()
        .Property("Fog", &Cheats::Fog, &Cheats::SetFog)
        .With<GmToggleAttribute>("Debug/Fog", 0.5f)
        .Method("Hello", &Cheats::Hello)
        .With<GmButtonAttribute>("Debug/Hello")
        .Method("Give", &Cheats::Give, {"item", {"count", std::string("1")}})
        .With<GmButtonAttribute>("Debug/Give", "Item")
        .Method("Wind", &Cheats::Wind, {"speed"})
        .With<GmButtonAttribute>("Weather/Wind", std::nullopt, true)
        .Method("Rain", &Cheats::Rain, {"amount"})
        .With<GmButtonAttribute>("Weather/Rain", std::nullopt, true)
        .Method("Many", &Cheats::Many, {"values"})
        .With<GmButtonAttribute>("Debug/Many", "p,q,r")
        .Method("Frame", &Cheats::Frame)
        .With<GmKeyInfoAttribute>(0.5f)
        .Method("Off", &Cheats::Off)
        .With<GmButtonAttribute>("Off")
        .Method("Boom", &Cheats::Boom)
        .With<GmButtonAttribute>("Boom")
        .Method("Slow", &Cheats::Slow)
        .With<GmButtonAttribute>("Slow")
        .Method("Count", &Cheats::Count)
        .With<GmButtonAttribute>("Tasks/Count")
        .Method("Name", &Cheats::Name)
        .With<GmButtonAttribute>("Tasks/Name")
        .Method("Numbers", &Cheats::Numbers)
        .With<GmButtonAttribute>("Tasks/Numbers")
        .Method("Broken", &Cheats::Broken)
        .With<GmButtonAttribute>("Tasks/Broken");
    // Names Cheats as a command class of the assembly, after the class itself has been defined
    // above.
    assembly.AddAttribute(std::make_shared<GmRegisterAssemblyAttribute>(Base::TypeOf<Cheats>()));
}

/// Runs the timers and the frame registry from the frame loop, as a game's driver does.
class GmTest : public Testing::GraphicsTest {
protected:
    // The recorded state is global and outlives a test, so it is emptied first; this also drops
    // callbacks set by an earlier test. The timers are initialised before the update hooks are
    // added.
    GmTest() {
        s_Calls.clear();
        s_Frames = 0;
        s_OnOff = nullptr;
        s_OnTaskEnd = nullptr;
        RegisterTestAssembly();
        Qor::TimerManager::Init();
        m_Update = Engine::FrameLoop::On(Engine::FramePhase::Update).Add([] {
            Qor::FrameUpdateRegistry::Update(Engine::Clock::DeltaTime());
        });
        m_Late = Engine::FrameLoop::On(Engine::FramePhase::LateUpdate).Add([] {
            Qor::FrameUpdateRegistry::LateUpdate(Engine::Clock::DeltaTime());
        });
    }
    // Hooks left in the frame loop would stay active, and the next fixture would add its own,
    // updating the registry twice per frame.
    ~GmTest() override {
        Engine::FrameLoop::On(Engine::FramePhase::Update).Remove(m_Update);
        Engine::FrameLoop::On(Engine::FramePhase::LateUpdate).Remove(m_Late);
    }

    // Handles of the two hooks, kept because the destructor needs them to remove exactly these.
    Base::EventToken m_Update, m_Late;
};

} // namespace GmTesting
