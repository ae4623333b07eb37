#pragma once

#include "base/Error.h"
#include "qor/input/ITouch.h"

#include <memory>
#include <string>
#include <vector>

namespace QorInput {

/// A source of touches. Make it with `std::make_shared`: the handler that it registers shares it. Main thread
/// only.
class ITouchManagerImpl {
public:
    virtual ~ITouchManagerImpl() = default;

    virtual int touchCount() const = 0;
    virtual int deviceTouchCount() const = 0;
    /// Throws `IndexError` outside 0 to `touchCount` - 1.
    virtual std::shared_ptr<ITouch> GetTouch(int index) const = 0;
    virtual void ClearTouches() = 0;
    /// Registers with the `InputMgr`, which feeds it from then on.
    virtual void RegisterTouch() = 0;

protected:
    template <class T>
    static const T& At(const std::vector<T>& touches, int index) {
        if (index < 0 || index >= std::ssize(touches))
            throw Base::IndexError("There is no touch " + std::to_string(index) + ".");
        return touches[static_cast<std::size_t>(index)];
    }
};

} // namespace QorInput
