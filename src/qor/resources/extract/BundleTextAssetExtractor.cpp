/*
 * Copies the text assets of a fixed list of bundles into loose files, and opens those files by
 * asset path while the switch is on. `ExtractAsync` compares stored bundle hashes with the live
 * ones; the main thread then loads the assets in time slices and queues them for a `Writer`, which
 * a pool thread drains to disk. The hash file is written last, and not at all if a stale file
 * remains, so an interrupted run is taken up again by the next one. `KnownToExist` spares repeated
 * disk checks and has to be cleared whenever extracted files may have gone.
 */
#include "qor/resources/extract/BundleTextAssetExtractor.h"

#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Waits.h"
#include "qor/common/D.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/extract/ExtractionRecords.h"

#include <condition_variable>
#include <deque>

using namespace Base;
using namespace Engine;

namespace Qor::ResourceManagement {
namespace {

using Extractor = BundleTextAssetExtractor;

/// Each bundle, with the ending that its extracted assets must have.
constexpr std::pair<std::string_view, std::string_view> ExtractingAssetBundlePatterns[] = {
    {"config.ab", "bytes"},
    {"localization.ab", ""},
    {"audio.multilingualsoundbankdics.bytes.ab", ""},
    {"audio.soundbankevents.bytes.ab", ""},
    {"audio.dependencebank.bytes.ab", ""},
};

bool g_Enable = false;

std::set<std::string>& KnownToExist() {
    static Immortal<std::set<std::string>> assetPaths;
    return *assetPaths;
}

/// Without slashes, so no asset path can lead out of the folder.
std::string ExtractedFile(std::string_view assetPath) {
    // "Config/Item.bytes" becomes "config.item.bytes" in the target folder, so paths that differ
    // in case alone share one file.
    return Extractor::TargetDirectory() + "/" + ReplaceAll(ToLower(assetPath), "/", ".");
}

std::vector<std::string> ExtractableAssets(std::string_view bundleName) {
    std::vector<std::string> assets;
    // An empty ending matches any path and takes the whole bundle. A name that is not in the table
    // gives an empty list, so a stored entry for a bundle since dropped from the table adds
    // nothing.
    for (const auto& [name, ending] : ExtractingAssetBundlePatterns)
        if (name == bundleName)
            BundleManager::GetBundleAssets(name, assets,
                                           [&](const std::string& path) { return path.ends_with(ending); });
    return assets;
}

BundleHashes LiveHashes() {
    BundleHashes index;
    for (const auto& [name, ending] : ExtractingAssetBundlePatterns)
        index.hashes.push_back({std::string(name), BundleManager::GetHash128(name).ToString()});
    return index;
}

BundleHashes ReadBundleHashes() {
    BundleHashes index;
    try {
        const Bytes bytes = ReadAllBytes(Extractor::BundleHashesFile());
        BinaryReader reader(bytes);
        index.Read(reader);
    } catch (...) {
        // A file that cannot be read is not fatal: bundles absent from the returned index count as
        // new, and the cost is extracting them again.
        D::Error("Failed to read bundle hashes: " + MessageOf());
    }
    return index;
}

void WriteBundleHashes(const BundleHashes& index) {
    try {
        BinaryWriter writer;
        index.Write(writer);
        File file(Extractor::BundleHashesFile(), FileMode::Update);
        file.Write(writer.View());
        file.Close();
    } catch (...) {
        D::Error("Failed to write bundle hashes: " + MessageOf());
    }
}

std::vector<std::string> AssetsToExtract(const BundleHashes& index) {
    std::vector<std::string> assets;
    const auto isMissing = [](const std::string& path) { return !FileExists(ExtractedFile(path)); };
    // Works by whole bundles: a changed hash or a single missing file brings back all of that
    // bundle's assets. With 40 assets and one file gone, 40 are listed. The second loop adds the
    // bundles that the index does not know.
    for (const BundleHash& entry : index.hashes)
        if (const auto own = ExtractableAssets(entry.name);
            BundleManager::GetHash128(entry.name).ToString() != entry.hash ||
            std::ranges::any_of(own, isMissing))
            assets.insert(assets.end(), own.begin(), own.end());
    for (const auto& [name, ending] : ExtractingAssetBundlePatterns)
        if (!index.Contains(name))
            std::ranges::copy(ExtractableAssets(name), std::back_inserter(assets));
    return assets;
}

/// One run's hand-over from the main thread, which loads, to the worker, which writes.
class Writer {
public:
    struct WritingFile {
        std::string name;
        std::shared_ptr<Misc::TextAssetExStream> stream; ///< Null for an asset that did not load.
    };

