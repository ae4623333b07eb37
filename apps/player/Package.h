#pragma once

#include <string>

namespace Player {

/// An installed game: a folder with "player.json", which docs/formats.md describes.
class Package {
public:
    /// Reads the description, and tells the engine the package's facts and folders. Makes `dataFolder` if
    /// need be. Throws with the file and the cause.
    Package(const std::string& folder, const std::string& dataFolder);

    void LoadFirstScene() const;

private:
    std::string m_FirstScene;
};

} // namespace Player
