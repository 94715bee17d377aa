// Tests of field writing and quoted texts: round trips through a stream, also under a locale
// whose decimal point is a comma.
#include "model/GRecordWriter.h"

#include <string>

#include <gtest/gtest.h>

#include "model/GRecordReader.h"
#include "model/GTextFormat.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/TestTextStream.h"

// Writes texts and numbers to a TestTextStream and reads them back with the matching reader calls,
// so each check covers a pair of writer and reader. Reading consumes the stream front to back, so
// the reads follow the order of the writes. A record keyword written behind a quoted text shows
// where the reader stopped. The number test also switches the process to a decimal comma and
// expects the output to keep its point.
TEST(WriteQuotedText, EveryTextReadsBackUnchangedAndStaysInsideItsQuotes) {
    struct Row {
        const char* name;
        std::string text;
    };
    const Row rows[] = {
        {"quote, backslash and line feed", "a \"b\" \\ c\nd"},
        {"a trailing backslash", "C:\\cnc\\"},
        {"a line that looks like a record", "x\n#LINE     \n        ID 5\n# "},
        {"tabs and carriage returns", "\tA\r\n"},
        {"a sequence that unescaping would change", "\\n is no line feed"},
        {"empty", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestTextStream stream;
        ASSERT_TRUE(WriteQuotedText(stream.get(), row.text));
        ASSERT_TRUE(WriteFormatted(stream.get(), "\n#NEXT\n"));
        const std::string written = stream.Contents();
        // The trailer "\n#NEXT\n" is 7 characters long, so the first line feed must be the one
        // that opens it. A raw line feed from the text would be found earlier.
        EXPECT_EQ(written.find('\n'), written.size() - 7) << "the text must stay on its line: " << written;
        EXPECT_EQ(ReadQuotedText(stream.get()), row.text);
        // Finding the keyword next shows that ReadQuotedText stopped at the closing quote, not at
        // an escaped one inside the text.
        EXPECT_TRUE(ReadKeywordToken(stream.get()).Is("#NEXT"));
        EXPECT_EQ(ReadKeywordToken(stream.get()).status, GTokenStatus::EndOfStream);
    }
}

TEST(WriteFormatted, ReportsAStreamThatCannotBeWritten) {
    // The stream is valid but opened for reading, so writes to it fail.
    FILE* readOnly = std::fopen("/dev/null", "r");
    ASSERT_NE(readOnly, nullptr);
    EXPECT_FALSE(WriteFormatted(readOnly, "%16.10f", 1.0));
    EXPECT_FALSE(WriteQuotedText(readOnly, "name"));
    std::fclose(readOnly);
}

TEST(WriteFormatted, NumbersKeepTheirPointUnderACommaLocale) {
    GermanNumericLocale german;
    if (!german.IsActive())
        GTEST_SKIP() << "no German locale installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale must really use a decimal comma for this test to mean anything";

    TestTextStream stream;
    ASSERT_TRUE(WriteFormatted(stream.get(), "\tx %16.10f\n\ty %16.10f\n\tf %g %f\n", 1234.5678, -0.125,
                               2.5e-7, 0.75));
    const std::string written = stream.Contents();
    // The format holds no comma itself, so one could only come from a number.
    EXPECT_EQ(written.find(','), std::string::npos) << written;
    EXPECT_NE(written.find("1234.5678000000"), std::string::npos) << written;

    EXPECT_TRUE(ReadWord(stream.get()).Is("x"));
    EXPECT_EQ(ReadDouble(stream.get()), 1234.5678);
    EXPECT_TRUE(ReadWord(stream.get()).Is("y"));
    EXPECT_EQ(ReadDouble(stream.get()), -0.125);
    EXPECT_TRUE(ReadWord(stream.get()).Is("f"));
    EXPECT_EQ(ReadDouble(stream.get()), 2.5e-7);
    EXPECT_EQ(ReadFloat(stream.get()), 0.75f);

    EXPECT_EQ(FormatDecimal(-3, 1.5), "1.5");
    // Four blanks pad the five characters to a width of 9.
    EXPECT_EQ(FormatThreeDecimals(2.25), "    2.250");
    EXPECT_EQ(FormatDouble(0.5), "0.5");
    EXPECT_EQ(FormatText("%.2f", 3.5), "3.50");
    EXPECT_EQ(StringToDouble("2.75"), 2.75);
    // Formatting switches only for the length of a call: the process keeps its locale.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");
}
