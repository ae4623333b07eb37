/*
 * Supplies the small types that the evaluator tests reach by name. The structs hold plain C++
 * data, and the Register functions give each one its name, members and operators in the assembly.
 * Calls such as Private, Out and Extension act on the member registered just before them, so they
 * must move together with it. The order of overloads and the starting values show up in expected
 * replies.
 */
#include "Demo.h"

#include "base/Decimal.h"
#include "base/Error.h"
#include "base/reflection/Registration.h"
#include "base/text/Parse.h"

using namespace Base;

namespace Demo {
namespace {

using T = TypeParameter<0>;
using Text = const std::string&;

enum class Flags : std::int32_t { A = 1, B = 2, Both = 3 };
// The 16-bit base type matters: the evaluator refuses `|` for it.
enum class Narrow : std::int16_t { A = 1 };

struct Point {
    float x = 0;
};

struct Lid {
    int turns = 0;
};

struct Thing {
    virtual ~Thing() = default;
    virtual std::string Kind() const { return "thing"; }
    int secret = 7;
    static inline int hidden = 1;
    static inline int made = 2;
};

struct ILabelled {
    virtual ~ILabelled() = default;
    std::string label = "fragile";
};

// ILabelled is the second base, so handing a Box to code that takes an ILabelled needs a real base
// conversion and not just the same address.
struct Box : Thing, ILabelled {
    std::string Kind() const override { return "box"; }

