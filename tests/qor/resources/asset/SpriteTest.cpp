/*
 * Checks that sprites, atlases, sheets and UI images come out of the resource system with the
 * right identity, lifetime and logged errors. Each test puts its files in place, calls Start,
 * loads through ResourceMgr, and then compares handles, reference counts and the messages from
 * TakeErrors. Several tests destroy, collect or unload objects in between, to see whether a later
 * request loads again instead of handing out a dead handle.
 */
#include "ContentTest.h"
#include "engine/ui/Image.h"
#include "qor/resources/asset/AssetRef.h"
#include "qor/resources/asset/ImageLoadSessionManager.h"
#include "qor/resources/asset/MultipleSprite.h"

using namespace Engine;
using namespace Qor;
using namespace Qor::ResourceManagement;
using namespace testing;

namespace {

using SpriteTest = Testing::ContentTest;

TEST_F(SpriteTest, ASpritePassesForItsTextureAndAMissingOneIsWhite) {
    Ship("Assets/Icon.png", Picture());
    Start();
    const Handle<Sprite> sprite = ResourceMgr::LoadSprite("Assets/Icon.png");
    EXPECT_EQ(sprite->Name(), "Icon");
    EXPECT_EQ(ResourceMgr::LoadTexture("Assets/Icon.png"), sprite->GetTexture());
    EXPECT_EQ(Await(ResourceMgr::LoadTextureAsync("Assets/Icon.png")), sprite->GetTexture());
    EXPECT_FALSE(ResourceMgr::LoadMaterial("Assets/Icon.png"));

    EXPECT_EQ(ResourceMgr::LoadSprite("Nowhere"), ResourceMgr::DefaultSprite());
    // With the shared default destroyed, the next call has to build a fresh one, not return the
    // dead handle.
    DestroyNow(ResourceMgr::DefaultSprite());
    EXPECT_EQ(ResourceMgr::DefaultSprite()->GetTexture(), Texture::White());
    // The callback form stays silent on failure, so a caller waiting for it learns of the error
    // from the log alone.
    ResourceMgr::LoadSprite("Nowhere", [](auto) { FAIL(); });
    EXPECT_THAT(TakeErrors(),
                ElementsAre("bundleName is Null Nowhere", "Empty bundle path for asset: Nowhere",
                            "Failed to load Engine.Sprite: Nowhere"));
}

TEST_F(SpriteTest, TheOwnerOfAPackedSpriteHoldsItsAtlasAndNothingElse) {
    const std::string atlas = ShipAtlas("Icons", {"Assets/Icons/Coin.png", "Assets/Icons/Gem.png"});
    Start();
    // The texture is asked for first, yet what is kept under the path is the sprite, so both kinds
    // of request can share one asset.
    ResourceMgr::LoadTexture("Assets/Icons/Gem.png");
    EXPECT_TRUE(AssetManager::FindAsset("Assets/Icons/Gem.png")->asset().As<Sprite>());
    AssetRef icon;
    icon.assetPath = "Assets/Icons/Gem.png";

    EXPECT_FALSE(icon.Resolve<Sprite>(nullptr, nullptr));
    EXPECT_EQ(icon.Resolve<Sprite>(ResourceMgr::GetOwner("Shop"))->Name(), "Gem");
    EXPECT_EQ(References(atlas), 1);
    // Destroying the owner takes the atlas from 1 to 0 but leaves the count of the sprite's own
    // path at 1.
    ResourceMgr::DestroyOwner("Shop");
    EXPECT_EQ(References(atlas), 0);
    EXPECT_EQ(References(icon.assetPath), 1);
}

TEST_F(SpriteTest, TheEngineGetsAnAtlasWheneverItAsks) {
    const std::string atlas = ShipAtlas("Icons", {"Assets/Icons/Coin.png"});
    Start();
    const auto coin = Create<Sprite>("Icons", "Coin");
    // GetTexture takes no reference, so Collect destroys the texture. The second round shows that
    // the sprite then fetches its atlas again.
    for (int round = 0; round < 2; ++round) {
        const Handle<Texture> texture = coin->GetTexture();
        EXPECT_TRUE(texture);
        EXPECT_EQ(References(atlas), 0);
        ResourceMgr::Collect();
        EXPECT_FALSE(texture);
    }

    EXPECT_FALSE(Create<Sprite>("Unknown", "Coin")->GetTexture());
    EXPECT_THAT(TakeErrors(),
                ElementsAre("Failed to load T, empty path",
                            "[SpriteAtlasLoader] Failed to load atlas = Unknown, atlasPath = "));
}

TEST_F(SpriteTest, ASheetGivesTheFirstSpriteOfEachName) {
    const std::string path = "Assets/Walk.sheet";
    Ship("Assets/Walk.png", Picture());
    // Two sprites are called "b", with y at 0 and at 1. The check for y == 0 below tells which one
    // was kept.
    Ship(path, R"({"texture": )" + Link("Assets/Walk.png") + R"(, "sprites": [
        {"name": "b", "rect": [0, 0, 1, 1]}, {"name": "a", "rect": [1, 0, 1, 1]},
        {"name": "b", "rect": [0, 1, 1, 1]}]})");
    Start();

    const auto b = Await(ResourceMgr::LoadSpriteFromSpriteSheetAsync(path, "b"));
    EXPECT_EQ(b->GetRect().y, 0);
    Handle<Sprite> a;
    // The sheet is already loaded, so the callback has run by the time "a" is compared, without a
    // Step.
    ResourceMgr::LoadSpriteFromSpriteSheetAsync(path, "a", [&](auto, auto, auto sprite) { a = sprite; });
    EXPECT_FALSE(ResourceMgr::LoadSpriteFromSpriteSheet(path, "c"));
    const auto sheet = ResourceMgr::LoadResource<MultipleSprite>(path);
    EXPECT_THAT(sheet->GetAllSprites(), ElementsAre(b, a));
    EXPECT_EQ(sheet->texture(), a->GetTexture());

    AssetManager::UnloadAll();
    Step();
    EXPECT_FALSE(sheet);
    EXPECT_EQ(ResourceMgr::LoadSpriteFromSpriteSheet(path, "a")->Name(), "a");
}

