/*
 * Registers a small class hierarchy and drives it through boxed values: casts, member lookup,
 * invocation by name, conversion from text and numbers, and JSON in both directions. The main
 * fixture describes its types once for the suite and gives each test a fresh dog, reached both
 * directly and through a boxed interface pointer. The later tests define small assemblies of their
 * own for object lifetime, null text and fields that can't be stored.
 */
#include "base/Decimal.h"
#include "base/Error.h"
#include "base/reflection/Conversion.h"
#include "base/reflection/Registration.h"
#include "base/reflection/Serializer.h"

#include <gmock/gmock.h>

using namespace Base;
using testing::HasSubstr;
using testing::ThrowsMessage;
using enum BindingFlags;

namespace {

enum class Mood : std::uint8_t { Calm, Angry };

// The default of 7 for y makes an untouched Point recognisable in the stored JSON as [0.0,7.0].
struct Point {
    float x = 0;
    float y = 7;
};

struct INamed {
    virtual ~INamed() = default;
    virtual std::string Title() const = 0;
};

// The virtual destructor makes the class polymorphic, so the real type of an object can be found
// through a base pointer.
struct Animal {
    virtual ~Animal() = default;
    std::int32_t legs = 4;
    std::int32_t secret = 1;
    static inline std::int32_t population = 0;
};

// With two polymorphic bases before it, the INamed part lies at a different address from the Dog,
// so casts between them must move the pointer. The field "loads" is left unregistered and counts
// only calls of the hook.
struct Dog : Animal, INamed, ISerializationHooks {
    std::string Title() const override { return "dog of " + std::to_string(legs); }
    void OnAfterLoad() override { ++loads; }
    std::string Feed(std::int64_t) { return "long"; }
    std::string Feed(const std::string&) { return "text"; }
    // Changes both arguments: count is read and raised, while what is appended to, which makes any
    // text passed in visible in the result.
    bool Fetch(std::int32_t& count, std::string& what) const {
        ++count;
        what += "stick";
        return true;
    }

