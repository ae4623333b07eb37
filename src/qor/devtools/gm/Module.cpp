/*
 * Describes the panel's interfaces, model, views and presenters to the reflection system, so that
 * they can be found by type or name and built without being named in code. The presenters'
 * constructor parameters are listed by type, which is what a container needs to supply them.
 */
#include "qor/devtools/gm/Module.h"

#include "base/reflection/Registration.h"
#include "qor/devtools/gm/GmModel.h"
#include "qor/devtools/gm/GmPresenters.h"
#include "qor/devtools/markup/Module.h"

namespace Qor::Gm {

using namespace Runtime::GMPanel;
using Markup::IMarkupUIContract;
using Markup::MarkupBasePanel;
using Markup::MarkupBaseView;
using Markup::MarkupUIManager;

void RegisterModule() {
    static bool isRegistered = false;
    // The flag is set before the work starts, so a repeated or nested call returns at once and no
    // type is defined twice.
    if (std::exchange(isRegistered, true))
        return;
    // Has to come first: the entries below name IMarkupUIContract::IView, MarkupBaseView and
    // MarkupBasePanel as their bases.
    Markup::RegisterModule();
    Base::Assembly& assembly = Base::Assembly::Define("Qor.Gm");

    assembly.Interface<IGmContract::IModel>("Qor.Gm.Runtime.GMPanel.IGmContract.IModel");
    assembly.Interface<IGmContract::IView, IMarkupUIContract::IView>(
        "Qor.Gm.Runtime.GMPanel.IGmContract.IView");
    assembly.Interface<IGmContract::IKeyInfoView, IMarkupUIContract::IView>(
        "Qor.Gm.Runtime.GMPanel.IGmContract.IKeyInfoView");
    assembly.Class<GmModel, IGmContract::IModel, Base::Disposable>("Qor.Gm.Runtime.GMPanel.GmModel")
        .Factory([] { return GmModel::Make(); });
    assembly.Class<GmView, MarkupBaseView, IGmContract::IView>("Qor.Gm.Runtime.GMPanel.GmView").Factory([] {
        return MarkupBaseView::Make<GmView>();
    });
    assembly
        .Class<GmKeyInfoView, MarkupBaseView, IGmContract::IKeyInfoView>(
            "Qor.Gm.Runtime.GMPanel.GmKeyInfoView")
        .Factory([] { return MarkupBaseView::Make<GmKeyInfoView>(); });
    assembly
        .Class<GmItemParaBtn, MarkupBaseView, IMarkupUIContract::IView>(
            "Qor.Gm.Runtime.GMPanel.GmItemParaBtn")
        .Factory([] { return MarkupBaseView::Make<GmItemParaBtn>(); });
    // View and model are asked for by interface, so a container needs a mapping from each to a
    // class before it can build this presenter.
    assembly.Class<GmPresenter, MarkupBasePanel>("Qor.Gm.Runtime.GMPanel.GmPresenter")
        .Constructor<std::shared_ptr<IGmContract::IView>, std::shared_ptr<IGmContract::IModel>,
                     std::shared_ptr<MarkupUIManager>>({"view", "model", "host"})
        .Method("OnOpen", &GmPresenter::OnOpen);
    // Differs from the other two presenters: it takes the concrete form as its view, and its
    // OnOpen expects the id of the element to show.
    assembly.Class<GmParaBtnPresenter, MarkupBasePanel>("Qor.Gm.Runtime.GMPanel.GmParaBtnPresenter")
        .Constructor<std::shared_ptr<GmItemParaBtn>, std::shared_ptr<IGmContract::IModel>,
                     std::shared_ptr<MarkupUIManager>>({"view", "model", "host"})
        .Method("OnOpen", &GmParaBtnPresenter::OnOpen, {"gmDataId"});
    assembly.Class<GmKeyInfoPresenter, MarkupBasePanel>("Qor.Gm.Runtime.GMPanel.GmKeyInfoPresenter")
        .Constructor<std::shared_ptr<IGmContract::IKeyInfoView>, std::shared_ptr<IGmContract::IModel>,
                     std::shared_ptr<MarkupUIManager>>({"view", "model", "host"})
        .Method("OnOpen", &GmKeyInfoPresenter::OnOpen);
}

} // namespace Qor::Gm
