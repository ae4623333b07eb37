/*
 * Checks how element trees are built, searched, copied, read from markup and styled. An element
 * has at most one parent, so adding or inserting it elsewhere moves it, and the tests compare the
 * children's names to see where it went. Markup is parsed once and then cloned into separate
 * trees. Styles are computed by a layout run, so the cascade test runs one before each look at the
 * result.
 */
#include "base/Error.h"
#include "engine/ui/elements/Markup.h"
#include "engine/ui/elements/Module.h"
#include "engine/ui/elements/Style.h"
#include "engine/ui/elements/UiLayout.h"
#include "engine/ui/elements/Widgets.h"
#include "support/EngineTest.h"

using namespace Engine;
using namespace Engine::Ui;
using testing::ElementsAre;

namespace {

std::vector<std::string> Names(const Element& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.Children())
        names.push_back(child->Name());
    return names;
}

std::shared_ptr<Element> Named(std::string name) {
    auto element = std::make_shared<Element>();
    element->SetName(std::move(name));
    return element;
}

class ElementTreeTest : public Testing::EngineTest {
protected:
    ElementTreeTest() { RegisterUiElementsModule(); }
};

} // namespace

TEST_F(ElementTreeTest, InsertMovesAChildAndAddTakesItFromAnotherParent) {
    Element root, other;
    for (const char* name : {"a", "b", "c"})
        root.Add(Named(name));
    // Holding the pointer keeps the element alive while it moves between parents, and after it has
    // been taken out of the tree.
    const auto a = root.ChildAt(0);
    // Raising to the top as "insert at count - 1" does: the moved child counts as gone.
    root.Insert(root.ChildCount() - 1, a);
    // With a taken out, b and c are left, and index 2 is the end of that shorter list.
    EXPECT_THAT(Names(root), ElementsAre("b", "c", "a"));
    root.Insert(0, a);
    EXPECT_THAT(Names(root), ElementsAre("a", "b", "c"));
    other.Add(a);
    EXPECT_THAT(Names(root), ElementsAre("b", "c"));
    EXPECT_EQ(a->Parent(), &other);

    // Two children are left, so 0 to 2 are the places to insert at and 3 is the first bad one.
    EXPECT_THROW(root.Insert(3, Named("x")), Base::OutOfRangeError);
    EXPECT_THROW(Element().Insert(-1, Named("x")), Base::OutOfRangeError);
    EXPECT_THROW(a->Add(a), Base::ArgumentError);
    const auto inner = Named("inner");
    a->Add(inner);
    // The element a already contains inner, so this would close a cycle in which no element is the
    // root.
    EXPECT_THROW(inner->Add(a), Base::ArgumentError);
    // Remove takes direct children only, and inner sits in a, which is no longer below root at
    // all.
    EXPECT_THROW(root.Remove(*inner), Base::ArgumentError);
    a->RemoveFromHierarchy();
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_THAT(Names(other), ElementsAre());
}

TEST_F(ElementTreeTest, FindsByNameAndTypeDepthFirst) {
    Element root;
    auto box = std::make_shared<GroupBox>();
    box->SetName("box");
    auto label = std::make_shared<Label>("hi");
    label->SetName("m_title");
    box->Add(label);
    root.Add(Named("m_title")); // a plain element of the same name comes first
    root.Add(box);
    auto scroll = std::make_shared<ScrollView>();
    // The box is already in the tree when the scroll view joins it, so the search has to walk the
    // live tree.
    box->Add(scroll);

    // Without a type any element matches, so the plain one wins by coming first. Asking for a
    // Label skips it and goes on into the box.
    EXPECT_EQ(root.Find("m_title")->Kind(), "Element");
    EXPECT_EQ(root.Find<Label>("m_title"), label); // both the name and the type must match
    EXPECT_EQ(box->Find<Label>("m_title"), label);
    EXPECT_EQ(root.FindFirst<ScrollView>(), scroll);
    EXPECT_EQ(root.Find("missing"), nullptr);
}