    int size = 1;
    int both = 0;
    double weight = 0;
    Decimal price;
    Value tag;
    Point position;
    Lid lid;
    std::vector<int> items;
    std::array<int, 2> pair{4, 5};
};

template <class Item>
struct Crate {
    Item item{};
};

struct Calc {
    static inline int limit = 10;
};
struct Extensions {};

template <class Item>
Item First(std::span<const Item> items) {
    // Calling front on an empty span is undefined, so an empty list gives a default item, 0 for
    // int.
    return items.empty() ? Item() : items.front();
}

// `Pick` for int must stay ahead of the one for text, since null goes to the first. `Twice` and
// `Sum` widen to 64 bits before calculating, so no int arguments can overflow them. `TryRead`
// returns true even for text that is no number, and then sets n to 0.
void RegisterCalc(Assembly& assembly) {
    assembly.StaticClass<Calc>("Demo.Calc")
        .Field("Limit", &Calc::limit)
        .Property("Both", [] { return Flags::Both; })
        .Property("A", [] { return Flags::A; })
        .Property("B", [] { return Flags::B; })
        .Property("Short", [] { return Narrow::A; })
        .StaticMethod("Twice", [](int n) { return 2 * std::int64_t{n}; })
        .StaticMethod("Half", [](double n) { return n / 2; })
        .StaticMethod("Box", [] { return "the method"; })
        .StaticMethod("Pick", [](int) { return "number"; })
        .StaticMethod("Pick", [](Text) { return "text"; })
        .StaticMethod("Sum", [](int a, int b) { return std::int64_t{a} + b; }, {"a", {"b", 2}})
        .StaticMethod("Fail", [] { throw IndexError("from the callee"); })
        .StaticMethod("TryRead",
                      [](Text text, int& n) { return n = ParseNumber<int>(text).value_or(0), true; })
        .Out(1)
        .GenericMethod<std::string(T)>("Name")
        .Over<int>(+[](int) { return "of int"; })
        .Over<std::string>(+[](Text) { return "of string"; });
}

// `Volume` has no setter and is therefore read-only. The two `Twin` members differ on purpose in
// what they return, -1 from the getter and the stored number from the field, so a reply tells
// which was used. The remainders in `Grow` keep the size within ±1998 whatever is passed.
// `get_Item` backs indexing: `b[2]` takes the default unit and gives "2cm".
void RegisterBox(Assembly& assembly) {
    assembly.Class<Box, Thing, ILabelled>("Demo.Box")
        .Constructor<>()
        .Property(
            "Size", [](const Box& box) { return box.size; }, [](Box& box, int size) { box.size = size; })
        .Property("Volume", [](const Box& box) { return box.size; })
        .Field("Twin", &Box::both)
        .Property(
            "Twin", [](const Box&) { return -1; }, [](Box& box, int n) { box.both = n % 100 + 100; })
        .Field("Weight", &Box::weight)
        .Field("Price", &Box::price)
        .Field("Tag", &Box::tag)
        .Field("Position", &Box::position)
        .Field("Lid", &Box::lid)
        .Field("Items", &Box::items)
        .Field("Pair", &Box::pair)
        .Method("Grow", [](Box& box, int by) { box.size = box.size % 1000 + by % 1000; })
        .Method("get_Item", [](Box&, int row, Text unit) { return std::to_string(row) + unit; },
                {"row", {"unit", "cm"}})
        .GenericMethod<T()>("Zero")
        .Over<float>([](Box&) { return 0.0f; });
    // The member pointer to `Kind` still dispatches virtually, so a Box answers "box" although the
    // method is registered on Thing alone.
    assembly.Class<Thing>("Demo.Thing")
        .Method("Kind", &Thing::Kind)
        .Field("made", &Thing::made)
        .Field("secret", &Thing::secret)
        .Private()
        .Field("hidden", &Thing::hidden)
        .Private();
    assembly.Interface<ILabelled>("Demo.ILabelled").Field("Label", &ILabelled::label);
    assembly.Class<Lid>("Demo.Parts.Small.Lid").Constructor<>().Field("turns", &Lid::turns);
    // `op_Multiply` takes the point on the left, so `v * 2` works and `2 * v` does not.
    assembly.Struct<Point>("Demo.Point")
        .Factory([](float x) { return Point{x}; })
        .Field("x", &Point::x)
        .StaticMethod("op_Addition", [](Point a, Point b) { return Point{a.x + b.x}; })
        .StaticMethod("op_Multiply", [](Point a, float factor) { return Point{a.x * factor}; })
        .StaticMethod("op_BitwiseOr", [](Point a, Point b) { return std::max(a.x, b.x); })
        .StaticMethod("op_UnaryNegation", [](Point a) { return Point{-a.x}; });
}

// `Unmarked` lacks the Extension call, so `l[0].Unmarked()` is not found. The two `First` methods
// differ in receiver and in their one instantiation, int and string, which decides which of them
// answers.
void RegisterExtensions(Assembly& assembly) {
    assembly.StaticClass<Extensions>("Demo.Extensions")
        .StaticMethod("Double", [](int n) { return 2 * std::int64_t{n}; })
        .Extension()
        .StaticMethod("Unmarked", [](int n) { return n; })
        .StaticMethod("Shout", [](ILabelled& thing, Text mark) { return thing.label + "!" + mark; })
        .Extension()
        .StaticMethod("Measure", [](Box& box, int& size) { size = box.size; })
        .Out(1)
        .Extension()
        .StaticMethod("Total", [](std::span<const int> items) { return items.size(); })
        .Extension()
        .GenericMethod<T(std::span<const T>)>("First")
        .Extension()
        .Over<int>(&First<int>)
        .GenericMethod<std::string(std::vector<T>)>("First")
        .Extension()
        .Over<std::string>(+[](const std::vector<std::string>&) { return "the later one"; })
        .GenericMethod<T(Open<Crate, T>)>("Unpack")
        .Extension()
        .Over<int>(+[](const Crate<int>& crate) { return crate.item; })
        .GenericMethod<T(T)>("Same")
        .Extension()
        .Over<int>(+[](int n) { return n; });
}

} // namespace

void Register(Assembly& assembly) {
    RegisterCalc(assembly);
    RegisterBox(assembly);
    RegisterExtensions(assembly);
    assembly.Enum<Flags>("Demo.Flags", {{"A", Flags::A}, {"B", Flags::B}, {"Both", Flags::Both}});
    assembly.Enum<Narrow>("Demo.Narrow", {{"A", Narrow::A}});
    assembly.Generic<Crate>("Demo.Crate`1");
    // Crate exists for int alone; `new Demo.Crate<long>()` is refused because each type argument
    // needs its own instantiation here.
    assembly.Instantiation<Crate, int>().Constructor<>().Field("item", &Crate<int>::item);
}

} // namespace Demo
