/*
 * Drives the baked player and the engine's own animator through the same AnimatorWrapper. The
 * fixture writes JSON assets into the built-in package, and tests spawn a knight or a pair from
 * them, step time by chosen amounts and look at states, events and the properties set on the
 * renderers. The baked asset is shared, so most tests change m_Baked before they spawn, as the
 * wrapper takes it in then. BakedMotionTest bakes a motion from formulas and compares rendered
 * depths and a bone with the same formulas.
 */
#include "base/Error.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/graphics/Lighting.h"
#include "engine/scene/ObjectTemplate.h"
#include "qor/vertexanimation/AnimatorWrapper.h"
#include "qor/vertexanimation/Module.h"
#include "support/AllocationCounter.h"
#include "support/GraphicsTest.h"

#include <numeric>

using namespace Engine;
using namespace VertexAnimation;
using namespace testing;

namespace {

// A full turn in radians, so that phases can run from 0 to 1.
constexpr float Turn = 6.2831853f;

// Idle leaves for Attack once the trigger is set and power is above 1, which its default of 2
// already is. Attack goes back when its clip has played through. There is one material record per
// clip for the single renderer, and both clips last a second, with 29 and 60 intervals between
// their frames.
constexpr const char* BakedFile = R"({"type": "VertexAnimation.BakedAnimationData", "fields": {
    "materialInfos": [{"meshRendererName": "Body"}, {"meshRendererName": "Body", "sampleOffset": 0.5}],
    "animationInfo": [{"clipName": "Breathe", "lengthInSeconds": 1, "totalFrames": 30, "loop": true},
                      {"clipName": "Swing", "lengthInSeconds": 1, "totalFrames": 61}],
    "animationStateInfo": [
        {"stateName": "Idle", "events": [{"functionName": "Step", "time": 0.5, "intParameter": 7}],
         "transitions": [{"fromStateName": "Idle", "toStateName": "Attack",
                          "conditions": [{"mode": 1, "parameter": "attack"},
                                         {"mode": 3, "parameter": "power", "threshold": 1}]}]},
        {"stateName": "Attack", "animationIndex": 1,
         "transitions": [{"fromStateName": "Attack", "toStateName": "Idle", "hasExitTime": true, "exitTime": 1}]}],
    "parameterInfo": [{"name": "attack", "type": 9}, {"name": "power", "type": 1, "defaultFloat": 2}]}})";

// The same two states for the engine's animator, but with no events and no condition on power.
constexpr const char* ControllerFile = R"({"type": "Engine.AnimationController", "fields": {
    "parameters": [{"name": "attack", "kind": "Trigger"}, {"name": "power", "initial": 2}],
    "clips": [{"name": "Breathe", "loop": true}, {"name": "Swing"}],
    "layers": [{"name": "Base", "states": [
        {"name": "Idle", "transitions": [{"to": "Attack", "conditions": [{"parameter": "attack"}]}]},
        {"name": "Attack", "clip": 1, "transitions": [{"to": "Idle", "exitTime": 1}]}]}]}})";

constexpr const char* KnightFile = R"({"components": [
    {"type": "VertexAnimation.AnimatorWrapper", "fields": {"useCustomAnimator": true, "mAnimationData": {"builtIn": "Baked"}}},
    {"type": "Engine.Animator", "fields": {"controller": {"builtIn": "Controller"}}}],
    "children": [{"name": "Hand"},
                 {"name": "Body", "components": [{"type": "Engine.MeshRenderer"}, {"type": "VertexAnimation.RendererTag"}]}]})";

// Two renderers, one of them on an inactive child.
constexpr const char* PairFile = R"({"components": [
    {"type": "VertexAnimation.AnimatorWrapper", "fields": {"useCustomAnimator": true, "mAnimationData": {"builtIn": "Baked"}}}],
    "children": [{"name": "Front", "components": [{"type": "Engine.MeshRenderer"}, {"type": "VertexAnimation.RendererTag"}]},
                 {"name": "Back", "active": false, "components": [{"type": "Engine.MeshRenderer"}, {"type": "VertexAnimation.RendererTag"}]}]})";

