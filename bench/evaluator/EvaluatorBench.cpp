/*
 * Times one arithmetic expression over a player's fields in a Torsk context against the same text
 * run as a Lua chunk. Both sides are handed the text anew on each pass and compare the answer with
 * Expected, so a wrong result fails the run.
 */
#include "base/reflection/Registration.h"
#include "qor/evaluator/Context.h"
#include "support/Comparison.h"

#include <lua.hpp>

namespace {

constexpr std::string_view Expression = "p.hp * 2 + 10 - p.max / 10";
// 35 * 2 + 10 - 100 / 10 is 70 + 10 - 10 = 70. The division leaves no remainder, so integer and
// floating-point arithmetic agree.
constexpr int Expected = 70;

struct Player {
    int hp = 35;
    int max = 100;
};

Torsk::Context& MakeContext() {
    Base::Assembly::Define("Bench")
        .Class<Player>("Bench.Player")
        .Field("hp", &Player::hp)
        .Field("max", &Player::max);
    Torsk::Context& context = Torsk::Context::Create("bench", false);
    context.SetVariable("p", Base::Value::Of(Player()));
    return context;
}

void EvaluateWithTorsk(benchmark::State& state) {
    static Torsk::Context& context = MakeContext();
    for (auto _ : state)
        if (context.Evaluate(Expression).Value().As<int>() != Expected)
            return state.SkipWithError("wrong result");
}

void EvaluateWithLua(benchmark::State& state) {
    const std::unique_ptr<lua_State, decltype(&lua_close)> lua(luaL_newstate(), &lua_close);
    const std::string chunk = "return " + std::string(Expression);
    if (luaL_dostring(lua.get(), "p = {hp = 35, max = 100}"))
        return state.SkipWithError("no player");
    for (auto _ : state) {
        if (luaL_dostring(lua.get(), chunk.c_str()) || lua_tonumber(lua.get(), -1) != Expected)
            return state.SkipWithError("wrong result");
        // luaL_dostring leaves the chunk's result on the stack, which would grow with each pass
        // without this.
        lua_pop(lua.get(), 1);
    }
}

const Bench::Comparison evaluate("evaluate", 1.5, &EvaluateWithTorsk, &EvaluateWithLua);

} // namespace
