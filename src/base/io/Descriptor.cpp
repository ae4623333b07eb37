/*
 * Gives up the number before closing it, so it is closed once.
 */
#include "base/io/Descriptor.h"

#include <unistd.h>

namespace Base {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    // Taken before Close, so that self-assignment keeps the file open.
    const int taken = std::exchange(other.m_Number, -1);
    Close();
    m_Number = taken;
    return *this;
}

bool Descriptor::Close() noexcept {
    return !IsOpen() || ::close(std::exchange(m_Number, -1)) == 0 || errno == EINTR;
}

} // namespace Base
