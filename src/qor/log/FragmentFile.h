#pragma once

#include "base/io/File.h"

#include <functional>

namespace Qor::Log {

/// A log that is written as a series of files of about one size. One thread at a time.
class FragmentFile {
public:
    static FragmentFile New(std::int32_t fragmentSize) { return FragmentFile(fragmentSize); }

    /// `fileChangedNotify` hears of each closed fragment, while none is open.
    void SetFileHandler(std::function<std::string()> fileNameBuilder,
                        std::function<void(const std::string&)> fileChangedNotify);

    /// The open fragment, which has no buffer. Opens one when there is none or it has been deleted; null once
    /// the log is closed.
    Base::File* Writer();

    /// Goes on to the next fragment when this one has reached its size.
    void Flush();

    void NewFragment();
    void Close();

private:
    explicit FragmentFile(std::int32_t fragmentSize) : m_FragmentSize(fragmentSize) {}

    void CloseFragment();

    Base::File m_Writer;
    bool m_Closed = false;
    std::function<std::string()> m_FileNameBuilder;
    std::function<void(const std::string&)> m_FileChangedNotify;
    std::int32_t m_FragmentSize;
    std::string m_CurrentFragmentFileName;
};

} // namespace Qor::Log
