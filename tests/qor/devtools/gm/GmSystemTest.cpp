/*
 * Plays the GM system end to end the way a user does: mouse, wheel and key reports go in through
 * Controls, frames are stepped, and the views found under the document's root are read back. A
 * test turns the system on, steps once, clicks the key-info box to open the menu and then drills
 * down column by column. The commands record their runs in s_Calls, which is compared with what
 * the clicks should have caused. GmSystem is one instance shared by all the tests, so each one has
 * to leave it switched off.
 */
#include "GmFixture.h"
#include "base/io/File.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/GuiLayer.h"
#include "engine/input/Controls.h"
#include "engine/input/Module.h"
#include "engine/ui/elements/UiDocument.h"
#include "qor/devtools/gm/GmModel.h"
#include "qor/devtools/gm/GmPresenters.h"
#include "qor/devtools/gm/GmSystem.h"

#include <cstdlib>

using namespace Qor::Gm::Runtime;
using namespace Qor::Gm::Runtime::GMPanel;
using namespace GmTesting;
using namespace Engine;
using testing::ElementsAre;

namespace {

// The helpers below turn y over with Height, so the screen facts set in the fixture must use these
// same numbers.
constexpr int Width = 960, Height = 540;

class GmSystemTest : public GmTest {
protected:
    GmSystemTest() {
        RegisterInputModule();
        Application::Facts().screenWidth = Width;
        Application::Facts().screenHeight = Height;
        Application::Facts().screenDpi = 160;
    }
    // The system outlives the test, and a failed ASSERT leaves a test early, so it is switched off
    // here. This runs before the base fixture's destructor, while that part is still whole.
    ~GmSystemTest() override { GmSystem::I().SetActive(false); }

    static GmSystem& System() { return GmSystem::I(); }

    static std::shared_ptr<Ui::Element> Root() { return System().UiMgr()->Document()->Root(); }

    // Looks at the root's direct children and gives the first of the type, or null when that view
    // is not on screen. It searches anew each time, so a pointer kept from earlier may be to a
    // view that has since been closed.
    template <class T>
    static std::shared_ptr<T> ViewOf() {
        for (const auto& child : Root()->Children())
            if (auto view = std::dynamic_pointer_cast<T>(child))
                return view;
        return nullptr;
    }

    /// The item at a column and index of the menu.
    static std::shared_ptr<Ui::Element> Item(int col, int index) {
        // The menu is found again on each call. A column that does not exist makes at() throw
        // instead of reading past the end.
        const auto menu = ViewOf<GmView>();
        return menu->Columns().at(static_cast<std::size_t>(col))->ChildAt(index);
    }

    static void Press(Vec2 point, bool isDown) {
        // Points in the tests and mouse reports count y from opposite edges: y 530 on a screen of
        // 540 is reported as 10.
        Controls::ReportMousePosition({point.x, Height - point.y});
        Controls::ReportButton(Engine::Button::LeftMouse, isDown);
        // The step lets the system see this state. Press and release each get their own frame, so
        // a click takes two.
        Step();
    }
    static void ClickAt(Vec2 point) {
        Press(point, true);
        Press(point, false);
    }
    static void Click(const Ui::Element& element) {
        // Areas are out of date after elements were added or moved, so the layout is brought up to
        // date before the centre is worked out. An area at 100, 40 of size 60 by 20 is clicked at
        // 130, 50.
        Ui::UiDocument::LayOutAll();
        ClickAt(element.Area().Min() + element.Area().Size() / 2.0f);
    }
    static void Escape() {
        Controls::ReportButton(Engine::Button::Escape, true);
        Step();
        // The release gets a step of its own, so that several Escapes in a row count as separate
        // presses.
        Controls::ReportButton(Engine::Button::Escape, false);
        Step();
    }
    static void Type(const Ui::TextField& field, std::string_view text) {
        Ui::UiDocument::LayOutAll();
        const Rect box = field.EditArea();
        // Typed text names no field, so the click has to put the focus on this one first.
        ClickAt(box.Min() + box.Size() / 2.0f);
        Controls::ReportTyped(text);
        Step(2);
    }

