#pragma once

#include "base/io/File.h"
#include "engine/graphics/Texture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace Testing {

/// A pixel of a picture whose bottom row comes first, counted from the top left as the GUI counts.
inline Engine::Color PixelFromTop(const std::vector<Engine::Color>& pixels, int width, int height, int x,
                                  int y) {
    return pixels.at(static_cast<std::size_t>((height - 1 - y) * width + x));
}

/// Keeps the picture as NAME.png for a person to look at, when QOR_TEST_PICTURES names a folder.
inline void KeepPicture(const std::vector<Engine::Color>& pixels, int width, int height,
                        const std::string& name) {
    const char* folder = std::getenv("QOR_TEST_PICTURES");
    if (!folder)
        return;
    const auto picture = Engine::Create<Engine::Texture>(width, height);
    picture->SetPixels(pixels);
    Base::WriteAtomically(std::string(folder) + "/" + name + ".png", picture->EncodePng());
    Engine::DestroyNow(picture);
}

} // namespace Testing
