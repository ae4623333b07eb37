/*
 * Draws two overlapping canvases and checks that a ray cast lists the topmost panel first.
 * AddPanel builds coloured rectangles and NamesAt turns the hits at a point into names, so the
 * same point can be compared in the pixels and in the hits. The later steps change the tree
 * without drawing again and expect the hits to follow.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Module.h"
#include "engine/ui/RectangleTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "support/GraphicsTest.h"

using namespace Engine;
using testing::ElementsAre;

namespace {

class CanvasTest : public Testing::GraphicsTest {
protected:
    CanvasTest() { RegisterUiModule(); }

    /// Covers the part of `parent` from its bottom left to the fractions in `corner`.
    static Handle<Image> AddPanel(const Handle<Component>& parent, std::string name, Vec2 corner,
                                  Color color) {
        const auto object = SceneObject::Create(std::move(name));
        object->SetParent(parent->Owner());
        const auto image = object->AddComponent<Image>();
        image->color = color;
        const auto rectangle = object->GetComponent<RectangleTransform>();
        // With a size of zero the anchors alone decide the rectangle, which then spans exactly the
        // given fractions of its parent.
        rectangle->anchorMin = rectangle->size = {};
        rectangle->anchorMax = corner;
        return image;
    }

    static std::vector<std::string> NamesAt(Vec2 position) {
        UiEventSystem::Hits hits;
        // A UiEventSystem has to be placed before this is called, since its current instance is
        // dereferenced.
        UiEventSystem::Current()->RayCast(position, hits);
        std::vector<std::string> names;
        for (const auto& hit : hits)
            names.push_back(hit->Name());
        return names;
    }
};

TEST_F(CanvasTest, WhatIsDrawnOnTopIsHitFirst) {
    constexpr Color Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Blue{0, 0, 1, 1};
    Place<Camera>();
    Place<UiEventSystem>();
    const auto front = Place<Canvas>();
    front->order = 1;
    front->referenceSize = {32, 16};
    const auto half = AddPanel(front, "half", {1, 0.5f}, Green);
    const auto child = AddPanel(half, "child", {0.5f, 1}, Blue);
    child->Owner()->GetComponent<RectangleTransform>()->offset = {4, 0};
    AddPanel(Place<Canvas>(), "back", {1, 1}, Red);

    const std::vector<Color> pixels = DrawFrame();
    // Point {x, y} is pixel y * Side + x, with rows counted from the bottom. Row 10 lies within
    // half and row 50 above it. Unscaled, the offset of 4 would make column 6 blue; green there
    // shows that reference units are scaled up to pixels.
    EXPECT_EQ(pixels[10 * Side + 38], Blue);
    EXPECT_EQ(pixels[10 * Side + 6], Green);
    EXPECT_EQ(pixels[50 * Side + 38], Red);
    EXPECT_THAT(NamesAt({38, 10}), ElementsAre("child", "half", "back"));
    EXPECT_THAT(NamesAt({6, 10}), ElementsAre("half", "back"));

    half->isRayCastTarget = false;
    EXPECT_THAT(NamesAt({38, 10}), ElementsAre("child", "back"));
    // Deactivating half takes its child out of the hits too, whereas clearing isRayCastTarget
    // affected half alone.
    half->Owner()->SetActive(false);
    EXPECT_THAT(NamesAt({38, 10}), ElementsAre("back"));
    DestroyNow(front->Owner());
    EXPECT_THAT(NamesAt({38, 10}), ElementsAre("back"));
}

} // namespace
