/*
 * Follows loads from request to result, for assets, templates, scenes, shaders, updates and web
 * files. A test ships or hosts its content, calls Start, and then loads by blocking, by callback
 * or by awaiting; requests for one path meet in a single handle that counts them. Misbehave and
 * Stop hold up or break the server, so that a test can look at a load in mid-flight or at its
 * failure. Errors that a test provokes are taken out with TakeErrors and compared.
 */
#include "ContentTest.h"
#include "base/io/File.h"
#include "engine/core/Waits.h"
#include "engine/graphics/MeshRenderer.h"
#include "qor/common/scheduling/ThreadMgr.h"
#include "qor/resources/asset/AssetLoadRequest.h"
#include "qor/resources/asset/PackageAssetAsync.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/BundleSourceMgr.h"
#include "qor/resources/settings/ResourceSettings.h"
#include "qor/resources/webassets/WebAssetManager.h"

using namespace Engine;
using namespace Qor;
using namespace Qor::ResourceManagement;
using namespace testing;

namespace {

using LoadingTest = Testing::ContentTest;

TEST_F(LoadingTest, EverySpellingAndEveryWayOfWaitingSharesOneHandle) {
    Ship("Assets/Story.txt", "Once");
    Address("Story", "Assets/Story.txt");
    Start();
    std::vector<std::string> misses;
    std::vector<std::string> completions;
    // This hook hears of a request that finds no handle yet. The later two requests find the one
    // made for "Story", so a single miss is noted, in the spelling first used.
    ResourceMgr::SetGenericLoad([&](const std::string& path, const Base::Type&, bool async, int isLocal) {
        misses.push_back(fmt::format("{} {} {}", path, async, isLocal));
    });
    ResourceMgr::SetGenericOnLoaded([&](const std::string& path) { completions.push_back(path); });

    const auto awaited = ResourceMgr::LoadResourceAsync<TextAsset>("Story");
    // The awaited load is still open here. The blocking one finishes the shared handle, so the
    // callback load after it is answered inside its own call, before a frame has passed.
    const auto blocking = ResourceMgr::LoadResource<TextAsset>("assets/STORY.txt");
    Handle<TextAsset> called;
    ResourceMgr::LoadResourceAsync<TextAsset>("Assets/Story.txt", [&](auto text) { called = text; });

    EXPECT_EQ(blocking->Text(), "Once");
    EXPECT_EQ(called, blocking);
    EXPECT_EQ(Await(awaited), blocking);
    // Each request polls the asset on its own, once a frame, and announces itself at the poll that finds it
    // done. The first request's announcement can therefore come a frame after its awaited task: when the
    // bundle opens before its first poll, that poll starts the read and the task's own poll may find it
    // finished. The asset is done by now, so the next frame's poll announces it.
    Step();
    EXPECT_EQ(ResourceMgr::AssetCount(), 1);
    EXPECT_EQ(References("Story"), 3);
    EXPECT_THAT(misses, ElementsAre("Story true 1"));
    EXPECT_THAT(completions, AllOf(SizeIs(3), Each("Assets/Story.txt")));
}

TEST_F(LoadingTest, DownloadsOnDemandWhetherBlockingOrNot) {
    Host("Assets/A.txt", "a");
    Host("Assets/B.txt", "b");
    Start();
    EXPECT_TRUE(ResourceMgr::Exists("Assets/A.txt"));
    // With true, Exists asks whether the file is already on this device. A hosted file is known
    // from the catalogue but absent until the blocking load below has downloaded it.
    EXPECT_FALSE(ResourceMgr::Exists("Assets/A.txt", true));
    EXPECT_EQ(ResourceMgr::LoadText("Assets/A.txt"), "a");
    EXPECT_TRUE(ResourceMgr::Exists("Assets/A.txt", true));

    m_Server.Misbehave(Testing::Quirk::Silent);
    const auto asset = ResourceMgr::LoadAsset<TextAsset>("Assets/B.txt", nullptr);
    // The silent server keeps the download open, so three frames change nothing. It has to be
    // released before WaitForComplete, which blocks until the file is there.
    Step(3);
    EXPECT_FALSE(asset->isDone());
    EXPECT_EQ(asset->progress(), 0);
    m_Server.Release();
    asset->WaitForComplete();
    EXPECT_EQ(asset->progress(), 1);
    EXPECT_EQ(asset->asset().As<TextAsset>()->Text(), "b");
}

TEST_F(LoadingTest, FailedLoadsAnswerNullAndStillTakeAReference) {
    Ship("Assets/Story.txt", "Once");
    Host("Assets/Lost.txt", "");
    Start();

    // An empty path is refused before a handle is made: the answer is null at once and the
    // callbacks are not called, hence the FAIL in them.
    EXPECT_FALSE(ResourceMgr::LoadResource<Texture>(""));
    EXPECT_FALSE(ResourceMgr::LoadResourceAsync<Texture>("", [](auto) { FAIL(); }));
    EXPECT_FALSE(ResourceMgr::LoadSceneObjectAsync("", [](auto, auto) { FAIL(); }));
    EXPECT_FALSE(ResourceMgr::LoadResource<Texture>("Nowhere"));
    EXPECT_FALSE(Await(ResourceMgr::LoadResourceAsync<Texture>("Elsewhere")));
    // The bundle opens, but the asset in it is a text and not a texture, so the failure comes from
    // the last step of the load.
    EXPECT_FALSE(Await(ResourceMgr::LoadResourceAsync<Texture>("Assets/Story.txt")));
    EXPECT_THAT(TakeErrors(),
                ElementsAre("Failed to load T, empty path", "Failed to load Engine.Texture, empty asset path",
                            "Failed to load SceneObject, empty asset path",
                            "[BundleAsset] Empty bundle path for asset:Nowhere",
                            "Empty bundle path for asset: Elsewhere",
                            StartsWith("从AssetBundle加载资源失败: \"Assets/Story.txt\", ")));
    // The failed load still counts, so a caller that pairs loads with unloads stays balanced.
    EXPECT_EQ(References("Nowhere"), 1);

    m_Server.Stop();
    std::vector<Handle<TextAsset>> answers;
    ResourceMgr::LoadResourceAsync<TextAsset>("Assets/Lost.txt", [&](auto text) { answers.push_back(text); });
    StepUntil([&] { return !answers.empty(); });
    // The frames after the answer would reveal a second callback or a repeated error.
    Step(3);
    EXPECT_THAT(answers, ElementsAre(nullptr));
    EXPECT_THAT(TakeErrors(), Contains(StartsWith("[BundleAssetAsync] ")).Times(1));
}

TEST_F(LoadingTest, EachLoadOfATemplateMakesExactlyOneInstance) {
    const std::string path = "Assets/Hero.prefab";
    Ship(path, R"({"name": "Hero"})");
    Start();

    std::set<Handle<SceneObject>> instances;
    // Four loads of one template overlap: this request run as a routine, one with a callback, one
    // awaited and one blocking. They share the prefab but not the instance.
    const auto request = AssetLoadRequest<SceneObject>::Get(path, ResourceMgr::GetOwner("Level"));
    const auto routine = StartRoutine(SceneObject::Create("Host"), request->LoadAsync());
    Handle<SceneObject> called;
    ResourceMgr::LoadSceneObjectAsync(path, [&](auto, auto instance) { called = instance; });
    instances.insert(Await(ResourceMgr::LoadSceneObjectAsync(path)));
    instances.insert(ResourceMgr::LoadSceneObject(path));
    Await(WaitFor(routine));
    instances.insert(request->Object());
    // Instantiations share a budget a frame, so on a slow machine the callback's may come frames later.
    StepUntil([&] { return static_cast<bool>(called); });
    instances.insert(called);

    const auto isHero = [](const auto& object) { return object->Name() == "Hero"; };
    // Counting the scene's roots finds a clone that was made but handed to nobody; counting the
    // set finds an instance handed out twice. Both must give 4.
    EXPECT_EQ(std::ranges::count_if(Scene::Active()->Roots(), isHero), 4);
    EXPECT_EQ(std::ranges::count_if(instances, isHero), 4);

    for (const auto& instance : instances)
        ResourceMgr::Unload(instance);
    Step();
    ResourceMgr::Collect();
    // The instances give back the references of the three loads without an owner. The request's
    // reference belongs to "Level" and stays until that owner is destroyed.
    EXPECT_EQ(References(path), 1);
    ResourceMgr::DestroyOwner("Level");
    EXPECT_EQ(References(path), 0);
}

TEST_F(LoadingTest, AnObjectThatWasDestroyedLoadsAgain) {
    Ship("Assets/A.txt", "a");
    Ship("Assets/B.txt", "b");
    Ship(
        "Assets/Qor Settings/Resources/ResourceSettings.asset",
        R"({"type": "Qor.ResourceManagement.ResourceSettings", "fields": {"assetPathCaseSensitive": true}})");
    Start();

    // The handle outlives the object it loaded and must notice that the object is gone. Blocking
    // and awaited loads are crossed, so that either way of loading is seen to recover.
    DestroyNow(ResourceMgr::LoadResource<TextAsset>("Assets/A.txt"));
    DestroyNow(Await(ResourceMgr::LoadResourceAsync<TextAsset>("Assets/B.txt")));
    EXPECT_EQ(Await(ResourceMgr::LoadResourceAsync<TextAsset>("Assets/A.txt"))->Text(), "a");
    EXPECT_EQ(ResourceMgr::LoadResource<TextAsset>("Assets/B.txt")->Text(), "b");

    for (int reload = 0; reload < 3; ++reload) {
        ResourceSettings::Reload();
        Step();
        ResourceMgr::Collect();
        EXPECT_TRUE(ResourceMgr::CaseSensitive());
        // A reload loads the settings again. A count that stays at 1 shows that the earlier
        // reference was given back; otherwise it would grow with the rounds.
        EXPECT_EQ(References(ResourceSettings::GetSerializedPath()), 1);
    }
}

TEST_F(LoadingTest, DisposingAHandleEndsTheWaitsOnIt) {
    Host("Assets/Slow.txt", "slow");
    Ship("Assets/Kept.txt", "kept");
    Start();
    m_Server.Misbehave(Testing::Quirk::Silent);
    ResourceMgr::LoadResource<TextAsset>("Assets/Kept.txt");
    const auto load = ResourceMgr::LoadResourceAsync<TextAsset>("Assets/Slow.txt");
    // Kept here because the manager forgets the handle when its bundle's assets are removed.
    const auto asset = AssetManager::FindAsset("Assets/Slow.txt");

    AssetManager::RemoveBundleAssets(BundleOf("Assets/Slow.txt"));
    // The server is still silent, so this returns only because a disposed handle counts as done.
    // The awaited load ends too, with null.
    asset->WaitForComplete();
    EXPECT_TRUE(asset->disposed() && asset->isDone());
    EXPECT_FALSE(Await(load));
    EXPECT_THAT(ResourceMgr::AllAssets().Keys(), ElementsAre("Assets/Kept.txt"));

    EXPECT_THROW(PackageAssetAsync("a", "b", nullptr).WaitForComplete(), Base::InvalidOperationError);
}

TEST_F(LoadingTest, ScenesLoadAgainAndUnloadByAddress) {
    for (const std::string name : {"A", "B"})
        Ship("Assets/" + name + ".scene", R"({"objects": [{"name": "In)" + name + R"("}]})");
    Address("Second", "Assets/B.scene");
    Start();
    const auto loaded = [] {
        std::string names;
        for (const auto& scene : Scene::Loaded())
            names += scene->Name();
        return names;
    };

    // The second "A" comes after "B" has replaced it, so the handle of a scene that is gone must
    // load it afresh.
    for (const std::string name : {"A", "B", "A"}) {
        Await(ResourceMgr::LoadSceneAsync("Assets/" + name + ".scene", SceneLoadMode::Single));
        EXPECT_EQ(loaded(), name);
        EXPECT_TRUE(SceneObject::Find("In" + name));
    }
    Await(ResourceMgr::UnloadSceneAsync("Second"));
    // Scene B was already replaced by A, so its count must end at 0 and not below.
    EXPECT_EQ(References("Second"), 0);

    const auto additive = ResourceMgr::LoadSceneAsync("Second", SceneLoadMode::Additive);
    AssetManager::FindAsset("Second")->WaitForComplete();
    EXPECT_EQ(loaded(), "A") << "A blocking wait only starts a scene's load.";
    Await(additive);
    EXPECT_EQ(loaded(), "AB");
    ResourceMgr::UnloadScene("Second");
    Await(ResourceMgr::LoadSceneAsync("Second", SceneLoadMode::Additive));
    EXPECT_EQ(loaded(), "AB") << "A load must wait for the unload before it.";

    Await(ResourceMgr::UnloadSceneAsync("Second"));
    EXPECT_EQ(loaded(), "A");
    // No Collect was called: unloading a scene closes its bundle by itself.
    EXPECT_FALSE(IsBundleLoaded("Assets/B.scene"));

    EXPECT_THROW(Await(ResourceMgr::LoadSceneAsync("Nowhere", SceneLoadMode::Single)), Base::Error);
    // Unlike a failed asset load, which keeps its handle and reference, a failed scene load throws
    // and leaves no handle.
    EXPECT_FALSE(AssetManager::FindAsset("Nowhere"));
}

TEST_F(LoadingTest, FixShaderSwapsOnlyShadersThatTheEngineHas) {
    Ship("Assets/Lit.shader", "#pragma pass Forward\n");
    Ship("Assets/Own.shader", "#pragma pass Forward\n");
    Start();
    const Handle<Shader> running = Shader::Find("Lit");
    const auto copy = ResourceMgr::LoadResource<Shader>("Assets/Lit.shader");
    const auto own = ResourceMgr::LoadResource<Shader>("Assets/Own.shader");
    const auto renderer = SceneObject::Create()->AddComponent<MeshRenderer>();
    // The empty slot in the middle must be passed over, so that the material after it is still
    // looked at. The engine has a "Lit" of its own to put in place of the copy, but nothing for
    // "Own".
    renderer->materials = {Create<Material>(copy), nullptr, Create<Material>(own)};

    AssetManager::FixShader(renderer->Owner());
    EXPECT_EQ(renderer->materials[0]->GetShader(), running);
    EXPECT_EQ(renderer->materials[2]->GetShader(), own);
}

TEST_F(LoadingTest, OnlyAnUpdateThatArrivedWholeIsSaved) {
    Ship("Assets/News.txt", "old");
    Start();
    EXPECT_THROW(Await(ResourceMgr::UpdateChanges({}, {}, {})), Base::Error) << "No server list is set.";
    // Written straight to the folder because the path is already listed in its bundle. Publish
    // then puts the new text on the server, while the package keeps the old one.
    m_Content.Write("Assets/News.txt", "new");
    Publish();
    std::vector<AssetManager::UpdateTypes> pulls;
    ResourceMgr::ManifestPulled().Add([&](const auto& types) { pulls.push_back(types); });
    Await(ResourceMgr::PullManifest({UpdateType::UpdateInLogo}));
    EXPECT_THAT(pulls, ElementsAre(ElementsAre(UpdateType::UpdateInLogo)));

    // The error pages last for exactly one download's tries, so the first update fails and the
    // second, in the same loop, succeeds.
    m_Server.Misbehave(Testing::Quirk::ErrorPage, BundleManager::MaxDownloadTryCount);
    for (const bool succeeds : {false, true}) {
        std::optional<bool> verdict;
        Await(ResourceMgr::UpdateChanges({}, [&](bool succeeded) { verdict = succeeded; }, {}));
        EXPECT_EQ(verdict, succeeds);
        EXPECT_EQ(TakeErrors().empty(), succeeds);
        EXPECT_EQ(Base::FileExists(BundleSourceMgr::GetCachedSourceManifestPath()), succeeds);

        // Initializing again stands for a restart: the game goes by what was saved. After the
        // failed update nothing was, so the packaged text is read.
        const auto restart = ResourceMgr::Init();
        EXPECT_EQ(ResourceMgr::Initialized(), restart.IsDone()); // The workers may be quicker than we are.
        Await(restart);
        EXPECT_TRUE(ResourceMgr::Initialized());
        EXPECT_EQ(ResourceMgr::LoadText("Assets/News.txt"), succeeds ? "new" : "old");
        // Drops the text just read, so that the next round opens the bundle anew and cannot answer
        // from memory.
        ResourceMgr::Collect();
    }
}

TEST_F(LoadingTest, WebAssetsArriveAsTheKindThatWasAskedFor) {
    Start();
    ThreadMgr::Init();
    // The thread manager gets its turn from this hook, so it is in place before the web manager
    // starts its work.
    FrameLoop::On(FramePhase::FixedUpdate).Add(&ThreadMgr::FixedUpdate);
    const auto manager = WebAssetManager::Instance();
    Await(WaitFor(manager->StartRoutine(manager->Initialize())));
    std::string text;
    Base::SharedBytes bytes;
    Handle<Texture> texture;
    const std::string news = m_Server.Serve("/news", "Hello");
    ResourceMgr::LoadWebText(news, "1", [&](const std::string& loaded) { text = loaded; });
    // The same page and version is asked for as text and as bytes; both requests must be served in
    // their own kind.
    ResourceMgr::LoadWebAssetBytes(news, "1", [&](auto loaded) { bytes = loaded; });
    ResourceMgr::LoadWebTexture(m_Server.Serve("/face", Picture()), "1",
                                [&](auto loaded) { texture = loaded; });
    StepUntil([&] { return bytes && texture; });
    EXPECT_EQ(text, "Hello");
    EXPECT_EQ(Base::AsText(*bytes), "Hello");

    EXPECT_THROW(ResourceMgr::LoadWebTexture(news, "1", [&](auto loaded) { texture = loaded; }),
                 Base::InvalidCastError);
    // The texture was valid a moment ago. The page is known as text by now, so the request throws
    // at once and must also leave the texture empty.
    EXPECT_FALSE(texture);
    ThreadMgr::DeInit();
}

TEST_F(LoadingTest, AnnouncesTheRootPathOnlyWhenItChanges) {
    Start();
    std::vector<std::string> announced;
    ResourceMgr::RootPathChanged().Add([&](const std::string& root) { announced.push_back(root); });
    // Start has already set the server's address, so the first "one" is a change, the second is
    // not, and the empty path is one again.
    for (const char* root : {"one", "one", ""})
        ResourceMgr::SetRootPath(root);
    EXPECT_THAT(announced, ElementsAre("one", ""));
    EXPECT_EQ(ResourceMgr::RootPath(), "");
}

} // namespace
