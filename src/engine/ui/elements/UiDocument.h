#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::Ui {

class Element;
class TextField;

enum class PanelScaleMode : std::int32_t {
    ConstantPixelSize,    ///< A layout unit is a screen pixel.
    ConstantPhysicalSize, ///< A layout unit is 1/`referenceDpi` of an inch on the screen.
};

/// How a document maps to the screen; an asset that documents share.
class PanelSettings final : public DataAsset {
public:
    PanelScaleMode scaleMode = PanelScaleMode::ConstantPixelSize;
    float referenceDpi = 96;
    /// Documents with a higher order are drawn over and picked before those with a lower one.
    float sortingOrder = 0;

    /// Screen pixels per layout unit.
    float Scale() const;
};

/// Shows a tree of elements over the whole screen and feeds it pointer and key input. Without panel settings
/// it shows nothing and takes no input.
///
///     auto document = object->AddComponent<UiDocument>();
///     document->panelSettings = BuiltInResources::Load<PanelSettings>("PanelSettings");
///     document->Root()->Add(view);
///
/// Main thread only. Each frame, in the `Input` phase after the controls, the running documents are laid out
/// and pointer presses are turned into click events: a click is a press and a release over the same picked
/// element, dispatched down from the root and back up. In the GUI layer's pass they are drawn, from the
/// lowest order up; the GUI runs only while some document does.
class UiDocument final : public Component {
public:
    UiDocument();

    Handle<PanelSettings> panelSettings;

    /// Covers the screen; never null.
    const std::shared_ptr<Element>& Root() const { return m_Root; }

    /// The text field that has the keyboard in any document, or null.
    static std::shared_ptr<TextField> Focused();
    static void SetFocus(const std::shared_ptr<TextField>& field);

    /// Lays out every running document; done each frame, and by whoever needs the areas at once.
    static void LayOutAll();

    /// The picked element under a point of the screen (pixels from the top left) among the running
    /// documents, topmost first; null over empty space.
    static std::shared_ptr<Element> Pick(Vec2 position);

    /// Sends a click to `target` as if the pointer had pressed and released over it.
    static void Click(const std::shared_ptr<Element>& target, Vec2 position);

    /// Run by the frame loop.
    static void HandleInput();
    /// Run by the GUI layer's pass while a document runs, with the current painter or the GUI's own.
    static void DrawAll(class UiPainter& painter);

private:
    void OnEnable() override;
    void OnDisable() override;

    static std::shared_ptr<Element> PickIn(const std::shared_ptr<Element>& element, Vec2 point);
    using Edits = std::vector<std::pair<std::shared_ptr<TextField>, std::string>>;
    static void PaintTree(const Element& element, class UiPainter& painter, Edits& edits);

    std::shared_ptr<Element> m_Root;
};

} // namespace Engine::Ui
