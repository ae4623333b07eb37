/*
 * Finds the asset server, then brings the cached content up to its version. ConnectToServer has to
 * succeed first, since it sets the root path and the remote manifest. UpdateContent then compares
 * the playable version from before and after the update, and its answer tells the caller whether
 * to restart.
 */
#include "Sample.h"
#include "base/text/Format.h"
#include "engine/core/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectangleTransform.h"
#include "qor/boot/Boot.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/bundle/BundleSourceMgr.h"
#include "qor/resources/utility/BundleUtility.h"

#include <algorithm>

using namespace Engine;
using namespace Qor::ResourceManagement;
using Qor::ResourceMgr;

namespace Sample {
namespace {

/// What a launch would play now: the last finished update, or else the package.
std::string SavedVersion() {
    // A cached manifest takes precedence; the package's own stands in while there is none.
    const auto saved = BundleSourceMgr::Cached()->Get("Main");
    return (saved ? saved : BundleSourceMgr::Local()->Get("Main"))->version;
}

/// On the loading view's bar, which the boot put up.
void ShowProgress(float done, float total) {
    const Handle<SceneObject>& view = Boot::Boot::I()->BootLoadingViewOb();
    const Handle<SceneObject> fill = view ? view->FindChild("Progress/Track/Fill") : nullptr;
    if (!fill)
        return;
    // A total of 0 counts as finished, which also avoids dividing by it.
    const float share = total > 0 ? std::clamp(done / total, 0.0f, 1.0f) : 1;
    // Inside the track, 4 units from its edges.
    const Handle<RectangleTransform> area = fill->GetComponent<RectangleTransform>();
    area->anchorMax.x = share;
    // With a centred pivot and the left anchor at 0, the left edge stays at 4 and the width is the
    // share of the track less 8: half of a 208-unit track gives 104 - 4 = 100.
    area->size.x = -8 * share;
    area->offset.x = 4 - 4 * share;
}

} // namespace

Task<bool> ConnectToServer() {
    const std::optional<std::string> server = Application::Setting("SampleServer");
    if (!server || Application::Facts().reachability == Reachability::NotReachable)
        co_return false;
    ResourceMgr::SetRootPath(*server);
    const std::string url = *server + "/" + BundleUtility::GetPlatformName().value() + "/SourceManifest";
    BundleSourceMgr::SetRemote(co_await BundleSourceMgr::ReadLocalBundleSourceManifest(url));
    co_return BundleSourceMgr::Remote() != nullptr;
}

Task<bool> UpdateContent() {
    // Read before the update, which may change the answer.
    const std::string running = SavedVersion();
    ResourceMgr::AssetDownloaded().Add([](const std::string&, float, std::uint64_t size) {
        Say(Base::Format("downloaded a bundle of {0} bytes", size));
    });

    co_await ResourceMgr::UpdateChanges(
        ShowProgress,
        [](bool hasAll) { Say(hasAll ? "update complete" : "update failed; keeping this version"); },
        nullptr);
    co_return SavedVersion() != running;
}

} // namespace Sample
