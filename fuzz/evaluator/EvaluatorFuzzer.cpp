#include "../../tests/qor/evaluator/modules/Demo.h"
#include "base/Error.h"
#include "qor/evaluator/Context.h"

using namespace Torsk;

// Each line of the input is one expression. Run with -dict=fuzz/evaluator/words.dict, and with
// ASAN_OPTIONS=detect_leaks=0: `b.Tag = b` makes an object own itself, just as it would in C++.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Context& context = Context::Create("", true);
    if (!Base::Assembly::Find("Demo"))
        Demo::Register(Base::Assembly::Define("Demo"));
    static const std::shared_ptr<Symbol> dump = context.GetSymbol("dump");

    context.Clear();
    context.WithReferences(Base::Assembly::All());
    context.RegisterBuiltInFunction("dump", static_cast<FunctionSymbol&>(*dump).MethodInfo());
    for (const char* text : {"using Demo", "using System", "using System.Collections.Generic",
                             "b = new Box()", "l = new List<int>()", "m = new Decimal(1.5)"})
        context.Evaluate(text);

    for (const std::string& line : Base::Split({reinterpret_cast<const char*>(data), size}, '\n')) {
        try {
            context.Evaluate(line).ToString();
        } catch (const Base::Error&) { // An error is a reply like any other.
        }
    }
    return 0;
}
