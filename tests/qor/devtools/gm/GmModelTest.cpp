/*
 * Drives a GmModel directly, with no panel on screen, through the calls the GM system and its
 * views rely on. The fixture's own model starts empty, so ids run from 1 in the order a case adds
 * elements, with 0 for the root, and the cases address elements by those literal numbers. Each
 * change the model publishes lands in m_Changes, which lets a case check both the resulting tree
 * and who was told about it. The last case builds a second model with GmModel::Make, which
 * collects the attributed members instead.
 */
#include "GmFixture.h"
#include "engine/console/ConsoleCommands.h"
#include "qor/devtools/gm/GmModel.h"

using namespace Qor::Gm::Runtime::GMPanel;
using namespace GmTesting;
using testing::ElementsAre;

namespace {

// Target for the buttons. Two and List keep their arguments in got, so a case can see what Invoke
// passed; None has no parameters and Same gives one constant text, which the key-info case needs.
struct Methods {
    std::vector<std::string> got;
    void Two(std::string a, std::string b) { got = {a, b}; }
    void List(std::vector<std::string> values) { got = values; }
    void None() {}
    std::string Same() { return "same"; }
};

const Base::Type& MethodsType() {
    // The static initializer runs on the first call only, so the types are registered once however
    // many cases build the fixture.
    static const bool registered = [] {
        // The braces around "b" give that parameter the declared default "x"; the expected field
        // values below depend on it, while "a" has none.
        Base::Assembly::Define("Tests.GmModel")
            .Class<Methods>("Tests.Methods")
            .Constructor<>()
            .Method("Two", &Methods::Two, {"a", {"b", std::string("x")}})
            .Method("List", &Methods::List, {"values"})
            .Method("None", &Methods::None)
            .Method("Same", &Methods::Same);
        return true;
    }();
    (void)registered;
    return Base::TypeOf<Methods>();
}

// Cases compare the result by pointer, so the lookup has to give the same Method object for the
// same name on each call.
const Base::Method* MethodOf(std::string_view name) {
    return MethodsType().FindMethod(name, Base::BindingFlags::Public | Base::BindingFlags::Instance);
}

class GmModelTest : public GmTest {
protected:
    GmModelTest() {
        m_Model = std::make_shared<GmModel>(); // not collected: the tree holds only what a case adds
        // Subscribed before a case can add anything, so m_Changes holds the full history from the
        // first element on.
        m_Model->OnDataChange().Subscribe([this](std::int32_t id) { m_Changes.push_back(id); });
        m_Target = MethodsType().Create();
    }

    // Leaving out names or values passes an empty optional, so the field names and values then
    // come from the method's declaration alone.
    void Add(const Path& path, std::string_view method, std::optional<Texts> names = {},
             std::optional<Texts> values = {}) {
        m_Model->CreateButtonData(path, m_Target, MethodOf(method), names, false, values);
    }

    std::shared_ptr<GmModel> m_Model;
    Base::Value m_Target;
    // Ids in the order published. For an added element the id is its parent's: adding A/B/Run
    // publishes 2, the id of B.
    std::vector<std::int32_t> m_Changes;
};

} // namespace

TEST_F(GmModelTest, PathsMakeFoldersOnTheWayAndTheFirstElementAtAPathWins) {
    // Makes folder A as 1, folder B as 2 and the button Run as 3.
    Add({"A", "B", "Run"}, "None");
    Add({"A", "B", "Run"}, "Two");               // ignored
    m_Model->CreateTextData({"A", "B"}, "text"); // at B's path: a text titled B, under A
    Add({"A", "B"}, "None");                     // ignored, whatever kind is there
    std::vector<std::tuple<int, int, int, std::string>> tree;
    // The refused adds use up no id: the text made after the first refusal gets 4, directly after
    // Run's 3.
    for (int id = 1; id <= 4; ++id) {
        const auto e = m_Model->GetGmDataById(id);
        tree.emplace_back(e->UuId, e->ParentId, e->Level, e->Title);
    }
    EXPECT_THAT(tree, ElementsAre(std::tuple(1, 0, 1, "A"), std::tuple(2, 1, 2, "B"),
                                  std::tuple(3, 2, 3, "Run"), std::tuple(4, 1, 2, "B")));
    EXPECT_THAT(m_Changes, ElementsAre(2, 1)); // making folders tells nothing
    // Still None: the later add with Two at the same path did not replace the method.
    EXPECT_EQ(std::dynamic_pointer_cast<GmButtonData>(m_Model->GetGmDataById(3))->MethodInfo,
              MethodOf("None"));
    EXPECT_TRUE(m_Model->HasButtonData({"A", "B", "Run"}));
    EXPECT_FALSE(m_Model->HasButtonData({"A", "Run"}));
    // The last part of the path is dropped and need not exist. A one-part path gives the root, 0;
    // A/B/x gives folder B, 2, and not the text B, 4; a folder missing on the way gives -1.
    EXPECT_EQ(m_Model->GetParentDataIdByPath({"x"}), 0);
    EXPECT_EQ(m_Model->GetParentDataIdByPath({"A", "B", "x"}), 2);
    EXPECT_EQ(m_Model->GetParentDataIdByPath({"A", "Missing", "x"}), -1);
}

