/*
 * Checks when components get their callbacks, and how scene objects are activated, parented,
 * destroyed and loaded. Probe appends the name of each callback to one shared trace, which the
 * tests compare as a single string, so a missing, doubled or misplaced callback shows. Taking the
 * trace also empties it, so a comparison covers just what happened since the last one. The
 * remaining tests look at errors, tasks, frame cost, poses and scenes directly.
 */
#include "base/Error.h"
#include "base/json/Json.h"
#include "base/reflection/Registration.h"
#include "engine/core/Waits.h"
#include "engine/scene/Module.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "support/AllocationCounter.h"
#include "support/EngineTest.h"

using namespace Engine;
using namespace testing;

namespace {

std::string g_Trace;

void Trace(std::string_view word) {
    g_Trace.append(g_Trace.empty() ? "" : " ").append(word);
}

std::string TakeTrace() {
    return std::exchange(g_Trace, {});
}

/// Traces each callback, and runs an action in the one that it is told.
class Probe : public Component {
public:
    explicit Probe(std::string when = {}, std::function<void(Probe&)> action = {})
        : m_When(std::move(when)), m_Action(std::move(action)) {}

private:
    // The name is traced before the action runs, so a callback that destroys its object or throws
    // still appears. A caller that names a callback must also pass an action, because calling an
    // empty std::function throws.
    void Hit(std::string_view callback) {
        Trace(callback);
        if (callback == m_When)
            m_Action(*this);
    }

    void OnWake() override { Hit("wake"); }
    void OnEnable() override { Hit("enable"); }
    void OnStart() override { Hit("start"); }
    void OnFixedUpdate() override { Hit("fixed"); }
    void OnUpdate() override { Hit("update"); }
    void OnLateUpdate() override { Hit("late"); }
    void OnDisable() override { Hit("disable"); }
    void OnDestroy() override { Hit("destroy"); }
    void OnPause(bool) override { Hit("pause"); }
    void OnQuit() override { Hit("quit"); }

