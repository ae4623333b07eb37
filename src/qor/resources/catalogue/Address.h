#pragma once

#include "base/collections/OrderedMap.h"

#include <memory>

namespace Qor::ResourceManagement {

/// Asset paths by address.
class AddressableNames : public Base::OrderedMap<std::string, std::string> {
public:
    using OrderedMap::OrderedMap;

    /// The other table's paths win. Null is ignored.
    void Merge(const AddressableNames* other);
};

/// Address tables by group. A group is a variant of the content, such as a language; its name may be empty.
class Address : public Base::OrderedMap<std::string, std::shared_ptr<AddressableNames>> {
public:
    using OrderedMap::OrderedMap;

    std::optional<std::string> Get(std::string_view key, std::string_view address) const;

    /// Replaces an earlier path. A group that this or `Merge` makes compares addresses as this table does
    /// groups.
    void Add(std::string_view key, std::string_view address, std::string path);
    void Merge(const Address* other);

private:
    AddressableNames& Group(std::string_view key);
};

} // namespace Qor::ResourceManagement
