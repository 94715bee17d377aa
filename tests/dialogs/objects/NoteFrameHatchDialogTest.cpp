// The note, drawing frame and hatch dialogs as a user drives them, by control id on Qt's
// offscreen platform: a mark the note boxes do not offer is kept, "Custom Dimen Attributes" off
// keeps the note's sizes, the frame's formats and exact margins, a typed format refused, and the
// hatch's tolerances and its second family switched off and on.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include "dialogs/objects/CDialogDimenEdit.h"
#include "dialogs/objects/CDialogFrameEdit.h"
#include "dialogs/objects/CDialogHatchEdit.h"
#include "dialogs/objects/CDialogNoteEdit.h"
#include "dialogs/objects/CDialogSymbolEdit.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "drafting/dimensions/GDimLin.h"
#include "drafting/dimensions/GDimNote.h"
#include "drafting/sheet/GFrame.h"
#include "drafting/sheet/GHatch.h"
#include "drafting/symbols/GEdgeSym.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/symbols/GRoughness.h"
#include "drafting/symbols/GTolTarget.h"
#include "model/ProgramOptions.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Each instantiation is a plain function that default-constructs a T and hands it out as a
// GObject, so its address fits the make column of the case table whatever the class.
template <class T> std::unique_ptr<GObject> Make() {
    return std::make_unique<T>();
}

TEST(DraftingDialogs, EachClassOpensItsDialogTitledInBothLanguages) {
    const struct {
        int templateId;
        // A function and not an object, because OpenDialog takes ownership of what it is given: a
        // case opens its dialog once per language and so needs a fresh object each time.
        std::unique_ptr<GObject> (*make)();
        const char* english;
        // The umlauts are UTF-8 bytes written as hex escapes, to match toStdString() below. The
        // roughness title is split after \xA4 because a hex escape swallows every hex digit that
        // follows, and the "c" of "chensymbol" is one; the "u" after \x9F is not, so that title
        // needs no split.
        const char* german;
    } cases[] = {
        {kDimensionDialogId, Make<GDimLen>, "Dimensioning Properties", "Eigenschaften Bema\xC3\x9Fung"},
        {kNoteDialogId, Make<GDimNote>, "Note Properties", "Eigenschaften Notiz"},
        {kRoughnessDialogId, Make<GRoughness>, "Surface Symbol Properties",
         "Eigenschaften Oberfl\xC3\xA4"
         "chensymbol"},
        {kEdgeSymbolDialogId, Make<GEdgeSym>, "Edge Symbol Properties", "Eigenschaften Kantensymbol"},
        {kDatumDialogId, Make<GTolTarget>, "Tolerance Reference Properties", "Eigenschaften Toleranzbezug"},
        {kFormToleranceDialogId, Make<GFormTol>, "Shape Tolerance Properties", "Eigenschaften Formtoleranz"},
        {kFrameDialogId, Make<GFrame>, "Frame Properties", "Eigenschaften Rahmen"},
        {kHatchDialogId, Make<GHatch>, "Hatch Properties", "Eigenschaften Schraffur"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        Drawing drawing;
        // Language 0 is German and 1 is English. The scope has to exist before the dialog is
        // opened so that the title is built in that language.
        for (const int language : {0, 1}) {
            const UiLanguageScope scope(language);
            const auto dialog = OpenDialog(drawing, c.templateId, c.make());
            // Fatal, because the next line dereferences the dialog.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dynamic_cast<CDialogObjectEdit&>(*dialog).windowTitle().toStdString(),
                      language == 0 ? c.german : c.english);
        }
        // Another class is not the dialog's.
        EXPECT_EQ(OpenDialog(drawing, c.templateId,
                             c.templateId == kHatchDialogId ? Make<GFrame>() : Make<GHatch>()),
                  nullptr);
    }
}

// Views the object of a finished run as its concrete class. The cast to a reference throws
// std::bad_cast on another class, which fails the test. result.object must not be null, and the
// reference must not be used after the object has been moved into another dialog.
template <class T> const T& As(const RunResult& result) {
    return dynamic_cast<const T&>(*result.object);
}

