/*
 * Checks how the log manager takes lines from its sources, turns values into text, hands them to
 * appenders and recycles the items that carry them. The fixture registers an appender that keeps
 * its lines in memory, which tests enable as "memory". It writes each item within the call, so its
 * lines can be read without draining. The last tests go below the manager, to the launch time in a
 * context, reference counts and the item pool.
 */
#include "LogTest.h"
#include "base/reflection/Registration.h"
#include "engine/core/Clock.h"
#include "qor/common/D.h"
#include "qor/common/text/TStringBuilder.h"
#include "qor/log/SerializeUtil.h"
#include "support/AllocationCounter.h"

using namespace Qor;
using namespace Qor::Log;
using Engine::LogLevel;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

struct MemorySettings {
    std::int32_t Port = 0;
    // The name is the key under which the context supplies the value: "Port" for any appender that
    // has such a setting, "memory.Port" for this one alone.
    void ForEachField(auto visit) { visit("Port", Port); }
};

/// Writes and releases each item at once, as the quickest worker would.
class LogMemory : public LogAppender<MemorySettings> {
public:
    static constexpr std::string_view ClassName = "Game.LogMemory";
    // The manager creates the appender itself, so tests reach the newest instance through this
    // pointer.
    static inline LogMemory* s_Last = nullptr;

    LogMemory() : LogAppender(ClassName) { s_Last = this; }

    bool Append(LogLevel, const std::shared_ptr<LogItem>& log) override {
        log->AddRef();
        SerializeUtil::Serialize(lines.emplace_back(), *log, false);
        log->Release();
        // The manager still holds the item during the call, so giving up the appender's own hold
        // must not dispose it.
        EXPECT_FALSE(log->IsDisposed());
        return true;
    }

    std::vector<std::string> lines;
};

struct Purchase {
    std::int32_t price = 3;
    // Left out of the JSON while it is empty, which gives {"price":3}.
    std::optional<std::string> coupon;
};

class LogManagerTest : public Testing::LogTest {
protected:
    LogManagerTest() { LogManager::RegisterAppender<LogMemory>(); }
};

TEST_F(LogManagerTest, EachSourceArrivesOnceUnderItsLevel) {
    LogManager::Init({}, "memory");
    D::SetIsLogAll(true);
    QOR_LOG("Shop", "opened");
    QOR_WARNING("Shop", "late");
    D::Error("broken");
    // Leaves no line: the six calls here yield five.
    Engine::Log::Write(LogLevel::Assert, "never");
    Engine::Log::Info("plain");
    Engine::Log::Exception(std::make_exception_ptr(Base::IndexError("thrown")));

    EXPECT_THAT(LogMemory::s_Last->lines,
                ElementsAre("[LOG] [[Shop] [] [] opened] ", "[WARNING] [[Shop] [] [] late] ",
                            StartsWith("[ERROR] [broken]   at "), "[LOG] [plain] ",
                            StartsWith("[EXCEPTION] [Base::IndexError: thrown]   at ")));
    TakeErrors();
}

TEST_F(LogManagerTest, WritesValuesByTheirKind) {
    Base::Assembly::Define("Game")
        .Class<Purchase>("Purchase")
        .Field("price", &Purchase::price)
        .Field("coupon", &Purchase::coupon);
    const std::string longName = "a/" + std::string(61, 'x') + ".cs";
    LogManager::AppenderEnable("memory", true);
    // A path to a .cs file is cut to its file name, whichever slash it uses. The last value goes
    // without brackets.
    LogManager::Append(LogLevel::Log, true, 0.5f, Base::Value::Of(Purchase()), "c:\\a/b\\Shop.cs",
                       "a/b/Cart.cs");
    // These three stay whole: a name whose only slash is at the start, one without a slash, and
    // one of 2 + 61 + 3 = 66 characters.
    LogManager::Append(LogLevel::Log, "/Root.cs", "Bare.cs", longName);
    const char* const none = nullptr;
    LogManager::Append(LogLevel::Log, none, nullptr, Base::Value::Of(TStringBuilder("built")));

    EXPECT_THAT(LogMemory::s_Last->lines, ElementsAre(R"([True] [0.5] [{"price":3}] [Shop.cs] Cart.cs)",
                                                      "[/Root.cs] [Bare.cs] " + longName, "[] [] built"));
}

TEST_F(LogManagerTest, ALineThatNobodyWritesTakesNoItem) {
    // Too long for the inline buffer of a string, so a copy of it would show up as an allocation.
    const std::string text(200, 'x');
    const auto append = [&] { LogManager::Append(LogLevel::Log, "LOG", text, ""); };
    EXPECT_EQ(Testing::CountAllocations(append), 0u);

    LogManager::AppenderEnable("memory", true);
    append();
    // Quitting writes one closing line and ends the logging, so the append counted next leaves no
    // trace in the appender.
    Engine::Application::Quitting().Raise();
    EXPECT_EQ(Testing::CountAllocations(append), 0u);
    EXPECT_THAT(LogMemory::s_Last->lines,
                ElementsAre("[LOG] [" + text + "] ", "[LOG] [LogManager destroy by OnApplicationQuit] "));
}

