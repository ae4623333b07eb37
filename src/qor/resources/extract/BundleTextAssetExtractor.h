#pragma once

#include "base/io/File.h"
#include "engine/core/Task.h"

#include <functional>

namespace Qor::ResourceManagement {

/// Copies the text assets of the configuration, localisation and audio-table bundles into plain files, so
/// that the game can open them without loading a bundle. A later run copies only the bundles that changed.
///
///     co_await BundleTextAssetExtractor::ExtractAsync(ShowProgress);
///     BundleTextAssetExtractor::SetEnable(true);
///     Base::File table = BundleTextAssetExtractor::LoadTextStream("Assets/Config/Items.bytes");
///
/// Main thread only, and one run at a time.
class BundleTextAssetExtractor {
public:
    /// Milliseconds.
    static constexpr int AssetLoadingTimePerFrame = 10;

    static bool Enable();
    static void SetEnable(bool enable);

    static std::string TargetDirectory();
    static std::string BundleHashesFile();

    /// Fails, without recording the run, on a full disk. With nothing to do, reports no progress.
    static Engine::Task<> ExtractAsync(std::function<void(float)> onProgress = {});

    /// The extracted file; while not enabled, `assetPath` itself. Throws `IoError` when it is not there.
    static Base::File LoadTextStream(const std::string& assetPath);

    static bool IsExtracted(const std::string& assetPath);

    /// Throws `IoError` when there is no such folder.
    static void ClearExtractedFiles();
};

} // namespace Qor::ResourceManagement
