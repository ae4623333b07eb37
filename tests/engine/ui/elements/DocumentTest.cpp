/*
 * Checks the layout, picking, clicks, focus and scrolling of element trees, with and without a
 * document around them. Trees under a bare root are laid out directly by UiLayout with a given
 * scale, while documents take theirs from the panel settings and the screen facts set in the
 * fixture. Input tests report mouse or finger state and then step a frame so that it is handled.
 * Areas exist only after a layout, so a test must lay out before it asks for an element's middle.
 */
#include "engine/input/Controls.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/elements/Module.h"
#include "engine/ui/elements/UiDocument.h"
#include "engine/ui/elements/UiLayout.h"
#include "engine/ui/elements/Widgets.h"
#include "support/EngineTest.h"

using namespace Engine;
using namespace Engine::Ui;
using testing::ElementsAre;

namespace {

constexpr int Width = 400, Height = 300;

class DocumentTest : public Testing::EngineTest {
protected:
    DocumentTest() {
        RegisterUiElementsModule();
        Application::Facts().screenWidth = Width;
        Application::Facts().screenHeight = Height;
        Application::Facts().screenDpi = 160;
    }

    static Handle<UiDocument> MakeDocument(float order = 0) {
        const auto document = SceneObject::Create("Document")->AddComponent<UiDocument>();
        // Each document gets settings of its own, so changing the order or scale of one leaves the
        // others alone.
        document->panelSettings = Create<PanelSettings>();
        document->panelSettings->sortingOrder = order;
        return document;
    }

    template <class T = Element>
    static std::shared_ptr<T> Make(const std::string& name, std::string_view style) {
        auto element = std::make_shared<T>();
        element->SetName(name);
        element->OwnStyle() = Style::Parse(style);
        return element;
    }

    /// A press and a release of the mouse at a point from the top left, a frame each.
    static void ClickAt(Vec2 point) {
        // Reported input counts y from the bottom of the screen, while elements count it from the
        // top, so y is flipped here.
        Controls::ReportMousePosition({point.x, Height - point.y});
        Controls::ReportButton(Engine::Button::LeftMouse, true);
        Step();
        Controls::ReportButton(Engine::Button::LeftMouse, false);
        Step();
    }

    // The area is in screen pixels as of the last layout, so the result can go straight to ClickAt
    // or Click.
    static Vec2 Middle(const Element& element) { return element.Area().Min() + element.Area().Size() / 2.0f; }
};

} // namespace

TEST_F(DocumentTest, LaysOutColumnsRowsAndAbsoluteBoxesInScreenPixels) {
    Element root;
    const auto column = Make("column", "width: 200; padding: 10; gap: 5; border-width: 2");
    const auto first = Make("first", "height: 30; margin: 4");
    const auto hidden = Make("hidden", "height: 500; display: none");
    const auto row = Make("row", "flex-direction: row; height: 40");
    const auto fixed = Make("fixed", "width: 50");
    const auto grows = Make("grows", "flex-grow: 1; margin: 0 10");
    const auto corner = Make("corner", "position: absolute; right: 5; bottom: 5; width: 20; height: 10");
    root.Add(column);
    column->Add(first);
    column->Add(hidden);
    column->Add(row);
    row->Add(fixed);
    row->Add(grows);
    column->Add(corner);

    UiLayout::Run(root, {0, 0, Width, Height}, 2);     // two pixels a unit
    // Height in pixels: border and padding 24, first with its margins 8 + 60 + 8, gap 10, row 80,
    // then 24 again, which makes 214. The hidden element adds neither its height nor a second gap.
    EXPECT_EQ(column->Area(), (Rect{0, 0, 400, 214})); // stretched across, as tall as it needs
    EXPECT_EQ(first->Area(), (Rect{32, 32, 336, 60})); // border 4 + padding 20 + margin 8
    EXPECT_FALSE(hidden->IsVisible());                 // and takes no room
    EXPECT_EQ(row->Area(), (Rect{24, 110, 352, 80}));  // after first's margin and the gap
    EXPECT_EQ(fixed->Area(), (Rect{24, 110, 100, 80}));
    // The row is 352 wide; fixed takes 100 and the two margins 20 each, which leaves 212. It
    // starts at 24 + 100 + 20 = 144.
    EXPECT_EQ(grows->Area(), (Rect{144, 110, 212, 80})); // what is left, less its margins
    // The padding box ends at 396 and 210, inside the border of 4. Taking off the distance of 10
    // and the size of 40 by 20 gives 346 and 180.
    EXPECT_EQ(corner->Area(), (Rect{346, 180, 40, 20})); // within the padding box
}

TEST_F(DocumentTest, TextTakesTheWidthThatItsFontGivesIt) {
    Element root;
    // In a row the labels are as wide as their content; in a column they would be stretched to the
    // same width and the test would say nothing.
    const auto row = Make("row", "flex-direction: row");
    const auto narrow = std::make_shared<Label>("iiiiiiii");
    const auto wide = std::make_shared<Label>("MMMMMMMM");
    root.Add(row);
    row->Add(narrow);
    row->Add(wide);
    UiLayout::Run(root, {0, 0, Width, Height}, 1);
    // A width by the count of characters would make them equal, and clip or pad every line.
    EXPECT_GT(narrow->Area().width, 0);
    EXPECT_GT(wide->Area().width, 2 * narrow->Area().width);
}

