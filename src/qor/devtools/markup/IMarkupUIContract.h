#pragma once

namespace Qor::Markup {

/// The contracts between panels and their views.
struct IMarkupUIContract {
    /// What every panel view is.
    class IView {
    public:
        virtual ~IView() = default;
    };
};

} // namespace Qor::Markup
