#pragma once

#include "base/reflection/Type.h"
#include "base/streams/Disposable.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/elements/UiDocument.h"
#include "qor/devtools/markup/MarkupBasePanel.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Qor::Markup {

class Container;

/// Hosts panels on one UI document that survives scene loads, above the game's own UI. A panel is known by
/// the simple name of its presenter type, made by the container on its first opening and kept.
///
///     ui->Open<ScorePanel>({});
///     ui->Close<ScorePanel>(false);
///
/// Main thread only. `Dispose` destroys the document's object; a second call does nothing.
class MarkupUIManager final : public Base::Disposable {
public:
    explicit MarkupUIManager(std::shared_ptr<Container> container);
    ~MarkupUIManager() override;

    /// Opens the panel unless it is open: makes and initialises it when it is not kept, lets it listen,
    /// calls its public "OnOpen" with `paras`, and shows its view over the others. Throws
    /// `NullReferenceError` when the container cannot make it; a mismatch of "OnOpen" throws after the panel
    /// began to listen.
    template <class T>
    void Open(std::vector<Base::Value> paras = {}) {
        Open(Base::TypeOf<T>(), std::move(paras));
    }
    void Open(const Base::Type& type, std::vector<Base::Value> paras);

    template <class T>
    void Close(bool dispose) {
        Close(Base::TypeOf<T>().Name(), dispose);
    }
    /// Stops the panel listening and takes its view off; with `dispose`, forgets it too, although the
    /// container keeps it for the next opening.
    void Close(const std::string& panelName, bool dispose);
    /// Oldest first.
    void CloseAll(bool dispose);

    /// Draws an open panel's view over all others.
    template <class T>
    void SetOrderIndexToTop() {
        SetOrderIndexToTop(Base::TypeOf<T>().Name());
    }
    void SetOrderIndexToTop(const std::string& panelName);

    template <class T>
    bool IsOpened() const {
        return IsOpened(Base::TypeOf<T>().Name());
    }
    bool IsOpened(const std::string& panelName) const;

    void Dispose() override;

    Engine::Handle<Engine::Ui::UiDocument> Document() const { return m_Document; }

private:
    std::shared_ptr<MarkupBasePanel> ResolvePanel(const Base::Type& type);

    std::map<std::string, std::shared_ptr<MarkupBasePanel>, std::less<>> m_PanelDict;
    std::vector<std::string> m_OpenedPanelNames;
    std::shared_ptr<Container> m_Container;
    Engine::Handle<Engine::SceneObject> m_Host;
    Engine::Handle<Engine::Ui::UiDocument> m_Document;
    bool m_IsDisposed = false;
};

} // namespace Qor::Markup
