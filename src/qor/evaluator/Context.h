#pragma once

#include "base/collections/OrderedMap.h"
#include "base/reflection/Assembly.h"
#include "qor/evaluator/EvaluationResult.h"
#include "qor/evaluator/ObjDumper.h"
#include "qor/evaluator/Symbol.h"
#include "qor/evaluator/TypeOrNamespace.h"

namespace Torsk {

class Evaluator;
class IReflector;

namespace Syntax {
class SyntaxTree;
}

/// The variables, usings and assemblies that expressions are evaluated against.
///
///     Context& context = Context::Create("cheats", false).WithReferences(Base::Assembly::All());
///     context.SetVariable("p", Base::Value::Of(player));
///     std::string reply = context.Evaluate("p.hp = p.max / 2").ToString();
///
/// Contexts live as long as the process. Each is for one thread at a time, which is the main thread if its
/// expressions touch engine objects.
class Context final {
public:
    static constexpr std::string_view LastAnswerVariableName = "ans";

    /// The main context, whatever `name` says, or the context of that name; made on first use.
    static Context& Create(std::string_view name, bool main);

    /// Null until it has been created.
    static Context* Main();

    ~Context();

    /// Leaves the result in "ans". After an error, what was done before it stays done.
    EvaluationResult Evaluate(std::string_view text);

    /// Forgets everything, the builtin functions too.
    void Clear();

    /// These two serve every context.
    void RegisterDumper(ObjDumper::Function dumper);
    void RegisterReflector(std::shared_ptr<IReflector> reflector);

    /// Lets expressions name an assembly's types.
    Context& WithReference(const Base::Assembly& assembly);
    Context& WithReferences(const std::vector<const Base::Assembly*>& assemblies);

    /// Null when there is none.
    std::shared_ptr<Symbol> GetSymbol(std::string_view name) const;
    std::shared_ptr<VariableSymbol> SetVariable(std::string_view name, Base::Value value);
    void CreateVariable(std::string_view name) { SetVariable(name, {}); }
    void RegisterBuiltInFunction(std::string name, const Base::Method& method);

    void UsingNameSpace(std::string_view name) { m_UsingNamespaces.Add(name); }

    /// Whether an imported type lies in this namespace or in one below it.
    bool IsNamespace(std::string_view name);

    /// Resolves a type word, or a simple name through the usings.
    bool TryLookupTypeOrNamespace(std::string_view name, std::string& nameSpace, TypeList& types);
    TypeList LookupTypes(std::string_view fullName) const;

    const std::string& Name() const { return m_Name; }
    /// In the order of their first use, without "ans".
    std::vector<std::shared_ptr<VariableSymbol>> Variables() const;
    const Base::OrderedSet<std::string>& UsingNamespaces() const { return m_UsingNamespaces; }
    const Base::OrderedSet<const Base::Assembly*>& ImportedAssemblies() const { return m_ImportedAssemblies; }

    /// Of the last text that was evaluated without an error; null for an empty one.
    const std::shared_ptr<Syntax::SyntaxTree>& SyntaxTree() const { return m_SyntaxTree; }
    void SetSyntaxTree(std::shared_ptr<Syntax::SyntaxTree> tree) { m_SyntaxTree = std::move(tree); }

private:
    explicit Context(std::string name);

    void AddSymbol(const std::shared_ptr<Symbol>& symbol) { m_Symbols.Set(symbol->Name(), symbol); }
    bool VisitNamespace(std::string_view name);
    void RegisterBuiltinFunctions();

    std::string m_Name;
    std::unique_ptr<Evaluator> m_Evaluator;
    Base::OrderedMap<std::string, std::shared_ptr<Symbol>> m_Symbols;
    Base::OrderedSet<std::string> m_UsingNamespaces;
    Base::OrderedSet<const Base::Assembly*> m_ImportedAssemblies;
    Base::OrderedSet<std::string> m_VisitedNamespaces;
    std::shared_ptr<Syntax::SyntaxTree> m_SyntaxTree;
};

} // namespace Torsk
