/*
 * Builds objects by type through reflection and keeps them for reuse until Dispose. RegisterType
 * maps a requested type to the one to construct. Resolve returns a kept object or builds one,
 * resolving constructor parameters the same way first, so mappings must be in place before the
 * first Resolve that needs them.
 */
#include "qor/devtools/markup/Container.h"

#include "base/Error.h"
#include "engine/core/Log.h"

namespace Qor::Markup {

void Container::RegisterType(const Base::Type& face, const Base::Type& type) {
    for (const auto& [known, _] : m_Builder)
        if (known == &face)
            throw Base::ArgumentError("An item with the same key has already been added. Key: " +
                                      face.FullName());
    m_Builder.emplace_back(&face, &type);
}

Base::Value Container::Resolve(const Base::Type& type) {
    if (&type == &Base::TypeOf<Container>())
        return Base::Value::Of(shared_from_this());
    // Objects are kept under the type asked for, not the type built: asking for an interface and
    // then for its class gives two objects.
    for (const auto& [known, object] : m_Objects)
        if (known == &type)
            return object;

    const Base::Type* made = &type;
    for (const auto& [face, implementation] : m_Builder)
        if (face == &type)
            made = implementation;
    const auto constructors = made->Constructors(Base::BindingFlags::Public | Base::BindingFlags::Instance);
    if (constructors.empty()) {
        Engine::Log::Info("Gm容器解析," + made->Name() + " 没有构造函数,请检查代码是否被裁剪");
        return {};
    }
    const Base::Constructor& constructor = *constructors.front();
    std::vector<Base::Value> arguments;
    // Recurses for each parameter, so constructors must not depend on each other in a circle.
    for (const Base::Parameter& parameter : constructor.parameters)
        arguments.push_back(Resolve(*parameter.type));
    Base::Value object = constructor.Invoke({}, arguments);
    m_Objects.emplace_back(&type, object);
    return object;
}

void Container::Dispose() {
    // Taken first: a disposed object may reach the container again.
    const auto objects = std::exchange(m_Objects, {});
    // With both lists empty, a second Dispose does nothing.
    m_Builder.clear();
    for (const auto& [_, object] : objects)
        if (object.Is<Base::Disposable>())
            object.As<Base::Disposable&>().Dispose();
}

} // namespace Qor::Markup
