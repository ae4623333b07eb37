/*
 * Decides whether a touch that lands on a mask layer is kept from the world, and stretches that
 * layer over the canvas. TestTouch starts from the layer's flags, lets the judges override them,
 * and writes their answers back into the layer. It also records the layer in a shared handle,
 * which TouchManager clears before it examines the next touch.
 */
#include "qor/input/QorUIMaskLayer.h"

#include "base/Immortal.h"
#include "base/reflection/Registration.h"
#include "engine/core/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectangleTransform.h"

using namespace Engine;

namespace QorInput {
namespace {

/// The reference size, grown along one side to the screen's shape. In doubles, 4:3 would come out a unit
/// short.
Vec2 CoveringSize(int screenWidth, int screenHeight) {
    constexpr Vec2 Reference{1920, 1080};
    constexpr float ReferenceAspect = Reference.x / Reference.y;
    // A zero height would divide by zero in the aspect, and a zero width would do so in the second
    // division below.
    if (screenWidth <= 0 || screenHeight <= 0)
        return Reference;

    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // A 2000 x 1000 screen has aspect 2, wider than 16:9, and gives 2160 x 1080; a square screen
    // gives 1920 x 1920.
    if (aspect > ReferenceAspect)
        return {std::trunc(aspect * Reference.y), Reference.y};
    if (aspect < ReferenceAspect)
        return {Reference.x, std::trunc(Reference.x / aspect)};
    return Reference;
}

} // namespace

Handle<QorUIMaskLayer>& QorUIMaskLayer::m_GlobalBlockClick() {
    static Base::Immortal<Handle<QorUIMaskLayer>> layer;
    return *layer;
}

UiBlocks QorUIMaskLayer::TestTouch(const Handle<QorUIMaskLayer>& layer, Vec2 position) {
    if (!layer)
        return {};
    m_GlobalBlockClick() = layer;

    // A judge may replace itself or destroy the layer, whose memory lasts until the end of the frame.
    QorUIMaskLayer& self = *layer;
    // A flag without a judge counts as it was before either judge ran, even if the other judge
    // changes it.
    UiBlocks blocks{.click = self.mBlockClick, .drag = self.m_BlockDrag};
    // The judge is called through a copy, because assigning to the member would otherwise destroy
    // the function while it runs.
    if (const auto judge = self.JudgePostionDrag) {
        blocks.drag = judge(position);
        self.SetBlockDrag(blocks.drag);
    }
    if (const auto judge = self.JudgePostionClick) {
        blocks.click = judge(position);
        self.SetBlockClick(blocks.click);
    }
    return blocks;
}

void QorUIMaskLayer::OnStart() {
    if (const auto rectangle = Owner()->GetComponent<RectangleTransform>())
        rectangle->size = CoveringSize(Application::Facts().screenWidth, Application::Facts().screenHeight);
    Owner()->MoveToFirstSibling();
}

void QorUIMaskLayer::RegisterType(Base::Assembly& assembly) {
    assembly.Class<QorUIMaskLayer, Graphic>("QorInput.QorUIMaskLayer")
        .Constructor<>()
        .Field("mBlockClick", &QorUIMaskLayer::mBlockClick)
        .Private()
        .Property("BlockClick", &QorUIMaskLayer::BlockClick, &QorUIMaskLayer::SetBlockClick)
        .Property("BlockDrag", &QorUIMaskLayer::BlockDrag, &QorUIMaskLayer::SetBlockDrag)
        .Stored();
}

} // namespace QorInput