TEST_F(GmModelTest, ParameterButtonsFormTheirFieldsFromNamesDefaultsAndValues) {
    // One button to make and the fields expected of it. In wantValues nullopt means the field has
    // no value at all, which is not the same as an empty text.
    struct Case {
        const char* method;
        std::optional<Texts> names, values;
        Texts wantNames, wantValues;
        bool isArray;
    };
    // In the first case the empty name falls back to the declared "a", while "Second" replaces
    // "b".
    const Case cases[] = {
        {"Two", Texts{"", "Second"}, {}, {"a", "Second"}, {std::nullopt, "x"}, false},
        {"Two", {}, Texts{"1", "2"}, {"a", "b"}, {"1", "x"}, false}, // a declared default beats a given value
        // Every given value reaches its field of a list, not only the first.
        {"List", Texts{"p", "q", "r"}, Texts{"1", "2", "3"}, {"p", "q", "r"}, {"1", "2", "3"}, true},
        {"List", {}, {}, {"values"}, {std::nullopt}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Each add publishes one change, so the titles run b0, b1, b2, b3. They must differ,
        // because a second add at a used path is ignored and the check would then read the
        // previous button.
        const std::string title = fmt::format("b{}", m_Changes.size());
        Add({title}, c.method, c.names, c.values);
        // The newest element is the root's last child. The cast gives null if the model made a
        // plain button for a method with parameters.
        const auto button = std::dynamic_pointer_cast<GmParameterButtonData>(
            m_Model->GetGmDataById(m_Model->GetGmDataById(0)->Children->back()->UuId));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->ParaNames, c.wantNames);
        EXPECT_EQ(button->ParaValues, c.wantValues);
        EXPECT_EQ(button->ParaIsArray, c.isArray);
    }
    // Element 3 comes from the third case, List with three values; the three fields are gathered
    // into one vector argument.
    const auto list = std::dynamic_pointer_cast<GmParameterButtonData>(m_Model->GetGmDataById(3));
    list->Invoke();
    EXPECT_THAT(m_Target.As<Methods&>().got, ElementsAre("1", "2", "3"));
    const auto two = std::dynamic_pointer_cast<GmParameterButtonData>(m_Model->GetGmDataById(1));
    // Replaces the field values as an edit would. The default "x" of b gives way to "right", since
    // the call reads ParaValues when it runs.
    two->ParaValues = {"left", "right"};
    two->Invoke();
    EXPECT_THAT(m_Target.As<Methods&>().got, ElementsAre("left", "right"));
}

TEST_F(GmModelTest, RemovingAButtonTakesItsSubtreeAndMakesNoFolders) {
    // Folder F becomes 1, One 2 and Two 3.
    Add({"F", "One"}, "None");
    Add({"F", "Two"}, "None");
    m_Changes.clear();
    m_Model->RemoveButtonData({"F"});
    // Two changes of F, one for each button taken from it, then one of the root as F itself goes.
    EXPECT_THAT(m_Changes, ElementsAre(1, 1, 0));
    for (int id : {1, 2, 3})
        EXPECT_NE(m_Model->GetGmDataById(id), nullptr); // removed elements stay addressable
    EXPECT_TRUE(m_Model->GetGmDataById(0)->Children->empty());

    m_Changes.clear();
    m_Model->RemoveButtonData({"X", "Y"});
    EXPECT_TRUE(m_Model->GetGmDataById(0)->Children->empty()); // no folder X appears in the menu
    EXPECT_THAT(m_Changes, ElementsAre());
    Add({"X", "Y"}, "None");
    EXPECT_TRUE(m_Model->HasButtonData({"X", "Y"}));
}

