#pragma once

#include "base/streams/Stream.h"
#include "engine/ui/elements/Widgets.h"

#include <memory>
#include <string>

namespace Qor::Markup {

/// Element events as cold streams: each subscription attaches a handler of its own, and disposing it takes
/// that handler off. The streams hold their element weakly, so a stream kept in a table keeps no element
/// alive; one taken from an element that is gone gives an ended subscription. Main thread only.
struct PanelElementExtensions {
    /// One notification a click, from the button's clicked event.
    static Base::Stream<Base::Unit> ClickAsObservable(const std::shared_ptr<Engine::Ui::Button>& button);
    /// The click events that bubble up through the element.
    static Base::Stream<Engine::Ui::ClickEvent>
    ClickAsObservable(const std::shared_ptr<Engine::Ui::Element>& element);
    /// Each new value of the field.
    static Base::Stream<std::string>
    ValueChangedAsObservable(const std::shared_ptr<Engine::Ui::TextField>& field);
};

} // namespace Qor::Markup
