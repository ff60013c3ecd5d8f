/*
 * Checks the runtime library's conversions by calling them on fixed inputs and comparing the
 * result or the exception type. The cases cover number parsing, string helpers, dates held as
 * fractional days, and variants. No state passes between tests; the float blocks each set the
 * decimal separator they rely on through a local object.
 */
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "support/numberformat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Hex may fill all 32 bits, so $FFFFFFFF reads as -1, while a decimal must fit the signed range.
TEST(StrToInt, AcceptsDecimalHexAndBlanks) {
    struct Case {
        const char* Text;
        int Value;
    } cases[] = {{"0", 0},
                 {"42", 42},
                 {"  -17 ", -17},
                 {"+5", 5},
                 {"$1F", 31},
                 {"$FFFFFFFF", -1},
                 {"2147483647", 2147483647},
                 {"-2147483648", INT32_MIN}};
    for (const Case& c : cases)
        EXPECT_EQ(StrToInt(c.Text), c.Value) << c.Text;
}

TEST(StrToInt, RejectsBadTextWithConvertError) {
    for (const char* text : {"", "  ", "12a", "1.5", "$", "-", "2147483648", "0x", "1 2"}) {
        try {
            StrToInt(text);
            // Reached only when nothing was thrown; an exception of another type passes the catch
            // and fails the test through the framework.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, std::string("'") + text + "' is not a valid integer value");
        }
    }
}

TEST(StrToFloat, ReadsTheUsersDecimalSeparatorOnly) {
    {
        testsupport::TNumberFormat comma(',');
        EXPECT_DOUBLE_EQ(StrToFloat("1,5"), 1.5);
        EXPECT_DOUBLE_EQ(StrToFloat(" -2,25e1 "), -22.5);
        EXPECT_THROW(StrToFloat("1.5"), EConvertError);
        EXPECT_EQ(FloatToStr(0.25), "0,25");
    }
    {
        testsupport::TNumberFormat dot('.');
        EXPECT_DOUBLE_EQ(StrToFloat("1.5"), 1.5);
        EXPECT_THROW(StrToFloat("1,5"), EConvertError);
        EXPECT_THROW(StrToFloat(""), EConvertError);
        EXPECT_THROW(StrToFloat("abc"), EConvertError);
        EXPECT_THROW(StrToFloat("inf"), EConvertError);
    }
}

TEST(Strings, TrimAndCaseHelpers) {
    EXPECT_EQ(Trim("  a b\t\r\n"), "a b");
    EXPECT_EQ(Trim(""), "");
    EXPECT_TRUE(SameText("TDBEdit", "tdbedit"));
    EXPECT_FALSE(SameText("TDBEdit", "TDBEdit1"));
    EXPECT_TRUE(IsValidIdent("_a1"));
    EXPECT_FALSE(IsValidIdent("1a"));
    EXPECT_FALSE(IsValidIdent("ed_x-y"));
    EXPECT_FALSE(IsValidIdent(""));
    EXPECT_EQ(StringReplaceAll("a.b.c", ".", "_"), "a_b_c");
}

TEST(DateTime, CountsDaysFromTheLibrarysEpoch) {
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    // Day 0 is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2.
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(EncodeDate(2000, 1, 1), 36526.0);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    int y, m, d;
    // The .75 is 18:00 on the same day and must not move the date.
    DecodeDate(36526.75, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20000101);
    TSystemTime st;
    GetSystemTime(st);
    TDateTime now = SystemTimeToDateTime(st);
    EXPECT_GT(now, EncodeDate(2020, 1, 1));
    // The two clock readings are taken one after the other, so they may differ; the tolerance is
    // one hour.
    EXPECT_NEAR(now, NowUTC(), 1.0 / 24);
}

TEST(VariantValue, ConvertsAsTheLibraryDoes) {
    EXPECT_EQ(Variant(5).AsString(), "5");
    EXPECT_EQ(Variant("12").AsInt64(), 12);
    EXPECT_TRUE(Variant("true").AsBoolean());
    EXPECT_TRUE(Variant().IsEmpty());
    EXPECT_TRUE(Variant::Null().IsNull());
    EXPECT_THROW(Variant("x").AsInt64(), EVariantError);
    EXPECT_THROW(Variant::Null().AsString(), EVariantError);
}

} // namespace
