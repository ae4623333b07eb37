/*
 * Moves transfers on one thread: remote ones through a curl multi handle, local files by reading
 * them directly. `Add` queues a transfer and wakes the thread; `Run` then takes the queue, lets
 * curl work, finishes what has ended and sleeps. `m_Running` is touched by that thread alone, so
 * the mutex guards just `m_Newcomers` and `m_Stopping`. `Stop` sets the flag, and the thread
 * aborts what is left before it ends.
 */
#include "engine/web/TransferThread.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "base/io/Descriptor.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

using namespace Base;

namespace Engine {
namespace {

constexpr int IdleMilliseconds = 60'000;
constexpr std::size_t LocalChunkBytes = 256 * 1024;

/// The path that a file URL or a plain path names; empty for any other URL.
std::optional<std::string> LocalPathOf(const std::string& url) {
    constexpr std::string_view Scheme = "file://";
    if (!url.starts_with(Scheme))
        return url.starts_with('/') || url.find("://") == url.npos ? std::optional(url) : std::nullopt;

    int length = 0;
    char* path = curl_easy_unescape(nullptr, url.c_str() + Scheme.size(), 0, &length);
    const ScopeExit release([path] { curl_free(path); });
    return path ? std::string(path, length) : std::string();
}

/// A write to a connection that the peer has closed must fail, not end the process.
void BlockBrokenPipeSignal() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    // The mask belongs to the calling thread, so this has to run on the transfer thread itself.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

} // namespace

TransferThread& TransferThread::Get() {
    static Immortal<TransferThread> thread;
    return *thread;
}

TransferThread::TransferThread() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK)
        m_Multi = curl_multi_init();
    if (!m_Multi)
        throw IoError("Cannot start libcurl.");
    // Started only once `m_Multi` is set, because `Run` uses it at once.
    m_Thread = std::thread([this] { Run(); });

    // Registered after the TLS library's own exit handler, so it runs before that library is taken down.
    std::atexit([] { Get().Stop(); });
}

void TransferThread::Add(std::shared_ptr<HttpTransfer> transfer) {
    std::unique_lock lock(m_Mutex);
    if (m_Stopping) {
        // The mutex is not recursive, so it is released before `Abort` runs code outside this
        // class.
        lock.unlock();
        transfer->Abort();
        return;
    }
    m_Newcomers.push_back(std::move(transfer));
    Wake();
}

void TransferThread::Wake() {
    // Curl allows this call from any thread. A wakeup sent while nobody polls makes the next poll
    // return at once, so it is not lost.
    curl_multi_wakeup(m_Multi);
}

void TransferThread::Stop() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    Wake();
    // If the process exits from the transfer thread itself, joining would make the thread wait for
    // itself.
    if (m_Thread.get_id() != std::this_thread::get_id())
        m_Thread.join();
}

void TransferThread::Run() {
    BlockBrokenPipeSignal();
    while (StartNewcomers()) {
        int active = 0;
        curl_multi_perform(m_Multi, &active);
        FinishEnded();
        curl_multi_poll(m_Multi, nullptr, 0, IdleMilliseconds, nullptr);
    }
    for (const CurlTransfer& running : m_Running)
        running.Transfer().Abort();
    m_Running.clear();
}

bool TransferThread::StartNewcomers() {
    std::unique_lock lock(m_Mutex);
    // The queue and the flag are read under one lock. If the flag is set, `Add` can queue nothing
    // more, so this last batch is complete.
    const auto newcomers = std::exchange(m_Newcomers, {});
    const bool goesOn = !m_Stopping;
    lock.unlock();

    for (const auto& transfer : newcomers) {
        // It may have been aborted while it was waiting in the queue.
        if (transfer->IsDone())
            continue;
        if (const auto path = LocalPathOf(transfer->Url()))
            ReadLocalFile(*transfer, *path);
        else
            m_Running.emplace_back(m_Multi, transfer);
    }
    return goesOn;
}

void TransferThread::FinishEnded() {
    int remaining = 0;
    while (const CURLMsg* message = curl_multi_info_read(m_Multi, &remaining))
        for (CurlTransfer& running : m_Running)
            if (message->msg == CURLMSG_DONE && running.Is(message->easy_handle))
                running.Finish(message->data.result);
    // This also drops transfers that were done without a curl message. Removal waits until the
    // messages are read, as the loop above walks the same list.
    m_Running.remove_if([](const CurlTransfer& running) { return running.Transfer().IsDone(); });
}

void TransferThread::ReadLocalFile(HttpTransfer& transfer, const std::string& path) {
    const auto fail = [&](int number) {
        transfer.Finish(IoError::FromErrno("Cannot read " + path, number).Message(), number);
    };
    // Without O_NONBLOCK, opening a pipe would hold up every other transfer.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen())
        return fail(errno);

    struct stat facts{};
    if (fstat(file.Number(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return fail(S_ISDIR(facts.st_mode) ? EISDIR : EINVAL);

    Bytes buffer(LocalChunkBytes);
    // A local file answers like a server, with a status and a length, so receivers need no special
    // case. A false result from here or from `Receive` stops the reading.
    bool goesOn = transfer.Begin({HttpStatus::Ok, {{"Content-Length", std::to_string(facts.st_size)}}});
    while (goesOn) {
        // One buffer serves every chunk. A file of 600 KiB normally arrives as 256, 256 and 88
        // KiB, and then a count of 0 marks the end.
        const ssize_t count = read(file.Number(), buffer.data(), buffer.size());
        if (count < 0)
            return fail(errno);
        goesOn = count > 0 && transfer.Receive(ByteView(buffer).first(count));
    }
    transfer.Finish();
}

} // namespace Engine
