/*
 * Keeps the state that expressions run against and hands the text itself to the evaluator.
 * `Create` makes contexts on demand in a shared, locked table; each starts with "ans" and the
 * builtin functions. Evaluating stores the syntax tree and the answer once it has succeeded. Names
 * are resolved through the usings and the imported assemblies, with a cache of namespaces already
 * seen, so usings and references have to be added before expressions rely on them.
 */
#include "qor/evaluator/Context.h"

#include "base/Immortal.h"
#include "qor/evaluator/BuiltinFunctions.h"
#include "qor/evaluator/Evaluator.h"
#include "qor/evaluator/binding/Reflector.h"
#include "qor/evaluator/syntax/SyntaxDefinition.h"

#include <mutex>

using namespace Base;

namespace Torsk {
namespace {

// The main context has its own slot, so a named context called "main" is a different one. Each
// sits behind a pointer, so references from `Create` stay valid as the map grows.
struct Contexts {
    std::mutex mutex;
    std::unique_ptr<Context> main;
    OrderedMap<std::string, std::unique_ptr<Context>> named;
};

Contexts& GetContexts() {
    static Immortal<Contexts> contexts;
    return *contexts;
}

// The check for a dot keeps whole segments apart: "A.B" is within "A", but "AB" is not.
bool IsWithin(std::string_view nameSpace, std::string_view outer) {
    return nameSpace.starts_with(outer) &&
           (nameSpace.size() == outer.size() || nameSpace[outer.size()] == '.');
}

} // namespace

Context& Context::Create(std::string_view name, bool main) {
    if (!main && name.empty())
        throw Error("Must give a context name if you want create a not-mainly context");

    // Held while the constructor runs, so nothing called from there may use `Create` or `Main`:
    // the mutex is not recursive.
    std::lock_guard lock(GetContexts().mutex);
    // A reference to the slot itself. If the constructor throws, the slot stays null and the next
    // call tries again.
    std::unique_ptr<Context>& context = main ? GetContexts().main : GetContexts().named[name];
    if (!context)
        context.reset(new Context(std::string(main ? "main" : name)));
    return *context;
}

Context* Context::Main() {
    std::lock_guard lock(GetContexts().mutex);
    return GetContexts().main.get();
}

// The evaluator is made before the symbols and the other members declared after it, so its
// constructor may keep the reference but must not use the context yet.
Context::Context(std::string name) : m_Name(std::move(name)), m_Evaluator(new Evaluator(*this)) {
    CreateVariable(LastAnswerVariableName);
    RegisterBuiltinFunctions();
}

Context::~Context() = default;

EvaluationResult Context::Evaluate(std::string_view text) {
    std::shared_ptr<Syntax::SyntaxTree> tree;
    // The tree goes to a local first, so an error leaves both the previous tree and "ans" as they
    // were.
    EvaluationResult result = m_Evaluator->Evaluate(text, tree);
    m_SyntaxTree = std::move(tree);
    SetVariable(LastAnswerVariableName, result.Value());
    return result;
}

void Context::Clear() {
    // `x = out x` makes a variable hold itself, and longer rings and chains are as easy to write.
    for (const auto& variable : Variables())
        if (variable->Value().Is<VariableSymbol>())
            variable->SetValue({});
    // `Variables()` leaves "ans" out, yet it can hold a variable as well. All this must happen
    // while the symbols can still be reached through the map.
    if (const auto answer = std::dynamic_pointer_cast<VariableSymbol>(GetSymbol(LastAnswerVariableName)))
        answer->SetValue({});

    m_SyntaxTree = nullptr;
    m_ImportedAssemblies.Clear();
    // Derived from the imported assemblies, so it has to go with them; otherwise `IsNamespace`
    // would still report their namespaces.
    m_VisitedNamespaces.Clear();
    m_Symbols.Clear();
    m_UsingNamespaces.Clear();
}

void Context::RegisterDumper(ObjDumper::Function dumper) {
    if (!dumper)
        throw ArgumentNullError("dumper");
    ObjDumper::SetDumper(std::move(dumper));
}

void Context::RegisterReflector(std::shared_ptr<IReflector> reflector) {
    Reflector::SetInstance(std::move(reflector));
}

Context& Context::WithReference(const Assembly& assembly) {
    m_ImportedAssemblies.Add(&assembly);
    return *this;
}

Context& Context::WithReferences(const std::vector<const Assembly*>& assemblies) {
    for (const Assembly* assembly : assemblies)
        WithReference(Require(assembly, "A referenced assembly"));
    return *this;
}

std::shared_ptr<Symbol> Context::GetSymbol(std::string_view name) const {
    const std::shared_ptr<Symbol>* symbol = m_Symbols.Find(name);
    return symbol ? *symbol : nullptr;
}

// An existing variable is changed in place, so whoever holds its symbol sees the new value. If the
// name belongs to a function, the cast gives null and the new variable takes its place.
std::shared_ptr<VariableSymbol> Context::SetVariable(std::string_view name, Value value) {
    auto variable = std::dynamic_pointer_cast<VariableSymbol>(GetSymbol(name));
    if (variable)
        variable->SetValue(std::move(value));
    else
        AddSymbol(variable = std::make_shared<VariableSymbol>(std::string(name), std::move(value)));
    return variable;
}

void Context::RegisterBuiltInFunction(std::string name, const Method& method) {
    AddSymbol(std::make_shared<FunctionSymbol>(std::move(name), method));
}

bool Context::IsNamespace(std::string_view name) {
    return m_VisitedNamespaces.Contains(name) || VisitNamespace(name);
}

// Type words come first, then types in every using, then namespaces. With usings "A" and "B", the
// name "C" is tried as the types "A.C" and "B.C" before either is tried as a namespace. The first
// using with a match wins. `nameSpace` is empty for a type word, the using that holds the types,
// or the full name of the namespace found, in which case `types` is empty.
bool Context::TryLookupTypeOrNamespace(std::string_view name, std::string& nameSpace, TypeList& types) {
    nameSpace.clear();
    if (const Type* type = nullptr; Syntax::SyntaxDefinition::TryGetTypeKeyword(name, type)) {
        types = {type};
        return true;
    }

    types.clear();
    for (const std::string& opened : m_UsingNamespaces) {
        types = LookupTypes(Join({opened, name}, "."));
        if (!types.empty()) {
            nameSpace = opened;
            return true;
        }
    }
    for (const std::string& opened : m_UsingNamespaces) {
        if (std::string inner = Join({opened, name}, "."); IsNamespace(inner)) {
            nameSpace = std::move(inner);
            return true;
        }
    }
    return false;
}

// One type at most from each assembly, so a full name defined in two assemblies gives two entries.
TypeList Context::LookupTypes(std::string_view fullName) const {
    TypeList types;
    for (const Assembly* assembly : m_ImportedAssemblies)
        if (const Type* type = Reflector::GetType(*assembly, fullName))
            types.push_back(type);
    return types;
}

std::vector<std::shared_ptr<VariableSymbol>> Context::Variables() const {
    std::vector<std::shared_ptr<VariableSymbol>> variables;
    for (const auto& [name, symbol] : m_Symbols)
        if (symbol->Type() == SymbolType::Variable && name != LastAnswerVariableName)
            variables.push_back(std::static_pointer_cast<VariableSymbol>(symbol));
    return variables;
}

bool Context::VisitNamespace(std::string_view name) {
    for (const Assembly* assembly : m_ImportedAssemblies) {
        for (const Type* type : assembly->Types()) {
            const std::string nameSpace = type->Namespace();
            if (nameSpace.empty())
                continue;
            // Remembers exact names up to the first match. If only "A.B" has types, "A" is never
            // stored and is found by a scan each time. Misses are not stored either, so an
            // assembly referenced later can still turn them into hits.
            m_VisitedNamespaces.Add(nameSpace);
            if (IsWithin(nameSpace, name))
                return true;
        }
    }
    return false;
}

void Context::RegisterBuiltinFunctions() {
    for (const auto& function : BuiltinFunctions::GetAll())
        AddSymbol(function);
}

} // namespace Torsk
