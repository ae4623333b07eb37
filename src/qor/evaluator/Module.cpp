#include "qor/evaluator/Module.h"

#include "base/reflection/Registration.h"
#include "qor/evaluator/BuiltinFunctions.h"

#include <mutex>

namespace Torsk {
namespace {

constexpr const char* LibraryVersion = "2.0.5.0";
constexpr const char* LibraryCopyright = "Copyright (c) the Qor authors.";

void RegisterTypes() {
    Base::Assembly& assembly = Base::Assembly::Define("Torsk.Core", LibraryVersion, LibraryCopyright);
    BuiltinFunctions::Reflect(assembly);
    assembly.Class<BuiltinAttribute>("Torsk.BuiltinAttribute")
        .Property("Name", &BuiltinAttribute::Name)
        .Property("Help", &BuiltinAttribute::Help);
    assembly.Class<BuiltinFunctionResult>("Torsk.BuiltinFunctionResult")
        .Property("Value", &BuiltinFunctionResult::Value);
    assembly.Enum<SymbolType>("Torsk.SymbolType",
                              {{"Variable", SymbolType::Variable}, {"Function", SymbolType::Function}});
    assembly.Class<Symbol>("Torsk.Symbol").Property("Name", &Symbol::Name).Property("Type", &Symbol::Type);
    assembly.Class<FunctionSymbol, Symbol>("Torsk.FunctionSymbol");
    assembly.Class<VariableSymbol, Symbol>("Torsk.VariableSymbol").Property("Value", &VariableSymbol::Value);
}

} // namespace

void RegisterModule() {
    static std::once_flag once;
    std::call_once(once, RegisterTypes);
}

} // namespace Torsk