// Builds a note with two points whose first and last ends carry the given marker numbers. The
// style is copied, changed and set back, so the other style values of an end stay at their
// defaults.
std::unique_ptr<GDimNote> NoteWithMarks(int first, int last) {
    const GeoVec3 points[] = {{0, 0, 0}, {10, 5, 0}};
    auto note = std::make_unique<GDimNote>(points, "n");
    DimStyle style = note->FirstEnd();
    style.marker = first;
    note->SetFirstEnd(style);
    // Read afresh from the last end, so that nothing of the first end's style is carried over.
    style = note->LastEnd();
    style.marker = last;
    note->SetLastEnd(style);
    return note;
}

// Marker 3 has no entry in the box, so the box has no current entry. An OK that wrote the box's
// index back regardless would destroy the mark, hence the check that 3 survives and no change is
// reported.
TEST(NoteDialog, AMarkTheBoxesDoNotOfferIsKeptOnAnUntouchedOk) {
    Drawing drawing;
    // Starts at a value other than the expected -1, so the check after the run also fails if the
    // callback was not reached.
    int shownEntry = 0;
    const RunResult result =
        RunDialog(OpenDialog(drawing, kNoteDialogId, NoteWithMarks(3, 4)), [&](CDialogObjectEdit& dialog) {
            shownEntry = dialog.Control<QComboBox>(kNoteMark1)->currentIndex();
            // Entries after the missing mark sit one below their marker number: marker 4 is entry
            // 3.
            EXPECT_EQ(dialog.Control<QComboBox>(kNoteMark2)->currentIndex(), 3);
        });
    EXPECT_EQ(shownEntry, -1) << "the oblique stroke has no entry";
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(As<GDimNote>(result).FirstEnd().marker, 3);
    EXPECT_EQ(As<GDimNote>(result).LastEnd().marker, 4);
}

// Two runs on one note. The first switches the own sizes off and must keep the stored 6.0 although
// the field then shows the program's length; the second switches them on again and must find the
// 6.0 still there.
TEST(NoteDialog, CustomOffShowsTheProgramLengthAndKeepsTheNoteSizes) {
    Drawing drawing;
    auto note = NoteWithMarks(1, 0);
    // The note starts with its own sizes in force, so the first click on the check box switches
    // them off.
    note->SetLocal(true);
    DimStyle style = note->FirstEnd();
    style.size = 6.0f;
    note->SetFirstEnd(style);
    // Precondition of the test: with a program length of 6.0 the two displays could not be told
    // apart.
    ASSERT_NE(gProgramOptions.arrowlen, 6.0f);
    std::string off;
    bool enabled = true;
    RunResult result =
        RunDialog(OpenDialog(drawing, kNoteDialogId, std::move(note)), [&](CDialogObjectEdit& dialog) {
            EXPECT_EQ(TextOf(dialog, kNoteSize1), "6.0000");
            QTest::mouseClick(dialog.Control<QAbstractButton>(kNoteOwnSizes), Qt::LeftButton);
            // Read while the dialog is still running, directly after the click, because the switch
            // has to refresh the field at once and not on OK.
            off = TextOf(dialog, kNoteSize1);
            enabled = dialog.Control<QWidget>(kNoteSize1)->isEnabled();
        });
    // Compares the number and not the text, so the count of decimals shown does not matter.
    EXPECT_EQ(std::stod(off), gProgramOptions.arrowlen);
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(result.changed);
    EXPECT_FALSE(As<GDimNote>(result).IsLocal());
    // The program's length was in the field at OK time, yet it must not be written into the note.
    EXPECT_EQ(As<GDimNote>(result).FirstEnd().size, 6.0f);

    // The note from the first run goes into the second dialog, with its own sizes now off, so the
    // same click switches them on. After the move the old result holds no object until the
    // assignment fills it again.
    result = RunDialog(OpenDialog(drawing, kNoteDialogId, std::move(result.object)),
                       [](CDialogObjectEdit& dialog) {
                           QTest::mouseClick(dialog.Control<QAbstractButton>(kNoteOwnSizes), Qt::LeftButton);
                           EXPECT_EQ(TextOf(dialog, kNoteSize1), "6.0000");
                           // Entry 4 lies behind the mark that is not offered, so it must be
                           // written as marker 5 and not 4.
                           dialog.Control<QComboBox>(kNoteMark1)->setCurrentIndex(4);
                       });
    EXPECT_TRUE(As<GDimNote>(result).IsLocal());
    EXPECT_EQ(As<GDimNote>(result).FirstEnd().marker, 5);
}