    static std::vector<std::string> Titles(int col) {
        // The prefixes make a comparison check the kind of each item along with its text and
        // order; items of any other kind are left out.
        std::vector<std::string> titles;
        for (const auto& item : ViewOf<GmView>()->Columns().at(static_cast<std::size_t>(col))->Children()) {
            if (const auto button = std::dynamic_pointer_cast<Ui::Button>(item))
                titles.push_back(button->Text());
            else if (const auto toggle = std::dynamic_pointer_cast<Ui::Toggle>(item))
                titles.push_back("toggle " + toggle->Label());
            else if (const auto form = std::dynamic_pointer_cast<GmItemParaBtn>(item))
                titles.push_back("form " + form->Find<Ui::Label>("m_title")->Text());
        }
        return titles;
    }

    /// Keeps the picture for a person to look at when QOR_TEST_PICTURES names a folder.
    static void Keep(const std::string& name) {
        // Without the variable getenv gives null, and nothing is captured or written.
        if (const char* folder = std::getenv("QOR_TEST_PICTURES")) {
            const auto picture = Await(Screen::Capture());
            Base::WriteAtomically(std::string(folder) + "/" + name + ".png", picture->EncodePng());
            DestroyNow(picture);
        }
    }

    static bool IsMenuOpen() { return System().UiMgr()->IsOpened<GmPresenter>(); }
};

} // namespace

TEST_F(GmSystemTest, PointerAndKeysDrillDownRunCommandsEditFormsAndBackOut) {
    System().SetActive(true);
    Step();
    const auto overlay = ViewOf<GmKeyInfoView>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->LineCount(), 1);
    // The box of the key-info overlay is the way into the menu.
    Click(*overlay->Box());
    ASSERT_TRUE(IsMenuOpen());
    EXPECT_EQ(Root()->ChildAt(Root()->ChildCount() - 1), overlay); // drawn over the menu
    EXPECT_THAT(Titles(0), ElementsAre("Debug", "Weather", "Off", "Boom", "Slow", "Tasks"));

    // Item 0 of column 0 is the Debug folder; clicking it fills column 1 with its children.
    Click(*Item(0, 0));
    EXPECT_THAT(Titles(1), ElementsAre("Hello", "form Give", "form Many", "toggle Fog"));
    Click(*Item(1, 0));
    EXPECT_THAT(s_Calls, ElementsAre("hello"));
    // Hello gives a text, so a title label takes the third column to show it.
    const auto title = std::dynamic_pointer_cast<GmItemTitleLabel>(ViewOf<GmView>()->Columns().at(2));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Find<Ui::Label>("m_Text")->Text(), "你好 there");
    EXPECT_EQ(title->Find<Ui::Label>("m_Title")->Text(), "Hello");
    Keep("gm-title-text");
    Click(*Item(1, 0)); // its result is on screen: this closes it
    EXPECT_FALSE(title->IsVisible());
    // Still one call: the closing click did not run the command again.
    EXPECT_THAT(s_Calls, ElementsAre("hello"));

    // Give has parameters and is shown as a form inside the column, with one field for each of its
    // two parameters.
    const auto give = std::dynamic_pointer_cast<GmItemParaBtn>(Item(1, 1));
    ASSERT_EQ(give->Find<Ui::ScrollView>("m_paraList")->ChildCount(), 2);
    const auto itemField =
        std::dynamic_pointer_cast<Ui::TextField>(give->Find<Ui::ScrollView>("m_paraList")->ChildAt(0));
    EXPECT_EQ(itemField->Label(), "Item");
    Type(*itemField, "sword");
    EXPECT_EQ(itemField->Value(), "sword");
    // The toggle lies below the forms: turn the wheel over the column to reach it.
    const Rect column = ViewOf<GmView>()->Columns().at(1)->Area();
    // The wheel acts on what lies under the pointer, so the pointer is first put 20 inside the
    // column's corner.
    Controls::ReportMousePosition({column.x + 20, Height - (column.y + 20)});
    Controls::ReportWheel({0, -10});
    Step();
    EXPECT_GT(std::dynamic_pointer_cast<Ui::ScrollView>(ViewOf<GmView>()->Columns().at(1))->Offset().y, 0);
    Click(*Item(1, 3)); // the fog toggle
    EXPECT_TRUE(std::dynamic_pointer_cast<Ui::Toggle>(Item(1, 3))->Value());
    Keep("gm-menu");
    // Reached by position: the root's first child is Debug and index 2 in it is Many, which the
    // title check below confirms.
    const auto many = std::dynamic_pointer_cast<GmParameterButtonData>(
        System().Model()->GetGmDataById(0)->Children->front()->Children->at(2));
    ASSERT_NE(many, nullptr);
    ASSERT_EQ(many->Title, "Many");
    EXPECT_EQ(many->ParaValues[0], std::nullopt); // scrolling hands no edit to another field
    // Scrolls back up, so that the button of the Give form can be clicked again.
    Controls::ReportWheel({0, 10});
    Step();
    Click(*give->Find<Ui::Button>("m_surBtn"));
    // The text typed before the scrolling is still in the form when its button is clicked. The
    // second field was left alone.
    EXPECT_THAT(s_Calls, ElementsAre("hello", "fog true", "give sword x1"));

    Click(*Item(1, 0));
    ASSERT_TRUE(ViewOf<GmView>()->Columns().at(2)->IsVisible());
    ClickAt({Width - 5.0f, Height / 2.0f}); // the bare background closes one column
    EXPECT_FALSE(ViewOf<GmView>()->Columns().at(2)->IsVisible());
    EXPECT_TRUE(ViewOf<GmView>()->Columns().at(1)->IsVisible());
    // Opens the text column again, so three Escapes are needed: one for it, one for column 1 and
    // one for the menu.
    Click(*Item(1, 0));
    ASSERT_TRUE(ViewOf<GmView>()->Columns().at(2)->IsVisible());
    Escape();
    EXPECT_FALSE(ViewOf<GmView>()->Columns().at(2)->IsVisible());
    Escape();
    EXPECT_FALSE(ViewOf<GmView>()->Columns().at(1)->IsVisible());
    EXPECT_TRUE(IsMenuOpen());
    Escape();
    EXPECT_FALSE(IsMenuOpen());
    EXPECT_EQ(Root()->ChildCount(), 1); // the overlay stays

    // Emptied so that the last check counts just the two calls made below, one by path and one
    // from the console.
    s_Calls.clear();
    EXPECT_EQ(System().HotCallGmCmdByPath("Debug/Hello").As<std::string>(), "你好 there");
    EXPECT_TRUE(ConsoleCommands::RunLine("Hello"));
    EXPECT_FALSE(System().HotCallGmCmdByPath("Debug")); // a folder runs nothing
    EXPECT_FALSE(System().HotCallGmCmdByPath("Debug/Nothing"));
    EXPECT_THAT(s_Calls, ElementsAre("hello", "hello"));
    TakeMessages();
}