TEST_F(LogManagerTest, SettingsChangeWhenAnnouncedAndTheAppendersOwnKeyWins) {
    LogManager::SetContext("Port", 1);
    // Even a call that disables the appender creates it, with the settings known at that moment.
    LogManager::AppenderEnable("memory", false);
    LogManager::SetContext("memory.Port", 2);
    EXPECT_EQ(LogMemory::s_Last->Settings()->Port, 1);
    LogManager::SetContextChanged();
    EXPECT_EQ(LogMemory::s_Last->Settings()->Port, 2);

    // A value of the wrong type is reported and the setting keeps its old 2.
    LogManager::SetContext("memory.Port", "secret");
    LogManager::SetContextChanged();
    // Appender names are case-sensitive, so this one is unknown although "file" exists.
    LogManager::AppenderEnable("FILE", true);
    EXPECT_EQ(LogMemory::s_Last->Settings()->Port, 2);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("\"memory.Port\" has the wrong type"),
                                          "appender type not exist: FILE, enable: True"));
}

TEST(LogAppenderContextTest, HoldsTheLaunchOfTheProcessNotOfTheContext) {
    const auto launchTime = [](const LogAppenderContext& context) {
        return context.Get("LaunchTime", std::string());
    };
    // Day 400 falls in February 1971. The launch time must show neither that date nor the two days
    // added below, because it belongs to the process.
    Engine::Clock::DriveByHand(std::chrono::system_clock::time_point(std::chrono::days(400)));
    const LogAppenderContext first;
    Engine::Clock::AdvanceByHand(2 * 24 * 3600);
    const LogAppenderContext later;

    EXPECT_THAT(launchTime(first), testing::MatchesRegex("[0-9]{14}"));
    EXPECT_EQ(launchTime(later), launchTime(first));
    EXPECT_FALSE(launchTime(first).starts_with("1971"));
}

TEST(RefCountTest, TheLastHolderDisposesAValueBehindAPointer) {
    struct Texture {
        void Dispose() { ++disposed; }
        int disposed = 0;
    };
    RefCount counted(std::make_shared<Texture>());
    // The holders go 1, 2, 1, and Dispose then lets the last one go.
    counted.AddRef().AddRef().Release();
    counted.Dispose();
    EXPECT_EQ(counted.Value()->disposed, 1);
}

TEST(LogItemTest, GoesBackToThePoolWithItsLastHolder) {
    const auto item = LogItemPool::Acquire(2, 1);
    item->AddRef().AddRef().Release();
    EXPECT_NE(LogItemPool::Acquire(2, 1), item);
    item->Release();
    // While item was held, the call above had to get another one. With its last holder gone, item
    // is idle and comes back.
    EXPECT_EQ(LogItemPool::Acquire(2, 1), item);
    // Taking an item from the pool adds no holder, so this Release has nothing to give up. After
    // it the item refuses new holders as well.
    EXPECT_THROW(item->Release(), Base::InvalidOperationError);
    EXPECT_THROW(item->AddRef(), Base::ObjectDisposedError);
}

TEST(LogItemTest, IdleItemsComeBackOldestFirstHoweverTheyArrive) {
    constexpr std::size_t Values = 6; // A size that nothing else here pools.
    const auto giveBack = [](const std::shared_ptr<LogItem>& item) { item->AddRef().Release(); };
    std::vector<std::shared_ptr<LogItem>> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(LogItemPool::Acquire(Values, 100));

    // Given back and taken in an order that wraps the idle items around their storage, then makes it grow.
    std::ranges::for_each(items.begin(), items.begin() + 10, giveBack);
    // Leaves 5 to 9 idle. The returns below add 10 to 19 and then 0 to 4, so the next twenty come
    // out as 5 to 19 followed by 0 to 4.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LogItemPool::Acquire(Values, 100), items[i]) << i;
    std::ranges::for_each(items.begin() + 10, items.end(), giveBack);
    std::ranges::for_each(items.begin(), items.begin() + 5, giveBack);
    for (int i = 5; i < 25; ++i)
        EXPECT_EQ(LogItemPool::Acquire(Values, 100), items[i % 20]) << i;

    // Beyond the capacity, an item given back is dropped.
    std::ranges::for_each(items, giveBack);
    // The capacity passed here governs the returns that follow: of the 20 items given back, the
    // first 3 are kept.
    for (int i = 0; i < 20; ++i)
        LogItemPool::Acquire(Values, 3);
    std::ranges::for_each(items, giveBack);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LogItemPool::Acquire(Values, 3), items[i]) << i;
    // The vector keeps its twenty items alive, so a new item cannot have the address of one of
    // them.
    EXPECT_EQ(std::ranges::count(items, LogItemPool::Acquire(Values, 3)), 0);
}

} // namespace