// Builds a frame whose name, width and height come from the same entry of the format table, so the
// dialog can recognise the format. The left margin is 10; the other margins keep their defaults.
std::unique_ptr<GFrame> FrameOf(const char* format) {
    auto frame = std::make_unique<GFrame>("f");
    const PaperFormat& paper = PaperFormatByName(format);
    frame->SetFormat(paper.name, paper.width, paper.height);
    GFrame::Margins margins;
    margins.left = 10.0f;
    frame->SetMargins(margins);
    return frame;
}

TEST(FrameDialog, DinA4ReopensAsDinA4AndAnUntouchedOkChangesNothing) {
    // The title is compared in English, so the language is fixed for the whole test.
    const UiLanguageScope english(1);
    Drawing drawing;
    std::string shown;
    const RunResult result =
        RunDialog(OpenDialog(drawing, kFrameDialogId, FrameOf("DIN A4")), [&](CDialogObjectEdit& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), "Frame Properties");
            shown = dialog.Control<QComboBox>(kFrameFormat)->currentText().toStdString();
        });
    EXPECT_EQ(shown, "DIN A4");
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.changed);
}

// Margins have no tolerance, unlike the hatch values below: going from 10 to 10.0001 must already
// count as a change. The second run then picks a format for the frame that the first run left
// behind.
TEST(FrameDialog, MarginsCompareExactlyAndAChosenFormatIsWritten) {
    Drawing drawing;
    RunResult result = RunDialog(OpenDialog(drawing, kFrameDialogId, FrameOf("DIN A4")),
                                 [](CDialogObjectEdit& dialog) { Type(dialog, kFrameLeft, "10.0001"); });
    ASSERT_TRUE(result.changed);
    // Exact equality is meant: the typed text has to arrive as the float nearest to 10.0001, which
    // is distinct from 10.
    EXPECT_EQ(As<GFrame>(result).GetMargins().left, 10.0001f);

    // Entry 2 of the format box is DIN A3, and choosing it must write the paper size together with
    // the name. The width of 420 is the long side, so the sheet lies landscape.
    result = RunDialog(
        OpenDialog(drawing, kFrameDialogId, std::move(result.object)),
        [](CDialogObjectEdit& dialog) { dialog.Control<QComboBox>(kFrameFormat)->setCurrentIndex(2); });
    ASSERT_TRUE(result.changed);
    EXPECT_EQ(As<GFrame>(result).GetFormatName(), "DIN A3");
    EXPECT_EQ(As<GFrame>(result).GetPaperWidth(), 420);
}

TEST(FrameDialog, ATypedFormatIsRefusedWithAMessageAndANamedOneIsTaken) {
    Drawing drawing;
    // OK refuses the name and the dialog stays open, so the run ends with Cancel.
    RunResult result =
        RunDialog(OpenDialog(drawing, kFrameDialogId, FrameOf("DIN A4")), [](CDialogObjectEdit& dialog) {
            // The box is editable; for one that is not, lineEdit() would be null. Selecting the
            // text first makes the typed keys replace the shown "DIN A4" instead of adding to it.
            QComboBox* formats = dialog.Control<QComboBox>(kFrameFormat);
            formats->lineEdit()->selectAll();
            QTest::keyClicks(formats->lineEdit(), "A9");
        });
    EXPECT_FALSE(result.ok);
    // Fatal, because the next lines index the first message. Exactly one is expected: the Cancel
    // that ends the run must not add another.
    ASSERT_EQ(drawing.messages.shown.size(), 1u);
    EXPECT_EQ(drawing.messages.shown[0].id, static_cast<int32_t>(ObjectDialogStringId::PaperFormatNotListed));
    // The message has to quote the refused name, so the user sees which input it means.
    EXPECT_NE(drawing.messages.shown[0].text.find("A9"), std::string::npos);

    // The counterpart: a listed name typed by hand counts like one chosen from the list, so its
    // size is written as well. A2 landscape is 420 high, the same length as the width of A3.
    result = RunDialog(OpenDialog(drawing, kFrameDialogId, FrameOf("DIN A4")), [](CDialogObjectEdit& dialog) {
        QComboBox* formats = dialog.Control<QComboBox>(kFrameFormat);
        formats->lineEdit()->selectAll();
        QTest::keyClicks(formats->lineEdit(), "DIN A2");
    });
    ASSERT_TRUE(result.changed);
    EXPECT_EQ(As<GFrame>(result).GetFormatName(), "DIN A2");
    EXPECT_EQ(As<GFrame>(result).GetPaperHeight(), 420);
}