class VertexAnimationTest : public Testing::GraphicsTest {
protected:
    VertexAnimationTest() {
        // The types have to be registered and the files written before Load, which reads a type
        // named in the JSON.
        VertexAnimation::RegisterModule();
        m_Package.Write("built-in/Baked.asset", BakedFile);
        m_Package.Write("built-in/Controller.asset", ControllerFile);
        m_Package.Write("built-in/Knight.prefab", KnightFile);
        m_Package.Write("built-in/Pair.prefab", PairFile);
        m_Baked = BuiltInResources::Load<BakedAnimationData>("Baked");
    }

    // True picks the baked player, false the engine's Animator on the same object.
    static Handle<AnimatorWrapper> Spawn(bool isBaked = true) {
        const auto wrapper =
            BuiltInResources::Load<ObjectTemplate>("Knight")->Instantiate()->GetComponent<AnimatorWrapper>();
        wrapper->InitInEditor(isBaked, wrapper->Owner());
        return wrapper;
    }

    static Handle<MeshRenderer> BodyOf(const Handle<AnimatorWrapper>& knight) {
        return knight->Owner()->GetComponentInSubtree<MeshRenderer>();
    }

    Handle<BakedAnimationData> m_Baked;
};

TEST_F(VertexAnimationTest, EventsAndTransitionsAreTheSameAtEveryFrameRateAndInBothPlayers) {
    for (const int rate : {30, 50, 60, 120}) {
        for (const bool isBaked : {true, false}) {
            SCOPED_TRACE(Message() << rate << " frames a second, baked " << isBaked);
            const auto knight = Spawn(isBaked);
            int sum = 0;
            knight->RegisterAnimationEventCallback({}, [&](const std::string&, int value) { sum += value; },
                                                   {});
            // This is 100.2 seconds at each of the rates, as they all divide by 5. Idle loops once
            // a second and fires a 7 at its middle, so 100 events make 700, and the 101st is still
            // 0.3 seconds away. The engine's controller has no events and stays at 0.
            Step(100 * rate + rate / 5, 1.0 / rate);
            EXPECT_EQ(sum, isBaked ? 700 : 0);

            knight->SetTrigger("attack");
            // Attack lasts one second: after 0.9 it still plays, and after 1.2 in all it has gone
            // back to Idle.
            Step(rate * 9 / 10, 1.0 / rate);
            EXPECT_TRUE(knight->IsPlayingAnimation("Attack"));
            EXPECT_FALSE(knight->IsPlayingAnimation("Idle"));
            Step(rate * 3 / 10, 1.0 / rate);
            EXPECT_TRUE(knight->IsPlayingAnimation(NameHash("Idle")));
            EXPECT_FALSE(knight->IsPlayingAnimation(NameHash("Attack")));
            DestroyNow(knight->Owner());
        }
    }
}

TEST_F(VertexAnimationTest, AStepOverTheEndOfALoopStillFiresItsEventsAndTakesItsExit) {
    AnimationTransitionInfo& exit = m_Baked->animationStateInfo[0].transitions[0];
    exit.hasExitTime = true;
    exit.exitTime = 1;
    m_Baked->animationStateInfo[0].events[0].time = 0.95f;
    const auto knight = Spawn();
    std::vector<std::string> fired;
    knight->RegisterAnimationEventCallback(
        [&](const std::string& name, const std::string&) { fired.push_back(name); }, {}, {});
    knight->SetTrigger("attack");
    // Three steps reach 0.9, short of both the event at 0.95 and the exit at 1. The fourth goes
    // from 0.9 to 1.2 and must find both, although the loop's time has wrapped to 0.2 by then.
    Step(3, 0.3);
    EXPECT_EQ(knight->GetNextStateName(), "");
    Step(1, 0.3);
    EXPECT_EQ(knight->GetNextStateName(), "Attack");
    EXPECT_THAT(fired, ElementsAre("Step"));
}

