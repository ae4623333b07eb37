/*
 * Tests the text functions: case rules, splitting, parsing, formatting, dates, decoding and
 * Base64. Most tests compare literal inputs with exact results, then run a list of malformed
 * inputs that must be refused. Damaged UTF-8 appears throughout, since the functions must pass it
 * on or replace it without merging different texts.
 */
#include "base/Error.h"
#include "base/text/Base64.h"
#include "base/text/DateTime.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Text.h"
#include "base/text/Unicode.h"

#include <gtest/gtest.h>

using namespace Base;
using namespace std::literals;

TEST(TextTest, IgnoresCaseInAnyScriptWithoutMergingLookAlikes) {
    // "{" follows "z" in ASCII, as "[" follows "Z" below, so a range check that is off by one
    // would change them. The lone byte FF isn't valid UTF-8 and passes through unchanged.
    EXPECT_EQ(ToUpper("az{é\xFF"), "AZ{É\xFF");
    EXPECT_EQ(ToLower("AZ[Я"), "az[я");
    const std::string longName = std::string(120, 'x') + "Hero";
    // Equal texts need equal hashes, or a hash table would miss them. The final sigma of the
    // lower-case word must match the ordinary capital, and Ⱥ takes two bytes while ⱥ takes three,
    // so unequal lengths prove nothing.
    for (const auto& [left, right] : {std::pair<std::string, std::string>{"Hero", "hERO"},
                                      {"ΟΔΟΣ", "οδος"},
                                      {"Ⱥ", "ⱥ"},
                                      {"\xFF"
                                       "a",
                                       "\xFF"
                                       "A"},
                                      {longName, ToUpper(longName)},
                                      {longName + ".....", ToLower(longName) + "....."}}) {
        EXPECT_TRUE(EqualsIgnoreCase(left, right)) << left;
        EXPECT_EQ(HashIgnoreCase(left), HashIgnoreCase(right)) << left;
        EXPECT_TRUE(StartsWithIgnoreCase(left + "é"s, right));
    }
    // Look-alikes stay apart: the dotless ı is not I, and two different damaged bytes are not the
    // same text.
    for (const auto& [left, right] : {std::pair{"ab", "a"}, {"a", "ab"}, {"ı", "I"}, {"\xFE", "\xFF"}})
        EXPECT_FALSE(EqualsIgnoreCase(left, right)) << left;
}

TEST(TextTest, SplitsTrimsAndReplaces) {
    // Five parts, three of them empty: separators at either end and side by side each produce one.
    EXPECT_EQ(Join(Split(",a,,b,", ','), "|"), "|a||b|");
    // The last byte of "à" is A0, also the code of the no-break space, so trimming byte by byte
    // would cut the letter in half.
    EXPECT_EQ(Trim("\u3000 a à\u00A0\r\n"), "a à");
    EXPECT_EQ(Trim(" \t"), "");
    // Replaced text isn't searched again; otherwise this would never finish.
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll("a", "", "x"), "a");
    EXPECT_EQ(ToHex(FromHex("00fF1a")), "00ff1a");
    for (const char* text : {"abc", "-1", "0x"})
        EXPECT_THROW(FromHex(text), ConversionError) << text;
}

TEST(TextTest, ParsesOnlyWholeNumbersThatFit) {
    EXPECT_EQ(ParseNumber<std::int8_t>("-128"), -128);
    EXPECT_EQ(ParseNumber<double>("+1.5E3"), 1500);
    EXPECT_EQ(ParseNumber<float>("-Infinity"), -INFINITY);
    // Each text must fail both as an int and as a double. 1e999 is well formed but exceeds a
    // double.
    for (const char* text : {"", "+", "+-1", " 1", "1 ", "1,5", "0x1", "inf", "nan(1)", "1e999"})
        EXPECT_FALSE(ParseNumber<int>(text) || ParseNumber<double>(text)) << text;
    EXPECT_FALSE(ParseNumber<std::uint8_t>("256"));
    EXPECT_FALSE(ParseNumber<unsigned>("-1"));
}

