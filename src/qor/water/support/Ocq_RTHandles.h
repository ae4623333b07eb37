#pragma once

#include "engine/graphics/RenderTarget.h"

namespace Ocq {

enum class MSAASamples : std::int32_t { None = 1, MSAA2x = 2, MSAA4x = 4, MSAA8x = 8 };

class Ocq_RTHandleSystem;

/// A render target that a registry knows. The registry must outlive it.
class Ocq_RTHandle {
public:
    Ocq_RTHandle(Ocq_RTHandleSystem& owner, Engine::Handle<Engine::RenderTarget> target, std::string name);
    ~Ocq_RTHandle();
    Ocq_RTHandle(const Ocq_RTHandle&) = delete;

    const std::string& name() const { return m_Name; }

    /// Leaves the registry and destroys the target.
    void Release();

private:
    Ocq_RTHandleSystem& m_Owner;
    Engine::Handle<Engine::RenderTarget> m_RT;
    std::string m_Name;
};

/// Knows the handles whose size follows the screen's, and the largest size that they may have. Main thread
/// only.
class Ocq_RTHandleSystem {
public:
    /// Logs an error that lists the handles, if there are any yet.
    void Initialize(int width, int height);
    glm::ivec2 MaxSize() const { return m_MaxSize; }

    void Release(Ocq_RTHandle* handle);
    void Remove(Ocq_RTHandle* handle) { std::erase(m_AutoSizedRTs, handle); }
    void Dispose();

private:
    friend class Ocq_RTHandle;

    std::vector<Ocq_RTHandle*> m_AutoSizedRTs;
    glm::ivec2 m_MaxSize{1};
};

/// The registry that all waters share.
class Ocq_RTHandles {
public:
    static Ocq_RTHandleSystem& s_DefaultInstance();
    static void Initialize(int width, int height, bool scaledRTsupportsMSAA, MSAASamples scaledRTMSAASamples);
};

} // namespace Ocq
