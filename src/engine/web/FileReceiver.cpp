/*
 * Resumes a download into an existing file. RangeHeader asks for the rest, Begin decides from the
 * answer whether the body is stored, and End checks the final length.
 */
#include "engine/web/FileReceiver.h"

#include "base/Error.h"

#include <fmt/format.h>

#include <utility>

using namespace Base;

namespace Engine {

FileReceiver::FileReceiver(std::string path) : m_File(std::move(path), FileMode::Append) {
    m_KeptBytes = m_Length = m_File.Size();
}

std::string FileReceiver::RangeHeader() const {
    return fmt::format("bytes={}-", KeptBytes());
}

void FileReceiver::Begin(const HttpResponse& response) {
    if (response.status == HttpStatus::Ok) {
        // A server that ignores the range sends the whole file; appending it would corrupt ours.
        StartOver();
        m_Storing = true;
    } else if (response.status == HttpStatus::PartialContent) {
        const ContentRange range = response.Range();
        // With 500 bytes kept, "bytes 500-999/1000" is stored and End then expects a length of
        // 1000. A missing start compares unequal, so that body is dropped.
        m_Storing = range.first == KeptBytes();
        m_Total = range.total;
    }
}

void FileReceiver::StartOver() {
    if (m_Length > 0)
        m_File.Truncate();
    m_KeptBytes = m_Length = 0;
}

void FileReceiver::Receive(ByteView chunk) {
    if (!m_Storing)
        return;
    m_File.Write(chunk);
    m_Length += chunk.size();
}

void FileReceiver::End(bool succeeded) {
    // Closed before the checks, so the file is not left open when one of them throws.
    m_File.Close();
    if (succeeded && !m_Storing)
        throw InvalidDataError("The server did not send the range that was asked for.");
    if (succeeded && m_Total && *m_Total != Length())
        throw InvalidDataError(fmt::format("The server stopped at byte {} of {}.", Length(), *m_Total));
}

} // namespace Engine