// A hatch needs no outline for its dialog: the families are all it edits.
std::unique_ptr<GHatch> NewHatch() {
    return std::make_unique<GHatch>("h");
}

// Angles are typed in degrees but compared in radians. 45.0004 differs from 45 by 0.0004 degrees,
// about 0.000007 radians, below the limit of 0.001; 46 differs by about 0.017 and counts. The
// distance of 5.005 is 0.005 away from the new hatch's 5 and stays below 0.01.
TEST(HatchDialog, SmallAngleAndDistanceChangesCountAsUnchanged) {
    const struct {
        int id;
        const char* text;
        bool changed;
        const char* why;
    } cases[] = {
        {kHatchAngle1, "45.0004", false, "0.0004 degrees is far below 0.001 radians"},
        {kHatchDistance1, "5.005", false, "0.005 mm is below 0.01"},
        {kHatchAngle1, "46", true, "a whole degree"},
        {kHatchOffset1, "0.5", true, "half a millimetre"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A new drawing and a new hatch per case, so that the edit of one case cannot add to that
        // of the next.
        Drawing drawing;
        const RunResult result = RunDialog(OpenDialog(drawing, kHatchDialogId, NewHatch()),
                                           [&](CDialogObjectEdit& dialog) { Type(dialog, c.id, c.text); });
        // OK must be accepted in the unchanged cases too; a change within the tolerance is no
        // error.
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.changed, c.changed);
    }
}

// The first run starts with the second family on and switches it off. The second run starts with
// it off and toggles it three times, with a value typed in between.
TEST(HatchDialog, SecondFamilyOffAndOnAgainShowsTheValuesOfTheOpening) {
    Drawing drawing;
    auto hatch = NewHatch();
    HatchFamily second = hatch->GetFamily2();
    second.SetOn(true);
    // Stored in radians: pi / 6 is 30 degrees. Together with the distance of 3 this gives the
    // family values of its own before it is switched off.
    second.angle = static_cast<float>(std::numbers::pi / 6);
    second.distance = 3.0f;
    // Both families are set in one call, so the first is passed back as it was.
    hatch->SetFamilies(hatch->GetFamily1(), second);
    RunResult result =
        RunDialog(OpenDialog(drawing, kHatchDialogId, std::move(hatch)), [](CDialogObjectEdit& dialog) {
            QTest::mouseClick(dialog.Control<QAbstractButton>(kHatchSecondOn), Qt::LeftButton);
            // Switching the family off must also lock its fields while the dialog is still open.
            EXPECT_FALSE(dialog.Control<QWidget>(kHatchAngle2)->isEnabled());
        });
    ASSERT_TRUE(result.changed);
    EXPECT_FALSE(As<GHatch>(result).GetFamily2().IsOn());
    EXPECT_TRUE(As<GHatch>(result).GetFamily1().IsOn());

    std::string angle;
    result = RunDialog(OpenDialog(drawing, kHatchDialogId, NewHatch()), [&](CDialogObjectEdit& dialog) {
        // A family that is off: on, typed over, off and on again shows the opening's values.
        QTest::mouseClick(dialog.Control<QAbstractButton>(kHatchSecondOn), Qt::LeftButton);
        // Typed while the family is on. The 10 must be gone after the next two clicks, because
        // switching off and on again brings back the opening's value and not the last one typed.
        Type(dialog, kHatchAngle2, "10");
        QTest::mouseClick(dialog.Control<QAbstractButton>(kHatchSecondOn), Qt::LeftButton);
        QTest::mouseClick(dialog.Control<QAbstractButton>(kHatchSecondOn), Qt::LeftButton);
        angle = TextOf(dialog, kHatchAngle2);
    });
    // The angle the hatch was opened with, pi / 4, shown in degrees with one decimal.
    EXPECT_EQ(angle, "45.0");
    // The angle is back at its old value, so the change reported here is the family's switch going
    // from off to on.
    ASSERT_TRUE(result.changed);
    EXPECT_TRUE(As<GHatch>(result).GetFamily2().IsOn());
    EXPECT_NEAR(As<GHatch>(result).GetFamily2().angle, std::numbers::pi / 4, 1e-6);
}