TEST_F(GmSystemTest, ThePopUpFormEditsOnlyTheButtonItWasOpenedFor) {
    System().SetActive(true);
    Step();
    Click(*ViewOf<GmKeyInfoView>()->Box());
    // Weather's buttons are listed as plain ones, although they have parameters: they open a form
    // of their own over the menu instead of showing one in the column.
    Click(*Item(0, 1));
    EXPECT_THAT(Titles(1), ElementsAre("Wind", "Rain"));
    Click(*Item(1, 0));
    const auto form = ViewOf<GmItemParaBtn>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(System().UiMgr()->IsOpened<GmParaBtnPresenter>());
    EXPECT_EQ(Root()->ChildAt(Root()->ChildCount() - 1), form); // over the menu
    const auto field =
        std::dynamic_pointer_cast<Ui::TextField>(form->Find<Ui::ScrollView>("m_paraList")->ChildAt(0));
    Type(*field, "5");
    Keep("gm-pop-up");
    Click(*form->Find<Ui::Button>("m_surBtn"));
    // Running the command neither closes the form nor empties its field, so a second click repeats
    // the call with the same 5.
    Click(*form->Find<Ui::Button>("m_surBtn"));
    EXPECT_THAT(s_Calls, ElementsAre("wind 5", "wind 5"));
    EXPECT_TRUE(System().UiMgr()->IsOpened<GmParaBtnPresenter>());
    ClickAt({Width / 2.0f, Height - 10.0f}); // the veil around the card
    EXPECT_FALSE(System().UiMgr()->IsOpened<GmParaBtnPresenter>());

    // form and field, kept from Wind, now serve Rain, because the view is used again. The empty
    // field shows that Wind's 5 was not carried over.
    Click(*Item(1, 1)); // the same form, for Rain
    EXPECT_EQ(field->Value(), "");
    Type(*field, "9");
    Click(*form->Find<Ui::Button>("m_surBtn"));
    // Rain's 9 went to Rain alone: Wind still runs with the 5 typed into it earlier.
    EXPECT_FALSE(System().HotCallGmCmdByPath("Weather/Wind")); // runs with its values, and gives nothing
    EXPECT_THAT(s_Calls, ElementsAre("wind 5", "wind 5", "rain 9", "wind 5"));
    TakeMessages();
}

