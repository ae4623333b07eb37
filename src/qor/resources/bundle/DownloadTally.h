/*
 * Turns fractions of single bundles into one running byte total. `Report` replaces what a bundle
 * was last credited with, keyed by its name, so repeated reports are not counted twice and only
 * the change reaches the sum.
 */
#pragma once

#include "qor/resources/bundle/BundleManager.h"

namespace Qor::ResourceManagement {

/// Adds up the progress of a set of downloads and reports it in bytes.
class DownloadTally {
public:
    DownloadTally(const BundleTable& bundles, BundleManager::ProgressCallback onDownloading)
        : m_TotalSize(TotalSize(bundles)), m_OnDownloading(std::move(onDownloading)) {}

    void Report(const BundleData& bundle, float progress) {
        float& credited = m_DownloadingProgress[bundle.bundleName];
        const float bytes = std::max(0.0f, progress) * static_cast<float>(bundle.bundleSize);
        // With 100 bytes, going from 0.25 to 0.5 adds 50 - 25 = 25; falling back to 0 takes the 50
        // off again.
        m_Sum += static_cast<double>(bytes) - std::exchange(credited, bytes);
        if (m_OnDownloading)
            m_OnDownloading(static_cast<float>(m_Sum), static_cast<float>(m_TotalSize));
    }

private:
    std::int64_t m_TotalSize;
    BundleManager::ProgressCallback m_OnDownloading;
    std::map<std::string, float> m_DownloadingProgress;
    double m_Sum = 0;
};

} // namespace Qor::ResourceManagement
