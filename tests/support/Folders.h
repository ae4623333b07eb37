#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Testing {

/// An empty folder that is removed, with all that it holds, when this object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string operator/(std::string_view name) const { return m_Path + "/" + std::string(name); }

    /// Writes a file below the folder, making the folders on the way, and returns its full path.
    std::string Write(std::string_view name, std::string_view content) const;

private:
    std::string m_Path;
};

/// A path below this build's folder: "bin/qor-player", "assemblies/First.dll.bytes".
std::string BuildPath(std::string_view relative);

} // namespace Testing
