#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "qor/resources/download/RetrieveResult.h"

namespace Engine {
class AssetBundle;
}

namespace Qor::ResourceManagement {

class WebRequest;

/// Post-processes the file of a `WebRequest`, which owns it. Main thread only.
class IWebRequestHandler {
public:
    virtual ~IWebRequestHandler() = default;

    virtual void WaitForComplete() = 0;

    /// Called inside the download's completion; what it throws fails the download.
    virtual void OnDownloadComplete(bool afterDownloading) = 0;

    /// Its result replaces the request's.
    virtual Engine::Task<RetrieveResult> DownloadPostProcess(std::shared_ptr<WebRequest> webRequest) = 0;

    virtual Engine::Handle<Engine::AssetBundle> AssetBundle() const = 0;
    virtual void Cancel() = 0;
    virtual void Dispose() = 0;
};

} // namespace Qor::ResourceManagement