TEST(TextTest, FormatsValuesAndRefusesBadPatterns) {
    enum class Level : std::uint8_t { High = 65 };
    const char* none = nullptr;
    // std::int8_t prints as a number though it is a character type in C++, an enum prints its
    // number, and a null text prints nothing.
    EXPECT_EQ(
        Format("{0} {1} {2} {3} {4}{5}", true, std::int8_t{-5}, Level::High, 'c', none, std::optional(7)),
        "True -5 65 c 7");
    EXPECT_EQ(Format("{0} {1} {2} {3} {4}", 0.1F, 2.0, 1e30, NAN, -INFINITY), "0.1 2 1E+30 NaN -Infinity");
    // Doubled braces print one. A negative width pads on the right and a positive one on the left,
    // counting "中" as one character and not as its three bytes.
    EXPECT_EQ(Format("{{{1,-4}|{0,3}}}", "中", "ab"s), "{ab  |  中}");
    // D3 counts digits without the sign. X shows the 16 bits of the argument's own type, so -2 is
    // FFFE and not FFFFFFFE.
    EXPECT_EQ(Format("{0:D3} {0:X} {0:F1} {1:F2}", std::int16_t{-2}, 1.239), "-002 FFFE -2.0 1.24");
    for (const char* pattern : {"{", "}", "{}", "{1}", "{-0}", "{0,x}", "{0,99999999}", "{0:Q}", "{0}}"})
        EXPECT_THROW(Format(pattern, 1), ConversionError) << pattern;
}

TEST(TextTest, ReadsAMomentOnEitherClock) {
    // POSIX reverses the sign: EAST-8 lies eight hours ahead of UTC. That carries 17:04 on 29
    // February over into 1 March.
    setenv("TZ", "EAST-8", 1);
    tzset();
    const DateTime::TimePoint moment(1'709'226'245'067ms);
    EXPECT_EQ(DateTime::Utc(moment).ToString("yyyyMMddHHmmss.fff 'day' d/M/yy h"),
              "20240229170405.067 day 29/2/24 5");
    EXPECT_EQ(Format("{0}, {0:HH时mm分}", DateTime::Local(moment)), "2024-03-01 01:04:05, 01时04分");
    EXPECT_EQ(DateTime::Local(moment).UnixSeconds(), 1'709'226'245);
    // A default DateTime is the start of 1970, counted in steps of 100 nanoseconds from the year
    // 1.
    EXPECT_EQ(DateTime().Ticks(), 621'355'968'000'000'000);
}

TEST(TextTest, DecodesEveryMarkedEncodingAndReplacesDamage) {
    // The sv suffix keeps zero bytes that would end a plain literal. The UTF-32 mark FF FE 00 00
    // begins with the UTF-16 one, so the longer mark has to be tried first.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"\xEF\xBB\xBFz😀", "z😀"},
        {"\xFF\xFEz\0\x3D\xD8\0\xDE"sv, "z😀"},
        {"\xFE\xFF\0z\xD8\x3D\xDE\0"sv, "z😀"},
        {"\xFF\xFE\0\0\0\xF6\x01\0"sv, "😀"},
        {"\0\0\xFE\xFF\0\x01\xF6\0\xFF\xFF\xFF\xFF"sv, "😀\uFFFD"},
        {"\xFF\xFE\x3D\xD8z\0z"sv, "\uFFFDz\uFFFD"},
        {"\xC0\x80z\xE4", "\uFFFD\uFFFDz\uFFFD"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(DecodeText(AsBytes(bytes)), text);
    EXPECT_TRUE(ToUtf16("中😀") == u"中😀");
    // "中" takes one UTF-16 unit and the emoji a surrogate pair, which makes three.
    EXPECT_EQ(Utf16Length("中😀"), 3u);
}

TEST(Base64, RoundTripsAndRefusesBrokenGroups) {
    for (const auto [plain, text] :
         {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo\xfb\xff\xfe", "Zm9v+//+"}}) {
        EXPECT_EQ(ToBase64(AsBytes(plain)), text);
        EXPECT_EQ(FromBase64(text), ToBytes(plain));
    }
    EXPECT_EQ(FromBase64(" Zm\r\n8=\t"), ToBytes("fo"));
    // Refused are missing padding, padding with too few digits before it, data after the padding,
    // and "-" from the URL alphabet.
    for (const char* text : {"Zg", "Z===", "====", "Zg==Zg==", "Zm9-"})
        EXPECT_THROW(FromBase64(text), ConversionError) << text;
}
