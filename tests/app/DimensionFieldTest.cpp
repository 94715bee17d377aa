// Dimensional fields refuse a text they cannot read whole, say so naming the text, and keep their
// value; fields that may be unset take "- ? -" and the empty text as "not set".
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/DimensionField.h"
#include "app/NumberFormat.h"
#include "tests/app/FakeTextField.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Drives a DimensionField over an in-memory text field and records each message it shows. A test
// makes the field with a rule, a sign mode and a range, gives it a start value with Show, types a
// text into the text field and calls Read. The result is judged by Read's answer, the kept or new
// value, the text or background of the field and the recorded messages. The text field and the
// message list belong to the fixture, so they are shared by all DimensionFields of one test, and
// loops that count messages must clear the list first.
struct ShownMessage {
    int32_t id;
    std::string text;
};

// A length field (4 decimals, negative entries taken as their magnitude) that records the messages
// it shows.
class LengthFieldTest : public ::testing::Test {
protected:
    // The defaults give a magnitude field limited only by the float range. The callback captures
    // the fixture, so the returned field must not be used after the test has ended.
    DimensionField MakeField(FieldValueRule rule, FieldSign sign = FieldSign::Magnitude,
                             ProgramOptionRange range = kFieldFloatRange) {
        return DimensionField(
            field, 4, rule, sign,
            [this](int32_t id, const std::string& text) {
                messages.push_back({id, text});
            },
            range);
    }

    // Every field from MakeField works on this one text field, so a later Show replaces the text
    // an earlier one left.
    FakeTextField field;
    std::vector<ShownMessage> messages;
};

TEST_F(LengthFieldTest, RefusesATextItCannotReadWholeAndKeepsItsValue) {
    UiLanguageScope english(1);
    // The message depends on the text: blanks alone count as empty and ask for a value, while the
    // marker "- ? -" counts as an unreadable number because the rule is Required.
    const struct {
        const char* text;
        int32_t message;
        const char* why;
    } rows[] = {
        {"2 + 3", kMessageFieldNotANumber, "the evaluator stops at the blank after 2"},
        {"abc", kMessageFieldNotANumber, "an unknown name would count as 0"},
        {"- ? -", kMessageFieldNotANumber, "the marker in a field that needs a value"},
        {"12abc", kMessageFieldNotANumber, "trailing letters would be dropped"},
        {"1e+5", kMessageFieldNotANumber, "the exponent would be cut: 6, not 100000"},
        {"(1+2", kMessageFieldNotANumber, "a missing parenthesis"},
        {"1/0", kMessageFieldNotANumber, "an infinite length"},
        {"sqrt(-1)", kMessageFieldNotANumber, "not a number at all"},
        {"", kMessageFieldNeedsValue, "an empty field that needs a value"},
        {"   ", kMessageFieldNeedsValue, "blanks only"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.text + "\": " + row.why);
        // Without this the count of one message below would include those of the earlier rows.
        messages.clear();
        DimensionField length = MakeField(FieldValueRule::Required);
        // Sets the value the field must fall back to; with 4 decimals it is shown as "10.0000".
        length.Show(10.0);
        field.SetText(row.text);
        EXPECT_FALSE(length.Read());
        EXPECT_EQ(length.Value(), 10.0);
        EXPECT_EQ(field.Text(), "10.0000") << "the field shows the value it kept";
        // An assertion that ends the test, because the lines after it index messages[0].
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].id, row.message);
        // Only this message quotes the refused text; for an empty or blank field there is nothing
        // useful to quote.
        if (row.message == kMessageFieldNotANumber) {
            EXPECT_NE(messages[0].text.find(std::string("\"") + row.text + "\""), std::string::npos)
                << messages[0].text;
        }
        EXPECT_NE(messages[0].text.find("10.0000"), std::string::npos) << messages[0].text;
    }
}

TEST_F(LengthFieldTest, TakesAWholeExpression) {
    // A trailing blank is accepted in "2+3 ", unlike the blank inside "2 + 3". "-5" appears twice
    // to show that the sign mode alone decides between 5 and -5.
    const struct {
        const char* text;
        FieldSign sign;
        double value;
    } rows[] = {
        {"2*(3+4)", FieldSign::Magnitude, 14.0}, {"1,5", FieldSign::Magnitude, 1.5},
        {"1e5", FieldSign::Magnitude, 1e5},      {"2+3 ", FieldSign::Magnitude, 5.0},
        {"-5", FieldSign::Magnitude, 5.0},       {"-5", FieldSign::Signed, -5.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        DimensionField length = MakeField(FieldValueRule::Required, row.sign);
        length.Show(10.0);
        field.SetText(row.text);
        EXPECT_TRUE(length.Read());
        EXPECT_EQ(length.Value(), row.value);
        EXPECT_EQ(field.Background(), FieldBackground::Value);
    }
    // The list is never cleared in the loop, so this one check covers all the rows.
    EXPECT_TRUE(messages.empty());
}

TEST_F(LengthFieldTest, AFieldThatMayBeUnsetTakesTheMarkerAsNoValue) {
    // Blanks around the marker do not matter. In each case Read succeeds and the earlier 3.0 gives
    // way to kNoValue, so taking the marker is a change of value and not a refusal.
    for (const char* text : {"- ? -", "", " - ? - "}) {
        SCOPED_TRACE(text);
        DimensionField depth = MakeField(FieldValueRule::MayBeUnset);
        depth.Show(3.0);
        field.SetText(text);
        EXPECT_TRUE(depth.Read());
        EXPECT_EQ(depth.Value(), kNoValue);
        EXPECT_EQ(field.Background(), FieldBackground::NoValue);
    }
    EXPECT_TRUE(messages.empty());
    // Garbage is refused there too, and the unset value is kept.
    DimensionField depth = MakeField(FieldValueRule::MayBeUnset);
    // Starting from the unset state shows that a refusal restores the marker text too, not just
    // numbers.
    depth.Show(kNoValue);
    field.SetText("12abc");
    EXPECT_FALSE(depth.Read());
    EXPECT_EQ(depth.Value(), kNoValue);
    EXPECT_EQ(field.Text(), "- ? -");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("\"12abc\""), std::string::npos);
}