TEST_F(VertexAnimationTest, AVeryDenseClipFiresTheEventAtItsEndAndTakesItsExit) {
    // 120 intervals in a second put the frames far closer together than the steps of 0.1. Thirteen
    // steps reach 1.3, past the event and the exit at 1, and leave Idle about 0.3 in, before its
    // own event at 0.5 could add to the sum.
    m_Baked->animationInfo[1].totalFrames = 121;
    m_Baked->animationStateInfo[1].events = {{"Hit", "", 0, 3, 1}};
    const auto knight = Spawn();
    int sum = 0;
    knight->RegisterAnimationEventCallback({}, [&](const std::string&, int value) { sum += value; }, {});
    knight->Play("Attack", 0);
    Step(13, 0.1);
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(knight->GetCurrentStateName(), "Idle");
}

TEST_F(VertexAnimationTest, EachOfVeryManyEventsFiresOnceInEveryLoop) {
    constexpr int Count = 70;
    std::vector<AnimationEventInfo>& events = m_Baked->animationStateInfo[0].events;
    events.clear();
    // The times run from 0.005 to 0.695 and lie between the hundredths, so no step of 0.05 ends on
    // an event. Each step in that stretch has five to fire, in order.
    for (int i = 0; i < Count; ++i)
        events.push_back({"Beat", "", 0, i, 0.005f + 0.01f * static_cast<float>(i)});
    const auto knight = Spawn();
    std::vector<int> fired;
    knight->RegisterAnimationEventCallback({}, [&](const std::string&, int value) { fired.push_back(value); },
                                           {});
    // A loop and a quarter.
    Step(25, 0.05);
    const auto inOrder = [](std::size_t count) {
        std::vector<int> values(count);
        std::iota(values.begin(), values.end(), 0);
        return values;
    };
    // These stop the test before the iterators below could run past the end. About 95 are due: 70
    // in the first loop and 25 in the quarter after it.
    ASSERT_GT(fired.size(), Count);
    ASSERT_LT(fired.size(), 2 * Count);
    EXPECT_EQ(std::vector(fired.begin(), fired.begin() + Count), inOrder(Count));
    EXPECT_EQ(std::vector(fired.begin() + Count, fired.end()), inOrder(fired.size() - Count));
}

TEST_F(VertexAnimationTest, IntegerAndBoolConditionsRestartAReplayingState) {
    using Info = AnimationParameterInfo;
    m_Baked->parameterInfo = {{"combo", NameHash("combo"), Info::Int},
                              {"tired", NameHash("tired"), Info::Bool}};
    AnimationStateInfo& idle = m_Baked->animationStateInfo[0];
    idle.replay = true;
    // Idle leads to itself when combo equals 2 and tired is false; both must hold. With tired set,
    // combo alone brings no next state.
    idle.transitions = {{"Idle", "Idle", {{6, "combo", 2}, {2, "tired"}}}};
    const auto knight = Spawn();
    Step(2, 0.125);
    knight->SetBool("tired", true);
    knight->SetInteger(NameHash("combo"), 2);
    EXPECT_EQ(knight->GetNextStateName(), "");
    knight->SetBool(NameHash("tired"), false);
    EXPECT_EQ(knight->GetNextStateName(), "Idle");
    // The step that restarts the state spends no time in it, so the clock reads exactly 0 and not
    // 0.375.
    Step(1, 0.125);
    EXPECT_EQ(knight->GetCurrentNormalizedTime(), 0);
}

