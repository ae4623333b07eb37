/*
 * Exercises atomic files, folder operations, path functions, the binary reader and writer, and the
 * memory stream. The tests share no state: those that create files do so below a temporary folder
 * of their own, and the failure test uses Linux's special files. The binary test feeds the
 * writer's bytes straight to the reader, so both sides must agree on one layout.
 */
#include "base/Error.h"
#include "base/io/BinaryReader.h"
#include "base/io/BinaryWriter.h"
#include "base/io/File.h"
#include "base/io/MemoryStream.h"
#include "base/io/Path.h"
#include "base/text/Text.h"
#include "support/Folders.h"

#include <gtest/gtest.h>

using namespace Base;
using namespace std::literals;
using Testing::TemporaryFolder;

TEST(IoTest, AnAtomicFileShowsOnlyWhatWasCommitted) {
    const TemporaryFolder folder;
    // 255 bytes is the longest file name common Linux file systems allow, so a temporary name made
    // by lengthening the target's would not fit. The folder "new" doesn't exist yet and has to be
    // created by the write.
    const std::string path = folder / ("new/" + std::string(255, 'n'));
    WriteAtomically(path, "old");
    {
        // Two writers are open on one path at once, so their unfinished contents must stay apart.
        // Only one commits; the other is destroyed uncommitted and must leave neither its text nor
        // a file.
        AtomicFile kept(path), dropped(path);
        kept.Write("kept");
        dropped.Write("dropped");
        EXPECT_EQ(ReadAllText(path), "old");
        kept.Commit();
    }
    EXPECT_THROW(WriteAtomically(folder / "new", "over a folder"), IoError);
    EXPECT_EQ(ReadAllText(path), "kept");
    // Counts leftovers as well: the abandoned writer and the failed write over a folder must both
    // have removed whatever they created.
    EXPECT_EQ(ListFiles(folder.Path()).size(), 1u);
}

TEST(IoTest, ListsCopiesAndDeletes) {
    const TemporaryFolder folder;
    CopyFile(folder.Write("y", "123"), folder / "a/b/copy");
    const auto files = ListFiles(folder.Path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path, folder / "a/b/copy");
    EXPECT_EQ(files[1].size, 3u);
    EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - files[0].creationTime), 10min);
    EXPECT_EQ(ListFiles(folder.Path(), Listing::TopOnly).size(), 1u);
    EXPECT_EQ(ListFolders(folder.Path()), std::vector{folder / "a"});
    EXPECT_FALSE(FileExists(folder / "a"));
    // The system would end this name at the zero byte and delete "y" itself. The refusal keeps "y"
    // there for the next line.
    EXPECT_THROW(DeleteFile(folder / "y\0.tmp"sv), IoError);
    EXPECT_TRUE(DeleteFile(folder / "y") && DeleteFolder(folder / "a"));
    EXPECT_FALSE(DeleteFile(folder / "y") || DeleteFolder(folder / "a"));
}

TEST(IoTest, FailuresCarryTheSystemsNumber) {
    try {
        // /dev/full opens normally and refuses written bytes with ENOSPC, so the number has to
        // survive from the failing write into the exception.
        File("/dev/full", FileMode::Append).Write("x");
        FAIL();
    } catch (const IoError& error) {
        EXPECT_EQ(error.Number(), ENOSPC);
    }
    EXPECT_THROW(ReadAllBytes("/"), IoError);
    EXPECT_GT(ReadAllBytes("/proc/self/status").size(), 100u) << "The file reports a size of zero.";
}

TEST(IoTest, TakesPathsApartAndKeepsOutsideNamesBelowTheirFolder) {
    EXPECT_EQ(Join({FolderOf("a.d/b.c.gz"), FileStem("a.d/b.c.gz"), FileExtension("a.d/b.c.gz")}, "|"),
              "a.d|b.c|.gz");
    EXPECT_EQ(FileExtension("a.d/b"), "");
    EXPECT_EQ(FolderOf("/a"), "/");
    EXPECT_EQ(CombinePath("a/", "b", "", "c"), "a/b/c");
    // "..c" only begins like a parent reference; it is an ordinary name and must pass.
    EXPECT_EQ(CombineBelow("a", "b/..c"), "a/b/..c");
    EXPECT_TRUE(IsPlainPathComponent("..a"));
    EXPECT_FALSE(IsPlainPathComponent("a/b"));
    // The sv suffix keeps the zero byte and what follows it in the last name. "a/../../b" enters
    // one folder and leaves two, so it would end above the base.
    for (const auto name : {""sv, "."sv, "./"sv, ".."sv, "/a"sv, "a/../../b"sv, "..\\a"sv, "a\0b"sv}) {
        EXPECT_FALSE(IsPlainPathComponent(name)) << name;
        EXPECT_THROW(CombineBelow("a", name), InvalidDataError) << name;
    }
}

TEST(IoTest, BinaryFormsAreFixedAndLengthsAreNotTrusted) {
    BinaryWriter writer;
    writer.Write<std::int16_t>(-2);
    writer.Write<float>(1);
    writer.WritePacked(300);
    writer.WriteCount(1);
    writer.WriteText("é");
    // Little-endian throughout: feff is -2 and 0000803f is 1.0. 300 is 2 * 128 + 44, packed as ac
    // 02 with the low seven bits first. The count takes four bytes, and the text is its packed
    // byte length, 2, before its UTF-8.
    EXPECT_EQ(ToHex(writer.View()), "feff0000803fac020100000002c3a9");

    BinaryReader reader(writer.View());
    EXPECT_EQ(reader.Read<std::int16_t>(), -2);
    EXPECT_EQ(reader.Read<float>(), 1);
    EXPECT_EQ(reader.ReadPacked(), 300u);
    EXPECT_EQ(reader.ReadCount(3), 1u);
    EXPECT_EQ(reader.ReadText(), "é");
    EXPECT_THROW(reader.Read<bool>(), InvalidDataError);

    // As packed lengths: one that breaks off, one far beyond the data, one that needs a 33rd bit,
    // one with a sixth byte, and 5 with four bytes left. Read as four-byte counts they are cut
    // short or promise more than remains.
    for (const char* hex : {"80", "ffffffff0f", "8080808010", "808080808000", "0500000000"}) {
        const Bytes bytes = FromHex(hex);
        EXPECT_THROW(BinaryReader(bytes).ReadText(), InvalidDataError) << hex;
        EXPECT_THROW(BinaryReader(bytes).ReadCount(), InvalidDataError) << hex;
    }
}

TEST(IoTest, AMemoryStreamNeverShowsStaleBytesAndCanAppendItself) {
    MemoryStream stream(ToBytes("abcd"));
    stream.SetLength(1);
    // Writing at 3 after cutting to length 1 opens a gap at 1 and 2, which must read as zeros and
    // not as the old "bc".
    stream.SetPosition(3);
    stream.WriteByte('z');
    // The source is the stream's own memory, which may move when the stream grows from four bytes
    // to eight.
    stream.Write(stream.View());
    EXPECT_EQ(AsText(stream.View()), "a\0\0za\0\0z"sv);

    Bytes buffer(4);
    stream.SetPosition(7);
    EXPECT_EQ(stream.Read(buffer), 1u);
    EXPECT_EQ(buffer[0], 'z');
}
