#pragma once

#include "base/LineAligned.h"
#include "base/reflection/Assembly.h"
#include "base/reflection/TypeBuilder.h"

// The templates that bind C++ members to their descriptors. Include this only where types are registered.

namespace Base {
namespace Detail {

template <class Result, class... Parameters>
struct Signature {};

/// The signature of a function, a lambda or a member function, whose object counts as the first parameter.
template <class R, class... P>
Signature<R, P...> SignatureOf(R (*)(P...));
template <class R, class C, class... P>
Signature<R, C&, P...> SignatureOf(R (C::*)(P...));
template <class R, class C, class... P>
Signature<R, const C&, P...> SignatureOf(R (C::*)(P...) const);
template <class Lambda>
auto SignatureOf(const Lambda& lambda) -> decltype(SignatureOf(+lambda));

template <class P>
concept WritableReference = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;

/// Whether a parameter can refer straight into the argument's box.
template <class P, class T = std::remove_cvref_t<P>>
concept RefersIntoBox =
    std::is_lvalue_reference_v<P> && KindOf<T>() == TypeKind::Class && std::is_class_v<T> && !Linked<T> &&
    !Textual<T> && !IsA<T, std::shared_ptr> && !IsA<T, std::optional> && !std::same_as<T, Decimal>;

/// One unboxed argument, for the length of a call.
template <class P>
class Argument {
public:
    explicit Argument(const Value& value) : m_Held(value.As<Held>()) {}

    P Pass() { return static_cast<std::conditional_t<std::is_reference_v<P>, P, Held&&>>(m_Held); }

    void WriteBack([[maybe_unused]] Value& value) {
        if constexpr (WritableReference<P> && !RefersIntoBox<P>)
            value = Value::Of(m_Held);
    }

private:
    using Held = std::conditional_t<RefersIntoBox<P>, P, std::remove_cvref_t<P>>;
    Held m_Held;
};

/// A writable reference is boxed as the object itself, anything else by `Value::Of`.
template <class R, class Call>
Value BoxResult(Call call) {
    if constexpr (std::is_void_v<R>)
        return call(), Value();
    else if constexpr (WritableReference<R> && RefersIntoBox<R>)
        return Value::Refer(call());
    else
        return Value::Of(call());
}

template <class R, class... P>
Method DescribeSignature(std::string name, Signature<R, P...>) {
    Method method;
    method.name = std::move(name);
    method.returnType = &TypeOf<R>();
    method.parameters = {Parameter{.type = &TypeOf<P>(), .isByReference = WritableReference<P>}...};
    return method;
}

template <class R, class... P>
Method DescribeMethod(std::string name, bool isStatic, auto call) {
    Method method = DescribeSignature(std::move(name), Signature<R, P...>());
    method.isStatic = isStatic;
    method.invoker = [call](const Value& target, [[maybe_unused]] std::span<Value> values) {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::tuple<Argument<P>...> arguments{Argument<P>(values[I])...};
            Value result =
                BoxResult<R>([&]() -> R { return call(target, std::get<I>(arguments).Pass()...); });
            (std::get<I>(arguments).WriteBack(values[I]), ...);
            return result;
        }(std::index_sequence_for<P...>());
    };
    return method;
}

template <class R, class... P>
Method BindStatic(std::string name, auto function, Signature<R, P...>) {
    return DescribeMethod<R, P...>(std::move(name), true, [function](const Value&, P... arguments) -> R {
        return function(std::forward<P>(arguments)...);
    });
}

template <class T, class R, class Self, class... P>
Method BindInstance(std::string name, auto function, Signature<R, Self, P...>) {
    return DescribeMethod<R, P...>(
        std::move(name), false, [function](const Value& self, P... arguments) -> R {
            return std::invoke(function, self.As<T&>(), std::forward<P>(arguments)...);
        });
}

/// `locate` gives the variable, from the target.
template <class F>
DataMember BindVariable(std::string name, bool isStatic, auto locate) {
    DataMember field{{.name = std::move(name), .isStatic = isStatic}, UseOf<F>()};
    field.getter = [locate](const Value& target) { return Value::Of(locate(target)); };
    if constexpr (std::is_copy_assignable_v<F>)
        field.setter = [locate](const Value& target, const Value& value) { locate(target) = value.As<F>(); };
    if constexpr (!std::is_const_v<F> && (RefersIntoBox<F&> || IsA<F, std::vector> || Mapping<F>))
        field.locator = [locate](const Value& target) -> void* { return std::addressof(locate(target)); };
    return field;
}

inline DataMember JoinAccessors(Method getter, TypeUse use, const std::optional<Method>& setter) {
    DataMember property{getter, use};
    property.getter = [get = std::move(getter.invoker)](const Value& target) { return get(target, {}); };
    if (setter)
        property.setter = [set = setter->invoker](const Value& target, Value value) {
            set(target, {&value, 1});
        };
    return property;
}

} // namespace Detail

