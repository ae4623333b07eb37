#pragma once

#include "base/json/Json.h"
#include "base/reflection/Value.h"

/// Stores and clones objects by the stored members of their registered types.
///
/// Enumerations are written by name and read by name or number. The keys of a map are stored as text. An
/// object behind a `shared_ptr` whose type is not the member's own carries that type's name as "$type".
namespace Base {

struct JsonOptions {
    bool omitNulls = false;
};

/// A link is written as its target's text form. Throws `InvalidOperationError` for an object that contains
/// itself.
Json ToJson(const Value& value, JsonOptions options = {});

/// Finds the object that a stored link names.
using LinkResolver = std::function<Value(const Json& link, const Type& wanted)>;

/// Sets the members that `json` names, and leaves the others alone; unknown names are ignored. Throws
/// `InvalidDataError` with the path of the member that does not fit.
void FromJson(const Json& json, const Value& target, const LinkResolver& links = {});

/// Copies deeply, from one object to another of its type. Each link is passed through `remap`.
void CopyStoredFields(const Value& from, const Value& to, const std::function<Value(const Value&)>& remap);

} // namespace Base
