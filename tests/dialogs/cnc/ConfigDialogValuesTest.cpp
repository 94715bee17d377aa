// The plain rules of the controller configuration dialogs: numbering entries, button choices,
// the changer capacity, the safety height marker, rapid speeds in the feed unit, macro names and
// the code texts a program takes.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/cnc/ConfigDialogValues.h"

namespace {

// Step and entry must undo each other for the four offered steps. Any other step gives -1, the
// index a QComboBox takes as no selection.
TEST(ConfigDialogValues, NumberingStepsAndTheirEntries) {
    struct Case {
        int32_t step;
        int entry;
    };
    const Case offered[] = {{1, 0}, {2, 1}, {5, 2}, {10, 3}};
    for (const Case& c : offered) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(NumberingEntryOfStep(c.step), c.entry);
        EXPECT_EQ(NumberingStepOfEntry(c.entry), c.step);
    }
    // 3 and 4 lie between offered steps, so rounding to a neighbour would show up here.
    for (const int32_t step : {0, 3, 4, 100, -1}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(NumberingEntryOfStep(step), -1);
    }
    // No entry or one beyond the list numbers in ones.
    for (const int entry : {-1, 4, 99})
        EXPECT_EQ(NumberingStepOfEntry(entry), 1) << entry;
}

TEST(ConfigDialogValues, ArcFormatAndSpindleKindFromTheButtons) {
    struct Arc {
        bool relative, absolute, lines;
        int32_t format;
    };
    // With two buttons set, lines win over relative and absolute wins over relative: {true, true,
    // false} gives 2.
    const Arc arcs[] = {{false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
                        {false, false, true, 3},  {true, true, false, 2},  {true, false, true, 3}};
    for (const Arc& a : arcs) {
        SCOPED_TRACE(testing::Message() << a.relative << a.absolute << a.lines);
        EXPECT_EQ(ArcFormatOfButtons(a.relative, a.absolute, a.lines), a.format);
    }
    struct Spindle {
        bool fixed, servo;
        int32_t kind;
    };
    // Fixed wins over servo, so {true, true} is still 0; servo tells 1 from 2 once the speed is
    // not fixed.
    const Spindle kinds[] = {{true, false, 0}, {true, true, 0}, {false, false, 1}, {false, true, 2}};
    for (const Spindle& s : kinds) {
        SCOPED_TRACE(testing::Message() << s.fixed << s.servo);
        EXPECT_EQ(SpindleKindOfButtons(s.fixed, s.servo), s.kind);
    }
}

TEST(ConfigDialogValues, TheSafetyHeightMarkerStandsForTheMachinesZero) {
    EXPECT_EQ(SafetyHeightToStore(true, 25.0), 1000000.0);
    EXPECT_EQ(SafetyHeightToStore(false, 25.0), 25.0);
    // The marker gives way to the second argument, here 180, while an ordinary height such as 40
    // passes through.
    EXPECT_EQ(SafetyHeightShown(1000000.0, 180.0), 180.0);
    EXPECT_EQ(SafetyHeightShown(40.0, 180.0), 40.0);
}

TEST(ConfigDialogValues, ATypedFeedUnitKeepsTheOneBefore) {
    // A usable index replaces the unit before; -1 and 5 fall back on the second argument.
    EXPECT_EQ(FeedUnitOfIndex(3, 2), 3);
    EXPECT_EQ(FeedUnitOfIndex(-1, 2), 2);
    EXPECT_EQ(FeedUnitOfIndex(5, 4), 4);
}

TEST(ConfigDialogValues, MacroNamesBeginWithAnAt) {
    EXPECT_EQ(MacroNameOfTyped("Park"), "@Park");
    EXPECT_EQ(MacroNameOfTyped("@Park"), "@Park");
    EXPECT_EQ(MacroNameOfTyped(""), "@");
    // The first character decides and nothing is trimmed: a leading blank hides the @, so a second
    // one is put in front.
    EXPECT_EQ(MacroNameOfTyped(" @x"), "@ @x");
}

TEST(ConfigDialogValues, CodeTextsAreStoredWithTrimmedLinesAndCheckedForWhatBreaksAProgram) {
    EXPECT_EQ(StoredCodeText("  G0 Z5 \r\n\r\n\tM5"), "G0 Z5\nM5");
    // A lone CR ends a line just as LF and CR LF do.
    EXPECT_EQ(StoredCodeText("G90\rG21\n"), "G90\nG21");
    EXPECT_EQ(StoredCodeText(" \r\n "), "");

    struct Case {
        std::string text;
        CodeTextProblem problem;
    };
    // The limit of 255 characters counts for a line and not for the text. The NUL row passes its
    // length 5, because a std::string built from the bare literal would end at "G0".
    const Case cases[] = {
        {"", CodeTextProblem::None},
        {"G0 Z5\nM5", CodeTextProblem::None},
        {std::string(255, 'X'), CodeTextProblem::None},
        {"G0\n" + std::string(255, 'X') + "\nM5", CodeTextProblem::None},
        {std::string(256, 'X'), CodeTextProblem::LongLine},
        {"G0\n" + std::string(256, 'X'), CodeTextProblem::LongLine},
        {std::string("G0\0Z5", 5), CodeTextProblem::NulByte},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_EQ(CheckCodeText(c.text), c.problem);
    }
}

} // namespace
