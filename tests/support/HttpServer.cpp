/*
 * Runs a local HTTP or HTTPS server on its own thread, which answers from memory or a folder and
 * can be told to misbehave. Tests queue content, quirks and ready answers through HttpServer, and
 * the handler takes them up as requests arrive. Both sides share this state under one mutex.
 * Bodies are sent after the handler has returned, outside that lock, so a stalled one can wait for
 * Release while the test goes on.
 */
#include "support/HttpServer.h"

#include "base/Error.h"

#include <fmt/format.h>
#include <httplib.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <random>
#include <utility>

namespace Testing {
namespace {

using Content = std::shared_ptr<const std::string>;

constexpr const char* Host = "127.0.0.1";
constexpr const char* ContentType = "application/octet-stream";

std::unique_ptr<httplib::Server> MakeSelfSignedServer() {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), &X509_free);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(Host), -1, -1,
                               0);
    // The issuer is the subject itself, which makes the certificate self-signed; a client accepts
    // it only if told to.
    X509_set_issuer_name(certificate.get(), name);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key.get());
    // The signature covers the fields set above, so signing has to come last. The certificate is
    // valid for 3600 seconds from now.
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

template <class T>
std::optional<T> TakeFirst(std::deque<T>& queue) {
    if (queue.empty())
        return std::nullopt;
    T first = std::move(queue.front());
    queue.pop_front();
    return first;
}

HttpServer::Request Record(const httplib::Request& request, int status) {
    HttpServer::Request record{request.method, request.target, {}, request.body, request.remote_port, status};
    for (const auto& [name, value] : request.headers) {
        std::string lower = name;
        // Lower-case names let a test look up "range" however the client spelled it. The unsigned
        // char parameter matters, as tolower is undefined for negative values.
        std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
        record.headers[lower] = value;
    }
    return record;
}

} // namespace

class HttpServer::Implementation {
public:
    explicit Implementation(Security security)
        : m_Server(security == Security::Plain ? std::make_unique<httplib::Server>()
                                               : MakeSelfSignedServer()) {
        const auto handle = [this](const auto& request, auto& response) { Handle(request, response); };
        m_Server->Get(".*", handle).Put(".*", handle);
        m_Server->set_tcp_nodelay(true).set_keep_alive_max_count(1000).set_keep_alive_timeout(1);
        m_Server->set_socket_options([](socket_t) {}); // The default lets two servers share a port.

        // The system picks a free port. Binding happens before the thread starts, so the port is
        // known for the root address.
        const int port = m_Server->bind_to_any_port(Host);
        if (port < 0)
            throw Base::IoError("The test server found no port.");
        root = fmt::format("{}://{}:{}", security == Security::Plain ? "http" : "https", Host, port);
        m_Thread = std::thread([this] { m_Server->listen_after_bind(); });
        // Waits until the server runs, so that the first request or an early Stop does not come
        // too soon.
        while (!m_Server->is_running())
            std::this_thread::yield();
    }

    void Release() {
        std::lock_guard lock(mutex);
        // The flag stays set, so quirks that wait for a release no longer hold up later requests
        // either.
        m_Released = true;
        m_ReleaseSignal.notify_all();
    }

    void Stop() {
        // Waiting handlers must be let go first, or the join below would not end.
        Release();
        // Not joinable after the first call, so the destructor may follow an explicit Stop.
        if (m_Thread.joinable()) {
            m_Server->stop();
            m_Thread.join();
        }
    }

    // Written only in the constructor, so it is read without the lock. The members below it need
    // the mutex.
    std::string root;
    std::mutex mutex;
    // Shared, so a body still being sent keeps its bytes when Serve replaces the path.
    std::map<std::string, Content> contents;
    std::string folder;
    std::deque<Quirk> quirks;
    std::deque<Answer> answers;
    std::vector<Request> requests;

private:
    void Handle(const httplib::Request& request, httplib::Response& response) {
        // Taken away, or the library would cut the range out of every body, error pages included.
        const httplib::Ranges ranges = std::exchange(const_cast<httplib::Request&>(request).ranges, {});

        std::unique_lock lock(mutex);
        // A quirk is used up by one request even if a queued answer then takes precedence over it.
        const Quirk quirk = TakeFirst(quirks).value_or(Quirk::None);
        if (const auto answer = TakeFirst(answers))
            Give(*answer, response);
        else if (quirk == Quirk::ErrorPage)
            Give({503, "<html>Try again later</html>"}, response);
        else if (request.method == "PUT")
            Give({200, "", {{"ETag", "\"stored\""}}}, response);
        else if (const Content content = Find(request.path))
            GiveRange(content, ranges, quirk, response);
        else
            Give({404, "<html>Not found</html>"}, response);
        // Recorded before any waiting and before the body is sent, so a test can see a request
        // that is still hanging.
        requests.push_back(Record(request, response.status));
        // WaitForRelease locks the same mutex, which must not be held twice by one thread.
        lock.unlock();

        if (quirk == Quirk::Silent)
            WaitForRelease();
    }

    // Content given to Serve wins over a file of the same path. Files are read anew for each
    // request, and null leads to the 404 page. The caller holds the lock.
    Content Find(const std::string& path) const {
        if (const auto known = contents.find(path); known != contents.end())
            return known->second;
        if (folder.empty() || !std::filesystem::is_regular_file(folder + path))
            return nullptr;
        std::ifstream file(folder + path, std::ios::binary);
        return std::make_shared<std::string>(std::istreambuf_iterator(file),
                                             std::istreambuf_iterator<char>());
    }

