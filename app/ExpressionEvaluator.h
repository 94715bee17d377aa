// The arithmetic evaluator behind every numeric field: a recursive-descent reader of a small
// expression language (+ - * / ^, the superscripts two and three, parentheses, degree-based
// trigonometry and a few functions) that never stops the user with an error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What first kept a text from being read as one whole, clean expression. The codes 2 to 4 are
// the evaluator's classic error codes; the later ones are cases it used to pass over silently.
enum class ExprProblem {
    None = 0,
    MissingParenthesis = 2, // "(1+2": the value of the inside is taken
    NoFactor = 3,           // a place where a number, name, '(' or '-' must stand ("*5", "5-", "")
    UnknownFunction = 4,    // "Sin(30)", "foo(2)": the call counts as 0
    UnknownConstant = 5,    // a name other than "PI" ("abc", "sin (30)"): it counts as 0
    CutExponent = 6,        // "1e", "1e+5": an 'e' without digits after it ends the number there
    TooDeep = 7,            // more nested parentheses or unary minus signs than the reader follows
};

// The outcome of reading a text: the value of its longest leading expression, how many bytes of
// the text that expression took, and the first problem met on the way.
struct ExpressionReading {
    double value = 0.0;
    std::size_t readLength = 0;
    ExprProblem problem = ExprProblem::None;

    // True when the text is one expression read to its end (blanks may follow it), with nothing
    // left out or standing in as 0. The value may still be an infinity or NaN ("1/0").
    bool IsWhole(std::string_view text) const;
};

// Reads the UTF-8 text as an expression. A ',' counts as the decimal point (there is no
// thousands separator). Blanks (space, tab, line feed, vertical tab, form feed, carriage return)
// are skipped at the start and after operators, parentheses and a unary minus, never after a
// number or a name: "2 + 3" is 2 with " + 3" unread, "2+ 3" and "(2) + 3" are 5. '^' takes a
// factor as its exponent and is left-associative (2^3^2 is 64); a unary minus binds tighter than
// '^' (-2^2 is 4); "²" and "³" square and cube the value of the power so far. sin, cos and tan
// take degrees; asin, acos and atan return degrees; sqrt, abs, exp, ln, log (base 10), rad and deg
// complete the functions, and "PI" is the one constant; names are case-sensitive. Division by
// zero and domain errors follow IEEE arithmetic. Any text has a reading: a factor that cannot be
// read counts as 0 ("+5" is 5, "*5" is 0, "abc" is 0), the empty text reads as 0.
// Nesting deeper than 256 parentheses or unary signs stops the reading there (TooDeep).
ExpressionReading ReadExpression(std::string_view text);

// The value of the text's longest leading expression, as ReadExpression reads it: what a field
// shows is evaluated with the same rules, whether the text came from an edit control or a
// combo entry.
double EvaluateExpressionText(std::string_view text);
// The same for a text that comes from a settings record rather than a control.
double EvaluateExpressionString(std::string_view text);