TEST_F(GmModelTest, ATitleTextIsMadeOnceAndTakesItsElementsTitle) {
    Add({"F", "One"}, "None");
    m_Model->FreshTextData(1, "first");
    // Element 1 is folder F. The first call adds a text to it and the second finds that text and
    // rewrites it, so F ends with two children: One and the text.
    m_Model->FreshTextData(1, "second");
    // -1 is what a failed path lookup gives; it is passed over without an error, unlike the
    // unknown id 99 below, which throws.
    m_Model->FreshTextData(-1, "ignored");
    const auto& children = *m_Model->GetGmDataById(1)->Children;
    ASSERT_EQ(children.size(), 2u);
    const auto text = std::dynamic_pointer_cast<GmTextData>(children[1]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Title, "F");
    EXPECT_EQ(text->TextInfo, "second");
    EXPECT_THROW(m_Model->FreshToggleData(99, true), Base::KeyNotFoundError);
}

TEST_F(GmModelTest, KeyInfoLinesPublishOnlyNewTextsAndStopWithTheirTimers) {
    std::vector<KeyInfoChange> changes;
    m_Model->OnKeyInfoDataChange().Subscribe([&](const KeyInfoChange& c) { changes.push_back(c); });
    std::vector<std::int32_t> removed;
    m_Model->OnKeyInfoDataRemove().Subscribe([&](std::int32_t key) { removed.push_back(key); });
    m_Model->CreateKeyInfoData(0.1f, m_Target, MethodOf("Same"));
    EXPECT_EQ(m_Model->GetGmKeyInfoDataList().begin()->first, 1);
    Step(30);
    // Same gives the same text at each reading, so thirty steps bring a single change.
    EXPECT_THAT(changes, ElementsAre(KeyInfoChange{1, "same"}));
    EXPECT_EQ(m_Model->TimerCount(), 1u);
    // Removal goes by method, not by key; subscribers get the key, 1, and the timer count drops to
    // zero with the line.
    m_Model->RemoveKeyInfoData(MethodOf("Same"));
    EXPECT_THAT(removed, ElementsAre(1));
    EXPECT_EQ(m_Model->TimerCount(), 0u);
}

TEST_F(GmModelTest, CollectsAttributedMembersAsButtonsTogglesLinesAndConsoleCommands) {
    const auto model = GmModel::Make();
    EXPECT_TRUE(model->HasButtonData({"Debug", "Hello"}));
    EXPECT_TRUE(model->HasButtonData({"Debug", "Fog"}));
    EXPECT_TRUE(model->HasButtonData({"Weather", "Wind"}));
    EXPECT_EQ(model->GetGmKeyInfoDataList().size(), 1u);
    // No step has run since Make, so the first text was read while the model was being built.
    EXPECT_EQ(model->GetGmKeyInfoDataList().begin()->second->KeyInfo, "frame 1");
    EXPECT_TRUE(Engine::ConsoleCommands::Contains("Hello"));
    EXPECT_FALSE(Engine::ConsoleCommands::Contains("Fog")); // toggles are no commands
    EXPECT_FALSE(Engine::ConsoleCommands::Contains("Frame"));

    // A toggle whose property changes elsewhere is read again within its interval.
    std::shared_ptr<GmToggleData> toggle;
    // The lookup drops "Fog" and gives the Debug folder, whose children are then searched by
    // title.
    for (const auto& child : *model->GetGmDataById(model->GetParentDataIdByPath({"Debug", "Fog"}))->Children)
        if (child->Title == "Fog")
            toggle = std::dynamic_pointer_cast<GmToggleData>(child);
    ASSERT_NE(toggle, nullptr);
    const std::int32_t fogId = toggle->UuId;
    std::vector<std::int32_t> changes;
    model->OnDataChange().Subscribe([&](std::int32_t id) { changes.push_back(id); });
    // Written straight to the object, past the model, so toggle->Value can follow only when the
    // model reads the property again. That publishes Debug's id once; later readings that find no
    // difference publish nothing.
    toggle->Instance.As<Cheats&>().fog = true;
    Step(40);
    EXPECT_TRUE(toggle->Value);
    EXPECT_THAT(changes, ElementsAre(toggle->ParentId));
    // The opposite direction: setting the toggle through the model writes the property of the
    // object.
    model->FreshToggleData(fogId, false);
    EXPECT_FALSE(toggle->Instance.As<Cheats&>().fog);

    const int frames = toggle->Instance.As<Cheats&>().frames;
    // The test's own pointer keeps the toggle and its Instance usable after the model is disposed.
    model->Dispose();
    Step(60);
    EXPECT_EQ(toggle->Instance.As<Cheats&>().frames, frames); // its timers are gone
    EXPECT_EQ(model->TimerCount(), 0u);
}
