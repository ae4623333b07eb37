/*
 * Uploads one file in a single signed HTTP PUT and blocks until it has ended. `Put` opens the
 * file, builds the URL and hands both to an `HttpTransfer`, whose `m_Customize` hook sets the curl
 * options for upload and signing. The answer is gathered in memory, so that a failure can be
 * reported with the error code it names. The endpoint is shared by the whole process behind a
 * mutex, while credentials and region belong to each store.
 */
#include "engine/web/ObjectStore.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "engine/web/HttpTransfer.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <cstdio>

using namespace Base;

namespace Engine {
namespace {

constexpr long StallSeconds = 60;
constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

struct Endpoint {
    std::mutex mutex;
    std::string url;
};

Endpoint& GetEndpoint() {
    static Immortal<Endpoint> endpoint;
    return *endpoint;
}

// Percent-encodes byte by byte whatever is not in the two plain sets, so "a b" becomes "a%20b".
// The slash stays plain because it separates the parts of the path. The cast to an unsigned byte
// matters for UTF-8: a negative `char` would otherwise print with a minus sign.
std::string EncodePath(std::string_view path) {
    constexpr std::string_view OtherPlain = "0123456789-._~/";
    std::string encoded;
    for (const char character : path) {
        if (Letters.find(character) != Letters.npos || OtherPlain.find(character) != OtherPlain.npos)
            encoded += character;
        else
            encoded += fmt::format("%{:02X}", static_cast<std::uint8_t>(character));
    }
    return encoded;
}

/// " (AccessDenied)" for an error page that names that code; empty when it names none.
std::string ErrorCodeIn(std::string_view page) {
    constexpr std::string_view Tag = "<Code>";
    const std::size_t start = page.find(Tag);
    if (start == page.npos)
        return {};
    // Only the run of letters after the tag is kept, so "AccessDenied</Code>" is cut at the "<"
    // and the rest of the page stays out of the message.
    page.remove_prefix(start + Tag.size());
    const std::string_view code = page.substr(0, page.find_first_not_of(Letters));
    return fmt::format(" ({})", code);
}

void ConfigurePut(CURL* curl, const ObjectStore::Credentials& credentials, const std::string& region,
                  std::FILE* file, curl_off_t size) {
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READDATA, file);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, size);
    // Keeps curl from collapsing "/./" and "/../", which can be genuine parts of an object key.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L); // The token must not travel to another host.
    // Together with the next option this ends a transfer that stays below one byte a second for
    // `StallSeconds`. A slow upload that keeps moving is left alone.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StallSeconds);
    // Curl copies string options, so the temporary may die after the call.
    curl_easy_setopt(curl, CURLOPT_AWS_SIGV4, fmt::format("aws:amz:{}:s3", region).c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, credentials.accessKeyId.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, credentials.secretAccessKey.c_str());
}

} // namespace

ObjectStore::ObjectStore(Credentials credentials, std::string region)
    : m_Credentials(std::move(credentials)), m_Region(std::move(region)) {}

void ObjectStore::SetEndpoint(std::string endpoint) {
    std::lock_guard lock(GetEndpoint().mutex);
    GetEndpoint().url = std::move(endpoint);
}

std::string ObjectStore::UrlOf(const std::string& bucket, const std::string& key) const {
    std::lock_guard lock(GetEndpoint().mutex);
    // This is a reference to the shared string, so the lock has to last until `root` holds its own
    // copy.
    const std::string& endpoint = GetEndpoint().url;
    const std::string root =
        endpoint.empty() ? fmt::format("https://s3.{}.amazonaws.com", m_Region) : endpoint;
    return root + EncodePath("/" + bucket + "/" + key);
}

std::string ObjectStore::Put(const std::string& bucket, const std::string& key, const std::string& filePath,
                             const std::stop_token& token) const {
    std::FILE* opened = std::fopen(filePath.c_str(), "rbe");
    if (!opened)
        throw IoError::FromErrno("Cannot open " + filePath);
    // Shared with the hook below, so the file stays open for as long as the transfer may read from
    // it.
    const std::shared_ptr<std::FILE> file(opened, &std::fclose);
    struct stat facts{};
    if (fstat(fileno(opened), &facts) != 0)
        throw IoError::FromErrno("Cannot read " + filePath);

    const auto answer = std::make_shared<MemoryReceiver>();
    const auto transfer = HttpTransfer::Create(UrlOf(bucket, key), answer);
    // TLS protects the bytes, which saves reading the file twice.
    transfer->SetHeader("x-amz-content-sha256", "UNSIGNED-PAYLOAD");
    if (!m_Credentials.sessionToken.empty())
        transfer->SetHeader("x-amz-security-token", m_Credentials.sessionToken);
    transfer->m_Customize = [*this, file, size = facts.st_size](void* curl) {
        ConfigurePut(curl, m_Credentials, m_Region, file.get(), size);
    };

    // Declared after `transfer`, so it is destroyed first, and its destructor waits for a callback
    // running on another thread; the captured reference cannot dangle. With a token that is
    // already stopped, the abort runs right here, before `Send`.
    const std::stop_callback abortOnStop(token, [&] { transfer->Abort(); });
    transfer->Send();
    transfer->Wait();

    // Success is asked first, so an upload that completed in spite of a late stop still returns
    // its tag.
    if (!transfer->Succeeded() && token.stop_requested())
        throw CancelledError();
    if (!transfer->Succeeded())
        throw IoError(transfer->Error() + ErrorCodeIn(AsText(*answer->GetBytes())));
    return transfer->Response().Header("ETag").value_or("");
}

} // namespace Engine
