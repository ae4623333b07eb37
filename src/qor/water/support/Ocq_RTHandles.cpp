/*
 * Keeps a registry of live render target handles and a maximum size. A handle enters the list in
 * its constructor and leaves it in Release, which the destructor also calls, so the raw pointers
 * do not outlive their handles.
 */
#include "qor/water/support/Ocq_RTHandles.h"

#include "base/Immortal.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace Ocq {

Ocq_RTHandle::Ocq_RTHandle(Ocq_RTHandleSystem& owner, Handle<RenderTarget> target, std::string name)
    : m_Owner(owner), m_RT(std::move(target)), m_Name(std::move(name)) {
    owner.m_AutoSizedRTs.push_back(this);
}

Ocq_RTHandle::~Ocq_RTHandle() {
    Release();
}

void Ocq_RTHandle::Release() {
    m_Owner.Remove(this);
    // When the destructor follows an explicit Release, there is no entry left to remove and the
    // handle here is already null.
    Destroy(std::exchange(m_RT, nullptr));
}

void Ocq_RTHandleSystem::Initialize(int width, int height) {
    if (!m_AutoSizedRTs.empty()) {
        std::string unreleased = "Unreleased RTHandles:";
        for (const Ocq_RTHandle* handle : m_AutoSizedRTs)
            unreleased += "\n    " + handle->name();
        Log::Error(
            "RTHandle.Initialize should only be called once before allocating any Render Texture. This may "
            "be caused by an unreleased RTHandle resource.\n" +
            unreleased + "\n");
    }
    // The new size is taken even after the error above.
    m_MaxSize = {width, height};
}

void Ocq_RTHandleSystem::Release(Ocq_RTHandle* handle) {
    if (handle)
        handle->Release();
}

void Ocq_RTHandleSystem::Dispose() {
    // The list is emptied first because each Release erases from m_AutoSizedRTs, which would upset
    // a loop running over it.
    for (Ocq_RTHandle* handle : std::exchange(m_AutoSizedRTs, {}))
        handle->Release();
}

Ocq_RTHandleSystem& Ocq_RTHandles::s_DefaultInstance() {
    static Base::Immortal<Ocq_RTHandleSystem> instance;
    return *instance;
}

void Ocq_RTHandles::Initialize(int width, int height, bool, MSAASamples) {
    s_DefaultInstance().Initialize(width, height);
}

} // namespace Ocq
