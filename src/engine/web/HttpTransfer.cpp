/*
 * Runs one transfer from setup to its single end, shared between the caller's thread and the I/O
 * thread. Begin and Receive pass data to the receiver through Deliver, and errors, aborts and
 * normal ends all meet in Finish. The delivery mutex orders the receiver's calls, while `m_Mutex`
 * guards the response and the wait; when both are needed, the delivery mutex is taken first.
 */
#include "engine/web/HttpTransfer.h"

#include "base/Error.h"
#include "engine/web/TransferThread.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

using namespace Base;

namespace Engine {

std::shared_ptr<HttpTransfer> HttpTransfer::Create(std::string url, std::shared_ptr<BodyReceiver> receiver) {
    std::shared_ptr<HttpTransfer> transfer(new HttpTransfer(std::move(url)));
    transfer->m_Receiver = std::move(receiver);
    return transfer;
}

void HttpTransfer::ThrowIfSent() const {
    if (m_Sent)
        throw InvalidOperationError("The transfer has already been sent.");
}

void HttpTransfer::SetReceiver(std::shared_ptr<BodyReceiver> receiver) {
    ThrowIfSent();
    m_Receiver = std::move(receiver);
}

void HttpTransfer::SetHeader(const std::string& name, const std::string& value) {
    ThrowIfSent();
    if ((name + value).find_first_of("\r\n") != std::string::npos)
        throw ArgumentError("A header must not hold a line break.");
    std::erase_if(m_Headers, [&](const auto& header) { return header.first == name; });
    m_Headers.emplace_back(name, value);
}

void HttpTransfer::SetTimeOut(int seconds) {
    ThrowIfSent();
    m_TimeOut = std::max(seconds, 0);
}

void HttpTransfer::Send() {
    ThrowIfSent();
    // Set before the hand-over, so the setters already refuse changes when the I/O thread starts
    // reading the settings.
    m_Sent = true;
    TransferThread::Get().Add(shared_from_this());
}

void HttpTransfer::Abort() {
    if (m_Done)
        return;
    // Waits for a receiver call in progress on another thread, since Finish needs the delivery
    // mutex.
    Finish("Request aborted");
    if (m_Sent)
        TransferThread::Get().Wake();
}

void HttpTransfer::Wait() const {
    if (!m_Sent && !m_Done)
        throw InvalidOperationError("The transfer has not been sent.");
    std::unique_lock lock(m_Mutex);
    m_Ended.wait(lock, [this] { return IsDone(); });
}

HttpResponse HttpTransfer::Response() const {
    std::lock_guard lock(m_Mutex);
    return m_Response;
}

int HttpTransfer::Status() const {
    std::lock_guard lock(m_Mutex);
    return m_Response.status;
}

float HttpTransfer::Progress() const {
    if (m_Done)
        return 1;
    std::lock_guard lock(m_Mutex);
    // Reads the field directly because Response() would lock the same mutex again. With 512 of
    // 2048 bytes the result is 0.25.
    const std::uint64_t length = m_Response.ContentLength().value_or(0);
    return length == 0 ? 0 : std::min(1.0f, static_cast<float>(BytesReceived()) / static_cast<float>(length));
}

// The local pointer keeps the receiver alive if the call aborts and Finish lets go of
// `m_Receiver`. Finish can also run inside the catch block because the mutex is recursive. Without
// a receiver nothing is called and the transfer goes on.
template <class Call>
bool HttpTransfer::Deliver(Call call) {
    std::lock_guard lock(m_DeliveryMutex);
    try {
        if (const auto receiver = m_Receiver)
            call(*receiver);
    } catch (...) {
        const ErrorReport report = Describe();
        Finish(report.message.empty() ? report.kind : report.message, report.number);
    }
    return !m_Finishing;
}

bool HttpTransfer::Begin(const HttpResponse& response) {
    {
        // Stored before delivery, so the receiver can already read the status; a finished transfer
        // keeps the response it ended with.
        std::lock_guard lock(m_Mutex);
        if (!m_Done)
            m_Response = response;
    }
    return Deliver([&](BodyReceiver& receiver) { receiver.Begin(response); });
}

bool HttpTransfer::Receive(ByteView chunk) {
    if (!Deliver([&](BodyReceiver& receiver) { receiver.Receive(chunk); }))
        return false;
    m_BytesReceived += chunk.size();
    return true;
}

void HttpTransfer::Finish(std::string error, int errorNumber) {
    std::lock_guard delivery(m_DeliveryMutex);
    // An Abort from within the receiver's End comes back here on the same thread and stops at this
    // flag.
    if (std::exchange(m_Finishing, true))
        return;
    if (const int status = Status(); error.empty() && status / 100 != 2)
        error = fmt::format("HTTP status {}", status);

    try {
        // Called without `m_Mutex`, so the receiver may query the transfer. An exception from End
        // becomes the error only if there was none before.
        if (const auto receiver = std::exchange(m_Receiver, nullptr))
            receiver->End(error.empty());
    } catch (...) {
        if (const ErrorReport report = Describe(); error.empty()) {
            error = report.message.empty() ? report.kind : report.message;
            errorNumber = report.number;
        }
    }

    std::lock_guard lock(m_Mutex);
    m_Error = std::move(error);
    m_ErrorNumber = errorNumber;
    // Set after the error fields, because Error() reads them without a lock once this is true.
    m_Done = true;
    m_Ended.notify_all();
}

} // namespace Engine
