#include "base/Error.h"
#include "base/crypto/Ed25519.h"
#include "base/io/File.h"
#include "base/json/Json.h"
#include "engine/scene/Scene.h"
#include "qor/common/D.h"
#include "qor/hotfix/HotFixMgr.h"
#include "qor/hotfix/HotUpdateConfig.h"
#include "qor/hotfix/Module.h"
#include "support/EngineTest.h"
#include "support/Process.h"

using namespace Base;
using namespace Engine;
using namespace HotFix;
using namespace testing;

namespace {

class HotFixTest : public Testing::EngineTest {
protected:
    HotFixTest() {
        HotFix::RegisterModule();
        Application::Facts().settings["HotUpdatePublicKey"] = m_Keys.publicKey;
        for (const std::string name : {"Alpha", "Beta", "Toys"})
            Publish(name, Image(name));
    }

    static Bytes Image(const std::string& name) {
        return ReadAllBytes(Testing::BuildPath("assemblies/" + name + ".dll.bytes"));
    }
    static Qor::HotUpdateConfig& Config() { return *Qor::HotUpdateConfig::Instance(); }

    void Publish(const std::string& name, const Bytes& image) {
        m_Assets["Assets/Domain/" + name + ".dll.bytes"] = image;
        m_Assets["Assets/Domain/" + name + ".dll.sig.bytes"] = Ed25519::Sign(m_Keys.privateKey, image);
    }

    Task<> Initialize(bool isSync = true, HotFixMgr::Predicate predicate = {}, bool loadPdb = false) {
        const auto read = [this](const std::string& path) -> std::optional<Bytes> {
            m_Reads.push_back(path);
            const auto found = m_Assets.find(path);
            return found == m_Assets.end() ? std::nullopt : std::optional(found->second);
        };
        return HotFixMgr::Initialize(read, isSync, std::move(predicate), loadPdb);
    }

    std::vector<std::string> TakeMains() {
        std::vector<std::string> lines = TakeMessages();
        std::erase_if(lines, [](const std::string& line) { return !line.ends_with(" main"); });
        return lines;
    }

