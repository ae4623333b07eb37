/*
 * Splits a log over a series of files, one open at a time. Callers set the handler first, since it
 * names the files, then take the file from Writer, and call Flush after writing. Flush alone
 * checks the size, so a fragment can outgrow its limit by whatever was written since the last
 * call.
 */
#include "qor/log/FragmentFile.h"

#include "qor/log/Trace.h"

#include <utility>

namespace Qor::Log {

void FragmentFile::SetFileHandler(std::function<std::string()> fileNameBuilder,
                                  std::function<void(const std::string&)> fileChangedNotify) {
    m_FileNameBuilder = std::move(fileNameBuilder);
    m_FileChangedNotify = std::move(fileChangedNotify);
}

Base::File* FragmentFile::Writer() {
    // A deleted file still takes writes, and would swallow a whole fragment of lines without an error.
    if (m_Writer.IsOpen() && !Base::FileExists(m_CurrentFragmentFileName))
        m_Writer = {};
    if (!m_Writer.IsOpen())
        NewFragment();
    return m_Writer.IsOpen() ? &m_Writer : nullptr;
}

void FragmentFile::Flush() {
    if (m_Writer.IsOpen() && std::cmp_greater_equal(m_Writer.Size(), m_FragmentSize))
        NewFragment();
}

void FragmentFile::NewFragment() {
    CloseFragment();
    if (m_Closed)
        return;
    m_CurrentFragmentFileName = m_FileNameBuilder();
    // If this throws, no file is open, and the next call to Writer tries again under a new name.
    m_Writer = Base::File(m_CurrentFragmentFileName, Base::FileMode::Create);
}

void FragmentFile::Close() {
    m_Closed = true;
    CloseFragment();
}

void FragmentFile::CloseFragment() {
    if (!m_Writer.IsOpen())
        return;
    Guard([this] {
        // The member is emptied before the file is closed, so none counts as open even if Close
        // throws; the notice is then skipped.
        std::exchange(m_Writer, {}).Close();
        if (m_FileChangedNotify)
            m_FileChangedNotify(m_CurrentFragmentFileName);
    });
}

} // namespace Qor::Log
