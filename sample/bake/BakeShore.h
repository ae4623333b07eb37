#pragma once

#include <string>

/// Writes the sample's shore below `folder`/package/streaming-assets. Needs the graphics and water modules.
void BakeShore(const std::string& folder);
