#pragma once

#include "base/Event.h"
#include "engine/web/ChunkReceiver.h"
#include "engine/web/FileReceiver.h"
#include "engine/web/HttpTransfer.h"

namespace Qor::ResourceManagement {

/// Appends the missing tail of a file as it arrives, and measures the speed.
///
///     auto transfer = HttpTransfer::Create(url);
///     transfer->SetReceiver(std::make_shared<DownloadHandlerFileRange>(path, *transfer));
///     transfer->Send();
///
/// It serves one transfer. Its events are raised on the I/O thread; its figures can be read on any.
class DownloadHandlerFileRange : public Engine::ChunkReceiver {
public:
    static constexpr std::int32_t ErrorRangeNotSatisfiable = Engine::HttpStatus::RangeNotSatisfiable;

    /// Opens the file and sets the transfer's "Range" header. Without a buffer it makes one of 1 MiB.
    DownloadHandlerFileRange(std::string path, Engine::HttpTransfer& transfer,
                             std::shared_ptr<Base::Bytes> buffer = nullptr);

    void Begin(const Engine::HttpResponse& response) override;
    void ReceiveContentLengthHeader(std::uint64_t contentLength) override;
    bool ReceiveData(Base::ByteView chunk) override;
    void End(bool succeeded) override;
    void CompleteContent() override { Clean(); }

    /// Always nothing: the body is only in the file.
    Base::SharedBytes GetData() const { return nullptr; }
    std::optional<std::string> GetText() const { return std::nullopt; }

    float GetProgress() const;
    float DownloadProgress() const { return GetProgress(); }

    /// In KiB a second.
    float Speed() const;
    float SpeedAvg() const;

    /// Each closes the file, so that a transfer that still runs fails.
    void Clean() { CloseFile(false); }
    void Dispose() { Clean(); }
    void ManualDispose() { Clean(); }

    Base::Event<> StartDownloadEvent;
    Base::Event<std::uint64_t /*fileSize*/> DownloadedSizeUpdateEvent;
    std::atomic<float> DownloadTime = 0;
    std::atomic<std::uint64_t> FileSize = 0;
    const std::string LocalPath;
    std::atomic<std::int32_t> ErrorCode = 0; ///< Of a failed write, for `HResult::ToErrorCode`.
    std::atomic<bool> ContentHeaderReceived = false;

private:
    template <class Write>
    void UseFile(Write write);
    void CloseFile(bool succeeded);
    void SampleSpeed(double now);

    std::mutex m_FileMutex;
    Engine::FileReceiver m_File;
    Engine::HttpResponse m_Response;
    const double m_StartTime;
    double m_LastTime;
    std::uint64_t m_LastDataSize = 0;
    std::atomic<float> m_DownloadSpeed = 0;
};

} // namespace Qor::ResourceManagement