// A value the field could not keep is refused as garbage is: beyond the float range (a float
// record would hold an infinity), outside the field's own range, or within the reach of the
// "no value" marker (it would show as "- ? -").
TEST_F(LengthFieldTest, RefusesAValueOutsideItsRangeOrAtTheNoValueMarker) {
    UiLanguageScope english(1);
    // Used to test a field's own limits: "0" lies below the lower end and "1000.5" above the upper
    // one.
    const ProgramOptionRange height{0.01, 1000.0};
    // The limits apply to the result after the sign rule. "2e38*2" has operands that fit a float
    // but a product of 4e38 that does not, and "-1001" becomes 1001 in a magnitude field, above
    // 1000. "-10000+1" is refused for its result -9999, though the text never contains the
    // marker's number.
    const struct {
        const char* text;
        FieldSign sign;
        ProgramOptionRange range;
        int32_t message;
    } rows[] = {
        {"1e39", FieldSign::Magnitude, kFieldFloatRange, kMessageFieldOutsideRange},
        {"-1e39", FieldSign::Signed, kFieldFloatRange, kMessageFieldOutsideRange},
        {"-1e39", FieldSign::Magnitude, kFieldFloatRange, kMessageFieldOutsideRange},
        {"2e38*2", FieldSign::Magnitude, kFieldFloatRange, kMessageFieldOutsideRange},
        {"-9999", FieldSign::Signed, kFieldFloatRange, kMessageFieldNoValueMarker},
        {"-9999.05", FieldSign::Signed, kFieldFloatRange, kMessageFieldNoValueMarker},
        {"-10000+1", FieldSign::Signed, kFieldFloatRange, kMessageFieldNoValueMarker},
        {"0", FieldSign::Magnitude, height, kMessageFieldOutsideRange},
        {"1000.5", FieldSign::Magnitude, height, kMessageFieldOutsideRange},
        {"-1001", FieldSign::Magnitude, height, kMessageFieldOutsideRange},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        messages.clear();
        DimensionField length = MakeField(FieldValueRule::Required, row.sign, row.range);
        length.Show(10.0);
        field.SetText(row.text);
        EXPECT_FALSE(length.Read());
        EXPECT_EQ(length.Value(), 10.0);
        EXPECT_EQ(field.Text(), "10.0000");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].id, row.message);
        EXPECT_NE(messages[0].text.find(std::string("\"") + row.text + "\""), std::string::npos)
            << messages[0].text;
        EXPECT_NE(messages[0].text.find("10.0000"), std::string::npos) << messages[0].text;
        // The upper limit is expected in the message whichever end was broken, so "0", which is
        // too small, must name 1000 as well.
        if (row.message == kMessageFieldOutsideRange) {
            EXPECT_NE(messages[0].text.find(FormatNumber(-6, row.range.high)), std::string::npos)
                << messages[0].text;
        }
    }
    // The range's ends, the largest float and a magnitude of the marker's value are values.
    const struct {
        const char* text;
        FieldSign sign;
        ProgramOptionRange range;
        double value;
    } taken[] = {
        {"0.01", FieldSign::Magnitude, height, 0.01},
        {"1000", FieldSign::Magnitude, height, 1000.0},
        {"-3.4e38", FieldSign::Signed, kFieldFloatRange, -3.4e38},
        {"-9999", FieldSign::Magnitude, kFieldFloatRange, 9999.0},
        {"-9998.85", FieldSign::Signed, kFieldFloatRange, -9998.85},
    };
    // Drops the message of the last refused row, which would otherwise fail the check for an empty
    // list at the end.
    messages.clear();
    for (const auto& row : taken) {
        SCOPED_TRACE(row.text);
        DimensionField length = MakeField(FieldValueRule::Required, row.sign, row.range);
        length.Show(10.0);
        field.SetText(row.text);
        EXPECT_TRUE(length.Read());
        EXPECT_EQ(length.Value(), row.value);
    }
    EXPECT_TRUE(messages.empty());
}

// Compares the whole sentence, which fixes the order of its parts: the refused text first, then
// the kept value with the field's 4 decimals. The number keeps its decimal point even in the
// German text.
TEST_F(LengthFieldTest, TheMessageComesInTheUserInterfaceLanguage) {
    UiLanguageScope german(0);
    DimensionField length = MakeField(FieldValueRule::Required);
    length.Show(2.5);
    field.SetText("2 + 3");
    EXPECT_FALSE(length.Read());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "\"2 + 3\" ist keine g\xC3\xBCltige Zahl. Das Feld beh\xC3\xA4lt seinen Wert 2.5000.");
}

TEST_F(LengthFieldTest, SignedFieldsShowNegativeValues) {
    DimensionField offset = MakeField(FieldValueRule::Required, FieldSign::Signed);
    offset.Show(-3.0);
    EXPECT_EQ(field.Text(), "-3.0000");
    DimensionField length = MakeField(FieldValueRule::Required, FieldSign::Magnitude);
    // Show does not take the magnitude as Read does: typing "-5" into such a field gives 5, but
    // showing -3 gives the marker.
    length.Show(-3.0);
    EXPECT_EQ(field.Text(), "- ? -");
}

} // namespace
