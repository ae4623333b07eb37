/*
 * Checks cameras, property blocks, stored textures and meshes, atlases, materials, window events
 * and curves. Visibility is found in Step without opening the GPU. The property block tests run
 * the same steps with few and many names, since a block keeps a few in itself and moves to
 * allocated room beyond that, and copying, moving, inserting and failing must work in both. Read
 * feeds bytes to AssetFormats under an invented path whose ending fits the format.
 */
#include "support/GraphicsTest.h"

#include "base/Error.h"
#include "base/json/Json.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/core/Curve.h"
#include "engine/graphics/GraphicsFiles.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Window.h"
#include "support/AllocationCounter.h"

#include <SDL_events.h>
#include <fmt/format.h>

using namespace Engine;
using Testing::GraphicsTest;

namespace {

// The last is white but fully transparent, so a format that drops the colour under zero alpha
// would not read back equal.
const std::vector<Color> FourColors = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1, 0}};

Handle<Texture> MakeFourColors() {
    const auto texture = Create<Texture>(2, 2);
    texture->SetPixels(FourColors);
    return texture;
}

// Copies the bytes, since the source shares ownership of them. Whatever link the file holds
// resolves to the given object, or to null by default.
AssetFormats::Assets Read(std::string path, Base::ByteView bytes, Handle<Object> linked = nullptr) {
    return AssetFormats::Read({std::move(path), std::make_shared<Base::Bytes>(bytes.begin(), bytes.end()),
                               [=](auto&, auto&) { return linked; }});
}

TEST_F(GraphicsTest, FindsWhatIsVisibleWithoutOpeningTheGpu) {
    const auto camera = Place<Camera>();
    const auto ahead = PlaceBox({0, 0, 5}, Vec3(1));
    const auto behind = PlaceBox({0, 0, -5}, Vec3(1));
    // No frame has been rendered yet, so nothing is in view.
    EXPECT_FALSE(ahead->IsVisible());
    Step();
    EXPECT_TRUE(ahead->IsVisible());
    EXPECT_FALSE(behind->IsVisible());

    // Disabled it is not visible; enabled again, it was still in view in the last frame rendered.
    ahead->SetEnabled(false);
    EXPECT_FALSE(ahead->IsVisible());
    ahead->SetEnabled(true);
    EXPECT_TRUE(ahead->IsVisible());
    // Unlike the short disabling above, this lasts through a frame, so the box counts as unseen
    // until the next Step.
    ahead->Owner()->SetActive(false);
    Step();
    ahead->Owner()->SetActive(true);
    EXPECT_FALSE(ahead->IsVisible());
    Step();
    EXPECT_TRUE(ahead->IsVisible());

    // Clears only the lowest bit, that of the box's layer.
    camera->cullingMask = ~1;
    Step();
    EXPECT_FALSE(ahead->IsVisible());
    EXPECT_FALSE(Gpu::IsOpen());
}

TEST_F(GraphicsTest, ViewportRaysLeaveThroughTheEdgesOfTheView) {
    const auto camera = Place<Camera>({0, 10, 0}, {0, 90, 0});
    camera->fieldOfView = 90;
    // Turned 90 degrees, the camera looks along +x with its right towards -z. Half of the 90
    // degree view has a tangent of 1, so the bottom edge leaves along (1, -1, 0), and at depth 2
    // the right edge lies 2 to the side, at z = -2, in a square view.
    EXPECT_LT(glm::distance(camera->ViewportRay({0.5f, 0}).direction, glm::normalize(Vec3(1, -1, 0))), 1e-4f);
    EXPECT_LT(glm::distance(camera->ViewportToWorld({1, 0.5f, 2}), Vec3(2, 10, -2)), 1e-4f);
}

/// Extra names, to fill a block past what it keeps in itself. Made on first use, so they sort after the names
/// that a test made before.
std::vector<PropertyId> Fillers(int count, std::string_view prefix = "_Filler") {
    std::vector<PropertyId> names;
    for (int i = 0; i < count; ++i)
        names.emplace_back(fmt::format("{}{}", prefix, i));
    return names;
}

