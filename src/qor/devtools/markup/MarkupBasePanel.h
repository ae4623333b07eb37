#pragma once

#include "base/streams/Disposable.h"
#include "qor/devtools/markup/IMarkupUIContract.h"

#include <memory>
#include <utility>

namespace Qor::Markup {

/// The presenter of a panel that `MarkupUIManager` opens and closes. A derived panel takes its view, and
/// whatever else it needs, in its one public constructor, which the container fills.
///
/// Main thread only. The container that made a panel disposes it; disposing twice does no more.
class MarkupBasePanel : public Base::Disposable {
public:
    explicit MarkupBasePanel(std::shared_ptr<IMarkupUIContract::IView> view) : View(std::move(view)) {}

    std::shared_ptr<IMarkupUIContract::IView> View;

    void Init() { OnInit(); }
    void Open() { RegisterListener(); }
    void Close() {
        UnRegisterListener();
        OnClose();
    }

    void Dispose() override {
        if (std::exchange(m_IsDisposed, true))
            return;
        View = nullptr;
        OnDispose();
    }
    bool IsDisposed() const { return m_IsDisposed; }

protected:
    virtual void OnDispose() = 0;
    virtual void OnInit() {}
    virtual void RegisterListener() {}
    virtual void UnRegisterListener() {}
    virtual void OnClose() {}

private:
    bool m_IsDisposed = false;
};

} // namespace Qor::Markup
