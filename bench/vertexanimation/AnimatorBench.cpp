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

/// An iteration steps 10,000 animators that are in view, in as many rounds as that takes.
template <int Count>
void StepAnimators(benchmark::State& state) {
    VertexAnimation::RegisterModule();
    const auto data = MakeWalk();
    const auto mesh = Create<Mesh>(MeshData::Cube());
    const auto crowd = SceneObject::Create();
    crowd->AddComponent<Camera>();
    std::vector<AnimatorBase*> animators;
    for (int i = 0; i < Count; ++i) {
        const auto walker = SceneObject::CreateDormant("Walker");
        walker->GetTransform().SetLocalPosition({0, 0, 10});
        walker->AddComponent<MeshRenderer>()->mesh = mesh;
        walker->AddComponent<RendererTag>();
        const auto wrapper = walker->AddComponent<AnimatorWrapper>();
        wrapper->useCustomAnimator = true;
        wrapper->SetAnimationData(data);
        walker->SetParent(crowd);
        animators.push_back(&wrapper->animator());
    }
    FrameLoop::Step(1.0 / 60);

    for (auto _ : state)
        for (int round = 0; round < Steps / Count; ++round)
            for (AnimatorBase* animator : animators)
                animator->Update();
    if (crowd->Children().back()->GetComponent<MeshRenderer>()->properties.GetFloat("_AnimGlobalTime") <= 0)
        state.SkipWithError("The clock did not reach the renderers.");
    DestroyNow(crowd);
}

const Bench::Comparison animators("animators", 1.5, &StepAnimators<10'000>, &StepAnimators<1'000>);

} // namespace
