/*
 * Checks the ZIP and gzip code against `unzip`, `gzip` and Python's `zipfile`, so that a mistake
 * shared by its own reader and writer would still show. It also covers limits, damaged input and
 * reading from several threads.
 */
#include "base/archive/Gzip.h"
#include "base/archive/ZipReader.h"
#include "base/archive/ZipWriter.h"
#include "base/io/File.h"
#include "support/Folders.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Base;
using namespace Testing;

namespace {

std::string Lines(int count) {
    std::string text;
    for (int line = 0; line < count; ++line)
        text += "the same words on every line " + std::to_string(line * line % 9973) + "\n";
    return text;
}

} // namespace

TEST(ArchiveTest, WrittenArchivesOpenInUnzipAndOnSeveralThreads) {
    const TemporaryFolder folder;
    const std::string text = Lines(30'000);
    ZipWriter writer;
    writer.Add("stored", AsBytes(text), ZipWriter::Stored);
    writer.AddFile("日志/file", folder.Write("source", text), ZipWriter::Smallest);
    writer.Add("empty", {});
    // Both refused calls must leave the writer as it was; the count of 3 below confirms it.
    EXPECT_THROW(writer.Add("empty", {}), ArgumentError);
    EXPECT_THROW(writer.AddFile("missing", folder / "missing"), IoError);
    writer.Save(folder / "a.zip");

    EXPECT_EQ(ReadAllBytes(folder / "a.zip"), writer.ToBytes());
    // The stored copy takes the full size, so the compressed one must fit in less than half of it.
    EXPECT_LT(FileSize(folder / "a.zip"), text.size() * 3 / 2);
    // `unzip -p` prints the contents in order without names, and the empty entry adds nothing.
    // `EXPECT_TRUE` keeps the long text out of a failure message.
    EXPECT_TRUE(RunCommand("unzip -p " + folder / "a.zip").output == text + text);

    const ZipReader reader = ZipReader::FromFile(folder / "a.zip");
    EXPECT_EQ(reader.Count(), 3u);
    EXPECT_TRUE(reader.Read("empty").empty());
    EXPECT_THROW(reader.Read(3), IndexError);
    EXPECT_THROW(reader.Read("Stored"), KeyNotFoundError);
    EXPECT_THROW(ZipReader::FromFile(folder / "missing"), IoError);
    // Declared after `reader`, so the threads are joined before it is destroyed.
    std::vector<std::jthread> threads;
    for (const char* name : {"stored", "日志/file", "stored", "日志/file"})
        threads.emplace_back([&, name] { EXPECT_TRUE(AsText(reader.Read(name)) == text); });
}

TEST(ArchiveTest, ReadsAnArchiveThatAnotherWriterStreamed) {
    // When its output cannot seek back, `zipfile` writes sizes and checksum after an entry's data
    // instead of before it.
    const auto made =
        RunCommand("/usr/bin/python3 -c \"import sys, zipfile\n"
                   "with zipfile.ZipFile(sys.stdout.buffer, 'w') as z:\n"
                   "  z.writestr('a', 'x' * 999, zipfile.ZIP_DEFLATED); z.writestr('b', 'y')\"");
    const ZipReader reader = ZipReader::FromMemory(ToBytes(made.output));
    EXPECT_EQ(reader.Entry(0).name, "a");
    EXPECT_EQ(reader.Read(0), Bytes(999, 'x'));
    EXPECT_EQ(reader.Read("b"), ToBytes("y"));
}

TEST(ArchiveTest, DamageNeverGivesWrongContent) {
    const Bytes content = ToBytes(Lines(5));
    for (const int level : {ZipWriter::Stored, ZipWriter::Smallest}) {
        ZipWriter writer;
        writer.Add("a", content, level);
        const Bytes archive = writer.ToBytes();
        for (std::size_t at = 0; at < archive.size(); ++at) {
            SCOPED_TRACE(at);
            // Tries each shorter length from 0 up; even an archive without its last byte must be
            // refused.
            EXPECT_THROW(ZipReader::FromMemory(Bytes(archive.data(), archive.data() + at)), InvalidDataError);
            Bytes damaged = archive;
            // Flips all eight bits, so the byte is sure to change.
            damaged[at] ^= 0xFF;
            try {
                EXPECT_EQ(ZipReader::FromMemory(damaged).Read(0), content);
            } catch (const InvalidDataError&) { // Refusing is right too; only some bytes do not matter.
            }
        }
    }
}

TEST(ArchiveTest, GzipAgreesWithTheToolAndKeepsToItsLimit) {
    const TemporaryFolder folder;
    const std::string text = Lines(30'000);
    const Bytes packed = GzipCompress(AsBytes(text));
    EXPECT_TRUE(RunCommand("gzip -dc " + folder.Write("a.gz", AsText(packed))).output == text);

    const std::string member = RunCommand("gzip -c " + folder.Write("b", text)).output;
    // Gzip members may follow one another and unpack to their joined contents. The limit covers
    // the total, and here it fits exactly.
    EXPECT_TRUE(AsText(GzipDecompress(AsBytes(member + member), text.size() * 2)) == text + text);
    EXPECT_TRUE(GzipDecompress(GzipCompress({}), 0).empty());
    EXPECT_THROW(GzipDecompress(packed, text.size() - 1), InvalidDataError);
    // The largest limit leaves the missing last byte as the only reason to fail.
    EXPECT_THROW(GzipDecompress(ByteView(packed).first(packed.size() - 1), UINT64_MAX), InvalidDataError);
    // No input is not the same as empty content, which still has a gzip header and trailer.
    EXPECT_THROW(GzipDecompress({}, 10), InvalidDataError);
}
