/*
 * Feeds lines of text to an evaluator context and compares the reply, as text, with what is
 * expected. The fixture loads the scene module and the demo assembly and hands them to the context
 * as references; Reply turns a value, a line without a value or an error into one string, and
 * Expect sends it a list of lines. Variables, usings and the last answer stay in the context
 * between lines, so moving or dropping an entry can change the replies further down.
 */
#include "base/Decimal.h"
#include "base/io/File.h"
#include "base/reflection/Registration.h"
#include "engine/assemblies/AssemblyLoader.h"
#include "engine/scene/Module.h"
#include "engine/scene/SceneObject.h"
#include "qor/evaluator/Context.h"
#include "qor/evaluator/binding/Reflector.h"
#include "support/EngineTest.h"

using namespace Base;
using namespace Torsk;
using testing::HasSubstr;

namespace {

/// Stands for any `NullReferenceError`, whose wording is free.
constexpr const char* NullReference = "<null reference>";

// The default initializer binds m_Context before the constructor body runs, so the body can use it
// although it is declared last.
class EvaluatorTest : public Testing::EngineTest {
protected:
    EvaluatorTest() {
        Engine::RegisterSceneModule();
        Engine::AssemblyLoader::Load(ReadAllBytes(Testing::BuildPath("assemblies/Demo.dll.bytes")));
        m_Context.WithReferences(Assembly::All());
    }

    // Handlers are tried in order, so the one for NullReferenceError must stay above the general
    // one to give its fixed marker. String values come back in quotes, except from `dump`, and
    // messages without them, which keeps the two apart in the tables.
    std::string Reply(std::string_view text) {
        try {
            const EvaluationResult result = m_Context.Evaluate(text);
            return result.WithReturn() ? result.ToString() : "<void>";
        } catch (const NullReferenceError&) {
            return NullReference;
        } catch (const Error& error) {
            return error.Message();
        }
    }

    /// In order, so that a line sees what those before it did.
    void Expect(std::initializer_list<std::pair<std::string_view, std::string_view>> dialogue) {
        // A mismatch does not stop the loop, so the lines after a failed one still run, with
        // whatever state it left.
        for (const auto& [text, reply] : dialogue)
            EXPECT_EQ(Reply(text), reply) << text;
    }

    Context& m_Context = Context::Create("", true);
};

// `-ans` negates the wrapped -2147483648 of the line before and wraps to the same number. A failed
// line leaves `ans` alone, so it is still 6 after `nothing`. Assignment groups from the right and
// yields its value: `1 + a = größe = 2` sets both names to 2 and gives 3. In `var y = y` the right
// side reads the new, null y and not the old 5.
TEST_F(EvaluatorTest, LiteralsOperatorsAndVariables) {
    Expect({
        {"", "<void>"},
        {"null", "null"},
        {"true", "True"},
        {R"("a""b\")", R"("a"b\")"},
        {"010 + 1.", "11"},
        {"2e5", "2"},
        {"1 + 2 * 3 - 8 / 4 / 2", "6"},
        {"10 - 3 - 2 | 2", "7"},
        {"-7 / 2", "-3"},
        {"7 / 2.0", "3.5"},
        {"2147483647 + 1", "-2147483648"},
        {"-ans", "-2147483648"},
        {"2147483648 + 1", "2147483649"},
        {"5.0 / 0", "Infinity"},
        {R"(1 + 2 + "x" + 2.5)", R"("3x2.5")"},
        {R"("a" + null)", ArgumentNullError("b").Message()},
        {"null * 1", ArgumentNullError("a").Message()},
        {"1 | null", NullReference},
        {"1 | 2147483648",
         "Cannot apply bitwise or operation on different types System.Int32 and System.Int64"},
        {"true | false", "Operator or not supported for type System.Boolean"},
        {R"("a" | "b")", "Cannot find bitwise or operator for type System.String"},
        {"true + 1", "The type System.Boolean does not overload the 'op_Addition' operator."},
        {"-true", "The type System.Boolean does not overload the 'op_UnaryNegation' operator."},
        {"-null", NullReference},
        {"var y = 5", "5"},
        {"ans + 1", "6"},
        {"nothing", "Type or namespace nothing not found"},
        {"ans", "6"},
        {"1 + a = größe = 2", "3"},
        {"a == größe", "2"},
        {"var y = y", "null"},
        {"var y", NullReference},
        {"1 = 2", "Cannot assign to IntLiteral"},
        {"1()", NullReference},
        {"typeof(a)", "System.Int32"},
        {"typeof(y)", NullReference},
        {R"($"a{1 + 1}b{y}{z = 4}{}")", R"("a2b4{}")"},
        {"z", "4"},
        {R"($"{a{b}c}")", "Illegal character: {"},
        {R"($"{}}")", "Illegal character: }"},
        {"$a", NullReference},
        {"$1", "A System.Int32 cannot be cast to System.String."},
    });
}

