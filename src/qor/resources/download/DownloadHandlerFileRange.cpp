/*
 * Stores an HTTP response in a file, resuming a partial one, and tracks size, speed and progress
 * on the way. The constructor sets the range to ask for, Begin prepares the file for the response
 * and works out the full size, ReceiveData stores the chunks and End closes the file. These file
 * operations run under a mutex, and an I/O error is recorded in ErrorCode before it is rethrown.
 */
#include "qor/resources/download/DownloadHandlerFileRange.h"

#include "base/Error.h"
#include "engine/core/Clock.h"
#include "qor/common/D.h"
#include "qor/resources/download/DownloadUtil.h"
#include "qor/resources/download/RetrieveResult.h"

#include <fmt/format.h>

using namespace Engine;

namespace Qor::ResourceManagement {

constexpr std::size_t DefaultBufferBytes = 1024 * 1024;

DownloadHandlerFileRange::DownloadHandlerFileRange(std::string path, HttpTransfer& transfer,
                                                   std::shared_ptr<Base::Bytes> buffer)
    : ChunkReceiver(buffer ? buffer : std::make_shared<Base::Bytes>(DefaultBufferBytes)),
      LocalPath(std::move(path)),
      m_File(LocalPath),
      m_StartTime(Clock::RealTime()),
      m_LastTime(m_StartTime) {
    // The range can only take effect if it is set before the request goes out.
    transfer.SetHeader("Range", m_File.RangeHeader());
}

template <class Write>
void DownloadHandlerFileRange::UseFile(Write write) {
    try {
        std::lock_guard lock(m_FileMutex);
        write();
    } catch (const Base::IoError& error) {
        ErrorCode = HResult::FromErrno(error.Number());
        throw;
    }
}

void DownloadHandlerFileRange::Begin(const HttpResponse& response) {
    m_Response = response;
    UseFile([&] { m_File.Begin(response); });
    // Bytes already in the file form the baseline, so the first speed sample counts new ones only.
    m_LastDataSize = m_File.Length();
    // The 0 is only the fallback for a length that cannot be parsed.
    if (!response.Header("Content-Length").value_or("").empty())
        ReceiveContentLengthHeader(0);
}

void DownloadHandlerFileRange::ReceiveContentLengthHeader(std::uint64_t contentLength) {
    if (const std::string header = m_Response.Header("Content-Length").value_or(""); !header.empty()) {
        if (const auto length = ParseByteCount(header)) {
            contentLength = *length;
        } else {
            // Built only for its message and stack trace in the log, not thrown.
            const Base::ConversionError error(
                fmt::format("The text \"{}\" is not an unsigned 64-bit decimal number.", header));
            D::Error("获取文件长度失败,contentLengthStr:" + header + ", " + error.Message() + "\r\n" +
                     error.StackTrace());
        }
    }

    // For a resumed file the header covers just the rest: 400 announced and 600 kept make 1000.
    FileSize = contentLength + m_File.KeptBytes();
    ContentHeaderReceived = true;
    DownloadTime += static_cast<float>(Clock::RealTime() - m_LastTime);
    StartDownloadEvent.Raise();
}

bool DownloadHandlerFileRange::ReceiveData(Base::ByteView chunk) {
    if (chunk.empty() || !m_File.IsStoring()) {
        D::Error(
            fmt::format("Receive data error, length: {} response code: {}", chunk.size(), m_Response.status));
        return false;
    }
    try {
        UseFile([&] { m_File.Receive(chunk); });
    } catch (const Base::IoError&) {
        // UseFile has already recorded the error code.
        return false;
    }
    const double now = Clock::RealTime();
    DownloadTime = static_cast<float>(now - m_StartTime);
    SampleSpeed(now);
    DownloadedSizeUpdateEvent.Raise(m_File.Length());
    return true;
}

void DownloadHandlerFileRange::SampleSpeed(double now) {
    const double seconds = now - m_LastTime;
    // Waits for a full second between samples, except when the file has reached its full size.
    if (seconds < 1 && m_File.Length() != FileSize)
        return;
    // 3,000,000 new bytes in 2 seconds give 1,500,000 bytes per second.
    m_DownloadSpeed = static_cast<float>(static_cast<double>(m_File.Length() - m_LastDataSize) / seconds);
    QOR_LOG(D::cGlobal, "download speed = {0} KB/S", Speed());
    // A shorter closing sample leaves the baseline where it was.
    if (seconds >= 1) {
        m_LastTime = now;
        m_LastDataSize = m_File.Length();
    }
}

void DownloadHandlerFileRange::End(bool succeeded) {
    // Comes first: if closing the file throws, CompleteContent is not reached.
    CloseFile(succeeded);
    CompleteContent();
}

void DownloadHandlerFileRange::CloseFile(bool succeeded) {
    m_DownloadSpeed = 0;
    UseFile([&] { m_File.End(succeeded); });
}

float DownloadHandlerFileRange::GetProgress() const {
    // Gives 0 until a size is known. A resumed file starts above 0: 600 of 1000 bytes is 0.6.
    return FileSize == 0 ? 0 : static_cast<float>(m_File.Length()) / static_cast<float>(FileSize);
}

float DownloadHandlerFileRange::Speed() const {
    return DownloadUtil::RoundSpeedInKbs(m_DownloadSpeed);
}

float DownloadHandlerFileRange::SpeedAvg() const {
    const float seconds = DownloadTime;
    return seconds == 0 ? 0 : DownloadUtil::RoundSpeedInKbs(static_cast<float>(m_File.Length()) / seconds);
}

} // namespace Qor::ResourceManagement
