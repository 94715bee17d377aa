// The note with leader: its end marks, its selection mask and its "DIMNOTE" record through the
// native document, malformed point counts included.
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drafting/dimensions/GDimNote.h"
#include "model/GDocument.h"
#include "model/GRoot.h"
#include "model/ProgramOptions.h"
#include "tests/drafting/DimTestSupport.h"
#include "tests/drafting/DocumentRoundTrip.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/TestTextStream.h"

namespace {

const std::vector<GeoVec3> kCorner{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};

GDimNote NoteWith(const std::vector<GeoVec3>& points, int mark1, float size1, float size2, bool local) {
    GDimNote note(points, "n");
    DimStyle first = note.FirstEnd();
    first.marker = mark1;
    first.size = size1;
    note.SetFirstEnd(first);
    DimStyle last = note.LastEnd();
    last.size = size2;
    note.SetLastEnd(last);
    note.SetLocal(local);
    return note;
}

// The first mark points away from the leader: at (0, 0) towards -X. Without local sizes both
// marks take the options' length whatever the note's own sizes say.
TEST(GDimNote, AnArrowheadAtTheFirstPointPointsAwayFromTheLeader) {
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local);
        const GDimNote note = NoteWith(kCorner, 1, 7.0f, 9.0f, local);
        GDimNote drawn(note);
        RecordingDevice device;
        drawn.Draw(device);
        ASSERT_EQ(device.endMarks.size(), 1u) << "the last end has no mark";
        const RecordedEndMark& mark = device.endMarks[0];
        EXPECT_EQ(mark.type, 1);
        EXPECT_EQ(mark.tip.x, 0.0);
        EXPECT_EQ(mark.tip.y, 0.0);
        const double size = local ? 7.0 : gProgramOptions.arrowlen;
        EXPECT_NEAR(mark.vector.x, -size, 1e-6);
        EXPECT_NEAR(mark.vector.y, 0.0, 1e-12);
    }
}

// One bit per point and one more; from 31 points on every bit, never a shift by 32 or more.
TEST(GDimNote, SelectableMaskHasABitPerPointAndOneMore) {
    struct Case {
        int points;
        uint32_t mask;
    } const cases[] = {{0, 0x1u}, {2, 0x7u}, {30, 0x7FFFFFFFu}, {31, 0xFFFFFFFFu}, {32, 0xFFFFFFFFu}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.points);
        std::vector<GeoVec3> points;
        for (int i = 0; i < row.points; ++i)
            points.push_back(GeoVec3{static_cast<double>(i), 0, 0});
        EXPECT_EQ(GDimNote(points, "n").SelectableMask(), row.mask);
    }
}

std::string DocumentWith(std::unique_ptr<GDimNote> note) {
    DraftingModel model;
    model.AddObject(std::move(note));
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(model, file.get()).IsComplete());
    return file.Contents();
}

TEST(GDimNote, NativeDocumentRoundTripsByteForByte) {
    auto note = std::make_unique<GDimNote>(NoteWith(kCorner, 1, 2.5f, 4.0f, true));
    DimStyle last = note->LastEnd();
    last.marker = 5;
    note->SetLastEnd(last);
    const std::string text = DocumentWith(std::move(note));
    EXPECT_NE(text.find("\t    num  3\n\t  mark1  1 size1 2.500000\n\t  mark2  5 size2 4.000000\n\t  local 1 "
                        "\n\t      x     0.000 y     0.000\n\t      x    10.000 y     0.000"
                        "\n\t      x    10.000 y    10.000\n"),
              std::string::npos)
        << text;

    DraftingModel read;
    std::string problem;
    const std::string again = ReadAndWriteAgain(text, read, problem);
    ASSERT_TRUE(problem.empty()) << problem;
    EXPECT_EQ(WithoutIds(again), WithoutIds(text));
}

// A count no note can have sizes nothing: the note keeps the points the record gives (at most
// 32) and the read reports the count. A count the record gives fewer points for fills up with
// (0, 0), as the format always did.
TEST(GDimNote, ACountOutsideTheNotesRangeIsReportedAndSizesNothing) {
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "\n\t      x " + std::to_string(i) + ".000 y 1.000";
    struct Case {
        const char* count;
        std::string points;
        int kept;
        bool reported;
    } const cases[] = {
        {"-1", "\n\t      x 1.000 y 2.000\n\t      x 3.000 y 4.000", 2, true},
        {"100000", "\n\t      x 1.000 y 2.000\n\t      x 3.000 y 4.000", 2, true},
        {"40", many, 32, true},
        {"5", "\n\t      x 1.000 y 2.000\n\t      x 3.000 y 4.000", 5, false},
    };
    const std::string text =
        DocumentWith(std::make_unique<GDimNote>(NoteWith(kCorner, 1, 3.5f, 3.5f, false)));
    const std::regex body("\t    num  3([^#]*)\n\t      x    10.000 y    10.000");
    ASSERT_TRUE(std::regex_search(text, body)) << text;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.count);
        const std::string changed = std::regex_replace(text, std::regex("\t    num  3\n"),
                                                       std::string("\t    num ") + row.count + "\n");
        const std::string edited =
            std::regex_replace(changed, std::regex("(\n\t      x +[0-9.]+ y +[0-9.]+)+"), row.points);
        DraftingModel read;
        TestTextStream input(edited);
        const GDocumentRead result = GReadDocument(read, input.get(), "read");
        EXPECT_TRUE(result.read);
        EXPECT_EQ(!result.problem.empty(), row.reported) << result.problem;
        if (row.reported) {
            EXPECT_NE(result.problem.find("DIMNOTE"), std::string::npos) << result.problem;
        }
        const std::vector<GDimNote*> notes = FindObjectsOf<GDimNote>(read.LiveRoot());
        ASSERT_EQ(notes.size(), 1u) << edited;
        EXPECT_EQ(notes[0]->PointCount(), row.kept);
        EXPECT_EQ(notes[0]->Points()[1].x, row.points == many ? 1.0 : 3.0);
    }
}

} // namespace
