#include "qor/evaluator/syntax/SyntaxDefinition.h"

#include "base/reflection/Value.h"

namespace Torsk::Syntax {
namespace {

using enum SyntaxType;

template <class T, std::size_t N>
bool TryFind(const std::pair<std::string_view, T> (&table)[N], std::string_view text, T& found) {
    for (const auto& [word, meaning] : table) {
        if (word == text) {
            found = meaning;
            return true;
        }
    }
    return false;
}

} // namespace

bool SyntaxDefinition::TryGetKeywordSyntaxType(std::string_view text, SyntaxType& type) {
    static constexpr std::pair<std::string_view, SyntaxType> Keywords[] = {
        {"new", NewKeyword},   {"true", TrueKeyword}, {"false", FalseKeyword}, {"typeof", TypeOfKeyword},
        {"null", NullKeyword}, {"var", VarKeyword},   {"using", UsingKeyword}, {"out", OutKeyword}};
    return TryFind(Keywords, text, type);
}

bool SyntaxDefinition::TryGetTypeKeyword(std::string_view text, const Base::Type*& type) {
    static const std::pair<std::string_view, const Base::Type*> TypeKeywords[] = {
        {"string", &Base::TypeOf<std::string>()},
        {"int", &Base::TypeOf<std::int32_t>()},
        {"float", &Base::TypeOf<float>()},
        {"long", &Base::TypeOf<std::int64_t>()},
        {"double", &Base::TypeOf<double>()}};
    return TryFind(TypeKeywords, text, type);
}

std::int32_t SyntaxDefinition::GetBinaryOperatorPriority(SyntaxType type) {
    switch (type) {
    case DotToken: return 6;
    case MultiplyToken:
    case DivideToken: return 5;
    case PlusToken:
    case MinusToken: return 4;
    case PipeToken: return 3;
    default: return 0;
    }
}

} // namespace Torsk::Syntax
