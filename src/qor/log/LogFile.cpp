/*
 * Writes queued log lines to a series of files on a worker thread, packs the finished files and
 * deletes old ones. Loggers only queue; WriteFileAction wakes on a signal and has WriteBatch
 * serialize the lines into the open fragment. Each fragment that closes goes through
 * OnFragmentFileChanged, which zips, announces on the main thread and then cleans up. The batch,
 * the written items and the fragment file belong to the worker while it runs, so Destroy joins it
 * before touching them.
 */
#include "qor/log/LogFile.h"

#include "base/io/Path.h"
#include "base/text/DateTime.h"
#include "engine/core/Clock.h"
#include "qor/log/LogManager.h"
#include "qor/log/SerializeUtil.h"
#include "qor/log/Trace.h"
#include "qor/log/ZipFile.h"

using namespace Base;

namespace Qor::Log {
namespace {

constexpr int BatchSize = 1000;
constexpr int CompressionLevel = 9;

struct Tally {
    std::int32_t count = 0;
    float mebibytes = 0;
};

Tally TallyFiles(const std::vector<FileEntry>& files, std::string_view suffix) {
    std::int32_t count = 0;
    std::uint64_t bytes = 0;
    for (const FileEntry& file : files) {
        if (file.path.ends_with(suffix)) {
            ++count;
            bytes += file.size;
        }
    }
    // The sum is kept in whole bytes and converted once, so small files are not lost to rounding:
    // 1572864 bytes give 1.5.
    return {count, static_cast<float>(bytes) / (1024 * 1024)};
}

} // namespace

void LogFile::Register() {
    LogManager::RegisterAppender<LogFile>();
}

bool LogFile::Create(LogAppenderContext& context) {
    LineAppender::Create(context);
    CreateFolders(Folder());
    // The size is read once, so a later change of this setting does not reach the fragment file.
    m_FragmentFile = FragmentFile::New(Settings()->FragmentSize);
    m_FragmentFile->SetFileHandler([this] { return NextFragmentName(); },
                                   [this](const std::string& fileName) { OnFragmentFileChanged(fileName); });
    // Started last, because the worker uses the folder and the fragment file from its first
    // moments.
    StartNewThread([this](const std::stop_token& stop) { WriteFileAction(stop); });
    return true;
}

void LogFile::OnContextChanged() {
    LineAppender::OnContextChanged();
    // The log path may have changed. A fragment that is already open stays where it is, and the
    // next one goes to the new folder.
    CreateFolders(Folder());
}

void LogFile::Destroy() {
    LineAppender::Destroy();
    m_Batch.clear();
    m_Written.clear();
    // Closing an open fragment runs OnFragmentFileChanged on this thread, so the last file is
    // still zipped or announced.
    if (m_FragmentFile)
        m_FragmentFile->Close();
}

void LogFile::WriteFileAction(const std::stop_token& stop) {
    QOR_TRACE_LOG("");
    Guard([this] { PrintFileStatus(); });

    while (m_Queue.WaitForSignal(stop)) {
        try {
            // After a failure m_Batch can hold lines that are no longer in the queue, so both must
            // be empty before the worker rests.
            while ((!m_Batch.empty() || !m_Queue.IsEmpty()) && !stop.stop_requested())
                WriteBatch(stop);
        } catch (...) {
            // A failure ends this round, and the lines that are left wait for the next signal
            // instead of being retried at once.
            ReportFailure();
        }
        // Back to the pool only now, so as not to meet the loggers there while they are busy.
        m_Written.clear();
    }
}

void LogFile::WriteBatch(const std::stop_token& stop) {
    File& writer = Require(m_FragmentFile->Writer(), "The log file");
    // New lines are taken only when the old batch is used up, which keeps them in order.
    if (m_Batch.empty())
        m_Queue.TryPopSome(m_Batch, BatchSize);
    // A line that fails to be written is lost; the others wait here for the next try.
    while (!m_Batch.empty() && !stop.stop_requested()) {
        // The hold moves to m_Written, which keeps the item alive during the write.
        HeldItem& item = m_Written.emplace_back(std::move(m_Batch.front()));
        m_Batch.pop_front();
        m_Line.clear();
        SerializeUtil::Serialize(m_Line, *item, true);
        writer.Write(m_Line);
        m_IsFailing = false;
        // Under steady logging the caller's loop may not end for a long time, so the items held
        // are limited here too.
        if (m_Written.size() >= BatchSize)
            m_Written.clear();
    }
    // The size is checked after a batch and not after each line, so a fragment may pass
    // FragmentSize by part of a batch.
    m_FragmentFile->Flush();
}

/// Once until a line is written again: a full disk would otherwise give an error for every line.
void LogFile::ReportFailure() {
    if (!std::exchange(m_IsFailing, true))
        m_Queue.WithoutSignal([] { D::Exception(); });
}

std::string LogFile::Folder() const {
    std::string folder = Settings()->LogPath;
    // An empty path would mean the working folder, and the clean-up deletes.
    if (folder.empty())
        throw ArgumentError("The log folder is not set.", "LogPath");
    return folder;
}

std::string LogFile::NextFragmentName() {
    const auto settings = Settings();
    const std::string stem =
        Format("{0}_{1}_{2:yyyyMMddHHmmss}", settings->ENV.empty() ? "NONE" : settings->ENV,
               settings->LaunchTime, DateTime::Local(Engine::Clock::Now()));
    // After a restart within the same second, the first numbers belong to the launch that says why.
    std::string path;
    do {
        // The number also rises for a rejected name and is not set back for a new second. The
        // archive is checked as well, since zipping this log would write to that same path.
        path = CombinePath(Folder(), Format("{0}.{1}.log", stem, m_FragmentFileId++));
    } while (FileExists(path) || FileExists(path + ".zip"));
    return path;
}

void LogFile::OnFragmentFileChanged(const std::string& fileName) {
    QOR_TRACE_LOG("name: {0}", fileName);
    try {
        // With zipping on, ZipAllFiles announces the archives itself, so the plain file is
        // announced only when it is off.
        if (!ZipAllFiles())
            Announce(fileName);
        // Comes after the zipping, so that the new archives are counted.
        CheckFileStatus();
    } catch (...) {
        ReportFailure();
    }
}

bool LogFile::ZipAllFiles() {
    if (!Settings()->ZipFile)
        return false;
    // Takes every log in the folder, so those left by an earlier launch or a failed try are packed
    // too. This relies on no fragment being open, which holds because FragmentFile gives its
    // notice only after closing one.
    for (const FileEntry& file : ListFiles(Folder())) {
        const std::string archive = file.path + ".zip";
        if (file.path.ends_with(".log") && ZipFile::Zip(file.path, archive, CompressionLevel, true)) {
            QOR_TRACE_LOG("zip: {0}", archive);
            Announce(archive);
        }
    }
    return true;
}

void LogFile::Announce(std::string fileName) {
    // The action holds the context and not this object, as it may run after the appender is gone,
    // while the context outlives it.
    Context()->RunInMainThread(
        [context = Context(), fileName = std::move(fileName)] { context->AppendNewFile(fileName); });
}

void LogFile::CheckFileStatus() {
    const auto settings = Settings();
    std::vector<FileEntry> files = ListFiles(Folder());
    // All files in the folder count, whatever their suffix. With a maximum of 100 and a clean
    // count of 30, 100 files are left alone, and 101 lose the oldest 30, leaving 71.
    if (std::ssize(files) <= settings->MaxFileCount)
        return;

    // Oldest first, with the path deciding between equal times.
    std::ranges::sort(files, {}, [](const FileEntry& file) { return std::tie(file.writeTime, file.path); });
    // A negative clean count deletes nothing, and one above the number of files deletes them all.
    files.resize(std::min<std::size_t>(files.size(), std::max(settings->CleanFileCount, 0)));
    for (const FileEntry& file : files) {
        try {
            DeleteFile(file.path);
            QOR_TRACE_LOG("clean file: {0}", file.path);
        } catch (const IoError&) {
            // The next clean-up will try again.
        }
    }
}

void LogFile::PrintFileStatus() {
    const std::vector<FileEntry> files = ListFiles(Folder());
    const Tally archives = TallyFiles(files, ".zip");
    const Tally logs = TallyFiles(files, ".log");
    QOR_TRACE_LOG("log file status: zip = {0}, {1}MB, log = {2}, {3}MB", archives.count, archives.mebibytes,
                  logs.count, logs.mebibytes);
}

} // namespace Qor::Log
