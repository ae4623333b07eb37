/*
 * Checks the markup toolkit in layers: the container that makes and disposes objects, the views
 * built from markup, the host that opens and closes panels, and the event streams of elements. The
 * test types write each step of their life into s_Journal, so most checks compare an order of
 * events instead of a state. Types are registered for reflection once per process, while each test
 * gets a fresh container and resolves its host, views and panels from it. The markup, style and
 * settings files have to be in the package before anything is resolved.
 */
#include "base/Error.h"
#include "base/reflection/Registration.h"
#include "base/streams/CompositeDisposable.h"
#include "engine/ui/elements/Style.h"
#include "engine/ui/elements/UiDocument.h"
#include "engine/ui/elements/Widgets.h"
#include "qor/devtools/markup/Container.h"
#include "qor/devtools/markup/MarkupBasePanel.h"
#include "qor/devtools/markup/MarkupBaseView.h"
#include "qor/devtools/markup/MarkupUIManager.h"
#include "qor/devtools/markup/Module.h"
#include "qor/devtools/markup/PanelElementExtensions.h"
#include "support/EngineTest.h"

using namespace Qor::Markup;
using namespace Engine::Ui;
using testing::ElementsAre;

namespace {

// Shared by all the tests, so the fixture empties it at both ends.
std::vector<std::string> s_Journal;

struct IA {
    virtual ~IA() = default;
};
// Logs each making and disposing, so the number of entries shows how many objects the container
// made.
struct A final : IA, Base::Disposable {
    A() { s_Journal.push_back("make A"); }
    void Dispose() override { s_Journal.push_back("dispose A"); }
};
struct IB {
    virtual ~IB() = default;
};
struct B final : IB, Base::Disposable {
    // Both arguments come from the container, which has to make an IA before it can make this:
    // "make A" comes ahead of "make B".
    B(std::shared_ptr<IA> a, std::shared_ptr<MarkupUIManager> host) : a(std::move(a)), host(std::move(host)) {
        s_Journal.push_back("make B");
    }
    void Dispose() override {
        s_Journal.push_back("dispose B");
        host->Dispose(); // the container disposes the host too: the second time must do nothing
    }
    std::shared_ptr<IA> a;
    std::shared_ptr<MarkupUIManager> host;
};
// Registered without a constructor, so the container cannot make one.
struct Hidden {};

// The name handed to the base picks the markup file TestView.markup. The style step and the built
// step are overridden to leave traces a test can read: a class name and the label found in the
// markup.
class TestView final : public MarkupBaseView, public IMarkupUIContract::IView {
public:
    TestView() : MarkupBaseView("TestView") {}
    std::shared_ptr<Label> title;

protected:
    void InitStyleSheets() override { SetUss("TestStyle", "mine"); }
    void OnBuilt() override { title = Find<Label>("m_title"); }
};

// No markup of this name is written to the package, so it stands for a view whose file cannot be
// found. It sets no style either.
class MissingView final : public MarkupBaseView, public IMarkupUIContract::IView {
public:
    MissingView() : MarkupBaseView("NoSuchView") {}
};

class TestPanel final : public MarkupBasePanel {
public:
    explicit TestPanel(std::shared_ptr<TestView> view) : MarkupBasePanel(std::move(view)) {}
    // Not an override: it is registered by name, which lets each panel choose its own parameters,
    // none here and a number in CountPanel.
    void OnOpen() { s_Journal.push_back("open Test"); }

protected:
    void OnInit() override { s_Journal.push_back("init Test"); }
    void RegisterListener() override { s_Journal.push_back("listen Test"); }
    void UnRegisterListener() override { s_Journal.push_back("unlisten Test"); }
    void OnClose() override { s_Journal.push_back("close Test"); }
    void OnDispose() override { s_Journal.push_back("dispose Test"); }
};

// Overrides neither OnInit nor OnClose, so the journal shows no "init Count" or "close Count". Its
// view has no markup, yet the panel can still be opened.
class CountPanel final : public MarkupBasePanel {
public:
    explicit CountPanel(std::shared_ptr<MissingView> view) : MarkupBasePanel(std::move(view)) {}
    void OnOpen(std::int32_t count) { s_Journal.push_back(fmt::format("open Count {}", count)); }

protected:
    void RegisterListener() override { s_Journal.push_back("listen Count"); }
    void UnRegisterListener() override { s_Journal.push_back("unlisten Count"); }
    void OnDispose() override {}
};

void RegisterTestTypes() {
    static bool done = false;
    // exchange sets the flag and gives its old value: false on the first call, which goes on, and
    // true afterwards, which returns.
    if (std::exchange(done, true))
        return;
    RegisterModule();
    Base::Assembly& assembly = Base::Assembly::Define("Tests.MarkupKit");
    assembly.Interface<IA>("Tests.IA");
    assembly.Interface<IB>("Tests.IB");
    assembly.Class<A, IA, Base::Disposable>("Tests.A").Constructor<>();
    assembly.Class<B, IB, Base::Disposable>("Tests.B")
        .Constructor<std::shared_ptr<IA>, std::shared_ptr<MarkupUIManager>>({"a", "host"});
    assembly.Class<Hidden>("Tests.Hidden");
    // Views are made by a factory because a virtual call inside the base constructor would not
    // reach the overrides in TestView; building has to follow construction.
    assembly.Class<TestView, MarkupBaseView, IMarkupUIContract::IView>("Tests.TestView").Factory([] {
        return MarkupBaseView::Make<TestView>();
    });
    assembly.Class<MissingView, MarkupBaseView, IMarkupUIContract::IView>("Tests.MissingView").Factory([] {
        return MarkupBaseView::Make<MissingView>();
    });
    assembly.Class<TestPanel, MarkupBasePanel>("Tests.TestPanel")
        .Constructor<std::shared_ptr<TestView>>({"view"})
        .Method("OnOpen", &TestPanel::OnOpen);
    assembly.Class<CountPanel, MarkupBasePanel>("Tests.CountPanel")
        .Constructor<std::shared_ptr<MissingView>>({"view"})
        .Method("OnOpen", &CountPanel::OnOpen, {"count"});
}

class MarkupKitTest : public Testing::EngineTest {
protected:
    MarkupKitTest() {
        s_Journal.clear();
        RegisterTestTypes();
        // The label m_title is what TestView looks up once it is built.
        m_Package.Write("built-in/Markup/TestView.markup",
                        R"(<markup><Label name="m_title" text="Title"/><Button name="m_ok"/></markup>)");
        m_Package.Write("built-in/Uss/TestStyle.style", ".mine { padding: 4 }");
        m_Package.Write("built-in/PanelSettings.asset",
                        R"({"type": "Engine.Ui.PanelSettings", "fields": {}})");
        Engine::Application::Facts().screenDpi = 320;
    }
    ~MarkupKitTest() override {
        // Some tests have disposed the container already, so a second Dispose must do nothing. The
        // journal is emptied afterwards because disposing writes to it.
        m_Container->Dispose();
        s_Journal.clear();
    }