// `using` accepts an unknown namespace without an error, but `usings()` does not list it. A name
// that ends at a namespace, a type, a method or an instance member gives no value and no error.
// Public statics are inherited, as `Box.made` shows, while the private `hidden` is found through
// Thing but not through Box.
TEST_F(EvaluatorTest, NamesResolveToNamespacesTypesAndStatics) {
    Expect({
        {"Demo", "<void>"},
        {"Demo.Parts.Small.Lid", "<void>"},
        {"Demo.Calc.Limit", "10"},
        {"Calc", "Type or namespace Calc not found"},
        {"t", "Type or namespace t not found"},
        {"Dem", "Type or namespace Dem not found"},
        {"Demo.Clac", "Type or namespace Demo.Clac not found"},
        {"Demo.Calc.Limt", "Member 'Limt' not found"},
        {"Demo.Calc.Limt = 1", "Member 'Limt' not found"},
        {"Demo.Calc.Twice", "<void>"},
        {"Demo.Box.Tag", "<void>"},
        {"Demo.Box.Size", "<void>"},
        {"Demo.Box.Grow", "<void>"},
        {"Demo.Box.Kind", "<void>"},
        {"Demo.Box.secret", "<void>"},
        {"Demo.Box.Shout", "Member 'Shout' not found"},
        {"Demo.Box.tag", "Member 'tag' not found"},
        {"Demo.Limit = 1", NullReference},
        {"Demo.Twice(1)", NullReference},
        {"typeof(Demo)", "Type Demo not found"},
        {"typeof(Demo.Clac)", "Type Demo.Clac not found"},
        {"typeof(Demo.Calc.Limt)", "Type Demo.Calc.Limt not found"},
        {"new Demo.Clac()", "Constructor not found"},
        {"using Nowhere", "<void>"},
        {"using Demo", "<void>"},
        {"usings()", "Using Namespaces:\nDemo"},
        {"Calc.Limit = Calc.Limit + 1", "11"},
        {"Demo.Calc.Limit", "11"},
        {"new Parts.Small.Lid()", "Demo.Parts.Small.Lid"},
        {"typeof(Box).BaseType.Name", R"("Thing")"},
        {"Box.made", "2"},
        {"Box.hidden", "Member 'hidden' not found"},
        {"Thing.hidden", "1"},
        {"Calc.A | Calc.B", "Both"},
        {"Calc.Short | Calc.Short", "Operator or not supported for type Demo.Narrow"},
    });
}

// `Half` takes a double, so the int 4 does not fit, and `Pick(null)` goes to the int overload
// because it is registered before the one for text. Sum(1) uses the default 2 and gives 3, times
// Sum(2, 3) = 5, makes 15. `new Box().Size` has the shape that the syntax tests show parsing to a
// bare `new`.
TEST_F(EvaluatorTest, CallsChooseTheFirstOverloadThatFitsWithoutWidening) {
    Expect({
        {"using Demo", "<void>"},
        {"Calc.Twice(4,)", "8"},
        {"Calc.Twice(4, 5)", "Method 'Twice(Int32, Int32)' not found"},
        {"Calc.Half(4)", "Method 'Half(Int32)' not found"},
        {R"(Calc.Pick("a") + Calc.Pick(1) + Calc.Pick(null))", R"("textnumbernumber")"},
        {"Calc.Sum(1) * Calc.Sum(2, 3)", "15"},
        {"Calc.Sum()", "Method 'Sum()' not found"},
        {"Calc.Box()", R"("the method")"},
        {"Calc.Fail()", "from the callee"},
        {R"(Calc.TryRead("12", out n))", "True"},
        {"n", "12"},
        {"Calc.Name<int>(1)", R"("of int")"},
        {"Calc.Name(1)", "Method 'Name(Int32)' not found"},
        {"Calc.Name<int, int>(1)", "Failed to find generic method: Name"},
        {"Calc.Name<long>(1)", "Demo.Calc.Name is not registered for the type arguments [System.Int64]."},
        {"Calc.Name<Demo>(1)", NullReference},
        {"new Box().Size", NullReference},
        {"new Box(1)", "Constructor not found"},
        {"new Point(null)", "Constructor not found"},
    });

    // A second type of the same name, without the method, must not hide the first one's.
    struct OtherCalc {};
    Assembly& other = Assembly::Define("Other");
    other.StaticClass<OtherCalc>("Demo.Calc");
    m_Context.WithReference(other);
    Expect({{R"(Calc.Name<string>("a"))", R"("of string")"}});
}

