/*
 * Switches the GM tools on and off and passes path-based calls on to the model. Turning on builds
 * a container, resolves the UI manager from it and opens the overlay; turning off tears these down
 * in reverse. A set m_Container is what marks the system as on, and the other calls reach the
 * model through it. While it is off they do nothing, or answer false or an empty value, and
 * nothing is queued for later.
 */
#include "qor/devtools/gm/GmSystem.h"

#include "base/reflection/Type.h"
#include "base/text/Text.h"
#include "qor/common/D.h"
#include "qor/devtools/gm/GmModel.h"
#include "qor/devtools/gm/GmPresenters.h"
#include "qor/devtools/gm/Module.h"
#include "qor/devtools/markup/Container.h"
#include "qor/devtools/markup/MarkupUIManager.h"

namespace Qor::Gm::Runtime {

using namespace GMPanel;

namespace {

// An absent list stays absent rather than becoming an empty one, so the model can tell the two
// apart. "id,count" gives the texts "id" and "count".
std::optional<Texts> SplitList(const std::optional<std::string>& list) {
    if (!list)
        return std::nullopt;
    Texts pieces;
    for (std::string& piece : Base::Split(*list, ','))
        pieces.emplace_back(std::move(piece));
    return pieces;
}

} // namespace

void GmSystem::ContainerBuild() {
    RegisterModule();
    m_Container = std::make_shared<Markup::Container>();
    m_Container->RegisterType(Base::TypeOf<IGmContract::IModel>(), Base::TypeOf<GmModel>());
    m_Container->RegisterType(Base::TypeOf<IGmContract::IKeyInfoView>(), Base::TypeOf<GmKeyInfoView>());
    m_Container->RegisterType(Base::TypeOf<IGmContract::IView>(), Base::TypeOf<GmView>());
    m_Container->RegisterType(Base::TypeOf<Markup::MarkupUIManager>(),
                              Base::TypeOf<Markup::MarkupUIManager>());
}

void GmSystem::SetActive(bool flag) {
    if (flag) {
        if (const D* log = D::I())
            log->Log("Gm系统启动");
        // Already on: a second build would replace the container and lose the buttons added so
        // far.
        if (m_Container)
            return;
        ContainerBuild();
        m_UiMgr = m_Container->Resolve<Markup::MarkupUIManager>();
        m_UiMgr->Open<GmKeyInfoPresenter>({});
        return;
    }
    if (!m_Container)
        return;
    // Forgotten first: what the disposal runs may call in again.
    const auto container = std::exchange(m_Container, nullptr);
    const auto host = std::exchange(m_UiMgr, nullptr);
    host->CloseAll(true);
    host->Dispose();
    container->Dispose();
}

// Callers need each Resolve to give the same model, else a button added by one call would be
// unknown to the next.
std::shared_ptr<IGmContract::IModel> GmSystem::Model() const {
    return m_Container ? m_Container->Resolve<IGmContract::IModel>() : nullptr;
}

bool GmSystem::HasButton(std::string_view path) const {
    const auto model = Model();
    return model && model->HasButtonData(Base::Split(path, '/'));
}

void GmSystem::AddButton(std::string_view path, const Base::Delegate& del,
                         const std::optional<std::string>& paraNames, bool isPop,
                         const std::optional<std::string>& paraValues) {
    // Both lists are now optional Texts, which selects the overload below rather than this one
    // again.
    AddButton(path, del, SplitList(paraNames), isPop, SplitList(paraValues));
}

void GmSystem::AddButton(std::string_view path, const Base::Delegate& del,
                         const std::optional<Texts>& paraNameArr, bool isPop,
                         const std::optional<Texts>& paraValueArr) {
    if (const auto model = Model())
        model->CreateButtonData(Base::Split(path, '/'), del.target, del.method, paraNameArr, isPop,
                                paraValueArr);
}

void GmSystem::RemoveButton(std::string_view path) {
    if (const auto model = Model())
        model->RemoveButtonData(Base::Split(path, '/'));
}

void GmSystem::AddTitleTextItem(std::string_view path, const std::optional<std::string>& value) {
    // The text belongs to the parent of the last segment: for "Shop/Gold/Note" that is the element
    // at "Shop/Gold".
    if (const auto model = Model())
        model->FreshTextData(model->GetParentDataIdByPath(Base::Split(path, '/')), value);
}

void GmSystem::AddKeyInfoItem(const Base::Delegate& del, float interval) {
    if (const auto model = Model())
        model->CreateKeyInfoData(interval, del.target, del.method);
}

void GmSystem::RemoveKeyInfoItem(const Base::Delegate& del) {
    // Only the method is passed on, so the delegate's target plays no part in choosing the line.
    if (const auto model = Model())
        model->RemoveKeyInfoData(del.method);
}

// Runs a button without the menu; a pop-up one runs at once, with no form. A task it returns goes
// to the caller and is not awaited here.
Base::Value GmSystem::HotCallGmCmdByPath(std::string_view path) {
    const auto model = Model();
    if (!model)
        return {};
    const Path segments = Base::Split(path, '/');
    const auto parent = model->GetGmDataById(model->GetParentDataIdByPath(segments));
    if (!parent || !parent->Children)
        return {};
    // Walked as a copy, since the command may add or remove siblings. The first child with the
    // title decides: if it is not a button, the answer is empty and later ones are not tried.
    for (const auto& child : std::vector(*parent->Children))
        if (child->Title == segments.back()) {
            const auto button = std::dynamic_pointer_cast<GmButtonData>(child);
            return button ? button->Invoke() : Base::Value();
        }
    return {};
}

// Closes the menu alone; the overlay stays open and the system stays on.
void GmSystem::CloseGmPanel() {
    if (m_UiMgr && m_UiMgr->IsOpened<GmPresenter>())
        m_UiMgr->Close<GmPresenter>(false);
}

} // namespace Qor::Gm::Runtime
