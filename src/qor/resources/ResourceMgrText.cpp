// The facade's text assets, and their copies on disk.
#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "base/io/File.h"
#include "base/io/MappedFile.h"
#include "base/text/Unicode.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Waits.h"
#include "qor/common/D.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/asset/ExtractTarget.h"
#include "qor/resources/asset/TextAssetHelper.h"
#include "qor/resources/bundle/BundleManager.h"

#include <limits>
#include <set>

using namespace Engine;
using namespace Qor::ResourceManagement;

namespace Qor {
namespace {

using TextStream = ResourceMgr::TextStream;

/// A stream may be read, and so closed, on any thread.
void Release(const std::shared_ptr<Asset>& asset) {
    // Asset handles belong to the main thread, so a call from elsewhere posts itself to the frame
    // loop and runs there. The posted lambda's copy of the pointer keeps the handle alive until
    // then.
    if (!Application::IsMainThread())
        return FrameLoop::Post([asset] { Release(asset); });
    // Set before the reference is given back, so that disposing the handle frees the text's bytes
    // without waiting for the bundle.
    asset->set_assetUnloadable(true);
    asset->Unload();
}

/// The stream takes over the load's reference.
TextStream OpenAsset(const std::shared_ptr<Asset>& asset, const std::string& assetPath) {
    if (!asset->asset()) {
        D::Error("[ResourceMgr] Failed to load text asset: " + assetPath + ".");
        return nullptr;
    }
    const auto text = asset->asset().As<TextAsset>();
    if (!text) {
        D::Error("[ResourceMgr] Error asset type {0}", asset->asset()->TypeName());
        return nullptr;
    }
    TextStream stream = TextAssetHelper::GetDataStream(text);
    // The handler keeps the handle until the stream is done with, and then gives back the one
    // reference that the load took.
    stream->OnDispoing = [asset] { Release(asset); };
    return stream;
}

TextStream OpenFile(const std::string& path) {
    auto file = std::make_shared<Base::MappedFile>(path);
    auto stream = std::make_unique<Misc::TextAssetExStream>(file->View().data(), std::ssize(file->View()));
    // The stream merely views the mapped memory, so the mapping must last as long as the stream.
    // Once this function returns, the handler holds the only pointer to the file, and resetting it
    // ends the mapping.
    stream->OnDispoing = [file]() mutable { file.reset(); };
    return stream;
}

Base::Bytes ReadAll(const Misc::TextAssetExStream& stream) {
    // A length of 2,147,483,647 bytes still passes; one more throws before anything is copied.
    if (stream.Length() > std::numeric_limits<std::int32_t>::max())
        throw Base::OverflowError("The text asset is too long for a byte array.");
    return {stream.View().begin(), stream.View().end()};
}

/// A handle can outlast an update. Its old bytes, copied under the new hash, would be served for good.
bool IsOutdated(const std::string& assetPath) {
    const auto asset = AssetManager::FindAsset(assetPath);
    // A path without a handle counts as up to date.
    return asset && asset->IsOutdated();
}

/// Where an asset that has just been opened is extracted to, if anywhere.
std::optional<ExtractTarget> TargetOf(const std::string& assetPath, const std::string& targetPath) {
    // Only the default location is refused for an outdated asset. A caller who names a target gets
    // the old bytes there.
    if (targetPath.empty() && IsOutdated(assetPath))
        return std::nullopt;
    return ExtractTarget::For(assetPath, targetPath);
}

// Meant for catch blocks: Describe is given no argument and reports the exception being handled.
void LogFailedCopy() {
    const Base::ErrorReport error = Base::Describe();
    D::Error(error.message + "\n" + error.stackTrace);
}

/// A streamed bundle stores "x.mp4" as "x.mp4.bytes". The original name is used if the catalogue knows it.
std::string StreamedPath(const std::string& listedPath) {
    // For "x.mp4.bytes" the suffix is found at 5, which leaves "x.mp4". A path that consists of
    // the suffix alone would leave nothing and is returned as it is.
    const std::size_t suffix = listedPath.rfind(".bytes");
    if (suffix == std::string::npos || suffix == 0)
        return listedPath;
    std::string original = listedPath.substr(0, suffix);
    return ResourceMgr::Exists(original) ? original : listedPath;
}

// Names of the bundles being extracted at the moment. ExtractBundleAsync adds a name when it
// starts and removes it when it ends.
std::set<std::string>& ExtractingBundles() {
    static Base::Immortal<std::set<std::string>> names;
    return *names;
}

} // namespace

TextStream ResourceMgr::LoadTextUnmanagedStream(const std::string& assetPath) {
    // Asynchronous mode is off, so the handle can be opened right away without a wait.
    return OpenAsset(LoadAsset<TextAsset>(assetPath, nullptr, false), assetPath);
}

Task<TextStream> ResourceMgr::LoadTextUnmanagedStreamAsync(std::string assetPath) {
    const auto asset = LoadAsset<TextAsset>(assetPath, nullptr);
    co_await WaitFor(asset);
    co_return OpenAsset(asset, assetPath);
}

void ResourceMgr::LoadTextUnmanagedStreamAsync(const std::string& assetPath,
                                               std::function<void(TextStream)> onLoaded) {
    LoadAsset<TextAsset>(assetPath, [assetPath, onLoaded = std::move(onLoaded)](const auto& asset) {
        // The callback runs only with an open stream. After a failure OpenAsset has logged the
        // reason and the callback is not called.
        if (TextStream stream = OpenAsset(asset, assetPath); stream && onLoaded)
            onLoaded(std::move(stream));
    });
}

std::optional<Base::Bytes> ResourceMgr::LoadTextBytes(const std::string& assetPath) {
    const TextStream stream = LoadTextUnmanagedStream(assetPath);
    return stream ? std::optional(ReadAll(*stream)) : std::nullopt;
}

std::string ResourceMgr::LoadText(const std::string& assetPath) {
    const TextStream stream = LoadTextUnmanagedStream(assetPath);
    // Failure gives an empty string, which looks the same as an empty text. LoadTextBytes keeps
    // the two apart with nullopt.
    return stream ? Base::DecodeText(stream->View()) : std::string();
}

// Serves the extracted copy if there is one, and otherwise opens the asset and leaves a copy for
// next time. Without a default target nothing is loaded and the result is null.
TextStream ResourceMgr::LoadTextUnmanagedStreamFromCache(const std::string& assetPath) {
    const auto target = ExtractTarget::Default(assetPath);
    if (!target)
        return nullptr;
    if (Base::FileExists(target->Path()))
        return OpenFile(target->Path());

    TextStream stream = LoadTextUnmanagedStream(assetPath);
    // An outdated asset is still served to this caller, but not copied.
    if (stream && !IsOutdated(assetPath)) {
        // Claimed before writing, because ExtractAsync waits for as long as a target is claimed.
        target->Claim();
        target->Write(stream->View());
    }
    return stream;
}

Base::Bytes ResourceMgr::LoadTextBytesFromCache(const std::string& assetPath) {
    const TextStream stream = LoadTextUnmanagedStreamFromCache(assetPath);
    return stream ? ReadAll(*stream) : Base::Bytes();
}

// Tells where the default copy belongs, whether or not it has been written yet. The result is
// empty if the asset has no default target.
std::string ResourceMgr::GetExtractPath(const std::string& assetPath) {
    const auto target = ExtractTarget::Default(assetPath);
    return target ? target->Path() : std::string();
}

bool ResourceMgr::Extract(const std::string& assetPath, const std::string& targetPath, bool localExistsOnly) {
    // Asked before anything is loaded, so an asset that is not available locally is turned down
    // without a load.
    if (localExistsOnly && !Exists(assetPath, true))
        return false;
    const TextStream stream = LoadTextUnmanagedStream(assetPath);
    // The target is worked out after opening, since the test for outdated assets needs the handle
    // that the load has made.
    const auto target = stream ? TargetOf(assetPath, targetPath) : std::nullopt;
    if (!target)
        return false;
    try {
        target->Claim();
        target->Write(stream->View());
        return true;
    } catch (...) {
        LogFailedCopy();
        return false;
    }
}

Task<bool> ResourceMgr::ExtractAsync(std::string assetPath, std::string targetPath, bool safe) {
    const TextStream stream = co_await LoadTextUnmanagedStreamAsync(assetPath);
    const auto target = stream ? TargetOf(assetPath, targetPath) : std::nullopt;
    if (!target)
        co_return false;
    // Waits a frame at a time until the other writer is done. Nothing suspends between the last
    // test and the claim, so no other main-thread routine can claim the target in between.
    while (target->IsClaimed())
        co_await NextFrame();
    target->Claim();
    // The lambda may refer to the coroutine's locals, because the coroutine is suspended, with its
    // frame intact, until the pool has finished.
    co_return co_await RunOnPool([&] {
        try {
            target->Write(stream->View());
            return true;
        } catch (...) {
            LogFailedCopy();
            // The error is logged either way. Without safe it also travels on to whoever awaits
            // the extraction.
            if (!safe)
                throw;
            return false;
        }
    });
}

Task<bool> ResourceMgr::ExtractBundleAsync(std::string bundleName, bool isStreamed, bool safe) {
    // A second request for a bundle in progress returns true at once. That means the work is under
    // way elsewhere, not that its files are complete.
    if (!ExtractingBundles().insert(bundleName).second)
        co_return true;
    // Removes the name on every way out, exceptions included, or later requests would return true
    // without extracting. It stands after the insert, so the early return above does not remove
    // the name of the run in progress.
    const Base::ScopeExit finished([&] { ExtractingBundles().erase(bundleName); });

    std::vector<std::string> paths;
    BundleManager::GetBundleAssets(bundleName, paths);
    bool extractedAll = true;
    try {
        // Files are extracted one after another, and a false result does not stop the rest. If the
        // second of three fails this way, the first and third are still written and the result is
        // false.
        for (const std::string& path : paths)
            if (!co_await ExtractAsync(isStreamed ? StreamedPath(path) : path, {}, safe))
                extractedAll = false;
    } catch (...) {
        // With safe, failed writes have already become false inside ExtractAsync, so what arrives
        // here was thrown outside the write. It ends the loop, and the remaining paths are not
        // tried.
        if (!safe)
            throw;
        extractedAll = false;
    }
    co_return extractedAll;
}

} // namespace Qor