/// Registers the members of `T`, one call each:
///
///     assembly.Class<Door, Component>("Game.Door")
///         .Constructor<>()
///         .Field("speed", &Door::speed)
///         .Field("m_Angle", &Door::m_Angle).Private().NotStored()
///         .Property("IsOpen", &Door::IsOpen, &Door::SetOpen)
///         .Method("Swing", &Door::Swing, {"degrees", {"seconds", 1.0f}}).With<Shortcut>("F2");
///
/// A modifier applies to the member before it. To reach private members, register from a static function of
/// the class. Lambdas must not capture; as methods and accessors of an object they take that object first.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(TypeBuilder builder) : m_Builder(builder) {}

    template <class... P>
    ClassBuilder& Constructor(ParameterNames names = {}) {
        return Factory([](P... arguments) { return MakeShared<T>(std::forward<P>(arguments)...); }, names);
    }

    /// A constructor that is a function giving the new object.
    template <class F>
    ClassBuilder& Factory(F make, ParameterNames names = {}) {
        m_Builder.AddConstructor(Detail::BindStatic("new", make, decltype(Detail::SignatureOf(make))()),
                                 names);
        return *this;
    }

    /// Stored, unless `NotStored` follows.
    template <class F, class Owner>
    ClassBuilder& Field(std::string name, F Owner::* field) {
        const auto locate = [field](const Value& target) -> F& { return target.As<T&>().*field; };
        m_Builder.AddField(Detail::BindVariable<F>(std::move(name), false, locate));
        return *this;
    }

    /// A static field.
    template <class F>
    ClassBuilder& Field(std::string name, F* variable) {
        const auto locate = [variable](const Value&) -> F& { return *variable; };
        m_Builder.AddField(Detail::BindVariable<F>(std::move(name), true, locate));
        return *this;
    }

    /// Static when the getter takes no object. Not stored, unless `Stored` follows.
    template <class Get, class Set = std::nullptr_t>
    ClassBuilder& Property(std::string name, Get get, Set set = nullptr) {
        constexpr bool isStatic = std::invocable<Get>;
        std::optional<Base::Method> setter;
        if constexpr (!std::same_as<Set, std::nullptr_t>)
            setter = Bind<isStatic>({}, set);
        const TypeUse use = []<class R, class... P>(Detail::Signature<R, P...>) {
            return Detail::UseOf<R>();
        }(decltype(Detail::SignatureOf(get))());
        m_Builder.AddProperty(Detail::JoinAccessors(Bind<isStatic>(std::move(name), get), use, setter));
        return *this;
    }

    /// A member function, a static one, or a lambda that takes the object first.
    template <class F>
    ClassBuilder& Method(std::string name, F function, ParameterNames names = {}) {
        m_Builder.AddMethod(Bind<std::is_pointer_v<F>>(std::move(name), function), names);
        return *this;
    }

    /// A lambda that takes no object.
    template <class F>
    ClassBuilder& StaticMethod(std::string name, F function, ParameterNames names = {}) {
        return Method(std::move(name), +function, names);
    }

    /// The open signature, without the object; its modifiers and then its instantiations follow:
    ///
    ///     .GenericMethod<TypeParameter<0>(std::span<const TypeParameter<0>>)>("First").Extension()
    ///     .Over<int>(&First<int>).Over<float>(&First<float>)
    template <class OpenSignature>
    ClassBuilder& GenericMethod(std::string name, ParameterNames names = {}) {
        using Signature = decltype(Detail::SignatureOf(std::declval<OpenSignature*>()));
        Base::Method definition = Detail::DescribeSignature(std::move(name), Signature());
        definition.isGenericDefinition = true;
        m_Builder.AddMethod(std::move(definition), names);
        return *this;
    }

    /// The generic method before it, over these types. `function` is as for `Method`.
    template <class... Arguments, class F>
    ClassBuilder& Over(F function) {
        m_Builder.AddInstantiation(Bind<std::is_pointer_v<F>>({}, function), {&TypeOf<Arguments>()...});
        return *this;
    }

    ClassBuilder& Extension() { return With<ExtensionAttribute>(); }
    ClassBuilder& Private() { return m_Builder.SetAccess(Access::Private), *this; }
    ClassBuilder& Protected() { return m_Builder.SetAccess(Access::Protected), *this; }
    ClassBuilder& Stored() { return m_Builder.SetStored(true), *this; }
    ClassBuilder& NotStored() { return m_Builder.SetStored(false), *this; }
    ClassBuilder& Out(std::size_t parameter) { return m_Builder.SetOut(parameter), *this; }

    /// An attribute for the member before it, or for the class when no member has been added yet.
    template <std::derived_from<Attribute> A, class... Args>
    ClassBuilder& With(Args&&... args) {
        m_Builder.AddAttribute(std::make_shared<A>(std::forward<Args>(args)...));
        return *this;
    }

    ClassBuilder& Sealed() { return m_Builder.SetSealed(), *this; }

    /// In JSON, the stored fields in their order instead of by name: [1, 2, 3] for a vector.
    ClassBuilder& StoredAsArray() { return m_Builder.SetStoredAsArray(), *this; }

    /// While `test` is false for an object, of this class or a derived one, using its value throws.
    template <class Test>
    ClassBuilder& UsableWhile(Test test) {
        m_Builder.SetUsableTest([test](void* object) { return (static_cast<T*>(object)->*test)(); });
        return *this;
    }

