/*
 * Covers the log facade, the formatting of Z and tresk, the string builders with their caches, and
 * the stream over a text asset. The log fixture gathers lines from D's event in m_Lines, while
 * errors arrive through TakeErrors, so its tests look in both places. Formatted text waits under
 * its hash until ToString takes it out, and the caches lend out a builder that comes back with its
 * release.
 */
#include "CommonTest.h"
#include "base/Error.h"
#include "base/reflection/Registration.h"
#include "qor/common/D.h"
#include "qor/common/text/StringBuilderCache.h"
#include "qor/common/text/TStringBuilderCache.h"
#include "qor/common/text/TextAssetEx.h"
#include "qor/common/text/Z.h"
#include "support/AllocationCounter.h"

#include <thread>

using namespace Base;
using namespace Qor;
using namespace testing;
using Engine::LogLevel;

namespace {

class LogFacadeTest : public Testing::CommonTest {
protected:
    LogFacadeTest() {
        // The level goes before the line as a number, 3 for a log and 2 for a warning.
        D::LogMessageReceived().Add([this](LogLevel level, const std::string& line) {
            m_Lines.push_back(Format("{0}{1}", level, line));
        });
    }

    std::vector<std::string> m_Lines;
};

TEST_F(LogFacadeTest, OnlyEnabledGroupsEvaluateAndWriteTheirLines) {
    int evaluated = 0;
    D::SetEnableGroup({"Boot"});
    // Group names are case-sensitive. As boot is not enabled, the argument is not evaluated and
    // the current group stays Global.
    QOR_LOG("boot", "{0}", ++evaluated);
    EXPECT_EQ(D::CurrentGroup(), "Global");
    // Without arguments the text is not treated as a format, so the braces are written as they
    // stand.
    QOR_LOG("Boot", "{braces}");
    QOR_WARNING_HERE("Boot", "n={0}", ++evaluated);
    QOR_ERROR("Boot", Z::F("{0}!", 7));
    // The current group belongs to the thread, so Boot stays current here.
    std::jthread([] { D::G("Other"); }).join();
    EXPECT_EQ(D::CurrentGroup(), "Boot");

    D::SetLog2DebugAlways(true);
    // The line now goes to the engine's messages instead of the event, with the path cut to its
    // file name.
    D::G("Boot")->Log("m", {"Run", "/a/b/c.src"});
    EXPECT_THAT(m_Lines, ElementsAre("3[Boot] [] [] {braces}", "2[Boot] [TextTest.cpp] [TestBody] n=1"));
    EXPECT_THAT(TakeErrors(), ElementsAre("[Boot] [] [] 7!"));
    EXPECT_THAT(TakeMessages(), ElementsAre("[Boot] [c.src] [Run] m"));
}

TEST_F(LogFacadeTest, DumpsAndExceptionsHaveTheirOwnForms) {
    struct Item {
        int id = 4;
        std::optional<std::string> note;
    };
    Assembly::Define("Game").Class<Item>("Game.Item").Field("id", &Item::id).Field("note", &Item::note);
    D::SetIsLogAll(true);
    // A null value leaves nothing in a dump, nor does an empty optional field. SetIsLogAll lets
    // the group through without enabling it.
    QOR_DUMP("Any", "T", nullptr, Item());
    EXPECT_THAT(m_Lines, ElementsAre(R"(3[DUMP] [T][{"id":4}] )"));

    D::Exception(std::make_exception_ptr(Error("boom")));
    EXPECT_THAT(TakeErrors(),
                ElementsAre(AllOf(StartsWith("[] [] desc: , source:"), HasSubstr(" msg: boom, \nstack:\n"))));
}

TEST_F(LogFacadeTest, ANullTextPrintsAsNothing) {
    const char* none = nullptr;
    D::SetIsLogAll(true);
    const D& logger = *D::I();
    // The order of the cases matters: those that go through logger name no group and print the A
    // that the macros before them made current.
    const std::vector<std::pair<std::function<void()>, Matcher<std::string>>> cases{
        {[&] { QOR_LOG("A", none); }, "3[A] [] [] "},
        {[&] { QOR_WARNING("A", none, 1); }, "2[A] [] [] "},
        {[&] { QOR_LOG("A", "<{0}>", none); }, "3[A] [] [] <>"},
        {[&] { logger.Log(none, {none, none}); }, "3[A] [] [] "},
        {[&] { QOR_DUMP("A", "T", none, 5); }, "3[DUMP] [T][5] "},
        {[&] { QOR_DUMP("A", none, none); }, "3[DUMP] []"},
        {[&] { logger.Error(none, {none, none}); }, "error [A] [] [] "},
        {[&] { D::Error(none); }, "error "},
        {[&] { D::Error("<{0}>", none); }, "error <>"},
        {[&] { D::Exception(std::make_exception_ptr(Error("boom")), none, {none, none}); },
         StartsWith("error [] [] desc: , source:")},
    };
    for (const auto& [write, line] : cases) {
        write();
        std::vector<std::string> written = std::exchange(m_Lines, {});
        // Errors are joined to the other lines, so a case must write one line in total, wherever
        // it goes.
        for (const std::string& error : TakeErrors())
            written.push_back("error " + error);
        EXPECT_THAT(written, ElementsAre(line));
    }
}

using FormattingTest = Testing::CommonTest;

TEST_F(FormattingTest, WritesEachKindOfArgument) {
    const char* none = nullptr;
    // A placeholder without an argument, such as {5}, prints nothing, and so does a null text. A
    // plain float keeps its short form among three arguments but gets three places as a tresk or
    // among five. Further digits are cut, not rounded: 0.0005 gives 0.000.
    for (const auto& [handler, text] : std::vector<std::pair<treskHandler, std::string>>{
             {Z::F("{1}-{0}{5}", "ab", 12), "12-ab"},
             {Z::F("{0} {1} {2}", 1.5f, tresk(1.5f), true), "1.5 1.500 True"},
             {Z::F("{0} {1} {2} {3} {4}", -2.25f, 0.0005f, 0x1p32f, NAN, INT64_MIN),
              "-2.250 0.000 4294967296.000 NaN -9223372036854775808"},
             {Z::C("a", none, std::string(200, 'b')), "a" + std::string(200, 'b')},
             {Z::F("<{0}{1}{2}>", tresk::get(none), tresk::getShallow(none), tresk(none, true)), "<>"},
             {Z::S(std::string_view(std::string(40, 's'))), std::string(40, 's')}})
        EXPECT_EQ(handler.ToString(), text);
}

TEST_F(FormattingTest, EqualTextsShareAnEntryAndCollidingOnesDoNot) {
    const treskHandler first = Z::F("{0}", 1);
    // Equal text has the same hash and shares the entry, so the first ToString removes it and the
    // second finds nothing.
    const treskHandler second = Z::F("{0}", 1);
    EXPECT_EQ(first.ToString(), "1");
    EXPECT_EQ(second.ToString(), std::nullopt);
    EXPECT_THAT(TakeErrors(), ElementsAre(Format("tresk not find by hash:{0}", second.hash)));

    std::unordered_map<int, std::string> seen;
    std::string text;
    // Hashes the empty text, 0, 1 and so on until a hash is already in the map. The texts differ,
    // so a failed emplace means a collision, and text still holds the later of the two.
    for (int i = 0; seen.emplace(tresk(text).GetHashCode(), text).second; ++i)
        text = std::to_string(i);
    const std::string twin = seen[tresk(text).GetHashCode()];
    const std::array handlers{Z::S(twin), Z::S(text)};
    EXPECT_EQ(handlers[0].ToString(), twin);
    EXPECT_EQ(handlers[1].ToString(), text);
}

TEST_F(FormattingTest, BadUseThrowsAndLeavesNothingBehind) {
    tresk secret(42);
    // The failed call uses up secret all the same, so the next one finds it empty and throws as
    // for null.
    EXPECT_THROW(Z::F("{0", secret), InvalidOperationError);
    EXPECT_THROW(Z::F("{0}", secret), ArgumentNullError);
    EXPECT_THROW(Z::F("{", 1, 2), IndexError);
    EXPECT_THROW(Z::F("{a}", 1, 2), IndexError);
    EXPECT_THROW(Z::F(nullptr, 1), ArgumentNullError);
    // The output is just 1, so the failed calls above left no text behind.
    EXPECT_EQ(Z::F("{0}{1}", 1).ToString(), "1");
    std::jthread([] { EXPECT_THROW(Z::S("x"), Error); }).join();
}

TEST_F(FormattingTest, AllocatesNothingOnceWarm) {
    TStringBuilder builder(64);
    const auto work = [&] {
        Z::F("{0} has {1} of {2}", "a rather long name", 1234, 56789).ToString();
        builder.Append(INT64_MAX).Append(0.123456789);
        builder.Clear();
    };
    // The first round may allocate. A tresk lost in each round need not show at once, so the
    // rounds go on up to the initial stack capacity.
    work();
    for (int i = 1; i < tresk::INITIAL_STACK_CAPACITY; ++i)
        ASSERT_EQ(Testing::CountAllocations(work), 0u);
}

TEST_F(FormattingTest, BuilderCutsFractionsAndDoubles) {
    TStringBuilder builder(10);
    // Passing false keeps trailing zeros, so 2.05 gives 2.050 instead of 2.05, while a whole 2.0
    // gives 2.000 even by default. That makes 16 characters, which fit without growing.
    builder.Append(2.05f, 3, false).Append(' ').Append(2.05f).Append(' ').Append(2.0f);
    EXPECT_EQ(builder.Capacity(), 16);
    EXPECT_EQ(TStringBuilder(-1).Capacity(), 16);
    EXPECT_EQ(TStringBuilderCache::Acquire(-1)->Capacity(), 16);
    // A negative capacity counts as the default when it stands alone, but throws together with a
    // text.
    EXPECT_THROW(TStringBuilder("a", 0, 1, -1), OutOfRangeError);
    EXPECT_EQ(TStringBuilder(std::string(15, '.')).Append(7).Capacity(), 32);
    // Digits after the third place are cut, so -0.0019 gives -0.001, and this large whole float
    // gets no places. The 44 characters bring the capacity to 64.
    builder.Append(" ").Append(-0.0019f).Append(" ").Append(12345678.0f).Append(true).Append(INFINITY);
    EXPECT_EQ(builder.ToString(), "2.050 2.05 2.000 -0.001 12345678trueInfinity");
    EXPECT_EQ(builder.Capacity(), 64);

    // Drops the last four characters, so Infinity becomes Infi. Appending the text to itself gives
    // 80 characters and capacity 128, so a size of 129 is refused.
    builder.SetSize(40);
    EXPECT_THAT(builder.Append(builder.ToString()).ToString(), EndsWith("12345678trueInfi"));
    EXPECT_THROW(builder.SetSize(129), OutOfRangeError);
    EXPECT_THROW(builder.Append("abc", 2, 2), OutOfRangeError);
    builder.EnsureCapacity(8192);
    EXPECT_THAT(TakeErrors(), ElementsAre("TStringBuilder ensureCapacity value = 8192"));
}

TEST_F(FormattingTest, CachesReuseBuildersWithinTheirBounds) {
    const auto small = TStringBuilderCache::Acquire();
    small->Append("x").Dispose();
    small->Dispose();
    // The cached builder is passed over for too large a request and is not seen from another
    // thread. The next plain Acquire on this thread gets it back, emptied.
    EXPECT_NE(TStringBuilderCache::Acquire(5000), small);
    std::jthread([&] { EXPECT_NE(TStringBuilderCache::Acquire(), small); }).join();
    EXPECT_EQ(TStringBuilderCache::Acquire(), small);
    EXPECT_EQ(small->Size(), 0);
    small->EnsureCapacity(5000);
    small->Dispose();
    // A use count of 1 means that the cache kept no reference: with room for 5000 the builder is
    // too large for it.
    EXPECT_EQ(small.use_count(), 1);

    const auto plain = StringBuilderCache::StartAppend("abc");
    EXPECT_EQ(StringBuilderCache::GetStringAndRelease(plain), "abc");
    EXPECT_EQ(StringBuilderCache::Acquire(100), plain);
    plain->assign(600, 'x');
    StringBuilderCache::Release(plain);
    EXPECT_EQ(plain.use_count(), 1);
}

TEST_F(FormattingTest, OnlyALenientReleaseTakesInAStranger) {
    const auto stranger = std::make_shared<TStringBuilder>(256);
    TStringBuilderCache::Release(stranger);
    // Two builders are taken out and held, so that the stranger would turn up if the cache had
    // accepted it.
    const std::array neverReleased{TStringBuilderCache::Acquire(), TStringBuilderCache::Acquire()};
    EXPECT_THAT(neverReleased, Not(Contains(stranger)));

    TStringBuilderCache::Release(stranger, false);
    EXPECT_EQ(neverReleased[0].use_count(), 1);
    EXPECT_EQ(TStringBuilderCache::Acquire(), stranger);
}

using TextStreamTest = Testing::CommonTest;

TEST_F(TextStreamTest, ReadsInPlaceBeyondTheAssetsEndAndNotifiesOnce) {
    const auto asset = Engine::Create<Engine::TextAsset>(std::make_shared<Bytes>(ToBytes("0123456789")));
    auto stream = Misc::TextAssetEx::GetStream(asset);
    int notified = 0;
    stream->OnDispoing = [&] { ++notified; };
    // The same address shows that the bytes are not copied. The stream can still read them after
    // the asset is destroyed.
    EXPECT_EQ(stream->View().data(), asset->GetBytes()->data());
    Engine::DestroyNow(asset);
    Step();

    stream->Detach();
    EXPECT_EQ(stream->Seek(-2, Misc::SeekOrigin::End), 8);
    Bytes buffer(4, '.');
    // Two bytes are left after position 8, and the rest of the buffer stays as it was.
    EXPECT_EQ(stream->Read(buffer), 2u);
    EXPECT_EQ(AsText(buffer), "89..");
    EXPECT_THROW(stream->SetPosition(11), IoError);
    stream->Close();
    EXPECT_THROW(stream->ReadByte(), ObjectDisposedError);
    stream.reset();
    EXPECT_EQ(notified, 1);
}

} // namespace