// A hatch as an older file holds it: the first family off, the second on.
std::unique_ptr<GHatch> HatchWithTheFirstFamilyOff(GCNCKernova& model) {
    // The record is read as file version 1; the scope must cover the CreateObjectForKeyword call
    // below.
    const FileVersionScope version(1);
    TestTextStream record("#HATCH 1E9A0 101 000 00000000 00000000 0000 \"old\"\n"
                          "0 2 0.5 4.0 1.0\n1 1 1.0 3.0 0.0\n#BEGIN\n#END\n");
    char keyword[64] = {};
    // The keyword is taken off the stream first, because the model picks the class by it and then
    // reads on from the same position. The width of 63 leaves room for the terminating zero in the
    // 64 bytes.
    if (std::fscanf(record.get(), "%63s", keyword) != 1)
        return nullptr;
    std::unique_ptr<GObject> read = model.CreateObjectForKeyword(keyword, record.get());
    if (dynamic_cast<GHatch*>(read.get()) == nullptr)
        return nullptr;
    // The class was checked above, so the static cast is valid. Ownership passes straight from one
    // pointer to the other; on the null returns above, read still deletes what it holds.
    return std::unique_ptr<GHatch>(static_cast<GHatch*>(read.release()));
}

// Any OK that writes something leaves the first family on, even if the edit was to the second
// family. An OK without an edit must not use the occasion to switch it on.
TEST(HatchDialog, AnOkThatWritesSwitchesTheFirstFamilyOnAndAnUntouchedOneLeavesItOff) {
    const struct {
        int id; // the control typed into, 0 for none
        const char* text;
        bool changed; // and the first family on after OK
        const char* why;
    } cases[] = {
        {0, "", false, "untouched: the hatch stays as it was"},
        {kHatchDistance1, "8", true, "the first family's distance"},
        {kHatchAngle2, "10", true, "the second family's angle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Drawing drawing;
        std::unique_ptr<GHatch> hatch = HatchWithTheFirstFamilyOff(drawing.model);
        ASSERT_NE(hatch, nullptr);
        // Without this start state the check after OK would prove nothing, as the first family
        // would be on anyway.
        ASSERT_FALSE(hatch->GetFamily1().IsOn());
        const RunResult result =
            RunDialog(OpenDialog(drawing, kHatchDialogId, std::move(hatch)), [&](CDialogObjectEdit& dialog) {
                if (c.id != 0)
                    Type(dialog, c.id, c.text);
            });
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.changed, c.changed);
        // The changed column serves twice: the first family was off before, so it is on exactly
        // where the OK wrote something.
        EXPECT_EQ(As<GHatch>(result).GetFamily1().IsOn(), c.changed);
        EXPECT_TRUE(As<GHatch>(result).GetFamily2().IsOn());
    }
}

// A hatch is an area, and an area answers IsGenerated for its outline's members; the dialog opened
// from the drawing offers the hatch's parameters all the same.
TEST(HatchDialog, OpenedFromTheDrawingItsParametersCanBeEdited) {
    DocumentUnderEdit edit;
    auto hatch = NewHatch();
    // Makes sure the hatch really is in the state under test. If it stopped answering true here,
    // the checks below would no longer cover the case.
    ASSERT_TRUE(hatch->IsGenerated());
    const uint64_t id = edit.Add(std::move(hatch));
    // Both flags start as false, so the checks fail if the dialog never ran.
    bool boxEnabled = false;
    bool angleEnabled = false;
    const int result = edit.Edit(id, [&](CDialogObjectEdit& dialog) {
        boxEnabled = dialog.Control<QWidget>(kObjectFrame)->isEnabled();
        angleEnabled = dialog.Control<QWidget>(kHatchAngle1)->isEnabled();
        Type(dialog, kHatchAngle1, "30");
    });
    EXPECT_TRUE(boxEnabled);
    EXPECT_TRUE(angleEnabled);
    EXPECT_EQ(result, 1);
    // The hatch was moved into the document, so the id is the handle left to reach it. The cast
    // yields null both for a missing object and for one of another class.
    const auto* edited = dynamic_cast<const GHatch*>(edit.document.FindObjectById(id));
    ASSERT_NE(edited, nullptr);
    // The typed 30 degrees must arrive as pi / 6 radians; the small tolerance allows for the
    // stored value being a float.
    EXPECT_NEAR(edited->GetFamily1().angle, std::numbers::pi / 6, 1e-6);
}

} // namespace
