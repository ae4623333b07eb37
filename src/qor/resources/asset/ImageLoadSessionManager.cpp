/*
 * Keeps one URL for each owner in a process-wide map, where a new request overwrites the previous
 * one. If an owner asks for "a" and then "b", a late "a" no longer validates. Validation leaves
 * the entry in place.
 */
#include "qor/resources/asset/ImageLoadSessionManager.h"

#include "base/Immortal.h"

#include <unordered_map>

using namespace Engine;

namespace Qor::ResourceManagement {
namespace {

using Sessions = std::unordered_map<Handle<Object>, std::string>;

Sessions& LoadingSessions() {
    static Base::Immortal<Sessions> sessions;
    return *sessions;
}

} // namespace

void ImageLoadSessionManager::UpdateLoadingSession(const Handle<Object>& owner, const std::string& url) {
    LoadingSessions()[owner] = url;
}

bool ImageLoadSessionManager::ValidateLoadingSession(const Handle<Object>& owner, const std::string& url) {
    const auto session = LoadingSessions().find(owner);
    return session != LoadingSessions().end() && session->second == url;
}

void ImageLoadSessionManager::CleanInvalidSessions() {
    // A handle tests false once its object is destroyed.
    std::erase_if(LoadingSessions(), [](const auto& session) { return !session.first; });
}

} // namespace Qor::ResourceManagement
