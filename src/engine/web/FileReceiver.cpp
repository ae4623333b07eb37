#include "engine/web/FileReceiver.h"

#include "base/Error.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

using namespace Base;

namespace Engine {

FileReceiver::FileReceiver(std::string path)
    : m_Path(std::move(path)), m_File(open(m_Path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666)) {
    if (m_File < 0)
        throw IoError::FromErrno("Cannot open " + m_Path);
    if (const off_t end = lseek(m_File, 0, SEEK_END); end > 0)
        m_KeptBytes = m_Length = end;
}

FileReceiver::~FileReceiver() {
    if (m_File >= 0)
        close(m_File);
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
        m_Storing = range.first == KeptBytes();
        m_Total = range.total;
    }
}

void FileReceiver::StartOver() {
    if (m_Length > 0 && ftruncate(m_File, 0) != 0)
        throw IoError::FromErrno("Cannot empty " + m_Path);
    m_KeptBytes = m_Length = 0;
}

void FileReceiver::Receive(ByteView chunk) {
    while (m_Storing && !chunk.empty()) {
        const ssize_t count = write(m_File, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw IoError::FromErrno("Cannot write " + m_Path);
        m_Length += count;
        chunk = chunk.subspan(count);
    }
}

void FileReceiver::End(bool succeeded) {
    if (m_File >= 0 && close(std::exchange(m_File, -1)) != 0)
        throw IoError::FromErrno("Cannot write " + m_Path);
    if (succeeded && !m_Storing)
        throw InvalidDataError("The server did not send the range that was asked for.");
    if (succeeded && m_Total && *m_Total != Length())
        throw InvalidDataError(fmt::format("The server stopped at byte {} of {}.", Length(), *m_Total));
}

} // namespace Engine