TEST_F(EvaluatorTest, MembersOfAnObjectAreReadAndWritten) {
    Expect({
        {"b = new Demo.Box()", "Demo.Box"},
        {"b.Size = 3", "3"},
        {"b.Grow(1)", "<void>"},
        {"b.Size + b.Kind() + b.secret + b.Label", R"("4box7fragile")"},
        {"b.Zero<float>()", "0"},
        {"b.Nope", "Member 'Nope' not found"},
        {"b.Nope = 1", "Member 'Nope' not found"},
        {"b.Volume = 1", "Demo.Box.Volume is read-only."},
        {"b.Size = 1.5", "Demo.Box.Size takes a System.Int32 and was given a System.Single."},
        {"b.Twin = 1", "1"},
        {"b.Twin", "101"},
        {"b.Weight = 3", "3"},
        {"Demo.Calc.Half(b.Weight)", "1.5"},
        {"b.Price = 2", "2"},
        {"b.Price / 3", "0.6666666666666666666666666667"},
        {"b.Tag.Foo", NullReference},
        {"b.Tag.Foo = 1", NullReference},
        {"b.Grow(0).made", NullReference},
        {"b.Tag[0]", NullReference},
        {"b[2]", R"("2cm")"},
        {"b[0] = 3", "Cannot assign to IndexAccessExpression"},
        {"b.Position.x = 1", "1"},
        {"v = b.Position", "Demo.Point"},
        {"v.x = v.x + 2", "2"},
        {"b.Position = v + v * 2", "Demo.Point"},
        {"-v | b.Position", "6"},
        {"2 * v", "The type System.Int32 does not overload the 'op_Multiply' operator."},
        {"b.Lid.turns = 9", "9"},
        {"b.Items.Add(8)", "<void>"},
        {"items = b.Items", "System.Collections.Generic.List`1[System.Int32]"},
        {"b.Lid.turns + b.Pair[1] + b.Pair.Length", "16"},
        {"b = null", "null"},
        {"items[0]", "8"},
    });
}

