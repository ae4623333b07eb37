#include "qor/evaluator/Evaluator.h"

#include "qor/evaluator/Context.h"
#include "qor/evaluator/binding/ExtensionMethodCache.h"
#include "qor/evaluator/binding/ReflectionUtilities.h"
#include "qor/evaluator/binding/Reflector.h"

#include <fmt/format.h>

using namespace Base;
using namespace Torsk::Syntax;

namespace Torsk {
namespace {

using enum SyntaxType;

/// Every node keeps its value, so a short expression that repeats a long string could exhaust the memory.
constexpr std::size_t MaxHandledText = std::size_t{128} << 20;

/// What the node above wants of a dotted name.
enum class Role { Value, Callee, Type };

Role RoleOf(const ExpressionSyntax& node) {
    const SyntaxNode* parent = node.Parent();
    if (parent && parent->Type() == TypeOfExpression)
        return Role::Type;
    if (!parent || (parent->Type() != InvocationExpression && parent->Type() != GenericInvocationExpression))
        return Role::Value;
    const SyntaxNode* above = parent->Parent();
    return above && above->Type() == ConstructorExpression ? Role::Type : Role::Callee;
}

TypeOrNamespace BindingFor(const Value& value, std::string_view member = {}) {
    if (!value)
        return {.ToBindName = std::string(member)};
    return {value.GetType()->Namespace(), {value.GetType()}, std::string(member)};
}

const TypeOrNamespace& BindingOf(const ExpressionSyntax& node) {
    const std::optional<TypeOrNamespace>& binding = node.GetTypeOrNamespace();
    if (!binding)
        throw NullReferenceError(node.Text().empty() ? "The expression names no type or method."
                                                     : "'" + node.Text() + "' is null.");
    if (binding->IsEmpty())
        throw Error("Symbol '" + node.Text() + "' not found");
    return *binding;
}

[[noreturn]] void ThrowNoMember(std::string_view name) {
    throw Error(fmt::format("Member '{}' not found", name));
}

/// Whether the type has a member of this name besides a static field or property: a method, or a member of
/// its instances, a base's private ones included, as an instance finds them.
bool HasOtherMember(const Type& type, std::string_view name) {
    for (const Type* each = &type; each && (each == &type || each->Kind() != TypeKind::Any);
         each = each->BaseType())
        if (Reflector::GetField(*each, name, InstanceFlags) ||
            Reflector::GetProperty(*each, name, InstanceFlags) ||
            !Reflector::GetMethods(*each, name, InstanceFlags).empty())
            return true;
    return !Reflector::GetMethods(type, name, StaticFlags).empty();
}

[[noreturn]] void ThrowNoName(std::string_view name) {
    throw Error(fmt::format("Type or namespace {} not found", name));
}

/// Replaces each `out` argument by none. The result has its variable at that position, and null elsewhere.
std::vector<std::shared_ptr<VariableSymbol>> TakeOutVariables(ValueList& arguments) {
    std::vector<std::shared_ptr<VariableSymbol>> variables(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i)
        if (arguments[i].Is<VariableSymbol>())
            variables[i] = std::exchange(arguments[i], {}).As<std::shared_ptr<VariableSymbol>>();
    return variables;
}

const Method* FindExtension(const Type& type, std::string_view name, const ValueList& arguments) {
    if (!type.IsGeneric())
        return TypeExtensions::GetExtensionMethod(type, name, arguments);
    const TypeList generics(type.GenericArguments().begin(), type.GenericArguments().end());
    return ExtensionMethodCache::FindExtensionMethods(name, type, generics,
                                                      TypeExtensions::OfTypes(arguments));
}

} // namespace

EvaluationResult Evaluator::Evaluate(std::string_view text, std::shared_ptr<SyntaxTree>& tree) {
    m_HandledText = 0;
    tree = nullptr;
    if (text.empty())
        return EvaluationResult::Void();
    tree = SyntaxTree::Parse(std::string(text));
    return EvaluateExpression(tree->Root());
}

EvaluationResult Evaluator::EvaluateExpression(ExpressionSyntax& node) {
    EvaluationResult result = Dispatch(node);
    CountText(result.Value());
    node.SetValue(result.Value());
    return result;
}

void Evaluator::CountText(const Value& value) {
    if (!value || value.GetType()->Kind() != TypeKind::String)
        return;
    m_HandledText += value.As<const std::string&>().size();
    if (m_HandledText > MaxHandledText)
        throw OverflowError(
            fmt::format("The expression handles more than {} bytes of text.", MaxHandledText));
}

EvaluationResult Evaluator::Dispatch(ExpressionSyntax& node) {
    const auto step = [&]<class Node>(EvaluationResult (Evaluator::*evaluate)(Node&)) {
        return (this->*evaluate)(static_cast<Node&>(node));
    };
    switch (node.Type()) {
    case StringLiteral:
    case IntLiteral:
    case FloatLiteral:
    case LongLiteral:
    case TrueKeyword:
    case FalseKeyword:
    case NullKeyword: return EvaluateLiteralExpression(static_cast<LiteralExpressionSyntax&>(node));
    case IdentifierName: return step(&Evaluator::EvaluateIdentifierNameExpression);
    case InvocationExpression: return step(&Evaluator::EvaluateInvocationExpression);
    case ConstructorExpression: return step(&Evaluator::EvaluateConstructorExpression);
    case GenericInvocationExpression: return step(&Evaluator::EvaluateGenericInvocationExpression);
    case IndexAccessExpression: return step(&Evaluator::EvaluateIndexAccessExpression);
    case UnaryExpression: return step(&Evaluator::EvaluateUnaryExpression);
    case BinaryExpression: return step(&Evaluator::EvaluateBinaryExpression);
    case MemberAccessExpression: return step(&Evaluator::EvaluateMemberAccessExpression);
    case AssignmentExpression: return step(&Evaluator::EvaluateAssignmentExpression);
    case TypeOfExpression: return step(&Evaluator::EvaluateTypeOfExpression);
    case DeclarationExpression: return step(&Evaluator::EvaluateDeclarationExpression);
    case UsingExpression: return step(&Evaluator::EvaluateUsingExpression);
    case OutExpression: return step(&Evaluator::EvaluateOutExpression);
    case StringInterpolationExpression: return step(&Evaluator::EvaluateStringInterpolationExpression);
    default: throw NotImplementedError(fmt::format("{} evaluation not supported", NameOf(node.Type())));
    }
}

ValueList Evaluator::EvaluateArgumentList(const ArgumentListSyntax& list) {
    ValueList values;
    for (const ArgumentSyntax& argument : list.Arguments)
        values.push_back(ValueOf(argument.Expression));
    return values;
}

EvaluationResult Evaluator::EvaluateLiteralExpression(LiteralExpressionSyntax& node) {
    return node.LiteralSyntaxToken.Value();
}

EvaluationResult Evaluator::EvaluateIdentifierNameExpression(IdentifierNameSyntax& node) {
    const std::string_view name = node.Identifier.Text();
    node.SetSymbol(m_Context.GetSymbol(name));
    if (const std::shared_ptr<Symbol>& symbol = node.GetSymbol()) {
        if (symbol->Type() == SymbolType::Function)
            return Value::Of(symbol);
        const Value& value = static_cast<VariableSymbol&>(*symbol).Value();
        if (value)
            node.SetTypeOrNamespace(BindingFor(value));
        return value;
    }

    TypeOrNamespace binding;
    if (!m_Context.TryLookupTypeOrNamespace(name, binding.Namespace, binding.Types))
        binding = {std::string(m_Context.IsNamespace(name) ? name : ""), m_Context.LookupTypes(name)};
    if (binding.IsEmpty())
        ThrowNoName(name);
    node.SetTypeOrNamespace(std::move(binding));
    return EvaluationResult::Void();
}

Value Evaluator::EvaluateOwner(MemberAccessExpressionSyntax& access) {
    const EvaluationResult owner = EvaluateExpression(access.Expression);
    const SyntaxType kind = access.Expression.Type();
    const bool isName = !owner.WithReturn() && (kind == IdentifierName || kind == MemberAccessExpression);
    if (!owner.Value() && !isName)
        throw NullReferenceError("The object before '." + access.Name.Text() + "' is null.");
    return owner.Value();
}

EvaluationResult Evaluator::EvaluateMemberAccessExpression(MemberAccessExpressionSyntax& node) {
    Value value = EvaluateOwner(node);
    if (!value)
        return EvaluateQualifiedName(node);

    // A method is bound by the call above, which gets the object.
    const std::string_view name = node.Name.Identifier.Text();
    if (dynamic_cast<InvocationExpressionSyntax*>(node.Parent()) == nullptr &&
        !ReflectionUtilities::TryGetMemberValue(node.Expression.Value(), name, value))
        ThrowNoMember(name);
    node.SetTypeOrNamespace(BindingFor(value, name));
    return value;
}

EvaluationResult Evaluator::EvaluateQualifiedName(MemberAccessExpressionSyntax& node) {
    const TypeOrNamespace& outer = BindingOf(node.Expression);
    const std::string name = node.Name.Text();
    for (const Type* type : outer.Types) {
        if (Value value; ReflectionUtilities::TryGetMemberValue(*type, name, value, {})) {
            if (value)
                node.SetTypeOrNamespace(BindingFor(value, name));
            return value;
        }
    }

    const std::string fullName = outer.Namespace + "." + name;
    const Role role = RoleOf(node);
    TypeOrNamespace binding{outer.Namespace, m_Context.LookupTypes(fullName), name};
    if (!outer.Types.empty()) {
        if (role == Role::Callee) {
            binding.Types = outer.Types;
        } else if (role == Role::Value && binding.Types.empty()) {
            // A method or an instance's member named through its type has no value, but it is no typo.
            if (std::ranges::none_of(outer.Types,
                                     [&](const Type* type) { return HasOtherMember(*type, name); }))
                ThrowNoMember(name);
            binding.Types = outer.Types;
        }
    } else if (m_Context.IsNamespace(fullName)) {
        binding.Namespace = fullName;
    } else if (role == Role::Value && binding.Types.empty()) {
        ThrowNoName(fullName);
    }
    node.SetTypeOrNamespace(std::move(binding));
    return EvaluationResult::Void();
}

EvaluationResult Evaluator::EvaluateInvocationExpression(InvocationExpressionSyntax& node) {
    ValueList arguments = EvaluateArgumentList(node.ParenthesisedArgumentList);
    const Value target = ValueOf(node.Expression);
    if (const auto* function = dynamic_cast<FunctionSymbol*>(node.Expression.GetSymbol().get()))
        return function->MethodInfo().Invoke({}, arguments);

    const auto outVariables = TakeOutVariables(arguments);
    const TypeOrNamespace& callee = BindingOf(node.Expression);
    if (target)
        node.SetTypeOrNamespace(callee);
    const Type& type = target ? *target.GetType() : callee.FirstType();

    const Method* method =
        TypeExtensions::GetMethod(type, callee.ToBindName, target ? InstanceFlags : StaticFlags, arguments);
    const bool isExtension = !method && target;
    if (isExtension)
        method = FindExtension(type, callee.ToBindName, arguments);
    if (!method)
        throw Error("Method '" + TypeExtensions::FormatMethodName(callee.ToBindName, arguments) +
                    "' not found");
    if (isExtension)
        arguments.insert(arguments.begin(), target);

    EvaluationResult result = InvokeMethod(*method, target, arguments);
    for (std::size_t i = 0; i < outVariables.size(); ++i)
        if (outVariables[i])
            outVariables[i]->SetValue(arguments[isExtension ? i + 1 : i]);
    return result;
}

EvaluationResult Evaluator::EvaluateGenericInvocationExpression(GenericInvocationExpressionSyntax& node) {
    EvaluateArgumentList(node.GenericArgumentList);
    ValueList arguments = EvaluateArgumentList(node.ParenthesisedArgumentList);
    const Value target = ValueOf(node.Expression);
    const TypeList generics = node.GetGenericArgumentTypes();
    const TypeList types = node.GetArgumentTypes();
    const TypeOrNamespace& callee = BindingOf(node.Expression);
    const std::string& name = callee.ToBindName;

    if (!target) {
        node.SetTypeOrNamespace(callee);
        for (const Type* type : callee.Types)
            if (const Method* method =
                    TypeExtensions::GetGenericMethod(*type, name, StaticFlags, generics, types))
                return InvokeMethod(*method, target, arguments);
    } else {
        const Type& type = *target.GetType();
        if (const Method* method =
                TypeExtensions::GetGenericMethod(type, name, InstanceFlags, generics, types))
            return InvokeMethod(*method, target, arguments);
        if (const Method* extension =
                ExtensionMethodCache::FindExtensionMethods(name, type, generics, types)) {
            arguments.insert(arguments.begin(), target);
            return InvokeMethod(*extension, target, arguments);
        }
    }
    throw Error("Failed to find generic method: " + name);
}

EvaluationResult Evaluator::EvaluateConstructorExpression(ConstructorExpressionSyntax& node) {
    const GenericArgumentListSyntax* generics = node.GenericArgumentList();
    if (generics) {
        EvaluateArgumentList(*generics);
        node.ResolveGenericTypeName();
    }
    ValueList arguments = EvaluateArgumentList(node.ArgumentList());
    EvaluateExpression(node.TypeExpression());
    const TypeOrNamespace& binding = BindingOf(node.TypeExpression());
    node.SetTypeOrNamespace(binding);

    for (const Type* named : binding.Types) {
        const Type& type = generics ? named->MakeGeneric(generics->GetArgumentTypes()) : *named;
        if (const Constructor* constructor =
                type.FindConstructor(BindingFlags::Public, node.GetArgumentTypes()))
            return constructor->Invoke({}, arguments);
    }
    throw Error("Constructor not found");
}

EvaluationResult Evaluator::EvaluateIndexAccessExpression(IndexAccessExpressionSyntax& node) {
    const Value target = ValueOf(node.Expression);
    const Type& type = Require(target.GetType(), "The indexed object");
    Value key = ValueOf(node.Key);
    return type.InvokeMember(type.IsArray() ? "GetValue" : "get_Item",
                             InstanceFlags | BindingFlags::InvokeMethod | BindingFlags::OptionalParameters,
                             target, {&key, 1});
}

EvaluationResult Evaluator::EvaluateUnaryExpression(UnaryExpressionSyntax& node) {
    switch (node.Operator.Type()) {
    case MinusToken: return EvaluateMinusUnaryExpression(node);
    case BackquoteToken: return EvaluateBackquoteUnaryExpression(node);
    default: throw NotImplementedError(fmt::format("Unary expression for {}", NameOf(node.Operator.Type())));
    }
}

EvaluationResult Evaluator::EvaluateMinusUnaryExpression(UnaryExpressionSyntax& node) {
    return ReflectionUtilities::Negate(ValueOf(node.Operand));
}

EvaluationResult Evaluator::EvaluateBackquoteUnaryExpression(UnaryExpressionSyntax& node) {
    return Value::Of(ObjDumper::Dump(ValueOf(node.Operand)));
}

EvaluationResult Evaluator::EvaluateBinaryExpression(BinaryExpressionSyntax& node) {
    const Value left = ValueOf(node.Left);
    const Value right = ValueOf(node.Right);
    switch (node.Operator.Type()) {
    case PlusToken: return ReflectionUtilities::OperatorAdd(left, right);
    case MinusToken: return ReflectionUtilities::OperatorSubtraction(left, right);
    case MultiplyToken: return ReflectionUtilities::OperatorMultiply(left, right);
    case DivideToken: return ReflectionUtilities::OperatorDivision(left, right);
    case PipeToken: return ReflectionUtilities::BitwiseOr(left, right);
    default: throw NotSupportedError(std::string(NameOf(node.Type())));
    }
}

EvaluationResult Evaluator::EvaluateAssignmentExpression(AssignmentExpressionSyntax& node) {
    const Value value = ValueOf(node.Right);
    if (node.Left.Type() == IdentifierName) {
        m_Context.SetVariable(node.Left.Text(), value);
        return value;
    }
    if (node.Left.Type() != MemberAccessExpression)
        throw NotSupportedError(fmt::format("Cannot assign to {}", NameOf(node.Left.Type())));

    auto& access = static_cast<MemberAccessExpressionSyntax&>(node.Left);
    const Value owner = EvaluateOwner(access);
    const Type& type = owner ? *owner.GetType() : BindingOf(access.Expression).FirstType();
    if (!ReflectionUtilities::SetValue(type, access.Name.Text(), value, owner))
        ThrowNoMember(access.Name.Text());
    return value;
}

EvaluationResult Evaluator::EvaluateDeclarationExpression(DeclarationExpressionSyntax& node) {
    m_Context.CreateVariable(node.VariableName());
    return EvaluateExpression(*node.AssignmentExpressionSyntax);
}

EvaluationResult Evaluator::EvaluateUsingExpression(UsingExpressionSyntax& node) {
    if (const std::string name = node.ExpressionSyntax.Text(); !name.empty() && m_Context.IsNamespace(name))
        m_Context.UsingNameSpace(name);
    return EvaluationResult::Void();
}

EvaluationResult Evaluator::EvaluateOutExpression(OutExpressionSyntax& node) {
    return Value::Of(m_Context.SetVariable(node.Identifier.Text(), {}));
}

EvaluationResult Evaluator::EvaluateTypeOfExpression(TypeOfExpressionSyntax& node) {
    EvaluateExpression(node.TypeExpression);
    const TypeList& types = BindingOf(node.TypeExpression).Types;
    if (types.empty())
        throw Error("Type " + node.TypeExpression.Text() + " not found");
    return Value::Of(types.front());
}

EvaluationResult Evaluator::EvaluateStringInterpolationExpression(StringInterpolationExpressionSyntax& node) {
    std::string_view rest =
        Require(node.StringLiteral, "The text after '$'").Value().As<const std::string&>();
    std::string text;
    while (true) {
        // A placeholder has at least one character, which may itself be a closing brace.
        const std::size_t open = rest.find('{');
        const std::size_t close = open == std::string_view::npos ? open : rest.find('}', open + 2);
        ReflectionUtilities::Append(text, rest.substr(0, close == std::string_view::npos ? close : open));
        if (close == std::string_view::npos)
            return Value::Of(std::move(text));

        SyntaxTree inner(std::string(rest.substr(open + 1, close - open - 1)));
        ReflectionUtilities::Append(text, ValueOf(inner.Root()).ToString());
        rest.remove_prefix(close + 1);
    }
}

EvaluationResult Evaluator::InvokeMethod(const Method& method, const Value& target, ValueList& arguments) {
    return {TypeExtensions::Invoke(method, target, arguments, true),
            method.returnType->Kind() != TypeKind::Void};
}

} // namespace Torsk
