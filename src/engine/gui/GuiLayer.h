#pragma once

#include "base/Event.h"

namespace Engine {

/// The process's one immediate-mode GUI: its fonts, its input and its pass in each frame.
///
///     m_Token = GuiLayer::Drawing().Add([this] { ImmediateGui::Label({10, 10, 200, 30}, "你好", m_Look); });
///     GuiLayer::Drawing().Remove(m_Token);
///
/// `Drawing` is raised once a frame in the `Gui` phase, after the canvases, and is the only place where the
/// GUI can be drawn. A handler that throws is logged; what it left open is closed, and the others still run.
/// The GUI starts with the first pass that has listeners. A frame in which nobody listens runs none of it, so
/// that the GUI costs nothing while no tool uses it. Main thread only.
class GuiLayer {
public:
    static Base::Event<>& Drawing();

    /// Whether a `Drawing` handler is running.
    static bool IsDrawing();

    /// Whether the pointer was over a control or a scroll view in the last pass: such input is the GUI's.
    static bool IsPointerOverGui();

    /// False when the system lacks the font with Chinese glyphs, and the built-in Latin font stands in.
    static bool HasChineseFont();
};

} // namespace Engine