    Ed25519::KeyPair m_Keys = Ed25519::GenerateKeys();
    std::map<std::string, Bytes> m_Assets;
    std::vector<std::string> m_Reads;
};

TEST_F(HotFixTest, LoadsOneFileAFrameAndThenCallsEveryEntryClass) {
    Qor::D::SetEnableGroup({"Global"});
    Qor::D::SetLog2DebugAlways(true);
    Application::Facts().settings["FailAt"] = "Alpha main";
    Config().AOTAssemblys = {"System.dll", "Old.dll"};
    Config().HotupdateDllNames = {"Alpha.dll"};
    Config().HotupdateAsmdefNames = {"Beta"};
    m_Assets["Assets/Domain/System.dll.bytes"] = ToBytes("System 1");
    m_Data.Write("Domain/Old.dll.bytes", "System 0");

    const Task<> pass = Initialize(false, {}, true);
    EXPECT_THAT(TakeMessages(), ElementsAre(EndsWith("aot assembly System.dll mode:Superset result:Ok")));
    Step();
    EXPECT_THAT(TakeMessages(), ElementsAre("loading raw dll Old.dll hotfix ...", EndsWith(":AbiMismatch")));
    Step();
    EXPECT_THAT(TakeMessages(), ElementsAre("load dll Alpha", "Alpha mapped"));
    Step();
    EXPECT_THAT(TakeMessages(), ElementsAre("load dll Beta", "Beta mapped"));
    Step();
    EXPECT_THAT(TakeMessages(),
                ElementsAre("Alpha constructed",
                            "Invoke assembly = Alpha, typeName = HotFix.HotFixLogicMain, Main().",
                            "Alpha main", "Beta constructed", HasSubstr("= Beta,"), "Beta main"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Alpha main failed")));
    EXPECT_NO_THROW(pass.Result());
    EXPECT_THAT(m_Reads, Contains("Assets/Domain/Beta.dll.pdb.bytes"));
}

TEST_F(HotFixTest, CallsMainForEveryListedNameThatIsNotHeldBack) {
    Config().HotupdateDllNames = {"Alpha.dll", "Toys", "Beta", "Rejected"};
    Config().HotupdateAsmdefNames = {"Alpha"};
    Config().CannotAutoLoadDllNames = {"Beta"};

    Qor::HotUpdateConfig::bUseHotFix = false;
    Initialize().Result();
    EXPECT_THAT(m_Reads, IsEmpty());

    Qor::HotUpdateConfig::bUseHotFix = true;
    Initialize(true, [](const std::string& name) { return name != "Rejected"; }).Result();
    EXPECT_THAT(TakeMains(), ElementsAre("Alpha main", "Alpha main"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Toys has no entry class")));
    EXPECT_EQ(m_Reads.size(), 4u);

    EXPECT_TRUE(HotFixMgr::Load("Beta", true, false));
    EXPECT_TRUE(HotFixMgr::Load("Beta", true, false));
    EXPECT_THAT(TakeMains(), ElementsAre("Beta main"));

    Config().HotupdateDllNames = {};
    Initialize().Result();
    EXPECT_THAT(TakeMains(), ElementsAre("Alpha main"));
}

TEST_F(HotFixTest, RunsNoCodeThatTheKeyDoesNotVouchFor) {
    const std::string code = "Assets/Domain/Alpha.dll.bytes", signature = "Assets/Domain/Alpha.dll.sig.bytes";
    const std::pair<const char*, std::function<void()>> faults[] = {
        {"does not match", [&] { m_Assets[code].back() ^= 1; }},
        {"does not match", [&] { m_Assets[signature].pop_back(); }},
        {"does not match",
         [&] { m_Assets[signature] = Ed25519::Sign(Ed25519::GenerateKeys().privateKey, m_Assets[code]); }},
        {".sig.bytes is missing", [&] { m_Assets.erase(signature); }},
        {".dll.bytes is missing", [&] { m_Assets.erase(code); }},
        {"no assembly", [&] { Publish("Alpha", ToBytes("signed, but no code")); }},
        {"HotUpdatePublicKey", [&] { Application::Facts().settings.clear(); }},
    };
    Config().HotupdateDllNames = {"Alpha"};
    for (const auto& [message, cause] : faults) {
        Publish("Alpha", Image("Alpha"));
        cause();
        EXPECT_THAT([&] { Initialize().Result(); }, ThrowsMessage<Error>(HasSubstr(message)));
        EXPECT_THAT(TakeMessages(), ElementsAre("load dll Alpha"));
    }
}

TEST_F(HotFixTest, ASignedOverrideWinsAndATamperedOneIsPassedOver) {
    m_Data.Write("key.pem", m_Keys.privateKey);
    for (const std::string name : {"Alpha", "Beta"}) {
        const std::string file = m_Data.Write("Domain/" + name + ".dll.bytes", AsText(Image(name)));
        ASSERT_EQ(Testing::RunCommand("openssl pkeyutl -sign -rawin -inkey " + m_Data / "key.pem" + " -in " +
                                      file + " -out " + m_Data / "Domain/" + name + ".dll.sig.bytes")
                      .exitCode,
                  0);
    }
    m_Data.Write("Domain/Alpha.dll.pdb.bytes", "");
    m_Data.Write("Domain/Beta.dll.bytes", AsText(Image("Alpha")));
    Config().HotupdateDllNames = {"Alpha", "Beta"};

    Initialize().Result();
    const auto messages = TakeMessages();
    EXPECT_THAT(messages, IsSupersetOf({"loading raw dll Alpha pdb hotfix ...", "Alpha main", "Beta main"}));
    EXPECT_THAT(messages, Contains("Alpha mapped").Times(1));
    EXPECT_THAT(m_Reads, ElementsAre("Assets/Domain/Beta.dll.bytes", "Assets/Domain/Beta.dll.sig.bytes"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("local copy of Beta is refused")));
}

TEST_F(HotFixTest, ALocalCopyIsLookedForOnlyBelowThePersistentFolder) {
    Application::Facts().persistentDataPath = m_Data / "data";
    const std::string inside = m_Data.Write("data/Domain/Alpha.dll.bytes", "");
    m_Data.Write("Domain/Alpha.dll.bytes", ""); // Beside the persistent folder.
    const struct {
        const char* suffix;
        const char* name;
        bool isFound;
    } cases[] = {
        {"Assets/Domain/", "Alpha.dll", true},
        {"Assets/../Domain/", "Alpha", false},
        {"Assets/Domain/", "../../Domain/Alpha", false},
    };
    for (const auto& [suffix, name, isFound] : cases) {
        SCOPED_TRACE(std::string(suffix) + name);
        std::string path = "stale";
        EXPECT_EQ(HotFixMgr::GetLocalDllPath(suffix, name, path), isFound);
        EXPECT_EQ(path, isFound ? inside : "");
    }
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("outside the persistent"), HasSubstr("outside the persistent")));
}

TEST_F(HotFixTest, MissingMetadataOrAThrowingConstructorEndsThePass) {
    Application::Facts().settings["FailAt"] = "Alpha constructed";
    Config().HotupdateDllNames = {"Alpha", "Beta"};
    EXPECT_THROW(Initialize().Result(), InvalidOperationError);
    Config().AOTAssemblys = {"Absent.dll"};
    EXPECT_THROW(Initialize().Result(), IoError);
    EXPECT_THAT(TakeMains(), IsEmpty());
}

TEST_F(HotFixTest, AnEditorStartsItsBuiltInCodeUnlessTheSceneBoots) {
    Config().HotupdateDllNames = {"Absent"};
    Application::BeforeFirstScene().Raise();
    EXPECT_THAT(TakeMessages(), IsEmpty());

    Application::Facts().isEditor = true;
    Application::BeforeFirstScene().Raise();
    EXPECT_THAT(TakeErrors(), ElementsAre("Assembly Absent could not be loaded."));

    Scene::Load("Qor_Boot.scene", Json::Parse(R"({"objects": []})"), SceneLoadMode::Single, {});
    Application::BeforeFirstScene().Raise();
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(HotFixTest, FindsTypesInTheRegistryThenInTheHost) {
    Config().HotupdateDllNames = {"Beta", "Alpha", "Later"};
    Config().CannotAutoLoadDllNames = {"Later"};
    Initialize().Result();

    EXPECT_EQ(HotFixMgr::GetType("Alpha", "HotFix.HotFixLogicMain")->GetAssembly()->Name(), "Alpha");
    EXPECT_EQ(HotFixMgr::GetType("Later", "HotFix.HotFixLogicMain")->GetAssembly()->Name(), "Beta");
    EXPECT_EQ(HotFixMgr::GetType("Qor.HotFix", "Qor.HotUpdateConfig"), &TypeOf<Qor::HotUpdateConfig>());
    EXPECT_EQ(HotFixMgr::GetType("Alpha", "Nothing"), nullptr);
    EXPECT_THROW(HotFixMgr::GetAssembly("Unknown"), KeyNotFoundError);
    EXPECT_THAT(TakeErrors(), IsEmpty());

    EXPECT_EQ(HotFixMgr::Instantiate<int>("Later", "Nothing"), 0);
    EXPECT_THAT(TakeErrors(), ElementsAre("Later中的类型Nothing没有找到"));
    EXPECT_THROW(HotFixMgr::Instantiate<int>("Alpha", "HotFix.HotFixLogicMain"), InvalidCastError);

    HotFixMgr::WarnWrongInitTime(SceneObject::Create()->Components()[0], "Later");
    EXPECT_THAT(TakeErrors(), ElementsAre(MatchesRegex("热更dll:Later.*Transform就启动了.*")));
}

TEST_F(HotFixTest, ReachesMembersByNameWithinTheFlags) {
    using Assist = ReflectionAssist;
    using Base::Value;
    Initialize().Result();
    HotFixMgr::Load("Toys", false, false);
    const Type* type = HotFixMgr::GetType("Toys", "Toys.Top");
    const Value three = Value::Of(3), ann = Value::Of(std::string("Ann"));

    const Value top = HotFixMgr::Instantiate("Toys", "Toys.Top", {three});
    EXPECT_EQ(HotFixMgr::Invoke(top, "Spin", {three}).As<int>(), 6);
    EXPECT_EQ(HotFixMgr::InvokeStatic("Toys", "Toys.Top", "Twice", {three}).As<int>(), 6);
    Assist::SetAttrMember(top, "turns", Assist::flags_public, {Assist::TypeConvert(&TypeOf<int>(), "40")});
    EXPECT_EQ(Assist::GetAttrMember(top, "turns", Assist::flags_all).As<int>(), 40);

    const std::array types{three.GetType(), ann.GetType()};
    const Value owned = Assist::Construct(type, types, {three, ann});
    EXPECT_EQ(Assist::GetAttrMember(owned, "owner", Assist::flags_nonpublic).ToString(), "Ann");
    EXPECT_TRUE(Assist::Construct(type));

    EXPECT_THROW(Assist::GetAttrMember(owned, "owner", Assist::flags_public), MissingMemberError);
    EXPECT_THROW(Assist::CreateInstance(type, Assist::flags_public), MissingMemberError);
    EXPECT_THROW(Assist::Construct(type, {three, ann}), MissingMemberError);
    EXPECT_THROW(Assist::Construct(type, {Value()}), NullReferenceError);
    EXPECT_THROW(HotFixMgr::Invoke({}, "Spin"), NullReferenceError);
    EXPECT_THROW(HotFixMgr::InvokeStatic("Toys", "Nothing", "Twice"), NullReferenceError);
}

} // namespace