TEST_F(VertexAnimationTest, RequestsWaitForAStepAndOnlyAMatchUsesUpATrigger) {
    const auto knight = Spawn();
    // The baked player takes the 0 at once: damped from 2, power would still be above 1 and the
    // trigger would match. Unmatched, the trigger stays set in the wrapper's own copy of the
    // parameters, not in the shared asset. Raising power to 3 completes the match and uses it up,
    // yet the state changes only with a step.
    knight->SetFloat("power", 0, 5, 0.01f);
    knight->SetTrigger("attack");
    EXPECT_TRUE(knight->GetParameter(0)->defaultBool);
    EXPECT_FALSE(knight->GetBool("attack"));
    EXPECT_FALSE(m_Baked->parameterInfo[0].defaultBool);
    knight->SetFloat("power", 3);
    EXPECT_FALSE(knight->GetParameter(0)->defaultBool);
    EXPECT_EQ(knight->GetCurrentStateName() + ">" + knight->GetNextStateName(), "Idle>Attack");

    knight->CrossFade("Attack", 0.25f);
    EXPECT_EQ(knight->GetCurrentStateName(), "Attack");
    // The clock is at 0 as nothing has stepped, so a clip begun a quarter in started at -0.25. It
    // would end at 0.75 and is held 0.01 before that. The sample offset of 0.5 comes from the
    // second material record, that of the second clip.
    EXPECT_EQ(BodyOf(knight)->properties.GetVector("_AnimationData"), Vec4(-0.25f, 0.75f - 0.01f, 1, 0));
    EXPECT_EQ(BodyOf(knight)->properties.GetFloat("_AnimSampleOffset"), 0.5f);
    knight->Play("Attack", 0);
    EXPECT_EQ(knight->GetNextStateName(), "");

    knight->Play("Fly", 0);
    knight->Play(-5, 0);
    EXPECT_EQ(knight->humanScale(), 1);
    EXPECT_EQ(knight->GetLayerName(0), "");
    EXPECT_THAT(TakeErrors(), ElementsAre("animation state Fly not found!", "animation state -5 not found!",
                                          "Not implemented", "not implemented"));

    // With its only renderer gone the wrapper stays in Attack instead of taking that state's exit.
    DestroyNow(BodyOf(knight));
    Step(120);
    EXPECT_EQ(knight->GetCurrentStateName(), "Attack");
}

TEST_F(VertexAnimationTest, ACallbackMayDropItselfTheAnimatorTheDataOrTheObject) {
    const std::function<void(AnimatorWrapper&)> deeds[] = {
        [](AnimatorWrapper& knight) { knight.UnregisterAnimationEventCallback(); },
        [](AnimatorWrapper& knight) { knight.InitInGame(); },
        [](AnimatorWrapper& knight) { knight.InitInEditor(false, knight.Owner()), knight.InitInGame(); },
        [](AnimatorWrapper& knight) { DestroyNow(knight.animationData()), DestroyNow(knight.Owner()); }};
    for (const auto& deed : deeds) {
        const auto knight = Spawn();
        int calls = 0;
        // The count goes up after the deed, so the callback has to outlive its own removal while
        // it runs. A total of 1 also shows that no later event reaches it.
        knight->RegisterAnimationEventCallback(
            {}, {}, [&, knight](const std::string&, float) { deed(*knight), ++calls; });
        Step(150);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(VertexAnimationTest, FaultyDataIsRefusedAndLeavesTheWrapperWithoutAnAnimator) {
    using Data = BakedAnimationData;
    // Each entry spoils the shared asset, and the loop puts back clips, states and material
    // records. The bone names are not put back, so that entry must stay last.
    const std::pair<void (*)(Data&), const char*> faults[] = {
        {[](Data& data) { data.animationStateInfo.clear(); }, "no state"},
        {[](Data& data) { data.animationStateInfo[1].animationIndex = -1; }, "plays clip -1"},
        {[](Data& data) { data.animationInfo[1].totalFrames = 1; }, "two frames"},
        {[](Data& data) { data.materialInfos.pop_back(); }, "material records"},
        {[](Data& data) { data.animationStateInfo[0].transitions[0].fromStateName = "X"; }, "unknown state"},
        {[](Data& data) { data.cpuDrivenCustomBoneNames = {"Hand"}; }, "bone arrays"}};
    const auto clips = m_Baked->animationInfo;
    const auto states = m_Baked->animationStateInfo;
    const auto materials = m_Baked->materialInfos;
    for (const auto& [spoil, message] : faults) {
        spoil(*m_Baked);
        const auto knight = Spawn();
        Step();
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(message)));
        // Refused data leaves no animator behind, so using the wrapper throws, while the step
        // above adds no second error.
        EXPECT_THROW(knight->speed(), Base::NullReferenceError);
        m_Baked->animationInfo = clips;
        m_Baked->animationStateInfo = states;
        m_Baked->materialInfos = materials;
    }
}

