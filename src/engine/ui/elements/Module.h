#pragma once

namespace Engine::Ui {

/// Also reads markup and style sheets as assets, and hangs the documents on the frame loop.
void RegisterUiElementsModule();

} // namespace Engine::Ui
