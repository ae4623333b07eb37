#pragma once

#include "base/reflection/Attribute.h"

#include <cstdint>
#include <string>

// Markers on the fields of settings, for an editor to find by reflection. They do nothing at run time.
namespace Qor::ResourceManagement {

enum class MessageType : std::int32_t { None, Info, Warning, Error };

/// A note to show beside the field.
struct HelpAttribute : Base::Attribute {
    explicit HelpAttribute(std::string text, MessageType type = MessageType::None)
        : text(std::move(text)), type(type) {}

    std::string text;
    MessageType type;
};

/// The field holds the name of a streaming group.
struct StreamingGroupNameAttribute : Base::Attribute {};

} // namespace Qor::ResourceManagement
