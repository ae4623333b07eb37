#pragma once

#include "base/json/Json.h"
#include "base/reflection/Value.h"

/// Values as a preference file holds them.
namespace Qor::Prefs {

Base::Json ToStored(const Base::Value& value);

/// Converts between numbers, texts and truth values, rounding fractions. Throws for what `type` cannot hold.
Base::Value FromStored(const Base::Json& stored, const Base::Type& type);

} // namespace Qor::Prefs