TEST_F(VertexAnimationTest, EachClipGivesItsRecordsToTheRenderersInTheOrderTheyStand) {
    // A record's sample offset names it: renderer A or B, clip 0 or 1. Names only group the records.
    const MaterialInfo a0{"A", {}, {}, 0.10f}, b0{"B", {}, {}, 0.20f}, a1{"A", {}, {}, 0.11f},
        b1{"B", {}, {}, 0.21f};
    // The nth record of a name belongs to clip n, and the renderers take a clip's records in list
    // order. In the last row clip 0 has b0 before a0, giving 0.20 and 0.10, but clip 1 has a1
    // before b1, giving 0.11 and 0.21. The first renderer thus changes from B to A.
    const std::pair<std::vector<MaterialInfo>, std::vector<float>> orders[] = {
        {{a0, b0, a1, b1}, {0.10f, 0.20f, 0.11f, 0.21f}},
        {{a0, a1, b0, b1}, {0.10f, 0.20f, 0.11f, 0.21f}},
        {{b0, a0, a1, b1}, {0.20f, 0.10f, 0.11f, 0.21f}}};
    for (const auto& [records, offsets] : orders) {
        m_Baked->materialInfos = records;
        const auto pair = BuiltInResources::Load<ObjectTemplate>("Pair")->Instantiate();
        const auto renderers = pair->GetComponentsInSubtree<MeshRenderer>(Search::IncludeInactive);
        ASSERT_EQ(renderers.size(), 2u);
        const auto sampleOffsets = [&] {
            return std::vector<float>{renderers[0]->properties.GetFloat("_AnimSampleOffset"),
                                      renderers[1]->properties.GetFloat("_AnimSampleOffset")};
        };
        EXPECT_THAT(sampleOffsets(), ElementsAre(offsets[0], offsets[1]));
        pair->GetComponent<AnimatorWrapper>()->Play("Attack", 0);
        Step();
        EXPECT_THAT(sampleOffsets(), ElementsAre(offsets[2], offsets[3]));
        DestroyNow(pair);
    }
}

TEST_F(VertexAnimationTest, AWrapperDestroyedByItsOwnEventDrivesNoRendererInTheRestOfTheStep) {
    m_Baked->materialInfos = {
        {"A", {}, {}, 0.10f}, {"B", {}, {}, 0.20f}, {"A", {}, {}, 0.11f}, {"B", {}, {}, 0.21f}};
    // Idle leaves for Attack as its loop ends.
    auto& conditions = m_Baked->animationStateInfo[0].transitions[0].conditions;
    conditions.erase(conditions.begin());
    const auto pair = BuiltInResources::Load<ObjectTemplate>("Pair")->Instantiate();
    const auto knight = pair->GetComponent<AnimatorWrapper>();
    const auto renderers = pair->GetComponentsInSubtree<MeshRenderer>(Search::IncludeInactive);
    // The event fires as a step jumps over the loop's end; the exit found there displaces the pending play.
    knight->RegisterAnimationEventCallback({}, {}, [&](const std::string&, float) {
        knight->Play("Attack", 0);
        DestroyNow(knight);
    });
    // Nine steps reach 0.45, just before the event at 0.5. The long one ends at 1.05, so event and
    // exit fall into the same step. Had the rest of that step still run, the renderers would show
    // Attack's 0.11 and 0.21.
    Step(9, 0.05);
    Step(1, 0.6);
    EXPECT_EQ(renderers[0]->properties.GetFloat("_AnimSampleOffset"), 0.10f);
    EXPECT_EQ(renderers[1]->properties.GetFloat("_AnimSampleOffset"), 0.20f);
}