    void Add(WritingFile file) {
        std::lock_guard lock(m_Mutex);
        m_WritingFiles.push_back(std::move(file));
        m_Changed.notify_one();
    }

    void Complete() {
        std::lock_guard lock(m_Mutex);
        m_IsComplete = true;
        m_Changed.notify_one();
    }

    // Does not count the file that the worker has already taken, so 0 does not mean that the last
    // write is over.
    std::size_t Waiting() {
        std::lock_guard lock(m_Mutex);
        return m_WritingFiles.size();
    }

    /// False when the old file of an asset that failed is still there, and would pass for current. Each
    /// stream is closed here, which hands the release of its asset to the main thread.
    bool Run() {
        bool hasNoStaleFile = true;
        while (std::optional<WritingFile> file = Take()) {
            const std::string path = ExtractedFile(file->name);
            if (!file->stream || !TryWrite(path, file->stream->View()))
                hasNoStaleFile &= TryDelete(path);
        }
        return hasNoStaleFile;
    }

    /// Main thread only, once the worker has ended.
    void DropWaiting() { m_WritingFiles.clear(); }

private:
    std::optional<WritingFile> Take() {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_IsComplete || !m_WritingFiles.empty(); });
        // Tested after the wait without regard to `m_IsComplete`, so files still queued when
        // `Complete` is called are written before the worker ends.
        if (m_WritingFiles.empty())
            return std::nullopt;
        WritingFile file = std::move(m_WritingFiles.front());
        m_WritingFiles.pop_front();
        return file;
    }

    static bool TryWrite(const std::string& path, ByteView bytes) {
        QOR_LOG(D::cGlobal, "Write file: " + path);
        try {
            WriteAtomically(path, bytes);
            return true;
        } catch (const IoError& error) {
            // These errors concern this one path, so the run goes on with the next file. Others,
            // such as a full disk, are rethrown and end `Run` before it can report success.
            if (std::ranges::count(std::array{ENOENT, ENOTDIR, EACCES, EPERM, EISDIR}, error.Number()) == 0)
                throw;
            D::Error("Failed to write file: " + error.Message());
            return false;
        }
    }