TEST_F(GraphicsTest, CopiesPropertyBlocksWithoutAllocating) {
    const PropertyId time("_Time");
    const PropertyId pose("_Pose");
    // Three names fit in the block itself; eleven do not.
    for (const int fillers : {0, 8}) {
        SCOPED_TRACE(fillers);
        PropertyBlock onRenderer;
        for (const PropertyId filler : Fillers(fillers))
            onRenderer.SetFloat(filler, 7);
        onRenderer.SetVector("_Other", Vec4(1, 2, 3, 4));
        onRenderer.SetFloat(time, 1);
        onRenderer.SetMatrix(pose, Mat4(1));
        // Copied before the counting starts, so scratch already has whatever room it needs.
        PropertyBlock scratch = onRenderer;

        const auto change = [&] {
            scratch = onRenderer;
            scratch.SetFloat(time, 2);
            scratch.SetMatrix(pose, Mat4(2));
            onRenderer = scratch;
        };
        EXPECT_EQ(Testing::CountAllocations(change), 0u);
        EXPECT_EQ(onRenderer.GetFloat(time), 2);
        EXPECT_EQ(onRenderer.GetMatrix(pose), Mat4(2));
        EXPECT_EQ(onRenderer.GetVector("_Missing"), Vec4(0));

        // Moving leaves an empty block that can be copied and assigned again.
        PropertyBlock moved = std::move(scratch);
        EXPECT_TRUE(scratch.IsEmpty());                // NOLINT(bugprone-use-after-move)
        EXPECT_TRUE(PropertyBlock(scratch).IsEmpty()); // NOLINT(bugprone-use-after-move)
        scratch = moved;
        EXPECT_EQ(scratch.GetMatrix(pose), Mat4(2));
        moved = std::move(scratch);
        EXPECT_TRUE(scratch.IsEmpty()); // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(moved.GetFloat("_Filler0"), fillers ? 7 : 0);

        // And back from the other way of keeping them, by copy and by move.
        PropertyBlock other;
        // The opposite number of names from onRenderer, so assigning this block switches the
        // target between the two ways of storing.
        for (const PropertyId filler : Fillers(fillers ? 0 : 8))
            other.SetFloat(filler, 3);
        other.SetMatrix(pose, Mat4(6));
        moved = other;
        EXPECT_EQ(PropertyBlock(moved).GetMatrix(pose), Mat4(6));
        EXPECT_EQ(moved.GetFloat("_Filler7"), fillers ? 0 : 3);
        // The old values must go with the assignment; _Time was in the target but is not in the
        // source.
        EXPECT_EQ(moved.GetFloat(time), 0);
        scratch = onRenderer;
        scratch = std::move(other);
        EXPECT_EQ(PropertyBlock(scratch).GetMatrix(pose), Mat4(6));
        EXPECT_EQ(scratch.GetFloat("_Filler7"), fillers ? 0 : 3);

        // A block that has held many keeps its room when it is cleared.
        onRenderer.Clear();
        // Made outside refill, because the vector itself allocates.
        const std::vector<PropertyId> many = Fillers(8);
        const auto refill = [&] {
            for (const PropertyId filler : many)
                onRenderer.SetFloat(filler, 5);
        };
        const std::size_t allocations = Testing::CountAllocations(refill);
        // Only the block that held eleven names has room for eight; the other may allocate.
        if (fillers)
            EXPECT_EQ(allocations, 0u);
        EXPECT_EQ(onRenderer.GetFloat("_Filler7"), 5);
    }
}

TEST_F(GraphicsTest, APropertyBlockKeepsEachValueWithItsNameWhateverTheOrderOfSetting) {
    // Names made in this order get rising numbers, so setting them the other way round inserts before.
    const std::vector<PropertyId> names = {"_BlockA", "_BlockB", "_BlockC", "_BlockD"};
    // With 4 fillers the block outgrows its own room for six names on the way, when the third name
    // is inserted in front; with 0 it stays inside, and with 8 it has left before the first.
    for (const int fillers : {0, 4, 8}) {
        SCOPED_TRACE(fillers);
        // Made after the names, so they sort after them, and each name is inserted before them.
        PropertyBlock block;
        for (const PropertyId filler : Fillers(fillers, "_Order"))
            block.SetInt(filler, 8);
        block.SetMatrix(names[3], Mat4(4));
        block.SetInt(names[2], 3);
        block.SetFloat(names[0], 1);
        block.SetVector(names[1], Vec4(2));
        // Replaces the matrix set first; the name must not get a second slot.
        block.SetMatrix(names[3], Mat4(5));

        PropertyBlock merged;
        merged.SetFloat(names[2], 9); // Replaced by another kind.
        merged.SetFloat("_BlockE", 6);
        // Takes over what block holds and leaves _BlockE, which block has not.
        merged.SetAll(block);
        for (const PropertyBlock* each : {&block, &merged}) {
            EXPECT_EQ(each->GetFloat(names[0]), 1);
            EXPECT_EQ(each->GetVector(names[1]), Vec4(2));
            EXPECT_EQ(each->GetInt(names[2]), 3);
            EXPECT_EQ(each->GetMatrix(names[3]), Mat4(5));
            for (const PropertyId filler : Fillers(fillers, "_Order"))
                EXPECT_EQ(each->GetInt(filler), 8);
        }
        // A copy of every slot, whatever was moved out of them.
        EXPECT_EQ(PropertyBlock(block).GetMatrix(names[3]), Mat4(5));
        EXPECT_EQ(merged.GetFloat("_BlockE"), 6);
        // Another kind reads as zero.
        EXPECT_EQ(block.GetFloat(names[3]), 0);
        EXPECT_EQ(block.GetMatrix(names[0]), Mat4(0));
    }
}