TEST_F(SpriteTest, AnImageShowsItsLatestRequestWhicheverArrivesLast) {
    Host("Assets/Slow.png", Picture());
    Ship("Assets/Fast.png", Picture());
    Start();
    // The server holds back its answer until Release, so Slow arrives after Fast although it was
    // requested first.
    m_Server.Misbehave(Testing::Quirk::Silent);
    const auto image = SceneObject::Create()->AddComponent<Image>();
    const auto doomed = SceneObject::Create()->AddComponent<Image>();
    ResourceMgr::LoadImage(image, image, "Assets/Slow.png");
    ResourceMgr::LoadImage(doomed, "Assets/Slow.png");
    ResourceMgr::LoadImage(image, "Assets/Fast.png", false);
    // The target dies while its load is pending. Completion must notice this and log it instead of
    // writing to the image.
    DestroyNow(doomed);

    m_Server.Release();
    AssetManager::FindAsset("Assets/Slow.png")->WaitForComplete();
    Step();
    EXPECT_EQ(image->sprite->Name(), "Fast");

    ResourceMgr::LoadImage(doomed, "Assets/Fast.png");
    ResourceMgr::LoadImage(image, "");
    // In order: the pending load of the destroyed image, the new request for that same image, and
    // the empty path.
    EXPECT_THAT(TakeErrors(), ElementsAre("Null target image. when LoadAsset :Assets/Slow.png",
                                          "Null target image.", "[LoadImage]: Asset path is null or empty."));

    DestroyNow(image);
    ResourceMgr::Collect();
    EXPECT_EQ(References("Assets/Slow.png"), 1);
    EXPECT_FALSE(ImageLoadSessionManager::ValidateLoadingSession(image, "Assets/Fast.png"));
}

} // namespace