// The refused second Add leaves one entry, so `d["k"] + d.Count` is 2147483648 + 1. The first
// `First` is registered for int alone, so a list of strings falls through to the second. `Total`
// accepts the int array `Pair` but not a List<int>, although `First` takes the list.
TEST_F(EvaluatorTest, CollectionsAndExtensionMethods) {
    Expect({
        {"using System.Collections.Generic", "<void>"},
        {"d = new Dictionary<string, long>()",
         "System.Collections.Generic.Dictionary`2[System.String,System.Int64]"},
        {R"(d.Add("k", 2147483648))", "<void>"},
        {R"(d.Add("k", 2147483649))", "The table already has an entry with this key."},
        {R"(d["k"] + d.Count)", "2147483649"},
        {R"(d.Add("", null))", "<void>"},
        {"d.Add(null, null)", "The table already has an entry with this key."},
        {R"(d["x"])", "The key 'x' is not in the table."},
        {"l = new List<int>()", "System.Collections.Generic.List`1[System.Int32]"},
        {"l.Add(21)", "<void>"},
        {"l[-1]", "The index -1 is out of range."},
        {"l[1]", "The index 1 is out of range."},
        {"l.First().Double()", "42"},
        {"l.First<int>()", "21"},
        {"l.Total()", "Method 'Total()' not found"},
        {"l[0].Unmarked()", "Method 'Unmarked()' not found"},
        {"l[0].Same()", "Demo.Extensions.Same cannot be called without type arguments."},
        {"l[0].Same<int>()", "Failed to find generic method: Same"},
        {"s = new List<string>()", "System.Collections.Generic.List`1[System.String]"},
        {"s.First()", R"("the later one")"},
        {"c = new Demo.Crate<int>()", "Demo.Crate`1[System.Int32]"},
        {"c.item = 6", "6"},
        {"c.Unpack()", "6"},
        {"new Demo.Crate<long>()", "Demo.Crate`1 is not registered for the type arguments [System.Int64]."},
        {"b = new Demo.Box()", "Demo.Box"},
        {"b.Pair.Total()", "2"},
        {"b.Shout(null)", R"("fragile!")"},
        {"b.Measure(out n)", "<void>"},
        {"n", "1"},
        {"b.Late(null)", "Method 'Late(null)' not found"},
        {"n.Late()", "Method 'Late()' not found"},
    });

    struct Hidden {};
    struct Later {};
    // Both assemblies offer `Late`, and the dynamic one, defined first, would give 1; the reply 2
    // shows that dynamic assemblies are passed over. The failed calls in the table must not be
    // remembered, or the new method would stay unseen.
    Assembly& dynamic = Assembly::Define("Dynamic");
    dynamic.MarkDynamic();
    dynamic.StaticClass<Hidden>("Hidden").StaticMethod("Late", [](int) { return 1; }).Extension();
    Assembly& later = Assembly::Define("Later");
    later.StaticClass<Later>("Later").StaticMethod("Late", [](int) { return 2; }).Extension();
    Expect({{"n.Late()", "2"}});

    later.MarkDynamic(); // A new search would now miss it.
    Expect({{"n.Late()", "2"}});
}

TEST_F(EvaluatorTest, ReachesSceneObjectsUntilTheyAreDestroyed) {
    const auto ship = Engine::SceneObject::Create("Ship");
    Engine::SceneObject::Create("Mast")->SetParent(ship);
    Expect({
        {"using Engine", "<void>"},
        {R"(ship = SceneObject.Find("Ship"))", "Ship (Engine.SceneObject)"},
        {"ship.Transform.Position = new Vec3(1.0, 2.0, 3.0) * 2", "(2, 4, 6)"},
        {"ship.Children[0].Transform.Position.y", "4"},
        {"ship.GetComponent(typeof(Transform)).Forward", "(0, 0, 1)"},
        {"Object.Destroy(ship)", "<void>"},
    });
    // Destroy takes effect at the next step, so the object still answers here.
    EXPECT_EQ(ship->GetTransform().Position(), Engine::Vec3(2, 4, 6));

    // From here on a member access fails, but `vars()` prints the message in place of the value,
    // so a destroyed object does not break the listing.
    Step();
    Expect({
        {"ship.Name", "This Engine.SceneObject has been destroyed."},
        {"vars()", "Local Variables:\nship -> This Engine.SceneObject has been destroyed."},
    });
}

TEST_F(EvaluatorTest, BuiltinsDescribeTheMainContext) {
    const std::vector<std::string> help = Split(Reply("help()"), '\n');
    ASSERT_EQ(help.size(), 9u);
    EXPECT_EQ(help[0], "Torsk.Core 2.0.5");
    EXPECT_EQ(help[1], Reply("copyright()"));
    EXPECT_EQ(help[2], "  help      \tDisplay the help messages.");
    EXPECT_EQ(help[8], "  copyright \tDisplay copyright information");
    EXPECT_THAT(Reply("assemblies()"), HasSubstr("\nDemo, Version="));
    EXPECT_THROW(m_Context.Evaluate("help(1)"), ArgumentCountError);
    Expect({
        {"help", "Torsk.FunctionSymbol"},
        {"usings()", "Using Namespaces:\n"},
        {"dump(null)", "null"},
        {R"(dump("ab"))", "ab"},
        {R"(`"ab")", R"("ab")"},
        {"x = y = null", "null"},
        {"help = 5", "5"},
        {"help()", "Method '()' not found"},
    });
    // The name main leads to the variables set through the fixture's context. `help` keeps its
    // early place although it was assigned last, y precedes x because the right side of `x = y =
    // null` runs first, and null prints as nothing.
    EXPECT_EQ(Context::Create("main", false).Evaluate("vars()").ToString(),
              "Local Variables:\nhelp -> 5\ny -> \nx -> ");

    // Clear takes the builtins away as well, so even `vars()` is unknown afterwards.
    m_Context.Clear();
    Expect({{"ans", "Type or namespace ans not found"}, {"vars()", "Type or namespace vars not found"}});
}

