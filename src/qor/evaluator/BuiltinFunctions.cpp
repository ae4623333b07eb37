/*
 * Implements the functions that expressions can call by name, such as `help()` and `vars()`.
 * `Reflect` registers them as private static methods tagged with a name and a help text; `GetAll`
 * finds them again by that tag and wraps them as symbols for a new context. Their output is text
 * inside a `BuiltinFunctionResult`, mostly built by `Listing` from the state of the main context.
 */
#include "qor/evaluator/BuiltinFunctions.h"

#include "base/reflection/Registration.h"
#include "qor/evaluator/Context.h"
#include "qor/evaluator/Module.h"

#include <fmt/format.h>

using namespace Base;

namespace Torsk {
namespace {

BuiltinFunctionResult Result(std::string text) {
    return BuiltinFunctionResult(Value::Of(std::move(text)));
}

// `std::invoke` lets `describe` be a lambda, a function or a pointer to a member function. Items
// "A" and "B" under "Using Namespaces:" give three lines; with no items the heading and its line
// break remain.
template <class Items, class Describe>
BuiltinFunctionResult Listing(const std::string& heading, const Items& items, Describe describe) {
    std::vector<std::string> lines;
    for (const auto& item : items)
        lines.push_back(std::invoke(describe, item));
    return Result(heading + "\n" + Join(lines, "\n"));
}

// `Context::Main()` is null until the main context is created, so a listing called from a named
// context needs the main one to exist already.
const Context& MainContext() {
    return Require(Context::Main(), "The main context");
}

const Assembly& Library() {
    return *TypeOf<BuiltinFunctions>().GetAssembly();
}

/// One destroyed object must not hide all the other variables.
std::string DescribeVariable(const std::shared_ptr<VariableSymbol>& variable) {
    try {
        return variable->Name() + " -> " + variable->Value().ToString();
    } catch (const ObjectDisposedError& error) {
        // Other errors pass through and end the listing.
        return variable->Name() + " -> " + error.Message();
    }
}

} // namespace

void BuiltinFunctions::Reflect(Assembly& assembly) {
    auto builder = assembly.StaticClass<BuiltinFunctions>("Torsk.BuiltinFunctions");
    // `method` is the reflected name, `name` the word typed in an expression. `Private()` has to
    // agree with the `NonPublic` flag in `GetAll`, or the function would not be found there.
    const auto add = [&](const char* method, auto function, const char* name, const char* help) {
        builder.Method(method, function).Private().template With<BuiltinAttribute>(name, help);
    };
    add("Help", &Help, "help", "Display the help messages.");
    add("Objdump", &Objdump, "dump",
        "Dump the given object with the dumper registered by Context.RegisterDumper or Object.ToString by "
        "default.");
    add("Usings", &Usings, "usings", "List all using namespaces.");
    add("Vars", &Vars, "vars", "List all declared local variables in current context.");
    add("Assemblies", &Assemblies, "assemblies", "List all referenced assemblies.");
    add("Version", &Version, "version", "Display version information.");
    add("Copyright", &Copyright, "copyright", "Display copyright information");
}

std::vector<std::shared_ptr<FunctionSymbol>> BuiltinFunctions::GetAll() {
    // Registration must come first, as the methods are read from reflection below.
    RegisterModule();
    std::vector<std::shared_ptr<FunctionSymbol>> functions;
    for (const Method* method :
         TypeOf<BuiltinFunctions>().Methods(BindingFlags::Static | BindingFlags::NonPublic))
        if (const auto* builtin = method->FindAttribute<BuiltinAttribute>())
            functions.push_back(std::make_shared<FunctionSymbol>(builtin->Name(), *method));
    return functions;
}

std::vector<const BuiltinAttribute*> BuiltinFunctions::GetAllBuiltinAttributes() {
    std::vector<const BuiltinAttribute*> attributes;
    for (const auto& function : GetAll())
        attributes.push_back(function->MethodInfo().FindAttribute<BuiltinAttribute>());
    return attributes;
}

// Reads the attributes, not a context's symbols, so a variable that has taken a builtin's name
// does not change the help.
BuiltinFunctionResult BuiltinFunctions::Help() {
    return Listing(Version().ToString() + "\n" + Copyright().ToString(), GetAllBuiltinAttributes(),
                   [](const BuiltinAttribute* builtin) {
                       // Names are padded to ten characters before the tab: "vars" gets six
                       // spaces, "assemblies" none. Longer texts are not cut.
                       return fmt::format("  {:<10}\t{:<10}", builtin->Name(), builtin->Help());
                   });
}

BuiltinFunctionResult BuiltinFunctions::Objdump(const Value& value) {
    return Result(ObjDumper::Dump(value));
}

BuiltinFunctionResult BuiltinFunctions::Usings() {
    return Listing("Using Namespaces:", MainContext().UsingNamespaces(), std::identity());
}

BuiltinFunctionResult BuiltinFunctions::Vars() {
    return Listing("Local Variables:", MainContext().Variables(), &DescribeVariable);
}

BuiltinFunctionResult BuiltinFunctions::Assemblies() {
    return Listing("Referenced Assemblies:", MainContext().ImportedAssemblies(), &Assembly::DisplayName);
}

BuiltinFunctionResult BuiltinFunctions::Version() {
    std::vector<std::string> parts = Split(Library().Version(), '.');
    parts.resize(3, "0");
    return Result(Library().Name() + " " + Join(parts, "."));
}

BuiltinFunctionResult BuiltinFunctions::Copyright() {
    return Result(Library().Copyright() + " " + Library().Name());
}

} // namespace Torsk
