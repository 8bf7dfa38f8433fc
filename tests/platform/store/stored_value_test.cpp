/*
 * Checks how text becomes a typed value (int, float or string), how KEY=VALUE assignments are
 * split, and how values are printed and traced. The first two tests walk tables in which each row
 * gives an input and either the expected result or a piece of the error message. Outputs are
 * filled with a marker before each parse, so the tests also prove that a failed parse leaves them
 * alone. The last test closes the loop by formatting floats and parsing them back.
 */
#include "platform/store/stored_value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace jv {
namespace {

// Joins type and text so that one string comparison checks both: "volume=f:0.5" has to come out as
// "float:0.5".
std::string Describe(const StoredValue& v) {
    return std::string(TypeName(TypeOf(v))) + ":" + FormatStoredValue(v);
}

// Every case: the text, then either the value it stores or a piece of the error.
struct ParseCase {
    std::string text;
    std::optional<StoredValue> value;
    // The default lets rows that expect success stop after the value.
    std::string error = {};
};

TEST(StoredValueParse, TypesGoodInputsAndRejectsBrokenOnes) {
    // Exactly at the size limit. The tables accept this text and reject it with one more 'x',
    // which pins down both sides of the limit.
    const std::string longText(kMaxPrefTextBytes, 'x');
    // The C++ type of the second entry sets the expected type: "f:5" with 5.0f demands a float,
    // while "42" with 42 demands an int.
    const std::vector<ParseCase> cases = {
        // explicit types
        {"i:5", 5},
        {"i:-12", -12},
        {"i:+7", 7},
        {"i:2147483647", INT_MAX},
        {"i:-2147483648", INT_MIN},
        {"i:" + std::string(500, '0') + "9", 9},
        {"f:0.5", 0.5f},
        {"f:5", 5.0f},
        {"f:-1e-3", -0.001f},
        {"s:42", std::string("42")},
        {"s:", std::string()},
        {"s:i:5", std::string("i:5")},
        {"s:蓝色", std::string("蓝色")},
        {"s:" + longText, longText},
        // plain text picks the type
        {"42", 42},
        {"-0", 0},
        {"0.25", 0.25f},
        {".5", 0.5f},
        {"1e3", 1000.0f},
        {"", std::string()},
        {"hello", std::string("hello")},
        {"x:5", std::string("x:5")},
        {" 5", std::string(" 5")},
        {"5 ", std::string("5 ")},
        {"1.2.3", std::string("1.2.3")},
        {"0x10", std::string("0x10")},
        {"nan", std::string("nan")},
        {"inf", std::string("inf")},
        {"-", std::string("-")},
        {"e5", std::string("e5")},
        {"1e", std::string("1e")},
        // broken
        {"i:", std::nullopt, "not an integer"},
        {"i:abc", std::nullopt, "not an integer"},
        {"i:5.0", std::nullopt, "not an integer"},
        {"i: 5", std::nullopt, "not an integer"},
        {"i:0x10", std::nullopt, "not an integer"},
        {"i:2147483648", std::nullopt, "out of range"},
        {"i:-2147483649", std::nullopt, "out of range"},
        {"99999999999", std::nullopt, "out of range"},
        {"f:", std::nullopt, "not a number"},
        {"f:abc", std::nullopt, "not a number"},
        {"f:nan", std::nullopt, "not a number"},
        {"f:inf", std::nullopt, "not a number"},
        {"f:1e39", std::nullopt, "out of float range"},
        {"f:1e-50", std::nullopt, "out of float range"},
        {"1e39", std::nullopt, "out of float range"},
        {"s:" + longText + "x", std::nullopt, "longer than"},
        {longText + "x", std::nullopt, "longer than"},
        {"s:\xff", std::nullopt, "UTF-8"},
        {"caf\xc3", std::nullopt, "UTF-8"},          // truncated sequence
        {"s:\xc0\xaf", std::nullopt, "UTF-8"},       // overlong '/'
        {"s:\xed\xa0\x80", std::nullopt, "UTF-8"},   // surrogate
    };
    for (const auto& c : cases) {
        // Cut to 60 bytes so that the rows at the text limit do not flood the test output.
        SCOPED_TRACE("input: " + c.text.substr(0, 60));
        // A marker that no row expects as its result; the failure branch checks that it is still
        // there.
        StoredValue out = std::string("untouched");
        std::string error;
        bool ok = ParseTypedValue(c.text, out, error);
        if (c.value) {
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(TypeOf(out), TypeOf(*c.value));
            EXPECT_EQ(out, *c.value) << Describe(out);
        } else {
            ASSERT_FALSE(ok) << Describe(out);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos);
            EXPECT_LT(error.size(), 200u) << "a long input is cut short in the message";
            EXPECT_EQ(out, StoredValue(std::string("untouched")));
        }
    }
}

// Only the first '=' separates: "a=b=c" gives key "a" and the string "b=c". The part after it
// follows the same type rules as a lone value, so "PlayerNumers=3" stores an int and "k=" an empty
// string.
TEST(StoredValueParse, AssignmentSplitsAtTheFirstEquals) {
    struct Case {
        std::string text;
        std::string key;  // empty: an error is expected, containing `value`
        std::string value;
    };
    const std::vector<Case> cases = {
        {"volume=f:0.5", "volume", "float:0.5"},
        {"a=b=c", "a", "string:b=c"},
        {"k=", "k", "string:"},
        {"PlayerNumers=3", "PlayerNumers", "int:3"},
        {"=5", "", "empty key"},
        {"novalue", "", "KEY=VALUE"},
        {"k=i:x", "", "not an integer"},
        {std::string(kMaxPrefKeyBytes + 1, 'k') + "=1", "", "key longer"},
        {"a\tb=1", "", "control character"},
        {"\xff=1", "", "UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The key must survive any failure, including "k=i:x", where the key itself is good and
        // only the value is broken.
        std::string key = "old", error;
        StoredValue value = 0;
        bool ok = ParsePrefAssignment(c.text, key, value, error);
        if (!c.key.empty()) {
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(key, c.key);
            EXPECT_EQ(Describe(value), c.value);
        } else {
            ASSERT_FALSE(ok);
            EXPECT_NE(error.find(c.value), std::string::npos) << error;
            EXPECT_EQ(key, "old");
        }
    }
}

TEST(StoredValue, FloatsPrintAndTraceInTheirShortestForm) {
    // A float widened naively traces as 0.10000000149011612; the runner's
    // JSON must say 0.1.
    auto traced = ToTraceValue(0.1f);
    ASSERT_TRUE(std::holds_alternative<double>(traced));
    EXPECT_EQ(std::get<double>(traced), 0.1);
    EXPECT_EQ(std::get<std::int64_t>(ToTraceValue(-7)), -7);
    EXPECT_EQ(std::get<std::string>(ToTraceValue(std::string("蓝"))), "蓝");

    // What `settings list` prints reads back as the same float.
    for (float f : {0.1f, -0.0f, 1.0f / 3.0f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 16777217.0f}) {
        std::string text = FormatStoredValue(f);
        StoredValue back;
        std::string error;
        // The prefix is needed because digits without a point or exponent would be read back as an
        // int.
        ASSERT_TRUE(ParseTypedValue("f:" + text, back, error)) << text << ": " << error;
        float g = std::get<float>(back);
        // Compares bits, since == treats -0.0 and 0.0 as equal and would hide a lost sign.
        EXPECT_EQ(std::memcmp(&f, &g, sizeof f), 0) << text;
    }
    EXPECT_EQ(FormatStoredValue(0.1f), "0.1");
}

}  // namespace
}  // namespace jv