TEST_F(DocumentTest, PhysicalPanelSettingsScaleByTheScreensDpi) {
    const auto document = MakeDocument();
    document->panelSettings->scaleMode = PanelScaleMode::ConstantPhysicalSize;
    document->panelSettings->referenceDpi = 120;
    const auto box = Make("box", "position: absolute; left: 3; top: 6; width: 30; height: 15");
    document->Root()->Add(box);
    UiDocument::LayOutAll();
    // The scale is the screen's 160 dpi over the reference of 120, or 4 / 3, so left 3 becomes 4
    // and width 30 becomes 40.
    EXPECT_EQ(box->Area(), (Rect{4, 8, 40, 20}));
}

TEST_F(DocumentTest, AScrollViewMovesAndClipsItsChildrenWithinItsContent) {
    Element root;
    const auto view = Make<ScrollView>("view", "height: 100");
    root.Add(view);
    for (int i = 0; i < 5; ++i)
        view->Add(Make("item" + std::to_string(i), "height: 40"));
    // The offset is set before any layout has measured the content, so it can only be checked
    // against the end once the layout runs.
    view->SetOffset({0, 70});
    UiLayout::Run(root, {0, 0, Width, Height}, 1);
    EXPECT_EQ(view->ContentSize().y, 200);
    // Item 2 starts at 2 * 40 = 80 in the content, and 80 - 70 = 10. The items keep their height
    // of 40 although 200 does not fit into 100, which also makes 200 - 100 the largest offset.
    EXPECT_EQ(view->ChildAt(2)->Area().y, 10);
    EXPECT_EQ(view->ChildAt(2)->Clip(), (Rect{0, 0, 400, 100}));
    view->SetOffset({0, 1000});
    UiLayout::Run(root, {0, 0, Width, Height}, 1);
    EXPECT_EQ(view->Offset().y, 100); // no further than the end
}

TEST_F(DocumentTest, ClicksTrickleDownAndBubbleUpWithTheirTarget) {
    const auto document = MakeDocument();
    const auto panel = Make("panel", "padding: 20");
    // Button has to be qualified, because both namespaces are in use and Engine has a Button of
    // its own for input.
    const auto button = Make<Engine::Ui::Button>("button", "height: 50");
    document->Root()->Add(panel);
    panel->Add(button);
    std::vector<std::string> seen;
    const auto record = [&](const std::string& what) {
        // The list is captured by reference but the word by copy, since the parameter is gone by
        // the time a handler runs.
        return [&seen, what](ClickEvent& click) {
            seen.push_back(what + ":" + click.target->Name() + "@" + click.current->Name());
        };
    };
    panel->OnClick(record("down"), Propagation::TrickleDown);
    panel->OnClick(record("up"));
    button->OnClick(record("up"));
    button->Clicked().Add([&] { seen.push_back("clicked"); });
    UiDocument::LayOutAll();

    ClickAt(Middle(*button));
    // The button's own Clicked comes before its OnClick handler, although that one was added
    // first. The target stays the button all the way, while current follows the element whose
    // handler runs.
    EXPECT_THAT(seen, ElementsAre("down:button@panel", "clicked", "up:button@button", "up:button@panel"));
    seen.clear();
    ClickAt({5, 5}); // the panel's padding
    EXPECT_THAT(seen, ElementsAre("down:panel@panel", "up:panel@panel"));
    seen.clear();
    ClickAt({5, 290}); // below the panel: the root lets it through
    EXPECT_THAT(seen, ElementsAre());
    EXPECT_EQ(UiDocument::Pick({5, 290}), nullptr);

    // A press on the button that is let go elsewhere is no click.
    Controls::ReportMousePosition({Middle(*button).x, Height - Middle(*button).y});
    Controls::ReportButton(Engine::Button::LeftMouse, true);
    Step();
    // The release lands on the panel's padding. The panel hears nothing either, though it contains
    // both points.
    Controls::ReportMousePosition({5, 5});
    Controls::ReportButton(Engine::Button::LeftMouse, false);
    Step();
    EXPECT_THAT(seen, ElementsAre());
}

