#pragma once

#include "base/reflection/Type.h"
#include "base/streams/Disposable.h"

#include <memory>
#include <utility>
#include <vector>

namespace Qor::Markup {

/// Makes one object for each requested type, filling constructor parameters by resolving their types in
/// turn. Types are found by reflection: register each with its public constructor, the first of which is
/// used. A type maps to itself unless `RegisterType` says otherwise.
///
///     auto container = std::make_shared<Container>();
///     container->RegisterType(TypeOf<IModel>(), TypeOf<Model>());
///     std::shared_ptr<Presenter> presenter = container->Resolve<Presenter>();
///
/// Objects are kept under the type that was asked for, so an interface and its implementation resolved
/// apart give two objects. Dependencies must not form a cycle. Main thread only. Held by a shared pointer,
/// since a constructor that takes a `Container` is given this one.
class Container final : public Base::Disposable, public std::enable_shared_from_this<Container> {
public:
    /// Throws `ArgumentError` for a face that is registered already.
    void RegisterType(const Base::Type& face, const Base::Type& type);

    /// Null when none could be made or it is not a `T`.
    template <class T>
    std::shared_ptr<T> Resolve() {
        const Base::Value made = Resolve(Base::TypeOf<T>());
        return made.Is<T>() ? made.As<std::shared_ptr<T>>() : nullptr;
    }

    /// None when no object could be made.
    Base::Value Resolve(const Base::Type& type);

    /// Disposes every object made that is disposable, in the order they were made, and forgets them all.
    void Dispose() override;

private:
    std::vector<std::pair<const Base::Type*, const Base::Type*>> m_Builder;
    std::vector<std::pair<const Base::Type*, Base::Value>> m_Objects; // In the order they were made.
};

} // namespace Qor::Markup
