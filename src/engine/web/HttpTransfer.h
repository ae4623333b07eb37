#pragma once

#include "engine/web/BodyReceiver.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace Engine {

/// One GET of an HTTP or HTTPS URL, a file URL or a plain local path.
///
///     auto body = std::make_shared<MemoryReceiver>();
///     auto transfer = HttpTransfer::Create(url, body);
///     transfer->Send();
///     co_await WaitUntil([transfer] { return transfer->IsDone(); });
///
/// Set it up on one thread; from `Send` on it is safe on any. It runs on the I/O thread, with or without
/// frames and whether or not anyone keeps it. Connections are reused, certificates checked and bodies never
/// decoded. Redirects lead only to HTTP and HTTPS. A local file answers like a server that ignores ranges.
class HttpTransfer : public std::enable_shared_from_this<HttpTransfer> {
public:
    /// Without a receiver the body is dropped.
    static std::shared_ptr<HttpTransfer> Create(std::string url, std::shared_ptr<BodyReceiver> receiver = {});

    const std::string& Url() const { return m_Url; }

    // These four throw once the transfer is sent.
    void SetReceiver(std::shared_ptr<BodyReceiver> receiver);
    /// Replaces an earlier value. Throws for a line break.
    void SetHeader(const std::string& name, const std::string& value);
    /// For the whole transfer; 0 means none.
    void SetTimeOut(int seconds);
    void Send();

    /// Ends the transfer as failed, unless it is done. The receiver has ended by the time this returns.
    void Abort();

    /// Blocks until the transfer is done. Throws when it was never sent.
    void Wait() const;

    bool IsDone() const { return m_Done; }

    /// Done, with a 2xx status and the whole body taken by the receiver.
    bool Succeeded() const { return m_Done && m_Error.empty(); }

    /// Why it failed; empty before the end and after a success.
    std::string Error() const { return m_Done ? m_Error : std::string(); }

    /// The errno value when a local file could not be read or written, else 0.
    int ErrorNumber() const { return m_Done ? m_ErrorNumber : 0; }

    /// Can be read in mid-transfer.
    HttpResponse Response() const;
    int Status() const;

    std::uint64_t BytesReceived() const { return m_BytesReceived; }

    /// 1 when done; until then 0 if the length is not known.
    float Progress() const;

private:
    friend class CurlTransfer;
    friend class ObjectStore;
    friend class TransferThread;

    explicit HttpTransfer(std::string url) : m_Url(std::move(url)) {}

    void ThrowIfSent() const;

    // Each answers false once the transfer is done.
    bool Begin(const HttpResponse& response);
    bool Receive(Base::ByteView chunk);
    template <class Call>
    bool Deliver(Call call);

    /// Only the first call counts. Without an error the status decides.
    void Finish(std::string error = {}, int errorNumber = 0);

    const std::string m_Url;
    std::vector<std::pair<std::string, std::string>> m_Headers;
    int m_TimeOut = 0;
    std::function<void(void* curl)> m_Customize; // Turns the GET into another kind of request.
    std::atomic<bool> m_Sent = false;

    // Held around every call of the receiver, which may itself abort.
    std::recursive_mutex m_DeliveryMutex;
    std::shared_ptr<BodyReceiver> m_Receiver;
    bool m_Finishing = false;

    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Ended;
    HttpResponse m_Response;
    std::atomic<std::uint64_t> m_BytesReceived = 0;
    std::atomic<bool> m_Done = false;
    std::string m_Error; // This and the number are written once, before `m_Done`.
    int m_ErrorNumber = 0;
};

} // namespace Engine
