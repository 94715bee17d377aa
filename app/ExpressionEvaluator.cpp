// The recursive-descent reader of field expressions: sum, product, power and factor, each a
// function over one cursor that walks the text.
#include "app/ExpressionEvaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "model/GTextCut.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Each nested '(' or unary '-' is one more level of recursion; a pasted text of a hundred
// thousand parentheses must not exhaust the stack.
constexpr int kMaxDepth = 256;

// The superscript two and three in UTF-8 (U+00B2, U+00B3): the lead byte C2 and the byte that
// the Windows-1252 code page uses for the same character.
constexpr unsigned char kSuperscriptLead = 0xC2;
constexpr unsigned char kSuperscriptTwo = 0xB2;
constexpr unsigned char kSuperscriptThree = 0xB3;

bool IsAsciiDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// A comma stands for the decimal point everywhere, also at the start of a number (",5" is 0.5).
bool IsDecimalPoint(unsigned char c) {
    return c == '.' || c == ',';
}

// The reader's state for one evaluation: the text, the next unread byte, the first problem met
// and the current nesting depth.
class ExprCursor {
public:
    explicit ExprCursor(std::string_view text) : text_(text) {}

    // The byte at the cursor, 0 at the end of the text (an embedded NUL ends the expression too,
    // as nothing can continue it).
    unsigned char Current() const { return position_ < text_.size() ? Byte(position_) : 0; }
    unsigned char Byte(std::size_t index) const { return static_cast<unsigned char>(text_[index]); }
    std::size_t Position() const { return position_; }
    std::string_view Text() const { return text_; }

    // Steps over `count` bytes, then over all blanks that follow.
    void Advance(std::size_t count = 1) {
        position_ += count;
        SkipBlanks();
    }
    void SkipBlanks() {
        while (position_ < text_.size() && IsTextSpace(Byte(position_)))
            ++position_;
    }
    // Steps over one byte, or over bytes while the predicate holds; blanks are not skipped.
    void Step() { ++position_; }
    template <class Predicate> void StepWhile(Predicate predicate) {
        while (position_ < text_.size() && predicate(Byte(position_)))
            ++position_;
    }

    // The superscript at the cursor: 2 for "²", 3 for "³", 0 for anything else.
    int SuperscriptAtCursor() const {
        if (Current() != kSuperscriptLead || position_ + 1 >= text_.size())
            return 0;
        const unsigned char second = Byte(position_ + 1);
        return second == kSuperscriptTwo ? 2 : second == kSuperscriptThree ? 3 : 0;
    }

    // Only the first problem is kept: it is the one the user has to mend first.
    void Report(ExprProblem problem) {
        if (problem_ == ExprProblem::None)
            problem_ = problem;
    }
    ExprProblem Problem() const { return problem_; }

    // Enters one nesting level; false (and TooDeep reported) when the limit is reached.
    bool Enter() {
        if (depth_ >= kMaxDepth) {
            Report(ExprProblem::TooDeep);
            return false;
        }
        ++depth_;
        return true;
    }
    void Leave() { --depth_; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    ExprProblem problem_ = ExprProblem::None;
    int depth_ = 0;
};

double ExprParseSum(ExprCursor& cursor);

// After an opening parenthesis: the sum inside, then the closing parenthesis when it is there.
double ExprParseClosingParen(ExprCursor& cursor) {
    const double value = ExprParseSum(cursor);
    if (cursor.Current() == ')')
        cursor.Advance();
    else
        cursor.Report(ExprProblem::MissingParenthesis);
    return value;
}

// The value of a number as the reader collects it (digits, '.', digits, 'e', '-', digits, possibly
// cut after the 'e' or the '-'), as C's atof gives it: the longest number at the start counts, so
// "1e" and "1e-" give 1 and a lone '.' gives 0; a value too large for a double is an infinity,
// one too small is 0.
double NumberValue(std::string_view number) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc())
        return value;
    if (error != std::errc::result_out_of_range)
        return 0.0; // no digits at all: "." or ".e5"
    // Out of range: the decimal exponent of the leading digit tells an overflow from an underflow
    // (the range of a double is so wide that an estimate within a few units decides it).
    const std::size_t point = std::min({number.find('.'), number.find_first_of("eE"), number.size()});
    const std::size_t firstDigit = number.find_first_of("123456789");
    if (firstDigit == std::string_view::npos)
        return 0.0;
    long long leadExponent =
        static_cast<long long>(point) - static_cast<long long>(firstDigit) - (firstDigit < point ? 1 : 0);
    if (const std::size_t e = number.find_first_of("eE"); e != std::string_view::npos) {
        const bool negative = e + 1 < number.size() && number[e + 1] == '-';
        long long exponent = 0;
        for (std::size_t index = e + (negative ? 2 : 1); index < number.size(); ++index)
            exponent = std::min(exponent * 10 + (number[index] - '0'), 1'000'000'000LL);
        leadExponent += negative ? -exponent : exponent;
    }
    return leadExponent > 0 ? HUGE_VAL : 0.0;
}

