/*
 * Checks that the cost of stepping one animator hardly grows with the size of the crowd. Both
 * sides step 10,000 animators an iteration: one raises a single update phase over 10,000 walkers,
 * the other ten phases over 1,000. The crowds are built once, kept inactive, and switched on only
 * while their side is measured.
 */
#include "engine/core/FrameLoop.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "qor/vertexanimation/AnimatorWrapper.h"
#include "qor/vertexanimation/Markers.h"
#include "qor/vertexanimation/Module.h"
#include "support/Comparison.h"

using namespace Engine;
using namespace VertexAnimation;

namespace {

constexpr int Steps = 10'000;

Handle<BakedAnimationData> MakeWalk() {
    const auto data = Create<BakedAnimationData>();
    data->materialInfos.resize(1);
    data->animationInfo = {{"", "Walk", 1, true, 30, 0}};
    data->animationStateInfo.resize(1);
    data->animationStateInfo[0].events = {{"Step", "", 0, 0, 0.5f}};
    return data;
}

/// Inactive, with all its members in view of its camera.
Handle<SceneObject> MakeCrowd(int count) {
    VertexAnimation::RegisterModule();
    const auto data = MakeWalk();
    const auto mesh = Create<Mesh>(MeshData::Cube());
    const auto crowd = SceneObject::Create();
    crowd->AddComponent<Camera>();
    for (int i = 0; i < count; ++i) {
        const auto walker = SceneObject::CreateDormant("Walker");
        walker->GetTransform().SetLocalPosition({0, 0, 10});
        walker->AddComponent<MeshRenderer>()->mesh = mesh;
        walker->AddComponent<RendererTag>();
        const auto wrapper = walker->AddComponent<AnimatorWrapper>();
        wrapper->useCustomAnimator = true;
        wrapper->SetAnimationData(data);
        walker->SetParent(crowd);
    }
    // Both crowds live through the whole program, and an active one would be stepped during the
    // other's measurement too.
    crowd->SetActive(false);
    return crowd;
}

/// Both are made before any frame runs, so that neither is scattered over the holes of a used heap.
Handle<SceneObject> Crowd(int count) {
    // Both statics are initialized on the first call, whichever size it asks for.
    static const Handle<SceneObject> few = MakeCrowd(Steps / 10);
    static const Handle<SceneObject> many = MakeCrowd(Steps);
    return count == Steps ? many : few;
}

/// An iteration steps 10,000 animators, in as many update phases as that takes.
template <int Count>
void StepAnimators(benchmark::State& state) {
    const Handle<SceneObject> crowd = Crowd(Count);
    crowd->SetActive(true);
    // One whole frame runs before the clock is read and the timing starts, so the first frame
    // after activation is not measured.
    FrameLoop::Step(1.0 / 60);
    const PropertyBlock& last = crowd->Children().back()->GetComponent<MeshRenderer>()->properties;
    const float clock = last.GetFloat("_AnimGlobalTime");

    // Only the update phase is raised, so the rest of a frame stays out of the time. The rounds
    // are 10,000 / 10,000 = 1 or 10,000 / 1,000 = 10.
    for (auto _ : state)
        for (int round = 0; round < Steps / Count; ++round)
            FrameLoop::On(FramePhase::Update).Raise();
    // Looks at the last walker's renderer, to show that the phases had an effect there.
    if (last.GetFloat("_AnimGlobalTime") <= clock)
        state.SkipWithError("The clock did not reach the renderers.");
    crowd->SetActive(false);
}

const Bench::Comparison animators("animators", 1.5, &StepAnimators<10'000>, &StepAnimators<1'000>);

} // namespace
