#pragma once

#include "base/io/File.h"
#include "engine/web/BodyReceiver.h"

#include <atomic>

namespace Engine {

/// Continues a file from where it ends, so that it is always a true beginning of the resource.
///
///     auto file = std::make_shared<FileReceiver>(path);
///     transfer->SetHeader("Range", file->RangeHeader());
///     transfer->SetReceiver(file);
///
/// A 206 that starts at the file's end is appended and a 200 replaces the content; no other body is stored.
/// The transfer succeeds only if the file then holds the whole resource.
class FileReceiver final : public BodyReceiver {
public:
    /// Opens the file, making it when absent. Throws `IoError`.
    explicit FileReceiver(std::string path);

    /// "bytes=<kept bytes>-".
    std::string RangeHeader() const;

    /// What the file held when it was opened; 0 once the server has started over. Safe on any thread.
    std::uint64_t KeptBytes() const { return m_KeptBytes; }

    /// The file's present length. Safe on any thread.
    std::uint64_t Length() const { return m_Length; }

    /// Whether the answer is one whose body belongs in the file.
    bool IsStoring() const { return m_Storing; }

    void Begin(const HttpResponse& response) override;
    void Receive(Base::ByteView chunk) override;
    void End(bool succeeded) override;

private:
    void StartOver();

    Base::File m_File;
    std::atomic<std::uint64_t> m_KeptBytes = 0;
    std::atomic<std::uint64_t> m_Length = 0;
    std::atomic<bool> m_Storing = false;
    std::optional<std::uint64_t> m_Total;
};

} // namespace Engine
