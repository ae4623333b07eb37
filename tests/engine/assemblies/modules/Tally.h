#pragma once

/// A template static, as the framework's singletons and pools are.
template <class T>
struct Tally {
    static inline T value{};
};
