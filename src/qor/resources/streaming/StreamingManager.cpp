#include "qor/resources/streaming/StreamingManager.h"

#include "base/Immortal.h"

namespace Qor::ResourceManagement {

Base::Event<const std::string&>& StreamingManager::OnGroupRetrieveCompleted() {
    static Base::Immortal<Base::Event<const std::string&>> event;
    return *event;
}

} // namespace Qor::ResourceManagement
