#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Testing {

/// How the server mistreats one request.
enum class Quirk {
    None,
    IgnoresRange,  ///< 200 with the whole file.
    WrongRange,    ///< 206 from the first byte, whatever was asked.
    ShortRange,    ///< A well-formed 206 with only half of what was asked.
    ErrorPage,     ///< 503 with a body.
    Chunked,       ///< The right bytes, with no length.
    DropsHalfway,  ///< Closes the connection after half the body.
    StallsHalfway, ///< Sends the second half only after `Release`.
    Silent,        ///< Sends nothing before `Release`.
};

/// A real HTTP server on a free loopback port. It honours "bytes=N-" ranges, accepts puts, records every
/// request and misbehaves on cue. Link `test_http`. Safe on any thread.
///
///     HttpServer server;
///     const std::string url = server.Serve("/a.bin", content);
///     server.Misbehave(Quirk::DropsHalfway);
class HttpServer {
public:
    enum class Security { Plain, UntrustedCertificate };

    struct Request {
        std::string method;
        std::string target;                         ///< As it was sent, not decoded.
        std::map<std::string, std::string> headers; ///< Names in lower case.
        std::string body;
        int clientPort = 0;
        int status = 0; ///< Of the answer.
    };

    struct Answer {
        int status = 200;
        std::string body;
        std::map<std::string, std::string> headers;
    };

    explicit HttpServer(Security security = Security::Plain);
    ~HttpServer();

    /// `path` starts with a slash, or is empty for the root.
    std::string Url(const std::string& path = {}) const;

    /// Returns the URL.
    std::string Serve(const std::string& path, std::string content);

    /// Answers the paths that `Serve` does not know from this folder.
    void ServeFolder(std::string folder);

    /// Queues a quirk; each request takes one.
    void Misbehave(Quirk quirk, int requests = 1);

    /// Queues an answer that takes the place of the regular one; each request takes one.
    void AnswerNext(Answer answer);

    /// Lets stalled and silent answers go on, now and from here on.
    void Release();

    std::vector<Request> Requests() const;

    /// From here on connections are refused.
    void Stop();

private:
    class Implementation;
    std::unique_ptr<Implementation> m_Implementation;
};

/// Bytes without a pattern, the same for the same arguments.
std::string NoiseBytes(std::size_t size, unsigned seed = 1);

} // namespace Testing
