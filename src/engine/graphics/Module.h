#pragma once

namespace Engine {

/// Also registers the asset formats, and joins the frame loop.
void RegisterGraphicsModule();

} // namespace Engine
