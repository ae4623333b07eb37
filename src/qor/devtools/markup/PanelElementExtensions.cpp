/*
 * Turns element callbacks into streams. Each public function supplies two small lambdas, one that
 * adds a handler and returns its token and one that removes the handler by that token; `Attached`
 * joins them into a stream whose subscription remembers the token.
 */
#include "qor/devtools/markup/PanelElementExtensions.h"

namespace Qor::Markup {
namespace {

/// A stream that attaches to a living element by `attach` and detaches by `detach` with the token.
template <class T, class E, class Attach, class Detach>
Base::Stream<T> Attached(const std::shared_ptr<E>& element, Attach attach, Detach detach) {
    // The lambda captures the weak pointer, not `element`, which would keep the element alive. A
    // null `element` gives an empty weak pointer, so subscribing then ends at once.
    return Base::Stream<T>(
        [weak = std::weak_ptr<E>(element), attach, detach](typename Base::Stream<T>::Observer observer) {
            const auto living = weak.lock();
            if (!living)
                return Base::Subscription();
            const Base::EventToken token = attach(*living, std::move(observer));
            // The subscription may outlive the element too; disposing it then does nothing.
            return Base::Subscription([weak, token, detach] {
                if (const auto still = weak.lock())
                    detach(*still, token);
            });
        });
}

} // namespace

using namespace Engine::Ui;

// The pointer's static type picks the overload: a `shared_ptr<Button>` comes here and carries no
// event data, while the same button held as an `Element` gives click events.
Base::Stream<Base::Unit> PanelElementExtensions::ClickAsObservable(const std::shared_ptr<Button>& button) {
    return Attached<Base::Unit>(
        button,
        [](Button& b, Base::Stream<Base::Unit>::Observer observer) {
            return b.Clicked().Add([observer = std::move(observer)] { observer(Base::Unit{}); });
        },
        [](Button& b, Base::EventToken token) { b.Clicked().Remove(token); });
}

Base::Stream<ClickEvent> PanelElementExtensions::ClickAsObservable(const std::shared_ptr<Element>& element) {
    return Attached<ClickEvent>(
        element,
        [](Element& e, Base::Stream<ClickEvent>::Observer observer) {
            return e.OnClick([observer = std::move(observer)](ClickEvent& click) { observer(click); },
                             Propagation::BubbleUp);
        },
        [](Element& e, Base::EventToken token) { e.RemoveClick(token); });
}

Base::Stream<std::string>
PanelElementExtensions::ValueChangedAsObservable(const std::shared_ptr<TextField>& field) {
    return Attached<std::string>(
        field,
        [](TextField& f, Base::Stream<std::string>::Observer observer) {
            // Passes on the new value alone, not the whole change.
            return f.OnValueChanged([observer = std::move(observer)](const ValueChange<std::string>& change) {
                observer(change.value);
            });
        },
        [](TextField& f, Base::EventToken token) { f.RemoveValueChanged(token); });
}

} // namespace Qor::Markup
