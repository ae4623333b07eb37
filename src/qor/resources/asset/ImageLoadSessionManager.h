#pragma once

#include "engine/core/Object.h"

namespace Qor::ResourceManagement {

/// Remembers each image's latest request, so that a slow earlier load cannot overwrite a later one. Main
/// thread only.
class ImageLoadSessionManager {
public:
    static void UpdateLoadingSession(const Engine::Handle<Engine::Object>& owner, const std::string& url);
    /// Whether `url` is the owner's latest request.
    static bool ValidateLoadingSession(const Engine::Handle<Engine::Object>& owner, const std::string& url);
    /// Forgets the owners that have been destroyed.
    static void CleanInvalidSessions();
};

} // namespace Qor::ResourceManagement
