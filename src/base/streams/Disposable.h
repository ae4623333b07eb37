#pragma once

namespace Base {

/// Something that lets go of what it holds when disposed. Disposing twice does no more than once.
class Disposable {
public:
    virtual ~Disposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Base
