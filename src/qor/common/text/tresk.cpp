#include "qor/common/text/tresk.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "base/text/Format.h"
#include "engine/core/Log.h"
#include "qor/common/scheduling/ThreadMgr.h"

#include <cmath>
#include <unordered_map>

using namespace Base;

namespace Qor {
namespace {

constexpr std::size_t PlaceholderLength = 3;

std::uint32_t HashOf(std::string_view text) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>()(text));
}

/// Free strings by their length.
class StringPools {
public:
    StringPools(std::size_t lengths, std::size_t stringsEach) : m_Short(lengths) {
        for (std::size_t length = 0; length < lengths; ++length)
            m_Short[length].assign(stringsEach, std::string(length, tresk::NEW_ALLOC_CHAR));
    }

    std::string Take(std::size_t length) {
        Pool& pool = PoolOf(length);
        if (pool.empty())
            return std::string(length, tresk::NEW_ALLOC_CHAR);
        std::string text = std::move(pool.back());
        pool.pop_back();
        return text;
    }

    void Return(std::string&& text) { PoolOf(text.size()).push_back(std::move(text)); }

private:
    using Pool = std::vector<std::string>;

    Pool& PoolOf(std::size_t length) { return length < m_Short.size() ? m_Short[length] : m_Long[length]; }

    std::vector<Pool> m_Short;
    std::unordered_map<std::size_t, Pool> m_Long;
};

/// The texts that wait for their handlers. Entries are reused, so parking allocates nothing once warm.
class ParkedTexts {
public:
    explicit ParkedTexts(std::size_t capacity) : m_Texts(capacity) { m_Spare.reserve(capacity); }

    treskHandler Park(std::string&& text) {
        std::uint32_t key = HashOf(text);
        auto found = m_Texts.find(key);
        while (found != m_Texts.end() && found->second != text)
            found = m_Texts.find(++key);
        if (found == m_Texts.end())
            Insert(key, std::move(text));
        return {static_cast<std::int32_t>(key)};
    }

    std::optional<std::string> Take(std::int32_t hash) {
        Texts::node_type entry = m_Texts.extract(static_cast<std::uint32_t>(hash));
        if (!entry) {
            Engine::Log::Error(Format("tresk not find by hash:{0}", hash));
            return std::nullopt;
        }
        return std::move(m_Spare.emplace_back(std::move(entry)).mapped());
    }

private:
    using Texts = std::unordered_map<std::uint32_t, std::string>;

    void Insert(std::uint32_t key, std::string&& text) {
        if (m_Spare.empty()) {
            m_Texts.emplace(key, std::move(text));
            return;
        }
        m_Spare.back().key() = key;
        m_Spare.back().mapped() = std::move(text);
        m_Texts.insert(std::move(m_Spare.back()));
        m_Spare.pop_back();
    }

    Texts m_Texts;
    std::vector<Texts::node_type> m_Spare;
};

struct State {
    StringPools pools{tresk::INITIAL_CACHE_CAPACITY, tresk::INITIAL_STACK_CAPACITY};
    ParkedTexts parked{tresk::INITIAL_INTERN_CAPACITY};
};

/// Nothing here has a lock, so every way in passes the thread check.
State& GetState() {
    tresk::CheckMainThread();
    static Immortal<State> state;
    return *state;
}

std::size_t CheckedSize(int size, const char* parameter) {
    if (size < 0)
        throw OutOfRangeError(parameter);
    return size;
}

/// Hands `visit` the pieces of the result, in order.
template <class Visit>
void ForEachPiece(std::string_view pattern, std::initializer_list<tresk*> args, Visit visit) {
    std::size_t copied = 0;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '{')
            continue;
        if (at + 1 == pattern.size() || pattern[at + 1] < '0' || pattern[at + 1] > '9')
            throw IndexError("A '{' in a pattern must be followed by an argument's digit.");

        const std::size_t slot = pattern[at + 1] - '0';
        const std::string_view argument = slot < args.size() ? args.begin()[slot]->ToString() : "";
        if (at + 2 == pattern.size() || pattern[at + 2] != '}')
            throw InvalidOperationError("没有发现大括号} for argument " + std::string(argument));

        visit(pattern.substr(copied, at - copied));
        visit(argument);
        copied = at + PlaceholderLength;
        at = copied - 1;
    }
    visit(pattern.substr(copied));
}

tresk FixedPoint(float value) {
    constexpr std::uint64_t Scale = 1000;
    const float scaled = std::abs(value) * static_cast<float>(Scale);
    if (!NumberText::FitsInteger(scaled))
        return ToText(value);
    const auto digits = static_cast<std::uint64_t>(scaled);
    return tresk::get(NumberText(value < 0, digits / Scale, digits % Scale, tresk::DecimalAccuracy).View());
}

} // namespace

std::optional<std::string> treskHandler::ToString() const {
    return GetState().parked.Take(hash);
}

tresk::Pattern::Pattern(const char* text) {
    if (!text)
        throw ArgumentNullError("value");
    m_Text = text;
}

void tresk::Initialize(int cache_capacity, int stack_capacity, int, int intern_capacity, int, int) {
    GetState() = {
        {CheckedSize(cache_capacity, "cache_capacity"), CheckedSize(stack_capacity, "stack_capacity")},
        ParkedTexts(CheckedSize(intern_capacity, "intern_capacity"))};
}

tresk tresk::get(int length) {
    return {Pooled(), GetState().pools.Take(CheckedSize(length, "length"))};
}

tresk tresk::get(TextView value) {
    tresk copy(Pooled(), GetState().pools.Take(value.size()));
    value.copy(copy.m_Value.data(), value.size());
    return copy;
}

tresk::tresk(TextView value, bool shallow) : tresk(std::string_view(value)) {
    if (!shallow)
        throw NotSupportedError("Use tresk::get for a copy of a text.");
}

tresk::tresk(float value) : tresk(FixedPoint(value)) {}

void tresk::Dispose() {
    if (!m_IsDisposed && !m_IsShallow)
        GetState().pools.Return(std::move(m_Value));
    m_IsDisposed = true;
}

std::int32_t tresk::GetHashCode() const {
    return static_cast<std::int32_t>(HashOf(ToString()));
}

treskHandler tresk::Format(tresk input) {
    State& state = GetState();
    if (input.m_Borrowed.data())
        input = get(input.m_Borrowed);
    return state.parked.Park(std::move(input.m_Value));
}

treskHandler tresk::FormatSlots(std::string_view input, std::initializer_list<tresk*> args) {
    State& state = GetState();
    const ScopeExit disposeArguments([args] {
        for (tresk* argument : args)
            argument->Dispose();
    });
    for (std::size_t slot = 0; slot < args.size(); ++slot)
        if (args.begin()[slot]->m_IsDisposed)
            throw ArgumentNullError("arg" + std::to_string(slot));

    std::size_t length = 0;
    ForEachPiece(input, args, [&](std::string_view piece) { length += piece.size(); });
    std::string result = state.pools.Take(length);
    char* next = result.data();
    ForEachPiece(input, args, [&](std::string_view piece) { next += piece.copy(next, piece.size()); });
    return state.parked.Park(std::move(result));
}

std::optional<tresk> tresk::GettreskByHash(std::int32_t hash) {
    std::optional<std::string> text = treskHandler{hash}.ToString();
    return text ? std::optional(tresk(Pooled(), std::move(*text))) : std::nullopt;
}

void tresk::CheckMainThread() {
    if (!ThreadMgr::IsMainThread())
        throw Error("tresk only can used in main thread");
}

} // namespace Qor
