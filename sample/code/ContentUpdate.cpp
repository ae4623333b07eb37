#include "ProgressBar.h"
#include "Sample.h"
#include "base/text/Format.h"
#include "engine/core/Log.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/bundle/BundleSourceMgr.h"
#include "qor/resources/utility/BundleUtility.h"

using namespace Engine;
using namespace Qor::ResourceManagement;
using Qor::ResourceMgr;

namespace Sample {
namespace {

/// What a launch would play now: the last finished update, or else the package.
std::string SavedVersion() {
    const auto saved = BundleSourceMgr::Cached()->Get("Main");
    return (saved ? saved : BundleSourceMgr::Local()->Get("Main"))->version;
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
    const std::string running = SavedVersion();
    ResourceMgr::AssetDownloaded().Add([](const std::string&, float, std::uint64_t size) {
        Log::Info(Base::Format("downloaded a bundle of {0} bytes", size));
    });

    ProgressBar bar;
    co_await ResourceMgr::UpdateChanges(
        [&](float done, float total) { bar.Show(done, total); },
        [](bool hasAll) { Log::Info(hasAll ? "update complete" : "update failed; keeping this version"); },
        nullptr);
    co_return SavedVersion() != running;
}

} // namespace Sample
