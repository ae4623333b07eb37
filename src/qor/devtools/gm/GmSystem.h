#pragma once

#include "base/reflection/Delegate.h"
#include "qor/common/Singleton.h"
#include "qor/devtools/gm/IGmContract.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Qor::Markup {
class Container;
class MarkupUIManager;
} // namespace Qor::Markup

namespace Qor::Gm::Runtime {

/// The GM panel for the game's code: turns it on and off, and adds and removes buttons, title texts and
/// key-info lines at run time.
///
///     GmSystem::I().SetActive(true);
///     GmSystem::I().AddButton("Debug/Gold", Base::Delegate::Bind(Base::Value::Of(cheats), "AddGold"),
///                             std::optional<std::string>("amount"), false, std::nullopt);
///     GmSystem::I().HotCallGmCmdByPath("Debug/Gold");
///
/// Paths are '/'-separated, lists ','-separated, empty pieces kept. Enabling collects the GM attributes of
/// the assemblies loaded then, and shows the overlay; disabling takes everything down, timers and listeners
/// included. While it is disabled the other operations do nothing and answer false or none. Main thread only.
class GmSystem final : public Singleton<GmSystem> {
public:
    void SetActive(bool flag);
    bool IsActive() const { return m_Container != nullptr; }

    bool HasButton(std::string_view path) const;
    void AddButton(std::string_view path, const Base::Delegate& del,
                   const std::optional<std::string>& paraNames, bool isPop,
                   const std::optional<std::string>& paraValues);
    void AddButton(std::string_view path, const Base::Delegate& del,
                   const std::optional<GMPanel::Texts>& paraNameArr, bool isPop,
                   const std::optional<GMPanel::Texts>& paraValueArr);
    void RemoveButton(std::string_view path);
    /// Sets the title text of the element named by all segments but the last.
    void AddTitleTextItem(std::string_view path, const std::optional<std::string>& value);
    void AddKeyInfoItem(const Base::Delegate& del, float interval);
    /// Removes the first line of the delegate's method, whatever its target.
    void RemoveKeyInfoItem(const Base::Delegate& del);
    /// Runs the command at the path and gives its result: none for a folder or a missing path. What the
    /// command throws passes on.
    Base::Value HotCallGmCmdByPath(std::string_view path);
    /// Closes the menu, when it is open.
    void CloseGmPanel();

    /// The present model and panel host; null while disabled.
    std::shared_ptr<GMPanel::IGmContract::IModel> Model() const;
    const std::shared_ptr<Markup::MarkupUIManager>& UiMgr() const { return m_UiMgr; }

private:
    friend class Singleton<GmSystem>;
    GmSystem() = default;

    void ContainerBuild();

    std::shared_ptr<Markup::Container> m_Container;
    std::shared_ptr<Markup::MarkupUIManager> m_UiMgr;
};

} // namespace Qor::Gm::Runtime
