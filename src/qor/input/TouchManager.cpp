/*
 * Hands out the touches of one shared source and works out for each whether the UI blocks it. Init
 * chooses and stores the source, and the other calls go through it. GetTouch passes the touch to
 * DebugSetupFlags, which casts a ray at its position and turns the topmost hit into click and drag
 * flags. The flags hold until the touch's debugFlagIsSet is cleared, so a press that began on the
 * UI keeps its answer when it moves off.
 */
#include "qor/input/TouchManager.h"

#include "base/Immortal.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectangleTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "qor/input/EngineInput.h"
#include "qor/input/InputSimulator.h"
#include "qor/input/InputUtils.h"
#include "qor/input/QorUIMaskLayer.h"

using namespace Engine;

namespace QorInput {
namespace {

struct State {
    std::shared_ptr<ITouchManagerImpl> m_Manager;
    UiEventSystem::Hits m_RaycastRet4UI;
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

ITouchManagerImpl& Source() {
    if (!GetState().m_Manager)
        throw Base::InvalidOperationError("The touch manager has no source; call InputMgr::Init first.");
    return *GetState().m_Manager;
}

Handle<SceneObject> TopmostAt(Vec2 position) {
    const Handle<UiEventSystem> events = UiEventSystem::Current();
    if (!events)
        return nullptr;
    UiEventSystem::Hits& hits = GetState().m_RaycastRet4UI;
    // The list is shared by all calls, and an old hit left in it would pass for the topmost when
    // the ray adds none.
    hits.clear();
    events->RayCast(position, hits);
    return hits.empty() ? nullptr : hits.front();
}

// Without a mask, a UI hit blocks both uses and any other object blocks neither. A UI hit looks
// for a mask on itself alone, so a button inside a masked screen still blocks fully, while other
// objects also look among their parents.
UiBlocks BlocksOf(const SceneObject& hit, Vec2 position) {
    const bool isUi = hit.GetLayer() == Layer::Ui || hit.GetComponent<RectangleTransform>();
    const auto mask = isUi ? hit.GetComponent<QorUIMaskLayer>() : hit.GetComponentInParents<QorUIMaskLayer>();
    return mask ? QorUIMaskLayer::TestTouch(mask, position) : UiBlocks{.click = isUi, .drag = isUi};
}

} // namespace

void TouchManager::Init(std::shared_ptr<ITouchManagerImpl> impl) {
    if (!impl && InputUtils::IsGooglePC())
        impl = std::make_shared<InputSimulator>();
    else if (!impl)
        impl = std::make_shared<EngineInput>();
    GetState().m_Manager = impl;
    impl->RegisterTouch();
}

int TouchManager::touchCount() {
    return Source().touchCount();
}

int TouchManager::deviceTouchCount() {
    return Source().deviceTouchCount();
}

std::shared_ptr<ITouch> TouchManager::GetTouch(int index) {
    std::shared_ptr<ITouch> touch = Source().GetTouch(index);
    if (!touch)
        throw Base::NullReferenceError("The touch source gave no touch.");
    DebugSetupFlags(*touch);
    return touch;
}

void TouchManager::ClearTouches() {
    if (GetState().m_Manager)
        Source().ClearTouches();
}

void TouchManager::DebugGetTouches4Map(std::vector<std::shared_ptr<ITouch>>& touches) {
    // GetTouch has set the flags by the time they are read. A touch blocked for clicks alone is
    // still passed on, as the world may use it for a drag.
    for (int index = 0; index < touchCount(); ++index)
        if (auto touch = GetTouch(index); !touch->blockUIClick() || !touch->blockUIDrag())
            touches.push_back(std::move(touch));
}

void TouchManager::DebugSetupFlags(ITouch& touch) {
    if (touch.debugFlagIsSet())
        return;
    // Marked before the test, so that a judge that asks for this same touch does not start the
    // test again.
    touch.set_debugFlagIsSet(true);
    QorUIMaskLayer::m_GlobalBlockClick() = nullptr;

    const Handle<SceneObject> hit = TopmostAt(touch.position());
    // True for whatever the ray met, even if it turns out to block nothing.
    touch.set_debugUIObj(static_cast<bool>(hit));
    const UiBlocks blocks = hit ? BlocksOf(*hit, touch.position()) : UiBlocks();
    touch.set_blockUIClick(blocks.click);
    touch.set_blockUIDrag(blocks.drag);
}

} // namespace QorInput