    std::string m_When;
    std::function<void(Probe&)> m_Action;
};

using ComponentTest = Testing::EngineTest;

TEST_F(ComponentTest, AFrameRunsInItsDocumentedOrder) {
    const auto probe = SceneObject::Create()->AddComponent<Probe>();
    EXPECT_EQ(TakeTrace(), "wake enable");

    // The hooks are added in the reverse of the order in which they run, so the expected trace can
    // only come from the phases and not from the order of registration.
    const std::pair<FramePhase, const char*> hooks[] = {{FramePhase::Gui, "gui"},
                                                        {FramePhase::Cameras, "cameras"},
                                                        {FramePhase::Physics, "physics"},
                                                        {FramePhase::Input, "input"}};
    for (const auto& [phase, word] : hooks)
        FrameLoop::On(phase).Add([word] { Trace(word); });
    // The task runs at once up to its first wait, before the frame is stepped. The lambda captures
    // nothing, so the coroutine can outlive the temporary closure it was called on.
    []() -> Task<> {
        co_await Yield();
        Trace("task");
        co_await EndOfFrame();
        Trace("end");
    }()
                .Forget();
    probe->StartRoutine([]() -> Routine {
        co_yield {};
        Trace("routine");
    }());
    FrameLoop::Post([] { Trace("posted"); });
    // Destruction is deferred: the probe still gets its whole frame, and "disable destroy" comes
    // after the end of it.
    Destroy(probe->Owner());

    // A frame of 0.04 seconds holds two fixed steps of 0.02, hence "fixed physics" twice. Start
    // comes before the first of them, even though the probe was woken and enabled long before.
    Step(1, 0.04);
    EXPECT_EQ(TakeTrace(),
              "input posted start fixed physics fixed physics update task routine late cameras gui "
              "end disable destroy");
}

TEST_F(ComponentTest, FollowsTheActivityOfItsAncestors) {
    const auto parent = SceneObject::Create();
    parent->SetActive(false);
    const auto child = SceneObject::Create();
    child->SetParent(parent);
    const auto probe = child->AddComponent<Probe>();
    // Frames of zero length hold no fixed step, so "fixed" is absent from the traces below.
    Step(1, 0);
    EXPECT_EQ(TakeTrace(), "");

    parent->SetActive(true);
    Step(1, 0);
    probe->SetEnabled(false);
    Step(1, 0);
    probe->SetEnabled(true);
    Step(1, 0);
    // Waking waits until the whole chain of parents is active. Enabling again brings "enable" but
    // no second "start", and the frame spent disabled leaves no mark.
    EXPECT_EQ(TakeTrace(), "wake enable start update late disable enable update late");

    Application::PauseChanged().Raise(true);
    Application::Shutdown();
    EXPECT_EQ(TakeTrace(), "pause quit disable destroy");
}

// The probe destroys its own object in the middle of the named callback. What follows must be the
// matching teardown, once: no "disable" if it was never enabled, as in the "wake" case, and no
// callbacks of the frame that it did not reach.
TEST_F(ComponentTest, MayDestroyItsObjectFromAnyOfItsCallbacks) {
    const std::pair<const char*, const char*> cases[] = {
        {"wake", "wake destroy"},
        {"enable", "wake enable disable destroy"},
        {"start", "wake enable start disable destroy"},
        {"update", "wake enable start update disable destroy"},
        {"disable", "wake enable start update late disable destroy"},
        {"destroy", "wake enable start update late disable destroy"},
    };
    for (const auto& [when, expected] : cases) {
        const auto object = SceneObject::Create();
        const auto probe = object->AddComponent<Probe>(when, [](Probe& self) { DestroyNow(self.Owner()); });
        // In the "wake" and "enable" cases the probe is already gone here, so Destroy has to
        // accept a dead handle. In the last two cases this call is what sets off the teardown that
        // runs the action.
        Destroy(probe);
        Step(2, 0);
        EXPECT_EQ(TakeTrace(), expected);
        EXPECT_FALSE(object) << when;
    }
}

TEST_F(ComponentTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    // An int is thrown on purpose: it does not derive from std::exception, so only a handler that
    // catches everything can log it. The component that threw still gets its "late".
    SceneObject::Create()->AddComponent<Probe>("update", [](Probe&) { throw 1; });
    SceneObject::Create()->AddComponent<Probe>();
    Step(1, 0);
    EXPECT_THAT(TakeTrace(), EndsWith("update update late late"));
    EXPECT_THAT(TakeErrors(), SizeIs(1));
}

TEST_F(ComponentTest, ATaskThatOutlivesItsComponentGetsAnErrorAndNoFreedMemory) {
    const auto object = SceneObject::Create();
    // The handle is a parameter by value, so it is kept in the coroutine's own frame while the
    // task waits. When the task resumes, the object is gone, and using the handle throws; the
    // error then reaches whoever awaits the task.
    const auto task = [](Handle<Component> self) -> Task<> {
        co_await Delay(1);
        self->SetEnabled(false);
    }(object->AddComponent<Component>());
    Destroy(object);
    EXPECT_THROW(Await(task), Base::ObjectDisposedError);
}

TEST_F(ComponentTest, IdleComponentsCostNothingPerFrame) {
    // The minimum of 200 frames is used because noise from the machine can only make a frame
    // slower.
    const auto fastestFrame = [] {
        auto fastest = std::chrono::steady_clock::duration::max();
        for (int i = 0; i < 200; ++i) {
            const auto start = std::chrono::steady_clock::now();
            Step();
            fastest = std::min(fastest, std::chrono::steady_clock::now() - start);
        }
        return fastest;
    };
    SceneObject::Create()->AddComponent<Component>();
    const auto withOne = fastestFrame();
    for (int i = 0; i < 10'000; ++i)
        SceneObject::Create()->AddComponent<Component>();
    // With 10,001 idle components, a loop that visited each one would cost far more than four
    // times the frame with one.
    EXPECT_LT(fastestFrame(), 4 * withOne);

    struct Counter : Component {
        void OnUpdate() override { ++updates; }
        int updates = 0;
    };
    const auto counter = SceneObject::Create()->AddComponent<Counter>();
    // The first frame is left out of the count, as it may allocate while the counter starts. The
    // 11 updates prove that the ten measured frames did run it.
    Step();
    EXPECT_EQ(Testing::CountAllocations([] { Step(10); }), 0u);
    EXPECT_EQ(counter->updates, 11);
}

TEST_F(ComponentTest, ReparentingKeepsThePoseAskedForAndRefusesCycles) {
    const auto parent = SceneObject::Create("Parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale(Vec3(2));

    // With the local pose kept, (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees to (2, 0,
    // 0) and moved by 10 to (12, 0, 0).
    for (const auto& [keep, world] :
         {std::pair(Keep::WorldPose, Vec3(0, 0, 1)), {Keep::LocalPose, {12, 0, 0}}}) {
        const auto child = SceneObject::Create("Child");
        child->GetTransform().SetPosition({0, 0, 1});
        child->SetParent(parent, keep);
        EXPECT_LT(glm::distance(child->GetTransform().Position(), world), 1e-4f);
        EXPECT_LT(glm::distance(TransformPoint(child->GetTransform().LocalToWorld(), {}), world), 1e-4f);
        EXPECT_THROW(parent->SetParent(child), Base::InvalidOperationError);
    }
}

TEST_F(ComponentTest, ASceneThatIsReplacedWhileItWakesLeavesNothingBehind) {
    struct Redirect : Component {
        void OnWake() override {
            Scene::Load("Next", Base::Json::Parse(R"({"objects": []})"), SceneLoadMode::Single, {});
        }
    };
    RegisterSceneModule();
    Base::Assembly::Define("Game").Class<Redirect, Component>("Redirect").Constructor<>();
    // The second, empty object belongs to the scene that is replaced while its first object wakes.
    // It must not survive, and the outer load must not make "First" active again when it returns.
    const auto first = Base::Json::Parse(R"({"objects": [{"components": [{"type": "Redirect"}]}, {}]})");
    Scene::Load("First", first, SceneLoadMode::Single, {});

    EXPECT_EQ(Scene::Active()->Path(), "Next");
    EXPECT_THAT(FindObjects<SceneObject>(), IsEmpty());
}

} // namespace