TEST_F(GraphicsTest, APropertyBlockThatRunsOutOfMemoryHoldsNoNameWithoutItsValue) {
    if (!Testing::CanFailAllocations())
        GTEST_SKIP() << "The sanitizers own the allocator.";
    const PropertyId kept("_Kept");
    const PropertyId pose("_Pose");
    const PropertyId tint("_Tint");
    // More names in the given block and in the changed one: with five, the changed block's own room is full
    // before the change, which moves its names out; with eleven, they have been moved out already and the
    // change outgrows the room that they were moved to.
    for (const auto [fillers, blockFillers] : {std::pair(0, 0), std::pair(5, 5), std::pair(12, 11)}) {
        SCOPED_TRACE(fillers);
        PropertyBlock given;
        for (const PropertyId filler : Fillers(fillers))
            given.SetFloat(filler, 4);
        given.SetFloat(kept, 5);
        given.SetMatrix(pose, Mat4(3));
        given.SetVector(tint, Vec4(2));

        struct Change {
            const char* name;
            std::function<void(PropertyBlock&)> make;
            // Assignment replaces the whole content and must end empty when it fails; the other
            // two must keep the names that the block held.
            bool emptiesOnFailure;
        };
        const Change changes[] = {
            {"assignment", [&](PropertyBlock& block) { block = given; }, true},
            {"SetAll", [&](PropertyBlock& block) { block.SetAll(given); }, false},
            {"SetMatrix", [&](PropertyBlock& block) { block.SetMatrix(pose, Mat4(3)); }, false},
        };
        for (const Change& change : changes) {
            SCOPED_TRACE(change.name);
            // Fails the first allocation, then the second and so on, each time on a fresh block,
            // until the change needs fewer than that and succeeds. So a failure is tried at each
            // allocation of the change.
            for (std::size_t nth = 0;; ++nth) {
                PropertyBlock block;
                for (const PropertyId filler : Fillers(blockFillers))
                    block.SetFloat(filler, 4);
                block.SetFloat(kept, 1);
                const bool failed = Testing::FailsAllocation(nth, [&] { change.make(block); });
                if (failed && change.emptiesOnFailure)
                    ASSERT_TRUE(block.IsEmpty());
                if (failed && !change.emptiesOnFailure) {
                    // SetAll has overwritten this value, which needs no new room, before it fails;
                    // SetMatrix does not touch it.
                    EXPECT_EQ(block.GetFloat(kept), std::string_view(change.name) == "SetAll" ? 5 : 1);
                    for (const PropertyId filler : Fillers(blockFillers))
                        EXPECT_EQ(block.GetFloat(filler), 4);
                }
                // SetAll may stop partway, so a name may be missing, but one that is there must
                // have its value.
                if (block.Has(pose))
                    EXPECT_EQ(block.GetMatrix(pose), Mat4(3));
                if (block.Has(tint))
                    EXPECT_EQ(block.GetVector(tint), Vec4(2));
                for (const PropertyId filler : Fillers(fillers))
                    if (block.Has(filler))
                        EXPECT_EQ(block.GetFloat(filler), 4);
                if (!failed) {
                    // A change that reports success must really have set the matrix, or the checks
                    // above would pass on a block that lacks it.
                    EXPECT_TRUE(block.Has(pose));
                    break;
                }
            }
        }
    }
}

