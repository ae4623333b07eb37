/*
 * Calls the evaluator's binary operators directly on boxed values, with no context or parser in
 * between. Compute parses a line of five words into two operands and an operator, and returns the
 * result with its type, so a case checks the promotion as well as the number. The second test
 * covers the conversion from decimal to a 64-bit integer.
 */
#include "base/Error.h"
#include "base/reflection/Assembly.h"
#include "base/reflection/Conversion.h"
#include "base/text/Text.h"
#include "qor/evaluator/binding/ReflectionUtilities.h"

#include <gtest/gtest.h>

using namespace Base;
using Operators = Torsk::ReflectionUtilities;

namespace {

/// Takes "Type value operator Type value", and gives "Type value".
std::string Compute(std::string_view text) {
    const std::vector<std::string> words = Split(text, ' ');
    const Value a = FromText(*Type::Find("System." + words[0]), words[1]);
    const Value b = FromText(*Type::Find("System." + words[3]), words[4]);
    const std::map<std::string, Value (*)(const Value&, const Value&)> operators{
        {"+", &Operators::OperatorAdd},
        {"-", &Operators::OperatorSubtraction},
        {"*", &Operators::OperatorMultiply},
        {"/", &Operators::OperatorDivision},
        {"|", &Operators::BitwiseOr}};
    // The operands are converted above, outside the try, so a literal that does not fit its type
    // cannot pass for an overflow of the operator.
    try {
        const Value result = operators.at(words[2])(a, b);
        return result.GetType()->Name() + " " + result.ToString();
    } catch (const OverflowError&) {
        return "overflow";
    } catch (const DivideByZeroError&) {
        return "divide by zero";
    }
}

// Operands are first converted to a common type with a range check, and then the integer operation
// wraps. So Int32 -1 with a UInt32 overflows, while 0 - 1 in UInt32 gives 4294967295, and 65535 *
// 65535 = 4294836225 wraps to -131071. Integer division by zero gives 0, but for decimals it
// throws, and decimals overflow instead of wrapping.
TEST(OperatorTest, NumbersArePromotedAndWrapAtTheirBounds) {
    const std::pair<const char*, const char*> cases[] = {
        {"Byte 200 + Byte 100", "Int32 300"},
        {"Byte 128 + SByte 1", "overflow"},
        {"Byte 1 | Byte 2", "Int32 3"},
        {"UInt16 65535 * UInt16 65535", "Int32 -131071"},
        {"Int16 -1 + UInt16 1", "overflow"},
        {"Int32 -1 + UInt32 1", "overflow"},
        {"Int32 0 - UInt32 1", "UInt32 4294967295"},
        {"UInt32 7 / UInt32 4294967295", "UInt32 0"},
        {"Int32 -2147483648 / Int32 -1", "Int32 -2147483648"},
        {"Int32 5 / Int32 0", "Int32 0"},
        {"Int64 -9223372036854775808 / SByte -1", "Int64 -9223372036854775808"},
        {"Int64 9223372036854775807 + UInt32 1", "Int64 -9223372036854775808"},
        {"Int64 -2 | Int64 1", "Int64 -1"},
        {"Int64 -1 * UInt64 1", "overflow"},
        {"UInt64 18446744073709551615 + Int32 2", "UInt64 1"},
        {"UInt64 1 / Int64 0", "UInt64 0"},
        {"Int64 16777217 + Single 0", "Single 16777216"},
        {"Single 0.5 / Double 0.25", "Double 2"},
        {"Single 0.1 + Decimal 0.2", "Decimal 0.3"},
        {"Decimal 1 - UInt64 18446744073709551615", "Decimal -18446744073709551614"},
        {"Decimal -1.25 * Decimal -0.08", "Decimal 0.1"},
        {"Decimal 100 / Decimal 3", "Decimal 33.333333333333333333333333333"},
        {"Decimal 7922816251426433759354395033.5 * Int32 10", "Decimal 79228162514264337593543950335"},
        {"Decimal 79228162514264337593543950335 + Decimal 0.5", "overflow"},
        {"Decimal 79228162514264337593543950335 / Decimal 0.0000000000000000000000000001", "overflow"},
        {"Decimal 1 + Double NaN", "overflow"},
        {"Decimal 1 / Int32 0", "divide by zero"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Compute(text), expected) << text;
}

TEST(OperatorTest, DecimalsConvertToWholeNumbersWithoutLosingDigits) {
    const auto whole = [](const char* text) {
        return ConvertNumber(FromText(*Type::Find("System.Decimal"), text), TypeOf<std::int64_t>())
            .ToString();
    };
    EXPECT_EQ(whole("9223372036854775806.7"), "9223372036854775807");
    EXPECT_EQ(whole("-3.5"), "-4");
    EXPECT_EQ(whole("2.5"), "2");
    EXPECT_THROW(whole("9223372036854775807.5"), OverflowError);
}

} // namespace