TEST_F(ElementTreeTest, MarkupMakesIndependentCopiesOfEveryKind) {
    const auto markup = Markup::Parse(R"(<markup>
      <Element name="m_bg" class="column wide" picking="ignore" style="padding: 4; background-color: #ff0000">
        <Label name="title" text="标题"/>
        <Button name="ok" text="OK"/>
        <Toggle name="flag" label="Fog" value="true"/>
        <TextField name="field" label="Count" value="3"/>
        <GroupBox name="box" title="Lines"/>
        <ScrollView name="list" vertical-scroller="hidden"/>
      </Element>
    </markup>)");
    Element first, second;
    markup->CloneInto(first);
    markup->CloneInto(second);
    const auto bg = first.Find("m_bg");
    // This has to be an assertion that ends the test, as the next lines dereference the pointer.
    ASSERT_NE(bg, nullptr);
    EXPECT_THAT(bg->Classes(), ElementsAre("column", "wide"));
    EXPECT_EQ(bg->GetPointerMode(), PointerMode::Ignore);
    EXPECT_EQ(bg->OwnStyle().padding, (Edges{4, 4, 4, 4}));
    EXPECT_EQ(first.Find<Label>("title")->Text(), "标题");
    EXPECT_EQ(first.Find<Button>("ok")->Text(), "OK");
    EXPECT_TRUE(first.Find<Toggle>("flag")->Value());
    EXPECT_EQ(first.Find<TextField>("field")->Label(), "Count");
    EXPECT_EQ(first.Find<GroupBox>("box")->Title(), "Lines");
    EXPECT_FALSE(first.Find<ScrollView>("list")->ShowsVerticalScroller());
    EXPECT_TRUE(first.Find<ScrollView>("list")->ShowsHorizontalScroller());

    // Changing one copy must reach neither the other copy nor the parsed markup, from which a
    // further copy is made below.
    first.Find<TextField>("field")->SetValue("9");
    EXPECT_EQ(second.Find<TextField>("field")->Value(), "3");
    EXPECT_EQ(markup->Instantiate()->Find<TextField>("field")->Value(), "3");

    // In turn: an unknown element, an unknown attribute, a wrong outermost tag, a style value that
    // is no length, and a tag that is not closed. All of them must fail while parsing, before
    // anything is cloned.
    for (const char* bad : {"<markup><Slider/></markup>", "<markup><Label txt='x'/></markup>", "<panel/>",
                            "<markup><Label style='width: wide'/></markup>", "<markup><Label></markup>"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Markup::Parse(bad), Base::InvalidDataError);
    }
}

TEST_F(ElementTreeTest, CloningCopiesValuesButNoHandlers) {
    Button button("Go");
    button.SetName("go");
    button.AddClass("big");
    int clicks = 0;
    button.Clicked().Add([&] { ++clicks; });
    button.Add(std::make_shared<Label>("inner"));
    // Clone returns a pointer to the base type. The cast gives null if the copy has lost its real
    // type, which the assertion below catches.
    const auto copy = std::dynamic_pointer_cast<Button>(button.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Text(), "Go");
    EXPECT_TRUE(copy->HasClass("big"));
    ASSERT_EQ(copy->ChildCount(), 1);
    // Children are copied too: a shared child could not have both buttons as its parent.
    EXPECT_NE(copy->ChildAt(0), button.ChildAt(0));
    copy->Clicked().Raise();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ElementTreeTest, StyleSheetsCascadeFromTheRootAndOwnStyleWins) {
    const auto outer = StyleSheet::Parse(R"(
        /* every label */
        Label { color: #00ff00; font-size: 20; }
        .panel Label.note, #special { color: #0000ff; }
    )");
    // This sheet hangs on the panel, so it reaches note but not plain, which is a child of the
    // root.
    const auto inner = StyleSheet::Parse("Label { min-height: 48 } .note { color: #ffffff80 }");
    Element root;
    root.AddStyleSheet(outer);
    root.AddStyleSheet(outer); // present once
    EXPECT_EQ(root.StyleSheets().size(), 1u);
    auto panel = std::make_shared<Element>();
    panel->AddClass("panel");
    panel->AddStyleSheet(inner);
    auto note = std::make_shared<Label>();
    note->AddClass("note");
    auto plain = std::make_shared<Label>();
    root.Add(panel);
    panel->Add(note);
    root.Add(plain);

    // Computed holds the result of the last run, so the layout is repeated here to pick up a style
    // changed in between.
    const auto styleOf = [&](const Element& e) {
        UiLayout::Run(root, {0, 0, 100, 100}, 1);
        return e.Computed();
    };
    EXPECT_EQ(styleOf(*plain).color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(styleOf(*plain).minHeight, std::nullopt);
    // The inner sheet applies after the outer one, and only below its element.
    EXPECT_EQ(styleOf(*note).color, (Color{1, 1, 1, 128 / 255.0f}));
    EXPECT_EQ(styleOf(*note).minHeight, (Length{48, false}));
    // Sheets are merged property by property, so the size from the outer Label rule remains
    // although the inner sheet has a Label rule too. The panel matches neither and keeps 16.
    EXPECT_EQ(styleOf(*note).fontSize, 20);
    EXPECT_EQ(styleOf(*panel).fontSize, 16);
    note->OwnStyle().color = Colors::Black;
    EXPECT_EQ(styleOf(*note).color, Colors::Black);
}

TEST_F(ElementTreeTest, StyleSheetFaultsNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"A { color: red }", "line 1"},                       // unknown colour name
        {"A { }\n\nB { colour: #fff }", "line 3"},            // unknown property
        {"A { width: 10 }\nB { display: hidden }", "line 2"}, // bad keyword
        {"A { width: 10", "line 1"},                          // no closing brace
        {"/* open", "line 1"},                                // comment never closed
        {", { width: 1 }", "line 1"},                         // empty selector
    };
    for (const auto& [text, line] : cases) {
        SCOPED_TRACE(text);
        // A plain try block is used because the message has to be read as well as the type.
        // Reaching the line after Parse is itself a failure, and an exception of another type
        // escapes and fails the test.
        try {
            StyleSheet::Parse(text);
            ADD_FAILURE() << "no error";
        } catch (const Base::InvalidDataError& error) {
            EXPECT_THAT(error.Message(), testing::HasSubstr(line));
        }
    }
}
