/*
 * Numbers event handlers from 1 upward, leaving 0 for none.
 */
#include "base/Event.h"

#include <atomic>

namespace Base {

EventToken NewEventToken() {
    static std::atomic<std::uint64_t> last = 0;
    return EventToken{++last};
}

} // namespace Base