TEST_F(EvaluatorTest, HostsReplaceTheDumperAndTheReflector) {
    // A null pointer or an empty list means not found. Fields are looked up as public whatever
    // flags come in, which hides `secret`; `Size` is a property and `Kind` a method, so they
    // vanish too, while the public field `Label` stays.
    struct PublicOnly : IReflector {
        const Type* GetType(const Assembly& assembly, std::string_view name) override {
            return assembly.FindType(name == "Alias" ? "Demo.Box" : name);
        }
        const Field* GetField(const Type& type, std::string_view name, BindingFlags) override {
            return type.FindField(name, BindingFlags::Instance | BindingFlags::Public);
        }
        const Property* GetProperty(const Type&, std::string_view, BindingFlags) override { return nullptr; }
        std::vector<const Method*> GetMethods(const Type&, std::string_view, BindingFlags) override {
            return {};
        }
    };
    Context& other = Context::Create("other", false);
    EXPECT_EQ(&other, &Context::Create("other", false));
    EXPECT_THROW(Context::Create("", false), Error);
    // Registered through `other`, yet the lines below run in the fixture's context and see both
    // hooks: contexts share them.
    other.RegisterReflector(std::make_shared<PublicOnly>());
    other.RegisterDumper([](const Value& value) { return "<" + value.ToString() + ">"; });
    EXPECT_THROW(other.RegisterReflector(nullptr), ArgumentNullError);
    EXPECT_THROW(other.RegisterDumper(nullptr), ArgumentNullError);
    Expect({
        {"b = new Alias()", "Demo.Box"},
        {"dump(b.Label)", "<fragile>"},
        {"b.secret", "Member 'secret' not found"},
        {"b.Size", "Member 'Size' not found"},
        {"b.Kind()", "Method 'Kind()' not found"},
    });
}

TEST_F(EvaluatorTest, HostileTextsGiveAnErrorOrAValue) {
    const auto repeat = [](std::string_view piece, std::size_t size = 1 << 20) {
        std::string text;
        while (text.size() < size)
            text += piece;
        return text;
    };
    // 60,000 characters make at most 60,000 tokens, below the limit of 65,536, so the nesting
    // limit is what stops these.
    for (const char* piece : {"-", "1+", "a.", "a=", "f(", "a[", "f<", "new ", "$", "typeof(", "1|1+1*f("})
        EXPECT_EQ(Reply(repeat(piece, 60'000)), "Syntax Error: expression nested deeper than 256 levels")
            << piece;
    EXPECT_EQ(Reply(repeat("-")), "Syntax Error: more than 65536 tokens");
    EXPECT_EQ(Reply(repeat("-", 250) + "1"), "1");
    EXPECT_EQ(Reply("$\"" + repeat("{") + "\"").size(), (1u << 20) + 2);
    // These 30,000 arguments stand side by side, which does not count as nesting, so the call gets
    // as far as the check of its argument count.
    EXPECT_THAT(Reply("dump(" + repeat("1,", 60'000) + ")"), HasSubstr("takes 1 arguments"));

    Reply("x = \"ab\"");
    // 1,000 characters take 91 pieces, each doubling x from its 2 characters, so without a limit
    // the string would grow to 2^92.
    EXPECT_THAT(Reply("$\"" + repeat("{x = x + x}", 1000) + "\""), HasSubstr("would be longer than"));
    m_Context.SetVariable("x", Value::Of(repeat("x")));
    // 100 arguments of 2^20 + 1 characters each: the amount is added up over the whole line.
    EXPECT_THAT(Reply("dump(" + repeat("x + 1,", 600) + ")"), HasSubstr("handles more than"));
    EXPECT_THAT(Reply("$\"" + repeat("{x.Length}", 2000) + "\""), HasSubstr("handles more than"));
    // The count starts afresh with each line, so this read works after two refusals.
    EXPECT_EQ(Reply("x.Length"), "1048576");
    EXPECT_EQ(Reply("Engine.Clock.TimeScale = 1000000000000.0"), OutOfRangeError("scale").Message());
}

} // namespace