    static void Give(const Answer& answer, httplib::Response& response) {
        response.status = answer.status;
        response.body = answer.body;
        response.headers.insert(answer.headers.begin(), answer.headers.end());
    }

    void GiveRange(const Content& content, const httplib::Ranges& ranges, Quirk quirk,
                   httplib::Response& response) {
        const std::size_t size = content->size();
        if (ranges.empty() || quirk == Quirk::IgnoresRange) {
            response.status = 200;
            return GiveBody(content, *content, quirk, response);
        }
        // Only the start of the first range is used. For 10 bytes asked from 4, the answer is
        // "bytes 4-9/10"; WrongRange sends "bytes 0-9/10" instead, and ShortRange sends (6 + 1) /
        // 2 = 3 bytes as "bytes 4-6/10".
        const std::size_t first = quirk == Quirk::WrongRange ? 0 : ranges.front().first;
        // Past this check at least one byte remains, so the count is never 0 and the last position
        // cannot underflow. Empty content ends here for any range.
        if (first >= size)
            return Give({416, "<html>Bad range</html>", {{"Content-Range", fmt::format("bytes */{}", size)}}},
                        response);

        const std::size_t count = quirk == Quirk::ShortRange ? (size - first + 1) / 2 : size - first;
        response.status = 206;
        response.set_header("Content-Range", fmt::format("bytes {}-{}/{}", first, first + count - 1, size));
        GiveBody(content, std::string_view(*content).substr(first, count), quirk, response);
    }

    void GiveBody(const Content& owner, std::string_view body, Quirk quirk, httplib::Response& response) {
        // Runs after Handle has returned, so it holds the owner to keep the viewed bytes alive. A
        // body of 5 bytes goes out as 2 and then 3.
        const auto send = [this, owner, body, quirk](httplib::DataSink& sink) {
            const std::size_t half = body.size() / 2;
            // Returning false breaks the transfer off, so the client gets fewer bytes than were
            // announced. A body of one byte has an empty first half, and nothing of it is sent.
            if ((half > 0 && !sink.write(body.data(), half)) || quirk == Quirk::DropsHalfway)
                return false;
            if (quirk == Quirk::StallsHalfway)
                WaitForRelease();
            return sink.write(body.data() + half, body.size() - half);
        };
        if (body.empty())
            return;
        // The full length is announced here, and one call sends the whole body, so the offset and
        // length passed in are not needed.
        if (quirk != Quirk::Chunked)
            return response.set_content_provider(body.size(), ContentType,
                                                 [send](auto, auto, auto& sink) { return send(sink); });
        response.set_chunked_content_provider(ContentType, [send](auto, httplib::DataSink& sink) {
            const bool sent = send(sink);
            // Without an announced length, done is what marks the end of the body.
            sink.done();
            return sent;
        });
    }

    void WaitForRelease() {
        std::unique_lock lock(mutex);
        // The condition is checked before sleeping, so a release that came earlier is not missed.
        m_ReleaseSignal.wait(lock, [this] { return m_Released; });
    }

    std::unique_ptr<httplib::Server> m_Server;
    std::thread m_Thread;
    std::condition_variable m_ReleaseSignal;
    bool m_Released = false;
};

HttpServer::HttpServer(Security security) : m_Implementation(std::make_unique<Implementation>(security)) {}

HttpServer::~HttpServer() {
    // Handlers use the implementation through a plain pointer, so the server thread has to end
    // before it is destroyed.
    Stop();
}

std::string HttpServer::Url(const std::string& path) const {
    return m_Implementation->root + path;
}

std::string HttpServer::Serve(const std::string& path, std::string content) {
    std::lock_guard lock(m_Implementation->mutex);
    m_Implementation->contents[path] = std::make_shared<std::string>(std::move(content));
    return Url(path);
}

void HttpServer::ServeFolder(std::string folder) {
    std::lock_guard lock(m_Implementation->mutex);
    m_Implementation->folder = std::move(folder);
}

void HttpServer::Misbehave(Quirk quirk, int requests) {
    std::lock_guard lock(m_Implementation->mutex);
    // Adds one entry per request, behind those already queued: a count of 3 affects three
    // requests.
    m_Implementation->quirks.insert(m_Implementation->quirks.end(), requests, quirk);
}

void HttpServer::AnswerNext(Answer answer) {
    std::lock_guard lock(m_Implementation->mutex);
    m_Implementation->answers.push_back(std::move(answer));
}

void HttpServer::Release() {
    m_Implementation->Release();
}

std::vector<HttpServer::Request> HttpServer::Requests() const {
    std::lock_guard lock(m_Implementation->mutex);
    // Returns a copy made under the lock, as the server may add records meanwhile.
    return m_Implementation->requests;
}

void HttpServer::Stop() {
    m_Implementation->Stop();
}

// The same seed gives the same bytes. Seed 1 first draws 48271, and 48271 >> 8 = 188 is the first
// byte; seed 0 counts as 1 in this generator.
std::string NoiseBytes(std::size_t size, unsigned seed) {
    std::minstd_rand random(seed);
    std::string bytes(size, '\0');
    std::ranges::generate(bytes, [&] { return static_cast<char>(random() >> 8); });
    return bytes;
}

} // namespace Testing