    Mood mood = Mood::Calm;
    Point home;
    std::optional<std::string> nickname;
    std::vector<std::shared_ptr<Animal>> friends;
    std::map<std::string, std::uint8_t> tricks;
    std::int32_t loads = 0;
};

class ReflectionTest : public testing::Test {
protected:
    // Runs once before the suite's first test, since the descriptions are global. Private() and
    // Out() act on the member named just before them, so their place in the chain matters: here
    // they mark "Bite", "secret" and parameter 1 of "Fetch".
    static void SetUpTestSuite() {
        Assembly& zoo = Assembly::Define("Zoo");
        zoo.Class<Dog, Animal, INamed>("Zoo.Dog")
            .Constructor<>()
            .Field("mood", &Dog::mood)
            .Field("home", &Dog::home)
            .Field("nickname", &Dog::nickname)
            .Field("friends", &Dog::friends)
            .Field("tricks", &Dog::tricks)
            .Method("Feed", static_cast<std::string (Dog::*)(std::int64_t)>(&Dog::Feed))
            .Method("Feed", static_cast<std::string (Dog::*)(const std::string&)>(&Dog::Feed))
            .Method("Fetch", &Dog::Fetch, {"count", "what"})
            .Out(1)
            .Method("Bite", [](Dog&) { throw IndexError("ouch"); })
            .Private();
        zoo.Class<Animal>("Zoo.Animal")
            .Constructor<>()
            .Field("legs", &Animal::legs)
            .Field("secret", &Animal::secret)
            .Private()
            .Field("population", &Animal::population);
        zoo.Interface<INamed>("Zoo.INamed").Property("Title", &INamed::Title);
        // Points are stored by position, as [x, y], so the order of these Field calls is part of
        // the stored form.
        zoo.Struct<Point>("Zoo.Point").StoredAsArray().Field("x", &Point::x).Field("y", &Point::y);
        zoo.Enum<Mood>("Zoo.Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    }

    // Boxes each argument and calls through the boxed dog. The boxes are local, so values written
    // back to them are lost; the test of write-back calls InvokeMember itself.
    template <class... Args>
    Value Invoke(std::string_view name, BindingFlags flags, Args... args) {
        std::vector<Value> arguments{Value::Of(args)...};
        return TypeOf<Dog>().InvokeMember(name, flags, m_Value, arguments);
    }

    std::shared_ptr<Dog> m_Dog = std::make_shared<Dog>();
    // Boxed as INamed on purpose, so the tests show that the real type is found. It shares the
    // object with m_Dog, and changes through either are seen by both.
    Value m_Value = Value::Of(std::shared_ptr<INamed>(m_Dog));
};

TEST_F(ReflectionTest, BoxesUnderTheMostDerivedTypeAndAdjustsPointers) {
    EXPECT_EQ(m_Value.GetType(), Type::Find("Zoo.Dog"));
    EXPECT_EQ(m_Value.As<Animal*>(), m_Dog.get());
    EXPECT_EQ(m_Value.As<std::shared_ptr<INamed>>(), m_Dog);
    EXPECT_THROW(m_Value.As<Point>(), InvalidCastError);
    // An empty value is reported as a null reference, distinct from the failed cast of a value of
    // the wrong type above.
    EXPECT_THROW(Value().As<Dog&>(), NullReferenceError);
    // On 64-bit Linux std::int64_t is long, a different C++ type from long long, yet both must
    // lead to the same description.
    EXPECT_EQ(&TypeOf<long long>(), Type::Find("System.Int64"));
    // The list was described, as a field of Dog, before its element had a name.
    EXPECT_EQ(TypeOf<decltype(Dog::friends)>().FullName(), "System.Collections.Generic.List`1[Zoo.Animal]");
}

TEST_F(ReflectionTest, LookupsHonourAccessAndInheritance) {
    const Type& dog = TypeOf<Dog>();
    EXPECT_TRUE(dog.FindField("legs", Instance | Public));
    // A base class's private field stays hidden from lookups on the derived type, even when
    // non-public members are asked for.
    EXPECT_FALSE(dog.FindField("secret", Instance | NonPublic));
    EXPECT_FALSE(dog.FindField("population", Static | Public));
    // Inherited statics need their own flag; without it the line above finds nothing.
    EXPECT_TRUE(dog.FindField("population", Static | Public | InheritedStatics));
    EXPECT_THROW(Invoke("Bite", InvokeMethod | Instance | Public), MissingMemberError);
    // Once the lookup may see the private method, its own exception arrives with its type
    // unchanged.
    EXPECT_THROW(Invoke("Bite", InvokeMethod | Instance | NonPublic), IndexError);
}

TEST_F(ReflectionTest, InvokesByNameWithOverloadsWideningAndWriteBack) {
    // The flags allow every kind of access at once, so the name and the number of arguments decide
    // whether a call runs a method, or reads or writes a field or property.
    const BindingFlags all =
        InvokeMethod | GetField | SetField | GetProperty | SetProperty | Instance | Public;
    EXPECT_EQ(Invoke("Feed", all, 1).ToString(), "long");
    EXPECT_EQ(Invoke("Feed", all, "bone").ToString(), "text");
    // A float widens neither to std::int64_t nor to text, so no overload remains. The int 1 above
    // did widen to the integer overload.
    EXPECT_THROW(Invoke("Feed", all, 1.5f), MissingMemberError);
    Invoke("legs", all, std::uint8_t(3));
    EXPECT_EQ(Invoke("Title", all).ToString(), "dog of 3");
    // One argument means setting, and Title was registered with a getter alone.
    EXPECT_THROW(Invoke("Title", all, "x"), InvalidOperationError);
    EXPECT_THROW(Invoke("legs", all, "x"), ArgumentError);

    // The second argument has the wrong type on purpose: parameter 1 is output only, so true is
    // never converted. Afterwards the array holds 2, raised from 1, and "stick".
    Value arguments[] = {Value::Of(1), Value::Of(true)};
    TypeOf<Dog>().InvokeMember("Fetch", all, m_Value, arguments);
    EXPECT_EQ(arguments[0].ToString() + arguments[1].ToString(), "2stick");
    EXPECT_THROW(TypeOf<Dog>().FindMethod("Fetch", all)->Invoke(m_Value), ArgumentCountError);
}

TEST_F(ReflectionTest, ConvertsTextAndNumbersWithRangeChecks) {
    EXPECT_EQ(FromText(TypeOf<Mood>(), "1").ToString(), "Angry");
    EXPECT_EQ(FromText(TypeOf<bool>(), "TRUE").ToString(), "True");
    // Printed with the fewest digits that identify the float, not with the longer digits of its
    // value as a double.
    EXPECT_EQ(FromText(TypeOf<float>(), "0.1").ToString(), "0.1");
    EXPECT_EQ(FromNumber(TypeOf<std::int8_t>(), 2.5).ToString(), "2");
    EXPECT_THROW(FromText(TypeOf<int>(), "12x"), ConversionError);
    EXPECT_THROW(FromText(TypeOf<std::uint32_t>(), "-1"), OverflowError);
    // 0x1p63 is exactly one more than the largest std::int64_t, and a double holds it without
    // rounding.
    EXPECT_THROW(FromNumber(TypeOf<std::int64_t>(), 0x1p63), OverflowError);
    // A cast doesn't convert: a negative int must not turn into a huge unsigned number.
    EXPECT_THROW(Value::Of(-1).As<std::uint64_t>(), InvalidCastError);
}

TEST_F(ReflectionTest, StoresAndClonesNestedAndPolymorphicMembers) {
    // Written exactly as the serializer prints it, base fields first, because the text is compared
    // whole below. The first friend is a plain Animal and needs no $type; the second is a Dog in a
    // list of Animal and does. The outer dog has no nickname at all, the inner one an empty
    // nickname, and the two must stay distinct.
    const std::string stored =
        R"({"legs":3,"secret":2,"mood":"Angry","home":[0.1,7.0],"friends":[{"legs":2,)"
        R"("secret":1},{"$type":"Zoo.Dog","legs":4,"secret":1,"mood":"Calm","home":[0.0,7.0],)"
        R"("nickname":"","friends":[],"tricks":{}},null],"tricks":{"sit":255}})";
    FromJson(Json::Parse(stored), m_Value);
    const auto twin = std::make_shared<Dog>();
    CopyStoredFields(m_Value, Value::Of(twin), {});
    // Changing the original after the copy would show in the twin if both shared their friends.
    m_Dog->friends[0]->legs = 100;

    // omitNulls drops the missing nickname but must keep the null in the list, or later elements
    // would change their index.
    EXPECT_EQ(ToJson(Value::Of(twin), {.omitNulls = true}).ToString(), stored);
    // The field isn't registered and so isn't copied; the 1 comes from the twin's own hook, run
    // once by the copy.
    EXPECT_EQ(twin->loads, 1);

    // The dog is now its own friend, so following the references would never end.
    twin->friends = {twin};
    EXPECT_THROW(ToJson(Value::Of(twin)), InvalidOperationError);
    // Breaks the ring of shared pointers, which would otherwise keep the twin alive for good.
    twin->friends.clear();
}

TEST_F(ReflectionTest, FaultyJsonIsRefusedWithTheMembersPath) {
    // The messages must lead to the faulty spot: friends[1] is the second element because counting
    // starts at zero and {} is acceptable. 256 is one too many for std::uint8_t, and Zoo.Point is
    // registered but no Animal. The last text would exhaust the stack of a recursive parser that
    // had no depth limit.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"legs": "four"})", "legs: Expected an integer"},
        {R"({"mood": "Happy"})", "mood: 'Happy'"},
        {R"({"tricks": {"sit": 256}})", "tricks[sit]: The number is too large"},
        {R"({"friends": [{}, {"legs": 1.5}]})", "friends[1].legs: "},
        {R"({"friends": [{"$type": "Zoo.Point"}]})", "is no registered kind of Zoo.Animal"},
        {R"({"legs": )", "Malformed JSON"},
        {std::string(100'000, '['), "nested too deeply"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THAT([&] { FromJson(Json::Parse(text), m_Value); },
                    ThrowsMessage<InvalidDataError>(HasSubstr(message)));
}

TEST(ReflectedReference, KeepsTheObjectThatItPointsInto) {
    struct Part {};
    struct Whole {
        Part part;
    };
    Assembly::Define("Parts")
        .Class<Whole>("Whole")
        .Property("Part", [](Whole& whole) -> Part& { return whole.part; })
        .Method("FindPart", [](Whole& whole) { return &whole.part; });

    using enum BindingFlags;
    for (const char* member : {"Part", "FindPart"}) {
        auto whole = std::make_shared<Whole>();
        const std::weak_ptr<Whole> memory = whole;
        const Value part = TypeOf<Whole>().InvokeMember(
            member, Instance | Public | InvokeMethod | GetProperty, Value::Of(whole), {});
        // Drops the last owner outside the boxed part; the temporary box passed to the call is
        // already gone. The object can only live on if the part, returned by reference or by
        // pointer, keeps its whole alive.
        whole = nullptr;
        EXPECT_FALSE(memory.expired()) << member;
    }
}

TEST(NullText, IsNoneWhenBoxedAndNullInJson) {
    const char* none = nullptr;
    char* alsoNone = nullptr;
    EXPECT_FALSE(Value::Of(none));
    EXPECT_FALSE(Value::Of(alsoNone));
    // A default string_view has a null data pointer too, but it is an empty text and not a missing
    // one.
    EXPECT_EQ(Value::Of(std::string_view()).As<std::string>(), "");
    EXPECT_TRUE(Json(none).IsNull());
    EXPECT_EQ(Json("").AsString(), "");
}

// A field either survives storing or raises an error. Decimal goes through JSON as text, which
// keeps 0.99 exact, while std::array is refused in both directions.
TEST(StoredField, IsNeverDroppedSilently) {
    struct Offer {
        Decimal price;
    };
    struct Pair {
        std::array<int, 2> items{};
    };
    Assembly& assembly = Assembly::Define("Shop");
    assembly.Class<Offer>("Offer").Field("price", &Offer::price);
    assembly.Class<Pair>("Pair").Field("items", &Pair::items);

    const Value offer = Value::Of(Offer());
    FromJson(Json::Parse(R"({"price": "0.99"})"), offer);
    EXPECT_EQ(ToJson(offer).At("price").AsString(), "0.99");
    EXPECT_THROW(ToJson(Value::Of(Pair())), NotSupportedError);
    EXPECT_THROW(FromJson(Json::Parse(R"({"items": {}})"), Value::Of(Pair())), InvalidDataError);
}

} // namespace
