// The expression reader: the values the fields have always taken, and how far each text was read.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "app/ExpressionEvaluator.h"
#include "tests/support/GermanNumericLocale.h"

namespace {

// Pins down what the expression reader accepts, as a table of texts with the expected value, the
// unread rest and the problem reported. The table is run under two numeric locales, and the short
// evaluation call must agree with the full reading each time. Separate tests cover results that
// are not numbers, the IsWhole verdict that combines rest and problem, and very long or deeply
// nested texts. Many rows record surprising but fixed behaviour, such as "1e+5" giving 6, so
// changing one changes what existing input means.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The rest and the problem are independent. "2 + 3" stops early without a problem and leaves " +
// 3", while "1e+5" is read to its end and still reports CutExponent. A new row needs both stated.
struct ExpressionCase {
    const char* text;
    double value;
    const char* unread; // the part of the text after the expression
    ExprProblem problem;
    const char* why;
};

// "²" and "³" as UTF-8 (C2 B2, C2 B3).
const ExpressionCase kCases[] = {
    {"1,5", 1.5, "", ExprProblem::None, "a comma is the decimal point"},
    {"2*(3+4)", 14.0, "", ExprProblem::None, "parentheses before the product"},
    {"2 + 3", 2.0, " + 3", ExprProblem::None, "no blank is skipped after a number"},
    {"2+ 3", 5.0, "", ExprProblem::None, "blanks are skipped after an operator"},
    {"(2) + 3", 5.0, "", ExprProblem::None, "blanks are skipped after ')'"},
    {"1e+5", 6.0, "", ExprProblem::CutExponent, "the number is 1e, then +5 is added"},
    {"1e-", 1.0, "", ExprProblem::CutExponent, "an exponent sign without digits"},
    {"3\xC2\xB2+4\xC2\xB2", 25.0, "", ExprProblem::None, "superscript two squares"},
    {"2\xC2\xB3", 8.0, "", ExprProblem::None, "superscript three cubes"},
    {"2^3^2", 64.0, "", ExprProblem::None, "'^' is left-associative"},
    {"-2^2", 4.0, "", ExprProblem::None, "unary minus binds tighter than '^'"},
    {"-2\xC2\xB2", 4.0, "", ExprProblem::None, "and tighter than the square"},
    {"2^-2", 0.25, "", ExprProblem::None, "the exponent is a factor"},
    {"2^3\xC2\xB2", 64.0, "", ExprProblem::None, "the square applies to the whole power so far"},
    {"1.5e3", 1500.0, "", ExprProblem::None, "exponent"},
    {"1E-3", 0.001, "", ExprProblem::None, "capital exponent letter, negative exponent"},
    {".5", 0.5, "", ExprProblem::None, "a number may start with its point"},
    {"1.2.3", 1.2, ".3", ExprProblem::None, "a second point ends the number"},
    {"40/cos(60)", 80.0, "", ExprProblem::None, "cosine in degrees"},
    {"atan(1)", 45.0, "", ExprProblem::None, "arc tangent in degrees"},
    {"deg(PI)", 180.0, "", ExprProblem::None, "the one constant"},
    {"sqrt(2)\xC2\xB2", 2.0, "", ExprProblem::None, "a function's value squared"},
    {"sin (30)", 0.0, " (30)", ExprProblem::UnknownConstant, "a blank before '(' makes a constant"},
    {"Sin(30)", 0.0, "", ExprProblem::UnknownFunction, "names are case-sensitive"},
    {"2*-3", -6.0, "", ExprProblem::None, "unary minus after an operator"},
    {"--5", 5.0, "", ExprProblem::None, "two unary minus signs"},
    {"12abc", 12.0, "abc", ExprProblem::None, "a name right after a number is not read"},
    {"abc", 0.0, "", ExprProblem::UnknownConstant, "an unknown name counts as 0"},
    {"(1+2", 3.0, "", ExprProblem::MissingParenthesis, "the inside of an open parenthesis"},
    {"+5", 5.0, "", ExprProblem::NoFactor, "the missing first operand counts as 0"},
    {"*5", 0.0, "", ExprProblem::NoFactor, "0 times 5"},
    {"5-", 5.0, "", ExprProblem::NoFactor, "the missing last operand counts as 0"},
    {"", 0.0, "", ExprProblem::NoFactor, "the empty text"},
    {"  ", 0.0, "", ExprProblem::NoFactor, "blanks only"},
    {"1/0", kInf, "", ExprProblem::None, "IEEE division by zero"},
    {"1e999", kInf, "", ExprProblem::None, "beyond the range of a double, as atof reads it"},
    {"-1e999", -kInf, "", ExprProblem::None, "and negative"},
    {"1e-999", 0.0, "", ExprProblem::None, "below the smallest double"},
    {"5 ", 5.0, " ", ExprProblem::None, "a trailing blank stays unread"},
};

TEST(ExpressionEvaluator, ReadsTheValueAndTellsHowFarItRead) {
    // The C library's number parsing follows the numeric locale. Where the comma is the decimal
    // point, a reader relying on it would stop at the point of "1.5e3" and return 1, so each row
    // must hold in both locales.
    ForOwnAndGermanNumericLocale([](const char* locale) {
        for (const ExpressionCase& row : kCases) {
            SCOPED_TRACE(std::string(locale) + ": \"" + row.text + "\": " + row.why);
            const std::string text = row.text;
            const ExpressionReading reading = ReadExpression(text);
            // Infinity minus infinity is NaN, so a tolerance cannot compare infinite values; they
            // are compared for equality. The tolerance in the other branch absorbs rounding, as in
            // the cosine or the squared root of 2.
            if (std::isinf(row.value))
                EXPECT_EQ(reading.value, row.value);
            else
                EXPECT_NEAR(reading.value, row.value, 1e-12);
            // Ends the test on a length beyond the text, since substr throws when its start lies
            // past the end.
            ASSERT_LE(reading.readLength, text.size());
            EXPECT_EQ(text.substr(reading.readLength), row.unread);
            EXPECT_EQ(reading.problem, row.problem);
            // This equality would fail for a NaN, which is unequal even to itself; that is why
            // such texts have their own test and no row in the table.
            EXPECT_EQ(EvaluateExpressionText(text), reading.value);
        }
    });
}

TEST(ExpressionEvaluator, DomainErrorsGiveNaN) {
    EXPECT_TRUE(std::isnan(EvaluateExpressionText("sqrt(-1)")));
    EXPECT_TRUE(std::isnan(EvaluateExpressionString("log(-1)")));
}

// Either an unread rest or a problem makes the answer false: "12abc" fails by its rest, "1e+5" by
// its problem. "5 " counts as whole although the reader leaves the blank unread, so trailing
// blanks are forgiven.
TEST(ExpressionEvaluator, WholeMeansReadToTheEndWithoutAProblem) {
    const struct {
        const char* text;
        bool whole;
    } rows[] = {
        {"2*(3+4)", true}, {"5 ", true},   {"2 + 3", false}, {"12abc", false},
        {"1e+5", false},   {"abc", false}, {"(1+2", false},  {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ReadExpression(row.text).IsWhole(row.text), row.whole);
    }
}

// A text longer than the old 1022-byte work buffer is read whole, not cut: the sum of 600 ones
// took 1199 bytes and came out as 511.
TEST(ExpressionEvaluator, LongTextIsReadWhole) {
    std::string text = "1";
    // Starts at 1 because the text already holds the first one: 1 plus 599 times "+1" makes 600.
    for (int index = 1; index < 600; ++index)
        text += "+1";
    const ExpressionReading reading = ReadExpression(text);
    EXPECT_EQ(reading.value, 600.0);
    EXPECT_TRUE(reading.IsWhole(text));
}

// Each '(' and unary '-' is a level of recursion: a pasted text of 100000 of them must stop the
// reading, not overflow the stack; moderate nesting reads normally.
TEST(ExpressionEvaluator, DeepNestingStopsTheReadingInsteadOfTheProgram) {
    // The parentheses are balanced, so the nesting depth is the only thing wrong with the text.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    const ExpressionReading deepReading = ReadExpression(deep);
    EXPECT_EQ(deepReading.problem, ExprProblem::TooDeep);
    EXPECT_FALSE(deepReading.IsWhole(deep));

    // Unary minus is tested apart from the parenthesis because each sign nests without any closing
    // character.
    const std::string minus = std::string(100000, '-') + "1";
    EXPECT_EQ(ReadExpression(minus).problem, ExprProblem::TooDeep);

    // 200 levels must still be read in full, so a depth limit has to lie between this and the
    // 100000 above.
    const std::string nested = std::string(200, '(') + "7" + std::string(200, ')');
    const ExpressionReading nestedReading = ReadExpression(nested);
    EXPECT_EQ(nestedReading.value, 7.0);
    EXPECT_TRUE(nestedReading.IsWhole(nested));
}

} // namespace