    static bool TryDelete(const std::string& path) {
        try {
            DeleteFile(path);
        } catch (const IoError&) {
            // Whether anything is left is all that matters.
        }
        return !FileExists(path);
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<WritingFile> m_WritingFiles;
    bool m_IsComplete = false;
};

Task<> LoadAll(std::vector<std::string> assets, std::shared_ptr<Writer> writer,
               std::function<void(float)> report) {
    // On every way out, the app's end included, or the worker would wait for ever.
    const EventToken onQuit = Application::Quitting().Add([writer] { writer->Complete(); });
    const ScopeExit complete([&] {
        Application::Quitting().Remove(onQuit);
        writer->Complete();
    });

    std::int64_t sliceStart = Clock::RealMilliseconds();
    for (std::size_t i = 0; i < assets.size(); ++i) {
        writer->Add({assets[i], ResourceMgr::LoadTextUnmanagedStream(assets[i])});
        // Loading fills the first half of the progress: the second of 4 assets reports 2 / 4 * 0.5
        // = 0.25.
        report(static_cast<float>(i + 1) / static_cast<float>(assets.size()) * 0.5f);
        // Checked after an asset is loaded, so a slice makes progress even if one asset takes
        // longer than the limit. The clock restarts after the wait, which leaves the rest of the
        // frame out of the next slice.
        if (Clock::RealMilliseconds() - sliceStart >= Extractor::AssetLoadingTimePerFrame) {
            co_await EndOfFrame();
            sliceStart = Clock::RealMilliseconds();
        }
    }
}

Task<> StartExtracting(std::vector<std::string> assets, std::function<void(float)> report) {
    // Taken before loading starts. If a bundle changes during the run, the older hash is stored
    // and the next run extracts it again.
    const BundleHashes index = LiveHashes();
    const auto writer = std::make_shared<Writer>();
    const Task<bool> writing = RunOnPool([writer] { return writer->Run(); });
    co_await LoadAll(assets, writer, report);

    const auto count = static_cast<float>(assets.size());
    // A worker that ended early leaves files in the queue, so the loop also stops when `writing`
    // is done. `count` is not 0, as `ExtractAsync` returns early on an empty list. With 1 of 4
    // waiting it reports 3 * 0.5 / 4 + 0.5 = 0.875.
    while (writer->Waiting() > 0 && !writing.IsDone()) {
        co_await EndOfFrame();
        report((count - static_cast<float>(writer->Waiting())) * 0.5f / count + 0.5f);
    }
    const ScopeExit release([&] {
        writer->DropWaiting();
        KnownToExist().clear(); // The writer removes the files of assets that failed.
    });
    // Waits for the last write as well. When a stale file could not be deleted the hashes stay
    // unwritten, because matching hashes would make that file pass for current. `index` can be
    // captured by reference since this frame is suspended until the write ends.
    if (co_await writing)
        co_await RunOnPool([&] { WriteBundleHashes(index); });
    report(1);
}

} // namespace

bool BundleTextAssetExtractor::Enable() {
    return g_Enable;
}

void BundleTextAssetExtractor::SetEnable(bool enable) {
    g_Enable = enable;
}

std::string BundleTextAssetExtractor::TargetDirectory() {
    return Application::Facts().persistentDataPath + "/extract";
}

std::string BundleTextAssetExtractor::BundleHashesFile() {
    return TargetDirectory() + "/BundleHashes";
}

Task<> BundleTextAssetExtractor::ExtractAsync(std::function<void(float)> onProgress) {
    BundleHashes index;
    // Without the folder the index stays empty, and all listed bundles are extracted.
    if (FolderExists(TargetDirectory()))
        index = co_await RunOnPool(&ReadBundleHashes);
    std::vector<std::string> assets = AssetsToExtract(index);
    if (assets.empty())
        co_return;
    CreateFolders(TargetDirectory());
    co_await StartExtracting(std::move(assets), onProgress ? std::move(onProgress) : [](float) {});
}

File BundleTextAssetExtractor::LoadTextStream(const std::string& assetPath) {
    if (g_Enable && !IsExtracted(assetPath))
        throw IoError(assetPath + " not found in extracted files", ENOENT);
    const std::string path = g_Enable ? ExtractedFile(assetPath) : assetPath;
    // Needed even after `IsExtracted`, which may answer from `KnownToExist` for a file that has
    // since been removed.
    if (!FileExists(path))
        throw IoError::FromErrno("Cannot open " + path, ENOENT);
    return {path, FileMode::Update};
}

bool BundleTextAssetExtractor::IsExtracted(const std::string& assetPath) {
    // A miss is not remembered, so a file extracted later is found by the next call.
    if (!KnownToExist().contains(assetPath) && !FileExists(ExtractedFile(assetPath)))
        return false;
    KnownToExist().insert(assetPath);
    return true;
}

void BundleTextAssetExtractor::ClearExtractedFiles() {
    // Cleared before the deletion, which may remove some files and still fail.
    KnownToExist().clear();
    if (!DeleteFolder(TargetDirectory()))
        throw IoError::FromErrno("Cannot delete " + TargetDirectory(), ENOENT);
}

} // namespace Qor::ResourceManagement
