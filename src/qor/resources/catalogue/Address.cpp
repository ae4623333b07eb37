/*
 * Keeps asset paths in two levels, group and then address. Writes go through `Group`, which makes
 * a table on first use, while `Get` creates nothing.
 */
#include "qor/resources/catalogue/Address.h"

namespace Qor::ResourceManagement {

void AddressableNames::Merge(const AddressableNames* other) {
    // Merging a table into itself would change nothing, yet would call `Set` on it in
    // mid-iteration.
    if (other && other != this)
        for (const auto& [address, path] : *other)
            Set(address, path);
}

std::optional<std::string> Address::Get(std::string_view key, std::string_view address) const {
    const auto* group = Find(key);
    // A group that is absent and one held as null both count as having no addresses.
    const std::string* path = group && *group ? (*group)->Find(address) : nullptr;
    return path ? std::optional(*path) : std::nullopt;
}

void Address::Add(std::string_view key, std::string_view address, std::string path) {
    Group(key).Set(address, std::move(path));
}

void Address::Merge(const Address* other) {
    if (other && other != this)
        for (const auto& [key, names] : *other)
            Group(key).Merge(names.get());
}

AddressableNames& Address::Group(std::string_view key) {
    std::shared_ptr<AddressableNames>& group = (*this)[key];
    if (!group)
        group = std::make_shared<AddressableNames>(Comparison());
    return *group;
}

} // namespace Qor::ResourceManagement
