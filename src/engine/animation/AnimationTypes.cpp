/*
 * Turns names into the numeric ids that animators search by, and tests a status against a name.
 */
#include "engine/animation/AnimationTypes.h"

#include "base/crypto/Digest.h"

namespace Engine {

std::int32_t NameHash(std::string_view name) {
    return static_cast<std::int32_t>(Base::Crc32(Base::AsBytes(name)));
}

bool StateStatus::IsName(std::string_view name) const {
    const std::int32_t hash = NameHash(name);
    // The length test keeps the all-zero status from matching a name that hashes to zero.
    return length > 0 && (hash == shortNameHash || hash == fullPathHash);
}

} // namespace Engine
