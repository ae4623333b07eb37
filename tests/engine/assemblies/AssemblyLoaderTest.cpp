/*
 * Loads modules built beside the tests from their bytes and checks what host and modules share.
 * Calls go through reflection alone: Call finds the entry class by name, creates it and invokes a
 * method, so two modules may each have a HotFix.HotFixLogicMain. Tally<int>::value and the clock's
 * scale are one for host and modules, so the modules must run in the order that the expected sum
 * assumes.
 */
#include "base/Error.h"
#include "base/io/File.h"
#include "base/reflection/Assembly.h"
#include "base/reflection/Type.h"
#include "engine/assemblies/AssemblyLoader.h"
#include "engine/assemblies/AssemblyStamp.h"
#include "modules/Tally.h"
#include "support/EngineTest.h"

using namespace Base;
using namespace Engine;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

using AssemblyLoaderTest = Testing::EngineTest;

Bytes Built(const std::string& file) {
    return ReadAllBytes(Testing::BuildPath("assemblies/" + file));
}

// Creates a new entry object for each call. Instance and Static are both passed, so one helper
// reaches Main, a member function, and Throw, which is bound to a free function.
Value Call(const Assembly& assembly, std::string_view method) {
    using enum BindingFlags;
    const Value entry = assembly.FindType("HotFix.HotFixLogicMain")->Create();
    return entry.GetType()->InvokeMember(method, InvokeMethod | Instance | Static | Public, entry);
}

TEST_F(AssemblyLoaderTest, AssembliesKeepTheirOwnClassesAndShareTheHostsStatics) {
    Tally<int>::value = 100;
    const Assembly& first = AssemblyLoader::Load(Built("First.dll.bytes"));
    const Assembly& second = AssemblyLoader::Load(Built("Second.dll.bytes"));

    EXPECT_EQ(Assembly::Find("Second"), &second);
    EXPECT_EQ(Call(first, "Main").ToString(), "first");
    EXPECT_EQ(Call(second, "Main").ToString(), "second");
    // 100 + 1 from the first, which also sets the time scale to 2, then 10 * 2 from the second:
    // 121. Run the other way round, the second would add with the old scale.
    EXPECT_EQ(Tally<int>::value, 121);
    EXPECT_EQ(Clock::TimeScale(), 2);
}

TEST_F(AssemblyLoaderTest, AnErrorFromAnAssemblyIsCaughtByTypeAndNamesItsThrower) {
    try {
        Call(AssemblyLoader::Load(Built("First.dll.bytes"), Built("First.dll.pdb.bytes")), "Throw");
        FAIL();
    } catch (const KeyNotFoundError& error) {
        EXPECT_EQ(error.Source(), "First");
        EXPECT_THAT(error.StackTrace(), HasSubstr("HotFix::PrivateThrower()"));
    }
}

TEST_F(AssemblyLoaderTest, RefusesWhatIsNoAssemblyForThisHost) {
    const Bytes good = Built("First.dll.bytes");
    Bytes newer = good;
    const AssemblyStamp stamp{HostAbiVersion, "First"};
    // Raises the first byte of the stamp found in the image. If the stamp is not there, find gives
    // npos and at() throws, so the case cannot go on with unchanged bytes.
    ++newer.at(AsText(good).find({reinterpret_cast<const char*>(&stamp), sizeof stamp}));

    const std::pair<Bytes, const char*> cases[] = {
        {{}, "no assembly"},
        {Bytes(4096, 'x'), "no assembly"},
        {{good.begin(), good.begin() + 5000}, "cut short"},
        {{good.begin(), good.end() - 1}, "cut short"},
        {ReadAllBytes(Testing::BuildPath("lib/libengine_assemblies.so")), "lacks QOR_ASSEMBLY"},
        {newer, "First was built for ABI version"},
    };
    for (const auto& [bytes, cause] : cases)
        EXPECT_THAT([&] { AssemblyLoader::Load(bytes); }, ThrowsMessage<InvalidDataError>(HasSubstr(cause)));
    // None of the refused images may leave its name registered.
    EXPECT_FALSE(Assembly::Find("First"));
}

TEST_F(AssemblyLoaderTest, MetadataSaysWhetherTheHostMatches) {
    const std::string version = std::to_string(HostAbiVersion);
    const std::pair<std::string, MetadataResult> cases[] = {
        {"Qor.Engine " + version + "\n", MetadataResult::Ok},
        {"Qor.Engine 0", MetadataResult::AbiMismatch},
        {"Other " + version, MetadataResult::HostAssemblyNotFound},
        {"", MetadataResult::BadImage},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(AssemblyLoader::LoadMetadata(AsBytes(text), MetadataMode::Superset), expected) << text;
}

} // namespace
