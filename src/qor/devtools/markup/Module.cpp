/*
 * Describes the panel kit to the reflection system, which is how the container finds constructors
 * and how types are known by name. A static flag lets the work run on the first call only.
 */
#include "qor/devtools/markup/Module.h"

#include "base/reflection/Registration.h"
#include "engine/ui/elements/Module.h"
#include "qor/devtools/markup/Container.h"
#include "qor/devtools/markup/MarkupBasePanel.h"
#include "qor/devtools/markup/MarkupBaseView.h"
#include "qor/devtools/markup/MarkupUIManager.h"

namespace Qor::Markup {

void RegisterModule() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    // Comes first, so that the engine's UI types are known before the kit's own.
    Engine::Ui::RegisterUiElementsModule();
    Base::Assembly& assembly = Base::Assembly::Define("Qor.Markup");

    assembly.Interface<Base::Disposable>("System.IDisposable").Method("Dispose", &Base::Disposable::Dispose);
    assembly.Interface<IMarkupUIContract::IView>("Qor.Markup.IMarkupUIContract.IView");
    assembly.Class<Container, Base::Disposable>("Qor.Markup.Container").Constructor<>();
    // No constructor is registered for this abstract base; a derived panel registers its own.
    assembly.Class<MarkupBasePanel, Base::Disposable>("Qor.Markup.MarkupBasePanel")
        .Method("Init", &MarkupBasePanel::Init)
        .Method("Open", &MarkupBasePanel::Open)
        .Method("Close", &MarkupBasePanel::Close);
    assembly.Class<MarkupBaseView, Base::Disposable>("Qor.Markup.MarkupBaseView")
        .Method("SetUss", &MarkupBaseView::SetUss, {"ussName", "className"});
    // The container fills this parameter with itself, so the manager can be resolved like any
    // other type.
    assembly.Class<MarkupUIManager, Base::Disposable>("Qor.Markup.MarkupUIManager")
        .Constructor<std::shared_ptr<Container>>({"container"})
        .Method("CloseAll", &MarkupUIManager::CloseAll, {"dispose"});
}

} // namespace Qor::Markup
