#include "engine/scene/ComponentScheduler.h"

#include "base/Immortal.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

/// How many turns ahead a walk over the components asks for the memory of the one it will reach.
constexpr std::size_t PrefetchDistance = 8;

/// Asks for the line that the call reads (the start of the object) and the one where the base ends and the
/// component's own fields begin: what most per-frame callbacks read first. Thousands of scattered components
/// would otherwise each wait on memory in turn. The lines between hold the base's name and owner, which a
/// callback seldom reads, and fetching them would only crowd the cache.
void Prefetch(const Component* component) {
    if (!component)
        return;
    // Objects start at multiples of 16, so no line boundary splits the base's last 8 bytes from the 8 after.
    constexpr std::size_t EndOfBase = sizeof(Component) - 8;
    __builtin_prefetch(component);
    __builtin_prefetch(reinterpret_cast<const char*>(component) + EndOfBase);
}

} // namespace

ComponentScheduler& ComponentScheduler::Get() {
    static Base::Immortal<ComponentScheduler> scheduler;
    return *scheduler;
}

ComponentScheduler::ComponentScheduler() {
    FrameLoop::On(FramePhase::Start).Add([this] { StartNewcomers(); });
    FrameLoop::On(FramePhase::FixedUpdate).Add([this] { Run(Component::Fixed, &Component::OnFixedUpdate); });
    FrameLoop::On(FramePhase::Update).Add([this] { Run(Component::Update, &Component::OnUpdate); });
    FrameLoop::On(FramePhase::LateUpdate).Add([this] { Run(Component::Late, &Component::OnLateUpdate); });

    Application::FocusChanged().Add([](bool has) { TellAwake([=](Component& c) { c.OnFocus(has); }); });
    Application::PauseChanged().Add([](bool is) { TellAwake([=](Component& c) { c.OnPause(is); }); });
    Application::Quitting().Add([] { TellAwake([](Component& c) { c.OnQuit(); }); });
    Application::Closing().Add([] {
        for (const Handle<SceneObject>& object : FindObjects<SceneObject>())
            if (object && !object->Parent())
                DestroyNow(object);
    });
}

void ComponentScheduler::Add(Component& component) {
    if (component.m_Stage == Component::Stage::Started)
        Enlist(component);
    else
        m_Newcomers.emplace_back(&component);
}

void ComponentScheduler::Remove(Component& component) {
    for (const auto callback : {Component::Fixed, Component::Update, Component::Late})
        Unlist(component, callback);
}

void ComponentScheduler::Drop(Component& component, Component::PerFrame callback) {
    Unlist(component, callback);
    component.m_Slots[callback] = Component::NeverListed;
}

void ComponentScheduler::StartNewcomers() {
    // By index: components that a start callback adds start in this frame too.
    for (std::size_t i = 0; i < m_Newcomers.size(); ++i) {
        Component* component = m_Newcomers[i].Get();
        if (!component || !component->m_Running || component->m_Stage == Component::Stage::Started)
            continue;
        component->m_Stage = Component::Stage::Started;
        Enlist(*component);
        RunGuarded([&] { component->OnStart(); });
    }
    m_Newcomers.clear();
}

void ComponentScheduler::Enlist(Component& component) {
    for (std::size_t callback = 0; callback < m_Lists.size(); ++callback) {
        if (component.m_Slots[callback] == Component::NotListed) {
            component.m_Slots[callback] = static_cast<std::int32_t>(m_Lists[callback].components.size());
            m_Lists[callback].components.push_back(&component);
        }
    }
}

void ComponentScheduler::Unlist(Component& component, Component::PerFrame callback) {
    if (std::int32_t& slot = component.m_Slots[callback]; slot >= 0) {
        m_Lists[callback].components[std::exchange(slot, Component::NotListed)] = nullptr;
        m_Lists[callback].hasGaps = true;
    }
}

void ComponentScheduler::Run(Component::PerFrame callback, void (Component::*method)()) {
    List& list = m_Lists[callback];
    for (std::size_t i = 0, count = list.components.size(); i < count; ++i) {
        if (i + PrefetchDistance < count)
            Prefetch(list.components[i + PrefetchDistance]);
        if (Component* component = list.components[i])
            RunGuarded([&] { (component->*method)(); });
    }
    if (std::exchange(list.hasGaps, false))
        CloseGaps(callback);
}

void ComponentScheduler::CloseGaps(Component::PerFrame callback) {
    std::erase(m_Lists[callback].components, nullptr);
    std::int32_t slot = 0;
    for (Component* component : m_Lists[callback].components)
        component->m_Slots[callback] = slot++;
}

void ComponentScheduler::TellAwake(const std::function<void(Component&)>& tell) {
    for (const Handle<Component>& component : FindObjects<Component>())
        if (component && component->m_Stage >= Component::Stage::Awake)
            RunGuarded([&] { tell(*component); });
}

} // namespace Engine
