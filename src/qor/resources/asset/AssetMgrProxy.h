#pragma once

#include "base/Event.h"
#include "engine/scene/Component.h"

namespace Qor::ResourceManagement {

class Asset;

namespace Detail {

/// Passes the engine's update on under another name, which leaves `OnUpdate` free for a hook.
class FrameStepComponent : public Engine::Component {
    void OnUpdate() final { Update(); }
    virtual void Update() = 0;
};

} // namespace Detail

/// The collector. After something has changed it disposes the handles that nobody holds and then, unless a
/// load is running, unloads the bundles that no held asset needs.
///
/// `AssetManager` keeps one on the object "Assets". Main thread only; its timers run on game time.
class AssetMgrProxy final : public Detail::FrameStepComponent {
public:
    /// Seconds between two sweeps.
    static constexpr float MarkSweepInterval = 2.0f;

    /// Raised first in every frame step, and once more by every `UpdateImmediate`.
    static Base::Event<>& OnUpdate;

    /// Releases dead owners and sweeps, without waiting for either timer.
    void UpdateImmediate();

private:
    void Update() override;
    void OnDestroy() override;

    void SweepIfDue();
    /// True when it has swept and found no load running.
    bool SweepAssets();
    static void GCMark();
    static void GCSweep();

    float m_MarkSweepTimer = 0;
    std::vector<std::shared_ptr<Asset>> m_SpareList; // Empty; kept for its capacity.
};

} // namespace Qor::ResourceManagement
