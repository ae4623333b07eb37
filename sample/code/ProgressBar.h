#pragma once

#include "base/Event.h"

namespace Sample {

/// A bar along the bottom of the screen, shown for as long as this object lives. It shows streaming, once the
/// loading view with its own bar is gone.
class ProgressBar {
public:
    ProgressBar();
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;

    void Show(float done, float total) { m_Share = total > 0 ? done / total : 1; }

private:
    void Draw() const;

    Base::EventToken m_Hook;
    float m_Share = 0;
};

} // namespace Sample
