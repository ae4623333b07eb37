#pragma once

#include <stop_token>
#include <string>

namespace Engine {

/// Puts files into an S3 object store, signing with Signature Version 4.
///
///     ObjectStore store({keyId, secret, token}, "us-west-2");
///     std::string entityTag = store.Put(bucket, "logs/today.zip", path, stopToken);
///
/// Safe on any thread. `Put` blocks, so call it from a worker.
class ObjectStore {
public:
    struct Credentials {
        std::string accessKeyId;
        std::string secretAccessKey;
        std::string sessionToken; ///< May be empty.
    };

    ObjectStore(Credentials credentials, std::string region);

    /// Sends every later put to this scheme, host and port. Empty, the default, means the region's service.
    static void SetEndpoint(std::string endpoint);

    /// The stored object's entity tag, which is empty when the store's success names none. Throws
    /// `CancelledError` as soon as `token` is stopped, and `IoError` for any failure. Its text is fit for a
    /// log: of the server's answer, which can echo the credentials, it holds only the status and the error
    /// code.
    std::string Put(const std::string& bucket, const std::string& key, const std::string& filePath,
                    const std::stop_token& token = {}) const;

private:
    std::string UrlOf(const std::string& bucket, const std::string& key) const;

    Credentials m_Credentials;
    std::string m_Region;
};

} // namespace Engine
