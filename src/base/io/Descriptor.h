#pragma once

#include <cerrno>
#include <utility>

namespace Base {

/// Owns the number of an open file or socket, and closes it.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int number) : m_Number(number) {}
    Descriptor(Descriptor&& other) noexcept : m_Number(std::exchange(other.m_Number, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor() { Close(); }

    int Number() const { return m_Number; }
    bool IsOpen() const { return m_Number >= 0; }

    /// False, with errno set, when the system reports a failure. The number is given up either way.
    bool Close() noexcept;

private:
    int m_Number = -1;
};

/// Repeats a system call for as long as a signal interrupts it.
template <class Call>
auto RetryInterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

} // namespace Base