TEST_F(GmSystemTest, ACommandThatFailsIsLoggedAndTheMenuGoesOn) {
    System().SetActive(true);
    Step();
    Click(*ViewOf<GmKeyInfoView>()->Box());
    // Boom throws inside its click. The error ends up in the log, and the next click on a folder
    // must still open its column.
    Click(*Item(0, 3));
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("boom")));
    Click(*Item(0, 0));
    EXPECT_THAT(Titles(1), testing::Contains("Hello"));
    EXPECT_FALSE(ConsoleCommands::RunLine("Give")); // too few words
    EXPECT_FALSE(ConsoleCommands::RunLine("NoSuchCommand"));
    TakeErrors();
    TakeMessages();
}

TEST_F(GmSystemTest, ACommandsTaskOfAnyResultIsAwaitedBeforeItsColumnIsShown) {
    System().SetActive(true);
    Step();
    Click(*ViewOf<GmKeyInfoView>()->Box());
    Click(*Item(0, 5));
    ASSERT_THAT(Titles(1), ElementsAre("Count", "Name", "Numbers", "Broken"));
    const auto model = System().Model();
    // The "x" stands for any last part, since the lookup drops it and gives the folder Tasks. The
    // list is copied, so the hook below walks its own list of commands.
    const auto commands = *model->GetGmDataById(model->GetParentDataIdByPath({"Tasks", "x"}))->Children;
    // Each task gives its command a text as it ends, which only a refresh after the task can show.
    s_OnTaskEnd = [&](const std::string& command) {
        for (const auto& element : commands)
            if (element->Title == command)
                model->FreshTextData(element->UuId, command + " ended");
    };
    // Gives an empty text when the third column is missing, hidden or not a title label, so one
    // comparison covers each of these.
    const auto textColumn = [] {
        const auto& columns = ViewOf<GmView>()->Columns();
        const auto title =
            columns.size() > 2 ? std::dynamic_pointer_cast<GmItemTitleLabel>(columns[2]) : nullptr;
        return title && title->IsVisible() ? title->Find<Ui::Label>("m_Text")->Text() : "";
    };
    for (const auto& [index, command, fails] :
         {std::tuple(0, "Count", false), std::tuple(1, "Name", false), std::tuple(2, "Numbers", false),
          std::tuple(3, "Broken", true)}) {
        SCOPED_TRACE(command);
        // Closes the previous command's text, which would otherwise still be on screen and spoil
        // the check that nothing is shown yet.
        if (!textColumn().empty())
            Escape();
        Click(*Item(1, index));
        // The click has taken two frames, but the task is still running, so the column must stay
        // shut; the three steps after it let the task end.
        EXPECT_EQ(textColumn(), "");
        Step(3);
        if (fails) {
            // A failed task opens no column, and its error goes to the log.
            EXPECT_EQ(textColumn(), "");
            EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("Broken failed")));
        } else {
            EXPECT_EQ(textColumn(), std::string(command) + " ended");
        }
    }
    TakeErrors();
    TakeMessages();
}

