#pragma once

#include "support/Folders.h"

#include <map>
#include <vector>

namespace Testing {

/// The sample, packed into a temporary folder with a key of its own.
class SampleGame {
public:
    SampleGame();

    /// Replaces a file of the content, in what is packed from here on.
    void Replace(std::string_view path, std::string_view content) const;

    /// Version 1, into `Package`.
    void Install(std::map<std::string, std::string> settings = {}) const;

    /// Version 2, into `Server`. Its assemblies are signed with another key unless `isTrusted`.
    void Publish(bool isTrusted = true) const;

    std::string Package() const { return m_Folder / "package"; }
    std::string Server() const { return m_Folder / "server"; }
    std::string Data() const { return m_Folder / "data"; }

    /// The program and the arguments that play it, headless and unpaced.
    std::vector<std::string> Command() const;

private:
    TemporaryFolder m_Folder;
};

} // namespace Testing