// Digits, then an optional decimal point and digits, then an optional exponent: 'e' or 'E', an
// optional '-' (a '+' is not part of the number) and digits. An exponent letter without digits
// still belongs to the number, which then reads as its mantissa: "1e+5" is the number "1e" (1),
// then "+5".
double ExprParseNumber(ExprCursor& cursor) {
    const std::size_t start = cursor.Position();
    cursor.StepWhile(IsAsciiDigit);
    if (IsDecimalPoint(cursor.Current())) {
        cursor.Step();
        cursor.StepWhile(IsAsciiDigit);
    }
    if (cursor.Current() == 'e' || cursor.Current() == 'E') {
        cursor.Step();
        if (cursor.Current() == '-')
            cursor.Step();
        const std::size_t digitsStart = cursor.Position();
        cursor.StepWhile(IsAsciiDigit);
        if (cursor.Position() == digitsStart)
            cursor.Report(ExprProblem::CutExponent);
    }
    std::string number(cursor.Text().substr(start, cursor.Position() - start));
    for (char& c : number) {
        if (c == ',')
            c = '.';
    }
    return NumberValue(number);
}

// The function of that name applied to its argument; false for a name that is no function.
bool ApplyFunction(std::string_view name, double x, double& result) {
    struct Function {
        std::string_view name;
        double (*apply)(double);
    };
    static constexpr Function functions[] = {
        {"sin", [](double v) { return std::sin(v * kDegToRad); }},
        {"cos", [](double v) { return std::cos(v * kDegToRad); }},
        {"tan", [](double v) { return std::tan(v * kDegToRad); }},
        {"asin", [](double v) { return std::asin(v) * kRadToDeg; }},
        {"acos", [](double v) { return std::acos(v) * kRadToDeg; }},
        {"atan", [](double v) { return std::atan(v) * kRadToDeg; }},
        {"sqrt", [](double v) { return std::sqrt(v); }},
        {"abs", [](double v) { return std::fabs(v); }},
        {"exp", [](double v) { return std::exp(v); }},
        {"ln", [](double v) { return std::log(v); }},
        {"log", [](double v) { return std::log10(v); }},
        {"rad", [](double v) { return v * kDegToRad; }},
        {"deg", [](double v) { return v * kRadToDeg; }},
    };
    for (const Function& function : functions) {
        if (function.name == name) {
            result = function.apply(x);
            return true;
        }
    }
    return false;
}

// A name: a function call when '(' follows at once, otherwise a constant.
double ExprParseName(ExprCursor& cursor) {
    const std::size_t start = cursor.Position();
    cursor.StepWhile([](unsigned char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); });
    const std::string_view name = cursor.Text().substr(start, cursor.Position() - start);
    if (cursor.Current() == '(') {
        cursor.Advance();
        const double argument = ExprParseClosingParen(cursor);
        double result = 0.0;
        if (ApplyFunction(name, argument, result))
            return result;
        cursor.Report(ExprProblem::UnknownFunction);
        return 0.0;
    }
    if (name == "PI")
        return kPi;
    cursor.Report(ExprProblem::UnknownConstant);
    return 0.0;
}

double ExprParseFactor(ExprCursor& cursor) {
    const unsigned char c = cursor.Current();
    if (c == '(' || c == '-') {
        if (!cursor.Enter())
            return 0.0;
        cursor.Advance();
        const double value = c == '(' ? ExprParseClosingParen(cursor) : -ExprParseFactor(cursor);
        cursor.Leave();
        return value;
    }
    if (IsAsciiDigit(c) || IsDecimalPoint(c))
        return ExprParseNumber(cursor);
    if (IsAsciiLetter(c))
        return ExprParseName(cursor);
    // The end of the text or a byte that starts no factor: the factor counts as 0 and the cursor
    // stays, so the caller's operator loop sees the byte.
    cursor.Report(ExprProblem::NoFactor);
    return 0.0;
}

double ExprParsePower(ExprCursor& cursor) {
    double value = ExprParseFactor(cursor);
    for (;;) {
        if (cursor.Current() == '^') {
            cursor.Advance();
            value = std::pow(value, ExprParseFactor(cursor));
        } else if (const int superscript = cursor.SuperscriptAtCursor(); superscript != 0) {
            cursor.Advance(2);
            value = superscript == 2 ? value * value : value * value * value;
        } else {
            return value;
        }
    }
}

double ExprParseProduct(ExprCursor& cursor) {
    double value = ExprParsePower(cursor);
    for (;;) {
        const unsigned char op = cursor.Current();
        if (op != '*' && op != '/')
            return value;
        cursor.Advance();
        const double right = ExprParsePower(cursor);
        value = op == '*' ? value * right : value / right;
    }
}

double ExprParseSum(ExprCursor& cursor) {
    double value = ExprParseProduct(cursor);
    for (;;) {
        const unsigned char op = cursor.Current();
        if (op != '+' && op != '-')
            return value;
        cursor.Advance();
        const double right = ExprParseProduct(cursor);
        value = op == '+' ? value + right : value - right;
    }
}

} // namespace

bool ExpressionReading::IsWhole(std::string_view text) const {
    if (problem != ExprProblem::None || readLength > text.size())
        return false;
    for (std::size_t index = readLength; index < text.size(); ++index) {
        if (!IsTextSpace(static_cast<unsigned char>(text[index])))
            return false;
    }
    return true;
}

ExpressionReading ReadExpression(std::string_view text) {
    ExprCursor cursor(text);
    cursor.SkipBlanks();
    ExpressionReading reading;
    reading.value = ExprParseSum(cursor);
    reading.readLength = cursor.Position();
    reading.problem = cursor.Problem();
    return reading;
}

double EvaluateExpressionText(std::string_view text) {
    return ReadExpression(text).value;
}

double EvaluateExpressionString(std::string_view text) {
    return EvaluateExpressionText(text);
}
