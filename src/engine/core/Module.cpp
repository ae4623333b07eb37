/*
 * Describes the core value types, objects and clock to the reflection system under their `Engine.`
 * names. `RegisterCoreModule` drives it: its first call passes the shared assembly to three
 * helpers, for math, shapes and objects, and then adds the clock itself. Member names are given as
 * strings, so renaming a C++ member does not rename the registered one.
 */
#include "engine/core/Module.h"

#include "base/reflection/Registration.h"
#include "base/text/Format.h"
#include "engine/core/Clock.h"
#include "engine/core/Color.h"
#include "engine/core/Curve.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"

using namespace Base;

namespace Engine {
namespace {

// Registers what the vector sizes share and returns the builder, so that the caller can chain on
// the rest. x and y are added here first, which keeps the fields of `Vec3` and `Vec4` in the order
// of their constructor arguments.
template <class V>
ClassBuilder<V> RegisterVector(Assembly& assembly, std::string name) {
    return assembly.Struct<V>(std::move(name))
        .StoredAsArray()
        .Field("x", &V::x)
        .Field("y", &V::y)
        .Method("ToString",
                [](const V& v) {
                    std::string text;
                    // `V::length()` is the number of components, not the magnitude, so one loop
                    // serves two, three and four.
                    for (int i = 0; i < V::length(); ++i)
                        text += (i == 0 ? "(" : ", ") + ToText(v[i]);
                    return text + ")";
                })
        .StaticMethod("op_Addition", [](V a, V b) { return a + b; })
        .StaticMethod("op_Subtraction", [](V a, V b) { return a - b; })
        .StaticMethod("op_Multiply", [](V a, float factor) { return a * factor; })
        .StaticMethod("op_Division", [](V a, float divisor) { return a / divisor; })
        .StaticMethod("op_UnaryNegation", [](V a) { return -a; });
}

void RegisterMath(Assembly& assembly) {
    RegisterVector<Vec2>(assembly, "Engine.Vec2").Constructor<float, float>({"x", "y"});
    RegisterVector<Vec3>(assembly, "Engine.Vec3")
        .Field("z", &Vec3::z)
        .Constructor<float, float, float>({"x", "y", "z"});
    RegisterVector<Vec4>(assembly, "Engine.Vec4")
        .Field("z", &Vec4::z)
        .Field("w", &Vec4::w)
        .Constructor<float, float, float, float>({"x", "y", "z", "w"});
    assembly.Struct<Quat>("Engine.Quat")
        .StoredAsArray()
        .Field("x", &Quat::x)
        .Field("y", &Quat::y)
        .Field("z", &Quat::z)
        .Field("w", &Quat::w)
        .Method("FromEuler", &FromEuler, {"degrees"});
}

void RegisterShapes(Assembly& assembly) {
    assembly.Struct<Color>("Engine.Color")
        .StoredAsArray()
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a);
    assembly.Struct<Rect>("Engine.Rect")
        .StoredAsArray()
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
    assembly.Struct<Bounds>("Engine.Bounds").Field("center", &Bounds::center).Field("size", &Bounds::size);
    assembly.Struct<CurveKey>("Engine.CurveKey")
        .StoredAsArray()
        .Field("time", &CurveKey::time)
        .Field("value", &CurveKey::value)
        .Field("slopeIn", &CurveKey::slopeIn)
        .Field("slopeOut", &CurveKey::slopeOut);
    assembly.Struct<Curve>("Engine.Curve").Field("keys", &Curve::keys);
}

void RegisterObjects(Assembly& assembly) {
    // `Destroy` repeats its default delay of 0 because a function pointer does not carry default
    // arguments. `Name` and `SetName` are virtual, and calls through these member pointers still
    // reach an override.
    assembly.Class<Object>("Engine.Object")
        .UsableWhile(&Object::IsAlive)
        .Property("Id", &Object::Id)
        .Property("Name", &Object::Name, &Object::SetName)
        .Method("ToString", &Object::ToString)
        .Method("Destroy", &Destroy, {"object", {"delay", 0.0f}});
    assembly.Class<AssetObject, Object>("Engine.AssetObject");
}

} // namespace

Assembly& EngineAssembly() {
    // A local static, so the assembly is defined at the first call, whoever makes it.
    static Assembly& assembly = Assembly::Define("Qor.Engine");
    return assembly;
}

void RegisterCoreModule() {
    static bool isRegistered = false;
    // The flag is set before the work, so a nested or repeated call returns at once instead of
    // registering the types twice.
    if (std::exchange(isRegistered, true))
        return;

    RegisterMath(EngineAssembly());
    RegisterShapes(EngineAssembly());
    RegisterObjects(EngineAssembly());
    // Only `TimeScale` gets a setter; the other clock values are registered with a getter alone.
    EngineAssembly()
        .StaticClass<Clock>("Engine.Clock")
        .Property("Time", &Clock::Time)
        .Property("DeltaTime", &Clock::DeltaTime)
        .Property("RealTime", &Clock::RealTime)
        .Property("FrameCount", &Clock::FrameCount)
        .Property("TimeScale", &Clock::TimeScale, &Clock::SetTimeScale);
}

} // namespace Engine