TEST_F(DocumentTest, IgnoredElementsAndHigherDocumentsDecideWhatIsPicked) {
    const auto low = MakeDocument(1);
    const auto high = MakeDocument(5);
    const auto below = Make("below", "position: absolute; width: 100; height: 100");
    const auto cover = Make("cover", "position: absolute; width: 100; height: 100");
    const auto inner = Make("inner", "width: 20; height: 20");
    low->Root()->Add(below);
    high->Root()->Add(cover);
    cover->Add(inner);
    UiDocument::LayOutAll();
    EXPECT_EQ(UiDocument::Pick({50, 50}), cover);
    cover->SetPointerMode(PointerMode::Ignore);
    EXPECT_EQ(UiDocument::Pick({50, 50}), below); // through the cover
    EXPECT_EQ(UiDocument::Pick({10, 10}), inner); // but not through its children
    // No layout follows this change, so the order of documents has to be read at the time of the
    // pick. With 0 against 1 the cover is now underneath, even though it can be picked again.
    high->panelSettings->sortingOrder = 0;
    cover->SetPointerMode(PointerMode::Pick);
    EXPECT_EQ(UiDocument::Pick({50, 50}), below);
}

TEST_F(DocumentTest, HandlersMayTakeTheTreeApartWhileAClickIsDispatched) {
    const auto document = MakeDocument();
    const auto panel = Make("panel", "");
    const auto button = Make<Engine::Ui::Button>("button", "height: 50");
    document->Root()->Add(panel);
    panel->Add(button);
    int panelSaw = 0;
    // The token is declared first so that the handler can capture it by reference and remove
    // itself; it has its value long before the handler runs.
    Base::EventToken self;
    self = button->OnClick([&](ClickEvent& click) {
        button->RemoveClick(self);
        document->Root()->Clear(); // the panel and the button leave the tree
        panel->Add(std::make_shared<Label>("new"));
        EXPECT_EQ(click.target, button);
    });
    panel->OnClick([&](ClickEvent&) { ++panelSaw; });
    UiDocument::LayOutAll();
    const Vec2 at = Middle(*button);
    std::weak_ptr<Element> weak = button;
    // The click is sent directly to the button, without mouse input or a pick. The local pointers
    // keep the panel and button alive after the handler has cleared the root.
    UiDocument::Click(button, at);
    EXPECT_EQ(panelSaw, 1); // the path of the click stays as it began
    EXPECT_EQ(document->Root()->ChildCount(), 0);
    // The same point now finds nothing, because the root is empty, so the panel's count stays at
    // 1.
    ClickAt(at);
    EXPECT_EQ(panelSaw, 1);
}

TEST_F(DocumentTest, ClicksFlipTogglesAndTextFieldsTellTheirChangesAtOnce) {
    const auto document = MakeDocument();
    const auto toggle = Make<Toggle>("toggle", "height: 60");
    const auto field = Make<TextField>("field", "");
    document->Root()->Add(toggle);
    document->Root()->Add(field);
    std::vector<std::string> changes;
    // The handler gets both the old and the new value, so the text it records shows the first
    // change as "->12".
    const auto token = field->OnValueChanged(
        [&](const ValueChange<std::string>& c) { changes.push_back(c.previous + "->" + c.value); });
    UiDocument::LayOutAll();
    ClickAt(Middle(*toggle));
    EXPECT_TRUE(toggle->Value());
    ClickAt(Middle(*toggle));
    EXPECT_FALSE(toggle->Value());
    field->SetValue("12");
    field->SetValue("12"); // no change, nothing told
    field->SetValueWithoutNotify("13");
    EXPECT_THAT(changes, ElementsAre("->12"));
    field->RemoveValueChanged(token);
    field->SetValue("x");
    EXPECT_EQ(changes.size(), 1u);

    EXPECT_FALSE(field->HasFocus());
    ClickAt(Middle(*field));
    EXPECT_TRUE(field->HasFocus());
    // Clicking another element takes the focus from the field.
    ClickAt(Middle(*toggle));
    EXPECT_FALSE(field->HasFocus());
}

TEST_F(DocumentTest, DraggingAScrollViewScrollsItInsteadOfClicking) {
    const auto document = MakeDocument();
    const auto view = Make<ScrollView>("view", "height: 100");
    document->Root()->Add(view);
    int clicks = 0;
    for (int i = 0; i < 5; ++i) {
        auto item = Make<Engine::Ui::Button>("item", "height: 40");
        item->Clicked().Add([&] { ++clicks; });
        view->Add(item);
    }
    UiDocument::LayOutAll();
    // The finger goes from 90 to 30 below the top, and the content follows it by 60. Press and
    // release are therefore both at 90 in the content, on the same button, so only recognising the
    // drag keeps this from counting as a click.
    Controls::ReportFinger(1, FingerPhase::Began, {50, Height - 90.0f});
    Step();
    Controls::ReportFinger(1, FingerPhase::Moved, {50, Height - 30.0f});
    Step();
    Controls::ReportFinger(1, FingerPhase::Ended, {50, Height - 30.0f});
    Step();
    Step();
    EXPECT_EQ(view->Offset().y, 60);
    EXPECT_EQ(clicks, 0);
    // A press and release without movement still clicks, on an item that the scrolling has brought
    // under the finger.
    Controls::ReportFinger(2, FingerPhase::Began, {50, Height - 30.0f});
    Step();
    Controls::ReportFinger(2, FingerPhase::Ended, {50, Height - 30.0f});
    Step();
    EXPECT_EQ(clicks, 1);
}