TEST_F(GmSystemTest, TurningTheSystemOffFromItsOwnClickLeavesNothingRunning) {
    // Called by the Off command, so the system is torn down while the menu is still handling that
    // click.
    s_OnOff = [] { GmSystem::I().SetActive(false); };
    for (int round = 0; round < 10; ++round) {
        System().SetActive(true);
        System().SetActive(true); // once is enough
        Step();
        Click(*ViewOf<GmKeyInfoView>()->Box());
        // Ten rounds split evenly, which gives the two counts of 5 checked at the end.
        if (round % 2 == 0) {
            Click(*Item(0, 2)); // "Off", from inside its own click
        } else {
            Click(*Item(0, 4)); // "Slow", awaited past the disabling
            System().SetActive(false);
        }
        EXPECT_FALSE(System().IsActive());
        // Gives the Slow task time to end with the system already off; its "slow ends" entries
        // show that the task runs to its end regardless.
        Step(3);
    }
    // No step runs between on and off, so a start that has not yet seen a frame must be undone
    // completely as well.
    for (int round = 0; round < 100; ++round) {
        System().SetActive(true);
        System().SetActive(false);
    }
    // Switching off a system that is already off is accepted.
    System().SetActive(false);
    const int frames = s_Frames;
    Escape();
    Step(60);
    EXPECT_EQ(s_Frames, frames);                // no key-info timer is left
    EXPECT_TRUE(GuiLayer::Drawing().IsEmpty()); // and the GUI no longer runs for the panels
    EXPECT_EQ(std::count(s_Calls.begin(), s_Calls.end(), "slow ends"), 5);
    EXPECT_EQ(std::count(s_Calls.begin(), s_Calls.end(), "off"), 5);
    // With the system off, lookups by path give an empty value or false and do not throw.
    EXPECT_FALSE(System().HotCallGmCmdByPath("Debug/Hello"));
    EXPECT_FALSE(System().HasButton("Debug/Hello"));
    TakeMessages();
}

TEST_F(GmSystemTest, RunTimeButtonsTextsAndLinesComeAndGo) {
    System().SetActive(true);
    Step();
    const auto model = System().Model();
    // Element 2 is a collected button, and its Instance is the object that has both Hello and
    // Frame, so it serves for both delegates.
    const auto hello = Base::Delegate::Bind(
        std::dynamic_pointer_cast<GmButtonData>(model->GetGmDataById(2))->Instance, "Hello");
    System().AddButton("Run/Gold", hello, std::optional<std::string>(), false, std::optional<std::string>());
    EXPECT_TRUE(System().HasButton("Run/Gold"));
    EXPECT_EQ(System().HotCallGmCmdByPath("Run/Gold").As<std::string>(), "你好 there");
    System().AddTitleTextItem("Run/Info", "first");
    // The same path again rewrites the text, so Run holds two children: Gold and this one.
    System().AddTitleTextItem("Run/Info", "second");
    const auto run = model->GetGmDataById(model->GetParentDataIdByPath({"Run", "x"}));
    ASSERT_EQ(run->Children->size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<GmTextData>(run->Children->back())->TextInfo, "second");

    const auto overlay = ViewOf<GmKeyInfoView>();
    const auto frame = Base::Delegate::Bind(
        std::dynamic_pointer_cast<GmButtonData>(model->GetGmDataById(2))->Instance, "Frame");
    EXPECT_EQ(Ui::UiDocument::Pick({Width / 2.0f, Height / 2.0f}), nullptr); // beside the box: the game's
    const auto lineText = [&](int line) {
        return std::dynamic_pointer_cast<Ui::Label>(overlay->Box()->ChildAt(line))->Text();
    };
    // A second line for a method that already has one. Its text is kept to follow it when the
    // lines move.
    System().AddKeyInfoItem(frame, -1);
    ASSERT_EQ(overlay->LineCount(), 2);
    const std::string added = lineText(1);
    System().RemoveKeyInfoItem(frame); // the first line of that method goes; the new one moves up
    ASSERT_EQ(overlay->LineCount(), 1);
    EXPECT_EQ(lineText(0), added);
    std::dynamic_pointer_cast<GmModel>(model)->FreshKeyInfoData(2);
    EXPECT_NE(lineText(0), added); // a new text of the remaining entry lands on its line
    System().RemoveButton("Run/Gold");
    EXPECT_FALSE(System().HasButton("Run/Gold"));

    System().SetActive(false);
    System().SetActive(true);
    EXPECT_FALSE(System().HasButton("Run/Gold"));
    // Switching on again brings the collected members back, while the removed Run/Gold stays away.
    EXPECT_TRUE(System().HasButton("Debug/Hello"));
    TakeMessages();
}
