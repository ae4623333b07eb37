/*
 * Writes prefabs, assets and scenes as JSON text and checks the objects that loading makes of
 * them. The fixture registers Tuning and Turret under the names that the JSON uses and stores one
 * Tuning, Far, which a turret links to. Load wraps a list of objects into a scene and passes
 * BuiltInResources::ResolveLink for the links in it.
 */
#include "base/Error.h"
#include "base/json/Json.h"
#include "base/reflection/Registration.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using namespace Base;
using namespace Engine;
using namespace testing;

namespace {

struct Tuning : DataAsset {
    float range = 1;
};

// rangeAtWake tells what OnWake saw: -1 means that it has not run, 0 that it ran without a tuning,
// and another value is the linked range, 30 for Far.
struct Turret : Component {
    void OnWake() override { rangeAtWake = tuning ? tuning->range : 0; }

    Handle<Tuning> tuning;
    std::vector<Handle<Transform>> barrels;
    float rangeAtWake = -1;
};

class StoredAssetsTest : public Testing::EngineTest {
protected:
    StoredAssetsTest() {
        Assembly& game = Assembly::Define("Game");
        game.Class<Tuning, DataAsset>("Game.Tuning").Constructor<>().Field("range", &Tuning::range);
        game.Class<Turret, Component>("Game.Turret")
            .Constructor<>()
            .Field("tuning", &Turret::tuning)
            .Field("barrels", &Turret::barrels);
        m_Package.Write("built-in/Far.asset", R"({"type": "Game.Tuning", "fields": {"range": 30}})");
    }

    // The objects go between the brackets of the list, so an empty string gives a scene without
    // objects.
    static std::shared_ptr<Scene> Load(std::string path, const std::string& objects, SceneLoadMode mode) {
        return Scene::Load(path, Json::Parse(R"({"objects": [)" + objects + "]}"), mode,
                           &BuiltInResources::ResolveLink);
    }
};

TEST_F(StoredAssetsTest, AnInstanceWakesWithItsFieldsSetAndItsLinksPointingIntoItself) {
    m_Package.Write("built-in/Turret.prefab", R"({"name": "Turret",
        "components": [{"type": "Game.Turret", "fields": {"tuning": {"builtIn": "Far"}, "barrels": [{"object": "b"}]}}],
        "children": [{"name": "Barrel", "id": "b", "position": [0, 2, 0], "layer": 4, "active": false}]})");
    const auto original = BuiltInResources::Load<ObjectTemplate>("Turret");
    const auto instance = original->Instantiate();
    EXPECT_EQ(original->Root()->GetComponent<Turret>()->rangeAtWake, -1);
    // The instance must stand by itself: its links and fields are checked only after the original
    // is gone.
    DestroyNow(original);

    const auto turret = instance->GetComponent<Turret>();
    const auto barrel = instance->FindChild("Barrel");
    EXPECT_EQ(turret->rangeAtWake, 30);
    EXPECT_EQ(turret->barrels.at(0)->Owner(), barrel);
    EXPECT_EQ(barrel->GetTransform().Position(), Vec3(0, 2, 0));
    EXPECT_EQ(barrel->GetLayer(), 4);
    EXPECT_FALSE(barrel->IsActive());
    // The instance's root and its barrel; nothing of the original is left.
    EXPECT_THAT(FindObjects<SceneObject>(), SizeIs(2));
}

TEST_F(StoredAssetsTest, ABuiltInResourceIsSharedUntilDestroyedAndStaysInsideItsFolder) {
    const auto first = BuiltInResources::Load<Tuning>("Far");
    EXPECT_EQ(BuiltInResources::Load<Tuning>("Far"), first);
    DestroyNow(first);
    EXPECT_EQ(BuiltInResources::Load<Tuning>("Far")->range, 30);

    m_Package.Write("outside.txt", "text");
    EXPECT_FALSE(BuiltInResources::Load<TextAsset>("Far"));
    // The file exists one folder above, so it is the path that is refused.
    EXPECT_FALSE(BuiltInResources::Load<TextAsset>("../outside"));

    m_Package.Write("built-in/Broken.asset", "{");
    EXPECT_FALSE(BuiltInResources::Load<Tuning>("Broken"));
    // Exactly one error, so the wrong type and the path outside gave null without logging one.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Broken.asset: Malformed JSON")));
}

TEST_F(StoredAssetsTest, ASingleLoadReplacesAllButKeptObjects) {
    const auto first = Load("A.scene", R"({"name": "a"}, {"name": "kept"})", SceneLoadMode::Single);
    SceneObject::Find("kept")->KeepAcrossScenes();
    // The only scene loaded cannot be unloaded; once B is there beside it, B can.
    EXPECT_FALSE(Scene::Unload(first));
    Load("B.scene", R"({"name": "b"})", SceneLoadMode::Additive);
    // Found although the case differs from the path it was loaded by.
    EXPECT_TRUE(Scene::Unload(Scene::FindByPath("b.scene")));
    EXPECT_FALSE(SceneObject::Find("b"));
    EXPECT_TRUE(SceneObject::Find("a"));

    Load("Scenes/C.scene", "", SceneLoadMode::Single);
    EXPECT_EQ(Scene::Active()->Name(), "C");
    EXPECT_THAT(FindObjects<SceneObject>(), ElementsAre(SceneObject::Find("kept")));
}

TEST_F(StoredAssetsTest, AFaultySceneNamesItsCauseAndChangesNothing) {
    const auto present = SceneObject::Create();
    const std::pair<const char*, const char*> cases[] = {
        {R"(7)", "Expected an object"},
        {R"({"name": "x", "components": [{"type": "Game.Nope"}]})",
         "object 'x': The type \"Game.Nope\" is unknown"},
        {R"({"components": [{"type": "Game.Tuning"}]})", "is no Engine.Component"},
        {R"({"components": [{"type": "Engine.Transform"}]})", "no public constructor"},
        {R"({"children": [{"layer": 32}]})", "from 0 to 31"},
        {R"({"position": "up"})", "position: Expected an array"},
        {R"({"components": [{"type": "Game.Turret", "fields": {"barrels": [{"object": "z"}]}}]})",
         "barrels[0]: No object"},
    };
    for (const auto& [objects, cause] : cases) {
        // A Single load would replace the present object, so its survival shows that the fault is
        // met before the old objects go. New objects that were already made must be gone as well.
        EXPECT_THAT([&] { Load("Bad.scene", objects, SceneLoadMode::Single); },
                    ThrowsMessage<InvalidDataError>(AllOf(StartsWith("Bad.scene: "), HasSubstr(cause))));
        EXPECT_THAT(FindObjects<SceneObject>(), ElementsAre(present));
    }
}

} // namespace