    std::shared_ptr<MarkupUIManager> Host() { return m_Container->Resolve<MarkupUIManager>(); }

    // Held by shared_ptr because resolving Container gives back this very pointer.
    std::shared_ptr<Container> m_Container = std::make_shared<Container>();
};

} // namespace

TEST_F(MarkupKitTest, TheContainerMakesEachRequestedTypeOnceAndDisposesInTheOrderMade) {
    m_Container->RegisterType(Base::TypeOf<IA>(), Base::TypeOf<A>());
    m_Container->RegisterType(Base::TypeOf<IB>(), Base::TypeOf<B>());
    EXPECT_THROW(m_Container->RegisterType(Base::TypeOf<IB>(), Base::TypeOf<B>()), Base::ArgumentError);
    // Resolved ahead of B, so B must receive this same host and not a new one.
    const auto host = Host();
    const auto b = m_Container->Resolve<IB>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(m_Container->Resolve<IB>(), b);
    const auto& made = dynamic_cast<B&>(*b);
    EXPECT_EQ(made.host, host);
    EXPECT_EQ(made.a, m_Container->Resolve<IA>());
    EXPECT_NE(m_Container->Resolve<A>(), made.a); // cached under the type asked for
    // The first A was made for IA, on the way to B; the second was made when A itself was asked
    // for. The repeated requests for IB and IA made nothing.
    EXPECT_THAT(s_Journal, ElementsAre("make A", "make B", "make A"));
    EXPECT_EQ(m_Container->Resolve<Container>(), m_Container);

    EXPECT_EQ(m_Container->Resolve<Hidden>(), nullptr);
    EXPECT_THAT(TakeMessages(), testing::Contains(testing::HasSubstr("Gm容器解析,Hidden 没有构造函数")));

    s_Journal.clear();
    m_Container->Dispose();
    // Three objects, three entries, in the order they were made: the A behind IA, then B, then the
    // A asked for directly.
    EXPECT_THAT(s_Journal, ElementsAre("dispose A", "dispose B", "dispose A"));
    Step();
    EXPECT_FALSE(host->Document());
}

