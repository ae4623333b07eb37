#pragma once

#include "base/Bytes.h"

#include <map>
#include <string>

namespace Pack {

/// The files of the content folders, by their paths below them.
class Content {
public:
    explicit Content(const std::vector<std::string>& folders);

    /// The file of this name, or all files below the folder of this name, sorted. Throws when there is none.
    std::vector<std::string> Expand(const std::string& path) const;

    Base::Bytes Read(const std::string& path) const;

private:
    std::map<std::string, std::string> m_Files;
};

} // namespace Pack
