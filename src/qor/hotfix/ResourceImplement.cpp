#include "qor/hotfix/ResourceImplement.h"

#include "base/Immortal.h"

namespace QorCore::Script::HotFix {

ResourceImplement::Reader& ResourceImplement::LoadTextBytes() {
    static Base::Immortal<Reader> reader;
    return *reader;
}

} // namespace QorCore::Script::HotFix
