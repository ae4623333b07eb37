/*
 * Checks FilePrefs, a key-value store kept in one JSON file per name under .prefs. Tests either
 * put a file there and read it through the store, or change values and then look at the file,
 * which a successful change has already updated. Bad files and failed saves are logged and read
 * back with TakeErrors.
 */
#include "CommonTest.h"
#include "base/io/File.h"
#include "qor/common/prefs/FilePrefs.h"
#include "support/Process.h"

#include <csignal>
#include <thread>

using namespace Base;
using namespace testing;
using Qor::Prefs::FilePrefs;

namespace {

using FilePrefsTest = Testing::CommonTest;

TEST_F(FilePrefsTest, ConvertsWhatItReadsAndWritesWhatPythonReads) {
    const std::string file = m_Data.Write(".prefs/global.json.json", R"({"n": 300, "t": "12", "l": [1, 2]})");
    FilePrefs& prefs = FilePrefs::I();
    EXPECT_EQ(prefs.Get("n", ""), "300");
    EXPECT_EQ(prefs.Get("t", 0), 12);
    EXPECT_EQ(prefs.Get("absent", 7), 7);
    EXPECT_THAT(prefs.Get<std::vector<int>>("l"), ElementsAre(1, 2));
    // 300 does not fit in eight bits, so the call throws instead of giving 44.
    EXPECT_THROW(prefs.Get<std::uint8_t>("n"), ConversionError);
    EXPECT_THROW(prefs.Get<int>("l"), ConversionError);

    prefs.Set("t", true);
    prefs.DeleteKey("l");
    // The key is absent, so Add starts from its last argument; adding 1 wraps INT64_MAX round to
    // INT64_MIN.
    EXPECT_EQ(prefs.Add("wraps", 1, INT64_MAX), INT64_MIN);
    // The file begins with a byte order mark, hence utf-8-sig below: with plain utf-8 Python's
    // json.load would refuse it.
    EXPECT_THAT(AsText(ReadAllBytes(file)), StartsWith("\xEF\xBB\xBF{\"n\":300,"));
    const std::string script = "import json, sys; print(json.load(open(sys.argv[1], encoding='utf-8-sig')))";
    EXPECT_EQ(Testing::RunCommand("/usr/bin/python3 -c \"" + script + "\" " + file).output,
              "{'n': 300, 't': True, 'wraps': -9223372036854775808}\n");
}

TEST_F(FilePrefsTest, ANullTextIsStoredAsNull) {
    const char* none = nullptr;
    FilePrefs& prefs = FilePrefs::I("nulls");
    prefs.Set("k", none);
    EXPECT_TRUE(prefs.HasKey("k"));
    // A stored null counts as present, so it reads as empty text and the default is not used.
    EXPECT_EQ(prefs.Get("k", "default"), "");
    EXPECT_EQ(prefs.Get("absent", none), "");
    EXPECT_EQ(ReadAllText(m_Data / ".prefs/nulls.json"), R"({"k":null})");
}

TEST_F(FilePrefsTest, ABrokenFileStartsAnEmptyStore) {
    for (const auto& [name, content] : {std::pair{"cut", "{\"a\":"}, {"list", "[1]"}}) {
        m_Data.Write(".prefs/" + std::string(name) + ".json", content);
        EXPECT_THAT(FilePrefs::I(name).GetKeys(), IsEmpty());
        EXPECT_THAT(TakeErrors(), SizeIs(1));
    }
}

TEST_F(FilePrefsTest, AFailedSaveKeepsTheOldFileAndTheNewValue) {
    FilePrefs& prefs = FilePrefs::I("player");
    prefs.Set("level", 3);

    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it leaves the write to fail with an error.
    std::signal(SIGXFSZ, SIG_IGN);
    {
        const Testing::ScopedLimit tight(RLIMIT_FSIZE, 1000);
        prefs.Set("diary", std::string(2000, 'x'));
    }

    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("player.json")));
    EXPECT_EQ(ReadAllText(m_Data / ".prefs/player.json"), R"({"level":3})");
    EXPECT_TRUE(prefs.HasKey("diary"));
}

TEST_F(FilePrefsTest, AddsFromManyThreadsAreAllCounted) {
    std::vector<std::jthread> threads(8);
    for (std::jthread& thread : threads)
        thread = std::jthread([] {
            for (int i = 0; i < 25; ++i)
                FilePrefs::I("count").Add("n", 1, 0);
        });
    // Destroying the threads joins them, so the file is read after 8 times 25 additions.
    threads.clear();
    EXPECT_EQ(ReadAllText(m_Data / ".prefs/count.json"), R"({"n":200})");
}

} // namespace