TEST_F(MarkupKitTest, AViewIsStyledByItsOwnOverrideAfterItsMarkupIsIn) {
    const auto view = m_Container->Resolve<TestView>();
    ASSERT_NE(view->title, nullptr);
    EXPECT_EQ(view->title->Text(), "Title");
    EXPECT_THAT(view->Classes(), ElementsAre("mine"));
    ASSERT_EQ(view->StyleSheets().size(), 1u);
    // Setting the same sheet again swaps the class name, "mine" for "again", and does not add the
    // sheet a second time.
    view->SetUss("TestStyle", "again");
    EXPECT_EQ(view->StyleSheets().size(), 1u);
    EXPECT_THAT(view->Classes(), ElementsAre("again"));
    view->Dispose();
    view->Dispose();
    EXPECT_FALSE(view->GetMarkup());

    // A view without markup is still made, just empty; the missing file is reported in the log.
    const auto missing = m_Container->Resolve<MissingView>();
    EXPECT_EQ(missing->ChildCount(), 0);
    EXPECT_TRUE(missing->Classes().empty());
    EXPECT_THAT(TakeMessages(), testing::Contains(testing::HasSubstr("NoSuchView：")));
}

TEST_F(MarkupKitTest, TheHostOpensClosesAndRaisesPanels) {
    const auto host = Host();
    const auto& settings = host->Document()->panelSettings;
    EXPECT_EQ(settings->scaleMode, Engine::Ui::PanelScaleMode::ConstantPhysicalSize);
    EXPECT_EQ(settings->referenceDpi, 240);
    EXPECT_EQ(settings->sortingOrder, 99000);
    const auto& root = host->Document()->Root();

    host->SetOrderIndexToTop<TestPanel>(); // never opened: nothing, also on an empty root
    host->Open<TestPanel>();
    host->Open<TestPanel>();
    // The second Open finds the panel open and does nothing, so each step appears once.
    EXPECT_THAT(s_Journal, ElementsAre("init Test", "listen Test", "open Test"));
    const auto panel = m_Container->Resolve<TestPanel>();
    EXPECT_EQ(root->ChildAt(0), std::dynamic_pointer_cast<Element>(panel->View));

    // The values in the list become the arguments of OnOpen: 7 arrives as count.
    host->Open<CountPanel>({Base::Value::Of(std::int32_t{7})});
    EXPECT_EQ(root->ChildCount(), 2);
    EXPECT_THAT(s_Journal,
                ElementsAre("init Test", "listen Test", "open Test", "listen Count", "open Count 7"));
    // Moves the view from index 0 to the last place, 1, where it is drawn over the other.
    host->SetOrderIndexToTop<TestPanel>();
    EXPECT_EQ(root->ChildAt(1), std::dynamic_pointer_cast<Element>(panel->View));
    EXPECT_TRUE(host->IsOpened<CountPanel>());

    s_Journal.clear();
    host->CloseAll(false);
    EXPECT_THAT(s_Journal, ElementsAre("unlisten Test", "close Test", "unlisten Count")); // oldest first
    EXPECT_EQ(root->ChildCount(), 0);
    host->SetOrderIndexToTop<TestPanel>(); // closed: its view stays off the screen
    EXPECT_EQ(root->ChildCount(), 0);

    s_Journal.clear();
    host->Close<TestPanel>(true); // not open, but kept: its close runs again
    // After a close with true, Open starts again from init. The panel is nevertheless the same
    // object, because the container still holds it.
    host->Open<TestPanel>();
    EXPECT_EQ(m_Container->Resolve<TestPanel>(), panel);
    EXPECT_THAT(s_Journal,
                ElementsAre("unlisten Test", "close Test", "init Test", "listen Test", "open Test"));
}

