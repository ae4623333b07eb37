#include "base/archive/ZipWriter.h"
#include "base/io/File.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleCache.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "qor/resources/download/CacheWatcher.h"
#include "qor/resources/download/Crc32.h"
#include "qor/resources/download/WebRequestAssetBundle.h"
#include "qor/resources/download/WebRequestHandlerAssetBundle.h"
#include "support/Comparison.h"
#include "support/Folders.h"
#include "support/HttpServer.h"

#include <thread>

using namespace Qor::ResourceManagement;

namespace {

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = 1024 * KiB;
constexpr std::chrono::duration<double> Frame(1.0 / 60);
constexpr std::string_view AssetName = "Assets/Res/Large.bytes";

/// A bundle of one asset, in the cache and registered, as an earlier launch would have left it. Nothing
/// listens at the URL's port, so a request that does not find the entry fails.
struct CachedBundle {
    CachedBundle(const std::string& hashText, std::size_t assetBytes)
        : hash(hashText), url("http://127.0.0.1:9/android/ab/" + hash) {
        const std::string asset = Testing::NoiseBytes(assetBytes);
        Base::ZipWriter archive;
        archive.Add(Engine::AssetBundle::IndexName,
                    Base::AsBytes(R"({"assets": [")" + std::string(AssetName) + R"("]})"));
        archive.Add(AssetName, Base::AsBytes(asset), Base::ZipWriter::Stored);
        const Base::Bytes bytes = archive.ToBytes();
        crc = Crc32::Compute(bytes);
        const Engine::Hash128 parsed = Engine::Hash128::Parse(hash);
        Base::CreateFolders(Engine::BundleCache::EntryFolder(hash, parsed));
        Base::WriteAtomically(Engine::BundleCache::DataPath(hash, parsed), bytes);
        Engine::BundleCache::Register(hash, parsed);
    }

    std::string hash;
    std::string url;
    std::uint32_t crc = 0;
};

/// The persistent data folder, made the engine's before any bundle is written into it.
struct DataFolder : Testing::TemporaryFolder {
    DataFolder() { Engine::Application::Facts().persistentDataPath = Path(); }
};

struct Cache {
    Cache() {
        const Engine::Task<> watching = CacheWatcher::Start(false);
        while (!watching.IsDone())
            Engine::FrameLoop::Step(Frame.count());
        watching.Result();
    }

    DataFolder folder;
    const CachedBundle large{"00000000000000000000000000064000", 64 * MiB};
    const CachedBundle small{"00000000000000000000000000000064", 64 * KiB};
};

const Cache& TheCache() {
    static const Cache cache;
    return cache;
}

/// The main thread's time from sending the request that an asynchronous bundle handle sends to the bundle
/// being open, with frames at 60 a second. The rest of each frame is not timed: a game would spend it on
/// other work, and the worker threads go on meanwhile.
template <const CachedBundle Cache::* Which>
void OpenCached(benchmark::State& state) {
    const CachedBundle& cached = TheCache().*Which;
    for ([[maybe_unused]] auto iteration : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto request = WebRequestAssetBundle::GetAssetBundle(cached.url, cached.hash, cached.crc, true);
        request->SendWebRequest();
        for (int frame = 1; !request->IsDone(); ++frame) {
            state.PauseTiming();
            std::this_thread::sleep_until(start + frame * Frame);
            state.ResumeTiming();
            Engine::FrameLoop::Step(Frame.count());
        }

        state.PauseTiming();
        const Engine::Handle<Engine::AssetBundle> bundle = WebRequestHandlerAssetBundle::GetContent(request);
        const bool opened = request->Result.Code == ErrorCode::Success && bundle;
        request->Dispose();
        if (bundle)
            bundle->Unload(true);
        state.ResumeTiming();
        if (!opened)
            return state.SkipWithError("The cached bundle did not open.");
    }
}

const Bench::Comparison cachedBundleOpen("cached-bundle-open", 2.0, &OpenCached<&Cache::large>,
                                         &OpenCached<&Cache::small>, 40);

} // namespace
