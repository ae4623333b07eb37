#pragma once

#include "engine/assets/DataAsset.h"
#include "qor/common/collections/SerializabledSortedDictionary.h"

/// The data assets that display keys are made of.
namespace Displaykey {

struct DisplayKeyPath {
    std::int32_t key = 0;
    std::string objPath;

    std::string ToString() const {
        return "DisplayPath[key:" + std::to_string(key) + ", obj:" + objPath + "]";
    }
};

using PathDictionary = Qor::SerializabledSortedDictionary<std::int32_t, DisplayKeyPath>;

/// One table of keys of one type.
class DisplayKeyPathAsset final : public Engine::DataAsset {
public:
    std::string type;
    PathDictionary paths;
};

/// The tables of one group, by asset path.
class DKPathAssetList final : public Engine::DataAsset {
public:
    std::vector<std::string> paths;
};

/// The first name is type 1. A name that is not listed is type 0.
class DKTypeDef final : public Engine::DataAsset {
public:
    std::vector<std::string> typeNames;
};

} // namespace Displaykey
