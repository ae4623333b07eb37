/*
 * Starts requests for the resource code. `Fetch` sends its transfer at once and suspends until
 * that is done, while `RequestBundle` only builds a request and leaves the sending to its caller.
 */
#include "qor/resources/bundle/Fetch.h"

#include "base/Error.h"
#include "engine/core/Waits.h"
#include "engine/web/HttpTransfer.h"
#include "qor/resources/download/WebRequestAssetBundle.h"
#include "qor/resources/utility/BundleUtility.h"

using namespace Engine;

namespace Qor::ResourceManagement {

Task<Fetched> Fetch(std::string url) {
    const auto body = std::make_shared<MemoryReceiver>();
    const auto transfer = HttpTransfer::Create(std::move(url), body);
    transfer->Send();
    // The lambda's reference stays valid across suspensions because `transfer` lives in the
    // coroutine's frame.
    co_await WaitUntil([&] { return transfer->IsDone(); });
    co_return Fetched{transfer->Succeeded() ? body->GetBytes() : nullptr, transfer->Error()};
}

std::shared_ptr<WebRequest> RequestBundle(const std::string& name, const std::string& hash, std::uint32_t crc,
                                          bool autoLoad) {
    try {
        return WebRequestAssetBundle::GetAssetBundle(BundleUtility::GetBundleUrl(name, hash), hash, crc,
                                                     autoLoad);
    } catch (const Base::IndexError& error) {
        // The caller gets a request object here too; exceptions of other types pass through.
        return WebRequest::Refused(name, error.Message());
    }
}

} // namespace Qor::ResourceManagement