private:
    template <bool IsStatic, class F>
    static Base::Method Bind(std::string name, F function) {
        using Signature = decltype(Detail::SignatureOf(function));
        if constexpr (IsStatic)
            return Detail::BindStatic(std::move(name), function, Signature());
        else
            return Detail::BindInstance<T>(std::move(name), function, Signature());
    }

    TypeBuilder m_Builder;
};

namespace Detail {

template <class T, class... Bases>
TypeBuilder BeginType(Assembly& assembly, std::string fullName, TypeKind kind) {
    TypeBuilder builder(assembly, Descriptor<T>(), std::move(fullName), kind);
    (builder.AddBase(TypeOf<Bases>(),
                     [](void* object) -> void* { return static_cast<Bases*>(static_cast<T*>(object)); }),
     ...);
    if (std::is_abstract_v<T>)
        builder.SetAbstract();
    if (std::is_final_v<T> || kind == TypeKind::Struct)
        builder.SetSealed();
    return builder;
}

} // namespace Detail

template <class T, class... Bases>
ClassBuilder<T> Assembly::Class(std::string fullName) {
    return ClassBuilder<T>(Detail::BeginType<T, Bases...>(*this, std::move(fullName), TypeKind::Class));
}

template <class T>
ClassBuilder<T> Assembly::Struct(std::string fullName) {
    return ClassBuilder<T>(Detail::BeginType<T>(*this, std::move(fullName), TypeKind::Struct));
}

template <class T, class... Bases>
ClassBuilder<T> Assembly::Interface(std::string fullName) {
    return ClassBuilder<T>(Detail::BeginType<T, Bases...>(*this, std::move(fullName), TypeKind::Interface));
}

template <class T>
ClassBuilder<T> Assembly::StaticClass(std::string fullName) {
    TypeBuilder builder = Detail::BeginType<T>(*this, std::move(fullName), TypeKind::Class);
    builder.SetAbstract();
    builder.SetSealed();
    return ClassBuilder<T>(builder);
}

template <template <class...> class Template>
void Assembly::Generic(std::string fullName) {
    Detail::BeginType<Definition<Template>>(*this, std::move(fullName), TypeKind::Class)
        .SetGenericDefinition();
}

template <template <class...> class Template, class... Arguments>
ClassBuilder<Template<Arguments...>> Assembly::Instantiation() {
    const Type& definition = TypeOf<Definition<Template>>();
    std::vector<const Type*> arguments{&TypeOf<Arguments>()...};
    TypeBuilder builder = Detail::BeginType<Template<Arguments...>>(
        *this, definition.FullName() + ListNames(arguments), TypeKind::Class);
    builder.SetGeneric(definition, std::move(arguments));
    return ClassBuilder<Template<Arguments...>>(builder);
}

template <class E>
void Assembly::Enum(std::string fullName, std::initializer_list<std::pair<const char*, E>> enumerators) {
    TypeBuilder builder = Detail::BeginType<E>(*this, std::move(fullName), TypeKind::Struct);
    for (const auto& [name, value] : enumerators)
        builder.AddEnumerator(name, static_cast<std::int64_t>(value));
}

} // namespace Base
