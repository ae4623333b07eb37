#pragma once

#include "engine/scene/SceneObject.h"

#include <span>

namespace Base {
class Json;
}

/// Reads objects from the JSON form that scenes, templates and data assets share; see docs/formats.md.
namespace Engine {

/// Finds the asset that a stored link names. Throws when there is none.
using AssetLinks = std::function<Handle<Object>(const Base::Json& link, const Base::Type& wanted)>;

/// One dormant root for each description. Links between them are resolved. On an error nothing is left
/// behind.
std::vector<Handle<SceneObject>> ReadObjects(std::span<const Base::Json> descriptions,
                                             const AssetLinks& links);

/// The registered type that the description's "type" names, which must be `base` or derive from it.
const Base::Type& ReadType(const Base::Json& description, const Base::Type& base);

/// Sets the stored fields of an object of a registered type.
void ReadFields(const Base::Json& fields, const Handle<Object>& target, const AssetLinks& links);

} // namespace Engine