TEST_F(VertexAnimationTest, TheEngineAnimatorFadesAndDampsBehindTheAdapter) {
    const auto knight = Spawn(false);
    EXPECT_THAT(knight->GetAnimationNames(), ElementsAre("Breathe", "Swing"));
    knight->CrossFade("Base.Attack", 0.25f);
    // Half of the 0.25 second fade gives the next clip a weight of 0.5. The second half completes
    // it, with Attack already a quarter through.
    knight->UpdateAnimator(0.125f);
    EXPECT_TRUE(knight->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(knight->GetNextAnimatorClipInfo(0).at(0).weight, 0.5f);
    knight->UpdateAnimator(0.125f);
    EXPECT_FALSE(knight->IsPlayingAnimation("Idle"));
    EXPECT_EQ(knight->GetCurrentNormalizedTime(), 0.25f);
    knight->PlayInFixedTime("Idle", 0.5f);
    EXPECT_EQ(knight->GetCurrentNormalizedTime(), 0);

    // Damping covers 1 - 1/e of the way when the elapsed time equals the damping time: 2 + 0.632 =
    // 2.632. The declared default stays at 2.
    knight->SetFloat("power", 3, 0.5f, 0.5f);
    EXPECT_NEAR(knight->GetFloat("power"), 2.632f, 1e-3f);
    EXPECT_EQ(knight->parameters()[1].defaultFloat, 2);
    EXPECT_EQ(knight->GetParameter(2), nullptr);
}

/// A sine travels along a strip, and the hand goes round a circle; the attack has twice the size.
class BakedMotionTest : public VertexAnimationTest {
protected:
    static constexpr int Columns = 10;

    static float Height(int column, float phase, float size) {
        return size * std::sin(Turn * phase + column);
    }
    static Vec3 Hand(float phase, float size) {
        return size * Vec3(std::cos(Turn * phase), std::sin(Turn * phase), 0);
    }

    BakedMotionTest() {
        // Bakes before Spawn, because the wrapper takes the data in as it is initialised.
        const auto texture = Bake();
        m_Knight = Spawn();
        MeshData strip;
        // Each column has two vertices, hence i / 2. The mesh is flat, so any height seen must
        // come from the texture.
        for (std::uint32_t i = 0; i < 2 * Columns; ++i) {
            strip.positions.emplace_back(static_cast<float>(i / 2) - 4.5f, 0, i % 2 ? 1 : -1);
            if (i % 2 == 0 && i > 0)
                strip.indices.insert(strip.indices.end(), {i - 2, i - 1, i, i, i - 1, i + 1});
        }
        BodyOf(m_Knight)->mesh = Create<Mesh>(strip);
        BodyOf(m_Knight)->materials = {Create<Material>(Shader::Find("VertexAnimation"))};
        BodyOf(m_Knight)->materials[0]->SetTexture("_AnimTexture", texture);

        // From above, with a pixel on each column but the outer two.
        m_Camera = Place<Camera>({}, {90, 0, 0});
        m_Camera->isOrthographic = true;
        // Half a unit up and down with an 8 by 1 target shows x from -4 to 4. Pixel centres then
        // lie at -3.5 to 3.5, exactly where columns 1 to 8 stand.
        m_Camera->orthographicSize = 0.5f;
        m_Camera->nearPlane = -10;
        m_Camera->farPlane = 10;
        m_Camera->target = Create<RenderTarget>(Columns - 2, 1, TextureFormat::Depth32);
        // Moves the clock on by one frame, which the tests have to count in their phases.
        Step();
    }

    Handle<Texture> Bake() {
        constexpr int Rows = 30 + 61;
        BakedAnimationData& data = *m_Baked;
        // The knight has no child called Lost, so a bone without a target is covered too. Hand is
        // the second of two bones, at index 2 * row + 1 in the bone arrays.
        data.cpuDrivenCustomBoneNames = {"Lost", "Hand"};
        // Without its exit, Attack stays on its last pose.
        data.animationStateInfo[1].transitions.clear();
        std::vector<Color> texels;
        int row = 0;
        for (int k = 0; k < 2; ++k) {
            const float size = k + 1.0f;
            const float last = data.animationInfo[k].totalFrames - 1.0f;
            data.animationInfo[k].cpuDrivenAnimStartOffset = 2 * row;
            // The box the texels are scaled to, then the clip's first row and its span as parts of
            // the texture: 0 and 29/91, then 30/91 and 60/91. A texel height of 0.5 * sin + 0.5
            // becomes -size + 2 * size * (0.5 * sin + 0.5) = size * sin, so both clips store the
            // same range.
            data.materialInfos[k] = {
                "Body", {-4.5f, -size, -1}, {9, 2 * size, 2}, float(row) / Rows, last / Rows};
            for (int frame = 0; frame <= last; ++frame, ++row) {
                for (int i = 0; i < 2 * Columns; ++i)
                    texels.push_back(
                        {float(i / 2) / 9, Height(i / 2, frame / last, 0.5f) + 0.5f, float(i % 2), 1});
                data.cpuDrivenCustomBoneTranslations.push_back({});
                data.cpuDrivenCustomBoneTranslations.push_back(Hand(frame / last, size));
            }
        }
        data.cpuDrivenCustomBoneRotations.resize(2 * Rows);
        data.cpuDrivenCustomBoneScalings.resize(2 * Rows, Vec3(1));
        const auto texture = Create<Texture>(2 * Columns, Rows, TextureFormat::Rgba16F);
        texture->SetPixels(texels);
        return texture;
    }

    void ExpectStripAt(float phase, float size) {
        m_Camera->Render();
        const std::vector<Color> depths = m_Camera->target->ReadPixels();
        // Depth runs from 0 at height 10 to 1 at height -10, so 10 - 20 * depth is the height.
        // Column 1 is pixel 0.
        for (int column = 1; column < Columns - 1; ++column)
            EXPECT_NEAR(10 - 20 * depths[column - 1].r, Height(column, phase, size), 0.02f) << phase;
    }

    float HandError(float phase, float size) {
        return glm::distance(m_Knight->Owner()->FindChild("Hand")->GetTransform().LocalPosition(),
                             Hand(phase, size));
    }

    Handle<AnimatorWrapper> m_Knight;
    Handle<Camera> m_Camera;
};

TEST_F(BakedMotionTest, VerticesAndBonesFollowTheFormulaAcrossALoopAnOffsetAndAClampedEnd) {
    for (int i = 1; i <= 8; ++i) {
        m_Knight->CPUAnimLerp = i % 2;
        Step(1, 0.18);
        const float phase = FrameSeconds + 0.18f * i;
        ExpectStripAt(phase, 1);
        // Between two frames a straight line misses the unit circle by at most 1 - cos(Turn / 58),
        // about 0.006. Without interpolation the hand may lag by a whole interval, about 0.217.
        EXPECT_LT(HandError(phase, 1), i % 2 ? 0.01f : Turn / 29) << phase;
    }

    m_Knight->CPUAnimLerp = true;
    m_Knight->Play("Attack", 0.25f);
    Step();
    ExpectStripAt(0.25f, 2);
    EXPECT_LT(HandError(0.25f, 2), 0.01f);
    // Two seconds take Attack past its end, where it is held at 0.99.
    Step(10, 0.2);
    ExpectStripAt(0.99f, 2);

    // A start before the beginning shows the first frame.
    m_Knight->Play("Idle", -0.5f);
    Step();
    ExpectStripAt(0, 1);
    EXPECT_LT(HandError(0, 1), 0.01f);
}

TEST_F(BakedMotionTest, BonesTurnAndGrowBetweenTheirFramesOrStepFromFrameToFrame) {
    // In the idle clip, frame j turns the hand by j tenths of a radian and scales it by 1 + j.
    for (int frame = 0; frame < 30; ++frame) {
        // Index 2 * frame + 1 is the hand's. The knight is already spawned, so the player must
        // read these arrays from the asset as it steps.
        m_Baked->cpuDrivenCustomBoneRotations[2 * frame + 1] = glm::angleAxis(0.1f * frame, Vec3(0, 0, 1));
        m_Baked->cpuDrivenCustomBoneScalings[2 * frame + 1] = Vec3(1.0f + frame);
    }
    const Transform& hand = m_Knight->Owner()->FindChild("Hand")->GetTransform();

    // Frame 3.5 of the clip's 29 intervals, which lies in frame 3 of its 30 frames.
    m_Knight->CPUAnimLerp = true;
    Step(1, 3.5 / 29 - FrameSeconds);
    EXPECT_NEAR(glm::eulerAngles(hand.LocalRotation()).z, 0.35f, 1e-3f);
    EXPECT_NEAR(hand.LocalScale().x, 4.5f, 1e-3f);

    m_Knight->CPUAnimLerp = false;
    // A step of no length writes the bone again without moving the clock. Phase 3.5 / 29 times 30
    // frames is 3.62, so frame 3 applies, with 0.3 radians and a scale of 4.
    Step(1, 0);
    EXPECT_NEAR(glm::eulerAngles(hand.LocalRotation()).z, 0.3f, 1e-5f);
    EXPECT_EQ(hand.LocalScale(), Vec3(4));
}

TEST_F(BakedMotionTest, IsLitFromItsFront) {
    m_Camera->target = nullptr;
    BodyOf(m_Knight)->materials[0]->SetColor("_Color", {1, 0, 0});
    // With no shadow cast, only the sun's direction can change the brightness between the two
    // frames.
    BodyOf(m_Knight)->shadows = ShadowCasting::Off;
    const auto sun = Place<Sun>({}, {90, 0, 0});
    const Color lit = DrawFrame()[Side * Side / 2 + Side / 2];
    sun->GetTransform().SetEulerAngles({-90, 0, 0});
    EXPECT_GT(lit.r, lit.g + 0.3f);
    EXPECT_GT(lit.r, DrawFrame()[Side * Side / 2 + Side / 2].r + 0.1f);
}

TEST_F(BakedMotionTest, StepsAllocateNothingAndWriteNothingWhileUnseen) {
    int events = 0;
    m_Knight->RegisterAnimationEventCallback({}, [&](const std::string&, int) { ++events; }, {});
    // Lets anything allocated on the first update happen before the count.
    Step();
    const auto run = [&] {
        for (int i = 0; i < 610; ++i)
            m_Knight->animator().Update();
    };
    EXPECT_EQ(Testing::CountAllocations(run), 0u);

    // One step with the camera off comes before the values are read, so that they are the last
    // ones written. Events must go on unseen: each run passes the middle of ten loops, and the two
    // make 20.
    m_Camera->SetEnabled(false);
    Step();
    const float clock = BodyOf(m_Knight)->properties.GetFloat("_AnimGlobalTime");
    const float hand = HandError(0, 1);
    run();
    EXPECT_EQ(events, 20);
    EXPECT_GT(clock, 10);
    EXPECT_EQ(BodyOf(m_Knight)->properties.GetFloat("_AnimGlobalTime"), clock);
    EXPECT_EQ(HandError(0, 1), hand);
}

} // namespace