TEST_F(MarkupKitTest, AnOnOpenThatDoesNotFitFailsAfterThePanelListens) {
    const auto host = Host();
    // OnOpen needs a number and gets none. The call fails after the listeners were registered, so
    // "listen Count" is in the journal although the panel does not count as open.
    EXPECT_THROW(host->Open<CountPanel>(), Base::Error);
    EXPECT_THAT(s_Journal, ElementsAre("listen Count"));
    EXPECT_FALSE(host->IsOpened<CountPanel>());
    m_Container->Dispose();
    // The test's own pointer keeps the host alive after the container is disposed, and opening a
    // panel on it is then an error.
    EXPECT_THROW(host->Open<TestPanel>(), Base::ObjectDisposedError);
}

TEST_F(MarkupKitTest, ElementStreamsAttachPerSubscriptionAndHoldTheirElementWeakly) {
    auto button = std::make_shared<Engine::Ui::Button>("b");
    auto field = std::make_shared<TextField>();
    int first = 0, second = 0;
    std::vector<std::string> values;
    Base::CompositeDisposable subscriptions;
    const auto clicks = PanelElementExtensions::ClickAsObservable(button);
    // Kept apart from the others so that it can be ended alone; both subscriptions come from the
    // one stream in clicks.
    Base::Subscription one = clicks.Subscribe([&](Base::Unit) { ++first; });
    subscriptions.Add(clicks.Subscribe([&](Base::Unit) { ++second; }));
    subscriptions.Add(PanelElementExtensions::ValueChangedAsObservable(field).Subscribe(
        [&](const std::string& v) { values.push_back(v); }));
    std::vector<std::string> targets;
    // Declared as a plain Element, so its stream carries the click event itself, where the
    // button's carries just a Unit.
    const std::shared_ptr<Element> parent = std::make_shared<Element>();
    parent->SetName("parent");
    parent->Add(button);
    subscriptions.Add(
        PanelElementExtensions::ClickAsObservable(parent).Subscribe([&](const ClickEvent& click) {
            targets.push_back(click.target->Name() + "@" + click.current->Name());
        }));
    // Named after the subscriptions were made: the name is read when a click arrives.
    button->SetName("button");

    // The first click reaches both counters. After one is disposed the second click reaches just
    // the other, giving 1 and 2, while the parent hears both clicks bubble up from the button.
    UiDocument::Click(button, {});
    one.Dispose();
    UiDocument::Click(button, {});
    field->SetValue("7");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_THAT(values, ElementsAre("7"));
    EXPECT_THAT(targets, ElementsAre("button@parent", "button@parent"));

    std::weak_ptr<Engine::Ui::Button> weak = button;
    // The parent and the local pointer are the two owners; with both gone the button must expire,
    // although clicks is still there.
    parent->Clear();
    button.reset();
    EXPECT_TRUE(weak.expired()); // the stream does not keep it
    // Subscribing once the element is gone gives a subscription that has already ended, not an
    // error.
    EXPECT_TRUE(clicks.Subscribe([](Base::Unit) {}).IsDisposed());
    subscriptions.Dispose();
}