TEST_F(GraphicsTest, StoredTexturesAndMeshesReadBackAndRefuseEveryTruncation) {
    const Handle<Texture> texture = MakeFourColors();
    const Base::Bytes png = texture->EncodePng();
    // Half floats hold 0 and 1 exactly, so the colours can be compared for equality.
    const Base::Bytes raw = EncodeTextureFile(*texture, TextureFormat::Rgba16F);
    const Base::Bytes mesh = EncodeMeshFile(MeshData::Cube());
    EXPECT_EQ(Read("a.png", png)[0].As<Texture>()->ReadPixels(), FourColors);
    // A PNG gives the texture first and then a sprite over the whole of it.
    EXPECT_EQ(Read("a.png", png)[1].As<Sprite>()->GetRect(), (Rect{0, 0, 2, 2}));
    EXPECT_EQ(Read("a.texture", raw)[0].As<Texture>()->ReadPixels(), FourColors);
    EXPECT_EQ(Read("a.mesh", mesh)[0].As<Mesh>()->Data().indices, MeshData::Cube().indices);

    EXPECT_THROW(Read("a.png", std::span(png).first(40)), Base::InvalidDataError);
    for (std::size_t size = 0; size < raw.size(); ++size)
        EXPECT_THROW(DecodeTextureFile(std::span(raw).first(size)), Base::Error);
    // Tries every seventh length: 0, 7, 14 and so on.
    for (std::size_t size = 0; size < mesh.size(); size += 7)
        EXPECT_THROW(DecodeMeshFile(std::span(mesh).first(size)), Base::Error);
    // One position allows only index 0, so the 1 is out of range.
    EXPECT_THROW(Create<Mesh>(MeshData{.positions = {{}}, .indices = {0, 0, 1}}), Base::ArgumentError);
}

TEST_F(GraphicsTest, AnAtlasSpriteAsksAgainOnceItsTextureIsGone) {
    Handle<Texture> texture;
    int requests = 0;
    SpriteAtlas::Requested().Add([&](const std::string& tag, const SpriteAtlas::Supply& supply) {
        ++requests;
        texture = MakeFourColors();
        const auto json = R"({"texture": "t", "sprites": [{"name": "coin", "rect": [1, 0, 1, 2]}]})";
        // Supplies the atlas within the request, so the call to GetTexture that asked can already
        // return the texture, as the last one here must.
        supply(Read(tag + ".spriteatlas", Base::AsBytes(json), texture)[0].As<SpriteAtlas>());
    });
    const auto sprite =
        Read("a.sprite", Base::AsBytes(R"({"atlas": "hud", "name": "coin"})"))[0].As<Sprite>();
    // Asks for the atlas; the second call must use what came and not ask again.
    sprite->GetTexture();
    EXPECT_TRUE(sprite->GetTexture() == texture);
    // The coin covers x 1 to 2 and y 0 to 2 of a 2 by 2 texture, hence half the width and the full
    // height.
    EXPECT_EQ(sprite->UvRect(), (Rect{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(requests, 1);

    DestroyNow(texture);
    EXPECT_TRUE(sprite->GetTexture());
    EXPECT_EQ(requests, 2);
}

TEST_F(GraphicsTest, ReadsMaterialsAndRefusesFaultyShaders) {
    const auto json =
        R"({"shader": "Lit", "keywords": ["WET"], "values": {"_Color": [1, 0, 0, 1], "_Texture": "t"}})";
    const auto material = Read("a.material", Base::AsBytes(json), Texture::White())[0].As<Material>();
    EXPECT_EQ(material->GetShader()->Name(), "Lit");
    EXPECT_EQ(material->GetColor("_Color"), FourColors[0]);
    EXPECT_TRUE(material->HasKeyword("WET") && material->GetTexture("_Texture"));

    EXPECT_FALSE(Shader::Find("Missing"));
    // An empty text, an unknown blend word and an include that is not there.
    for (const char* text :
         {"", "#pragma pass A\n#pragma blend odd", "#pragma pass A\n#include \"Missing.glsl\""})
        EXPECT_THROW(Create<Shader>(text), Base::InvalidDataError) << text;
}

TEST_F(GraphicsTest, WindowEventsReachTheApplication) {
    std::vector<bool> pauses;
    Application::PauseChanged().Add([&](bool isPaused) { pauses.push_back(isPaused); });
    for (std::uint8_t kind : {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                              SDL_WINDOWEVENT_SIZE_CHANGED})
        Window::Deliver({.window = {.type = SDL_WINDOWEVENT, .event = kind, .data1 = 30, .data2 = 20}});
    Window::Deliver({.type = SDL_QUIT});
    // The first restore follows no minimizing and is not reported.
    EXPECT_EQ(pauses, (std::vector{true, false}));
    EXPECT_EQ(Screen::Size(), glm::ivec2(30, 20));
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST(CurveTest, FollowsItsSlopesAndStaysLevelOutside) {
    const Curve line{{{0, 1, 2, 2}, {2, 5, 2, 2}}};
    for (auto [time, value] : {std::pair{-1.0f, 1.0f}, {0.5f, 2.0f}, {2.0f, 5.0f}, {9.0f, 5.0f}})
        EXPECT_FLOAT_EQ(line.Evaluate(time), value);
}

} // namespace
