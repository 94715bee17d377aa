// The text dialog as a user drives it, by control id on Qt's offscreen platform: the font values
// each field writes, the writing direction and letter alignment, Mirrored against the letter
// alignment buttons, Enter and Escape in the text field, the TrueType list, and switching a text
// between single-stroke and TrueType as one undo step.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "app/QuillmarApp.h"
#include "dialogs/objects/CDialogTextEdit.h"
#include "dialogs/objects/TextEditValues.h"
#include "drafting/fonts/TTGlyphSource.h"
#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPlane.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"

namespace {

// Opens the text dialog on a TrueType or a stroke text, works it by control id, and checks the
// text that comes back. RunObjectDialog takes a script and the button that confirms, and its
// DialogRun holds the object with the ok and changed flags. Tests that need the undo history or
// the object tree go through DocumentUnderEdit instead, where the text is addressed by id. Values
// seen in the script are copied to locals and compared after the dialog has closed. Conversions
// without a dialog are tested directly.
constexpr double kPi = std::numbers::pi;

std::unique_ptr<GTTText> TrueTypeText() {
    return std::make_unique<GTTText>(GeoAxesFromAngle({1, 2, 0}, 0.0), "Quill", "t");
}

// The letter outside ASCII and the line break have to survive the way through the text field. The
// origin (3, 4), the name and the text are what the replacement test expects to find again on the
// new object.
std::unique_ptr<GVText> StrokeText() {
    auto text = std::make_unique<GVText>(GeoAxesFromAngle({3, 4, 0}, 0.0), "Ström\nmar", "s");
    text->SetLayer(0);
    return text;
}

// A mouse click makes the button emit clicked; setChecked would change its state without that
// signal.
void Click(CDialogObjectEdit& dialog, int id) {
    QTest::mouseClick(dialog.Control<QAbstractButton>(id), Qt::LeftButton);
}

// Casts to the common base, so it serves both kinds of text; the reference is good only while the
// run still holds its object.
const GText& TextOf(const DialogRun& run) {
    return dynamic_cast<const GText&>(*run.object);
}

} // namespace

TEST(TextEditValues, SlantIsLimitedAndAnglesConvert) {
    EXPECT_EQ(TextSlantOf(120.0), 89.0f);
    EXPECT_EQ(TextSlantOf(-100.0), -89.0f);
    EXPECT_EQ(TextSlantOf(12.0), 12.0f);
    // Without an own angle the typed 33 is ignored and the follow-path mark is returned.
    EXPECT_EQ(LetterAngleOf(false, 33.0), GFont::kFollowPath);
    EXPECT_FLOAT_EQ(LetterAngleOf(true, 90.0), static_cast<float>(kPi / 2));
    // The angle is not wrapped into one turn: 720 degrees stay 4 pi and do not become 0.
    EXPECT_EQ(WritingAngleOf(720.0), static_cast<float>(4 * kPi));
    EXPECT_DOUBLE_EQ(ShownTextAngleDeg(GText::kCurvedMark), 0.0);
    EXPECT_DOUBLE_EQ(ShownTextAngleDeg(kPi / 6), 30.0);
}

// Each font field, typed, gives the font value it stands for.
TEST(TextDialog, EachFieldWritesItsFontValue) {
    struct Case {
        const char* what;
        std::function<void(CDialogObjectEdit&)> edit;
        std::function<double(const GFont&)> value;
        double expected;
    };
    // Percent fields are stored divided by 100, so 150 becomes 1.5 and 120 becomes 1.2. The
    // alignment buttons store numbers: centred is 1 across and top is 4 upwards.
    const Case cases[] = {
        {"italic 120 is limited to 89", [](auto& d) { TypeInto(d, kTextItalic, "120"); },
         [](const GFont& f) { return f.slant; }, 89.0},
        {"italic -100 is limited to -89", [](auto& d) { TypeInto(d, kTextItalic, "-100"); },
         [](const GFont& f) { return f.slant; }, -89.0},
        {"width 150 percent", [](auto& d) { TypeInto(d, kTextWidth, "150"); },
         [](const GFont& f) { return f.scalex; }, 1.5},
        {"line spacing 120 percent", [](auto& d) { TypeInto(d, kTextLineSpacing, "120"); },
         [](const GFont& f) { return f.linespace; }, 1.2},
        {"height", [](auto& d) { TypeInto(d, kTextHeight, "7.25"); }, [](const GFont& f) { return f.height; },
         7.25},
        {"letter angle 90",
         [](auto& d) {
             // The click comes first, because a letter angle counts only while the letters stand
             // at an angle; otherwise the follow-path mark would be stored.
             Click(d, kTextLetterAtAngle);
             TypeInto(d, kTextLetterAngle, "90");
         },
         [](const GFont& f) { return f.tangle; }, kPi / 2},
        {"centred", [](auto& d) { Click(d, kTextAlignCentre); }, [](const GFont& f) { return f.alignh; },
         1.0},
        {"top", [](auto& d) { Click(d, kTextAlignTop); }, [](const GFont& f) { return f.alignv; }, 4.0},
        {"bold", [](auto& d) { Click(d, kTextBold); }, [](const GFont& f) { return f.bold ? 1.0 : 0.0; },
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new drawing and a new text for each case keep one edit from showing up in the next.
        DriverDrawing drawing;
        const DialogRun run =
            RunObjectDialog(OpenObjectDialog(drawing, kTextDialogId, TrueTypeText()), c.edit, kTextOk);
        ASSERT_TRUE(run.changed);
        // The tolerance leaves room for values such as 1.2 and pi / 2, which have no exact
        // single-precision form.
        EXPECT_NEAR(c.value(*TextOf(run).GetFont()), c.expected, 1e-6);
    }
}

TEST(TextDialog, PerpendicularLettersStoreFourPi) {
    DriverDrawing drawing;
    auto text = TrueTypeText();
    // The font is copied, changed and set again as a whole; the text then opens with letters at
    // 0.5 radians and its letter angle field showing.
    GFont font(*text->GetFont());
    font.tangle = 0.5f;
    text->SetFont(GTTFont(font));
    bool letterFieldShown = false;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kTextDialogId, std::move(text)),
        [&](CDialogObjectEdit& dialog) {
            // isVisibleTo asks whether the field would show if the dialog did, so only hiding
            // below the dialog counts.
            letterFieldShown = dialog.Control<QWidget>(kTextLetterAngle)->isVisibleTo(&dialog);
            Click(dialog, kTextLetterPerpendicular);
        },
        kTextOk);
    EXPECT_TRUE(letterFieldShown);
    ASSERT_TRUE(run.changed);
    // The earlier 0.5 has to be replaced by the mark, not merely hidden with its field.
    EXPECT_EQ(TextOf(run).GetFont()->tangle, GFont::kFollowPath);
}

TEST(TextDialog, AnUntouchedTextAlongACurveIsNotRewritten) {
    DriverDrawing drawing;
    auto text = TrueTypeText();
    // A straight segment is enough: the text counts as curved because it is attached, not because
    // of the segment's shape.
    text->AttachToSegment(GeoSegMakeLine({0, 0, 0}, {0, 50, 0}));
    ASSERT_TRUE(text->IsCurved());
    std::string angle;
    // Both flags start as the opposite of what is expected, so a script that did not run would
    // fail the checks.
    bool angleShown = true;
    bool inversShown = false;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kTextDialogId, std::move(text)),
        [&](CDialogObjectEdit& dialog) {
            angle = FieldText(dialog, kTextAngle);
            angleShown = dialog.Control<QWidget>(kTextAngle)->isVisibleTo(&dialog);
            inversShown = dialog.Control<QWidget>(kTextInvers)->isVisibleTo(&dialog);
        },
        kTextOk);
    EXPECT_EQ(angle, "720.0");
    EXPECT_FALSE(angleShown);
    EXPECT_TRUE(inversShown);
    EXPECT_TRUE(run.ok);
    // The hidden angle field holds 720.0, and confirming must not take that number for a new
    // writing angle.
    EXPECT_FALSE(run.changed);
}

TEST(TextDialog, AnAngleDetachesATextFromItsCurve) {
    DriverDrawing drawing;
    auto text = TrueTypeText();
    text->AttachToSegment(GeoSegMakeLine({0, 0, 0}, {0, 50, 0}));
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kTextDialogId, std::move(text)),
        [&](CDialogObjectEdit& dialog) {
            // The angle field is hidden while the text follows its curve, so the angle mode has to
            // be chosen before typing.
            Click(dialog, kTextAtAngle);
            TypeInto(dialog, kTextAngle, "30");
        },
        kTextOk);
    ASSERT_TRUE(run.changed);
    EXPECT_FLOAT_EQ(static_cast<float>(TextOf(run).GetAngle()), static_cast<float>(kPi / 6));
    // Setting an angle has to undo the attachment completely: the curved state goes and the curve
    // id returns to 0, while 30 degrees are stored as pi / 6.
    EXPECT_FALSE(TextOf(run).IsCurved());
    EXPECT_EQ(TextOf(run).CurveId(), 0u);
}

TEST(TextDialog, MirroredStaysAfterALetterAlignmentClick) {
    DriverDrawing drawing;
    bool mirroredAfterClick = false;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kTextDialogId, TrueTypeText()),
        [&](CDialogObjectEdit& dialog) {
            Click(dialog, kTextMirrored);
            // Mirrored is a check box beside a pair of buttons that exclude each other. Clicking
            // both of them in turn ends on perpendicular and must leave the box alone.
            Click(dialog, kTextLetterAtAngle);
            Click(dialog, kTextLetterPerpendicular);
            mirroredAfterClick = dialog.Control<QCheckBox>(kTextMirrored)->isChecked();
        },
        kTextOk);
    EXPECT_TRUE(mirroredAfterClick);
    ASSERT_TRUE(run.changed);
    EXPECT_TRUE(TextOf(run).IsMirrored());
}

TEST(TextDialog, EnterMakesANewLineAndEscapeInTheTextKeepsTheDialogOpen) {
    DriverDrawing drawing;
    bool openAfterEscape = false;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kTextDialogId, TrueTypeText()),
        [&](CDialogObjectEdit& dialog) {
            auto* field = dialog.Control<QPlainTextEdit>(kTextField);
            field->setFocus();
            // The new line has to follow "Quill", so the cursor is put at the end whatever its
            // position on opening.
            field->moveCursor(QTextCursor::End);
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClicks(field, QStringLiteral("Zwei"));
            // A QDialog closes on Escape when the key reaches it, so the text field has to keep
            // the key to itself.
            QTest::keyClick(field, Qt::Key_Escape);
            openAfterEscape = dialog.isVisible();
        },
        kTextOk);
    EXPECT_TRUE(openAfterEscape);
    ASSERT_TRUE(run.changed);
    EXPECT_EQ(TextOf(run).GetText(), "Quill\nZwei");
}

TEST(TextDialog, EnterOutsideTheTextConfirmsNothing) {
    DriverDrawing drawing;
    bool openAfterEnter = false;
    RunObjectDialog(
        OpenObjectDialog(drawing, kTextDialogId, TrueTypeText()),
        [&](CDialogObjectEdit& dialog) {
            auto* height = dialog.Control<QLineEdit>(kTextHeight);
            height->setFocus();
            // Return in a line edit normally goes on to the dialog and clicks a default button;
            // here the dialog has to stay open.
            QTest::keyClick(height, Qt::Key_Return);
            openAfterEnter = dialog.isVisible();
        },
        kTextOk);
    EXPECT_TRUE(openAfterEnter);
}

TEST(TextDialog, TheTrueTypeListOffersTheScalableFamiliesEachInItsFace) {
    // The dialog is opened on a stroke text, so the list has to be filled even before TrueType is
    // chosen.
    DriverDrawing drawing;
    QStringList listed;
    QString shown;
    QVariant face;
    RunObjectDialog(
        OpenObjectDialog(drawing, kTextDialogId, StrokeText()),
        [&](CDialogObjectEdit& dialog) {
            auto* list = dialog.Control<QComboBox>(kTextTrueTypeFonts);
            for (int i = 0; i < list->count(); ++i)
                listed.append(list->itemText(i));
            shown = list->currentText();
            // Qt draws an entry in the font stored under FontRole, which is how a family appears
            // in its own face; the first entry stands for the rest.
            if (list->count() > 0)
                face = list->itemData(0, Qt::FontRole);
        },
        kTextOk);
    QStringList expected;
    for (const std::string& family : TTScalableFamilies())
        expected.append(QString::fromStdString(family));
    // The comparison covers the order as well as the names.
    EXPECT_EQ(listed, expected);
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(face.value<QFont>().family(), listed.front());
    // The default face name of a new TrueType text shows as the installed face that draws it.
    EXPECT_EQ(shown, TrueTypeFamilyShown(listed, GTTTextDefaultFontName()));
    EXPECT_TRUE(listed.contains(shown)) << shown.toStdString();
}

TEST(TextDialog, FamilyShownByPrefixThenBySubstitute) {
    const QStringList families = {"DejaVu Sans", "Liberation Sans", "Liberation Serif"};
    // The prefix is matched without regard to case, and "se" is what tells the serif family from
    // the sans one.
    EXPECT_EQ(TrueTypeFamilyShown(families, "liberation se"), "Liberation Serif");
    // Two families begin with this name, and the first in the list wins.
    EXPECT_EQ(TrueTypeFamilyShown(families, "Liberation"), "Liberation Sans");
    // A name no family begins with shows as the family fontconfig draws it with, when listed.
    const std::shared_ptr<const TTFace> face = TTFaceFind("No Such Family Anywhere", false);
    // Even an unknown name yields a face, and the name of that face is the substitute looked up
    // next.
    ASSERT_NE(face, nullptr);
    const QString substitute = QString::fromStdString(face->FamilyName());
    const QString shown = TrueTypeFamilyShown(families, "No Such Family Anywhere");
    // The outcome depends on the installed fonts: a substitute outside the three families leaves
    // the requested name as it is.
    EXPECT_EQ(shown, families.contains(substitute) ? substitute : QString("No Such Family Anywhere"));
}

TEST(TextDialog, TrueTypeOnAStrokeTextReplacesItAsOneUndoStep) {
    DocumentUnderEdit edit;
    auto stroke = StrokeText();
    stroke->SetLayer(3);
    // Height 6.5 and layer 3 are set so that values carried over to the new object can be told
    // from its defaults.
    GFont values(*stroke->GetFont());
    values.height = 6.5f;
    stroke->SetFont(GVFont(values));
    // The id is kept to find the stroke text again after the undo.
    const uint64_t id = edit.Add(std::move(stroke));
    QString chosen;
    const int result = edit.Edit(
        id,
        [&](CDialogObjectEdit& dialog) {
            Click(dialog, kTextTrueTypeKind);
            auto* list = dialog.Control<QComboBox>(kTextTrueTypeFonts);
            // This ASSERT only leaves the script, so the checks after Edit still run.
            ASSERT_GT(list->count(), 0);
            // The last entry is taken, so the stored font has to come from the choice in the list
            // and not from its first entry.
            list->setCurrentIndex(list->count() - 1);
            chosen = list->currentText();
        },
        kTextOk);
    EXPECT_EQ(result, 1);
    const GTTText* outline = nullptr;
    int texts = 0;
    // Every text under the base plane is counted: a total of one shows that the stroke text was
    // removed and not just joined by a TrueType text.
    for (GObject* child = edit.document.BasePlane()->FirstChild(); child != nullptr; child = child->Next()) {
        if (dynamic_cast<GText*>(child) != nullptr)
            ++texts;
        if (auto* found = dynamic_cast<GTTText*>(child))
            outline = found;
    }
    EXPECT_EQ(texts, 1);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->GetText(), "Ström\nmar");
    EXPECT_EQ(outline->Name(), "s");
    EXPECT_EQ(outline->Layer(), 3);
    EXPECT_NEAR(outline->Frame().origin.x, 3.0, 1e-12);
    EXPECT_NEAR(outline->Frame().origin.y, 4.0, 1e-12);
    EXPECT_EQ(outline->GetFont()->font, chosen.toStdString());
    EXPECT_EQ(outline->GetFont()->height, 6.5f);

    // One undo has to take back both the removal and the insertion, with the stroke text under its
    // old id again. The outline pointer is not used from here on.
    edit.document.Undo();
    const auto* back = dynamic_cast<const GVText*>(edit.document.FindObjectById(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetText(), "Ström\nmar");
}

TEST(TextDialog, TrueTypeIsHiddenAtTheLiteLevel) {
    struct Case {
        int level;
        bool shown;
    };
    // The level is a global that other tests see too, so it is put back after the loop; the check
    // inside is an EXPECT, which lets the loop reach that line.
    const int saved = gUiLevel;
    for (const Case c : {Case{2, false}, Case{1, true}, Case{0, true}}) {
        SCOPED_TRACE(c.level);
        gUiLevel = c.level;
        DriverDrawing drawing;
        // Starting from the opposite makes the check fail if the script did not run.
        bool shown = !c.shown;
        RunObjectDialog(
            OpenObjectDialog(drawing, kTextDialogId, StrokeText()),
            [&](CDialogObjectEdit& dialog) {
                shown = dialog.Control<QWidget>(kTextTrueTypeKind)->isVisibleTo(&dialog);
            },
            kTextOk);
        EXPECT_EQ(shown, c.shown);
    }
    gUiLevel = saved;
}

TEST(TextDialog, AStrokeTextOpensWithItsControlsAndUntouchedOkWritesNothing) {
    DriverDrawing drawing;
    // Fill and bold do not apply to a stroke text, so both flags start as true and the script has
    // to turn them to false.
    bool fillShown = true;
    bool boldShown = true;
    bool strokeChecked = false;
    std::string text;
    const DialogRun run = RunObjectDialog(
        OpenObjectDialog(drawing, kTextDialogId, StrokeText()),
        [&](CDialogObjectEdit& dialog) {
            fillShown = dialog.Control<QWidget>(kLoopFill)->isVisibleTo(&dialog);
            boldShown = dialog.Control<QWidget>(kTextBold)->isVisibleTo(&dialog);
            strokeChecked = dialog.Control<QPushButton>(kTextStrokeKind)->isChecked();
            // The field must give back the same two lines, since a difference in letters or line
            // ends would count as an edit on OK.
            text = dialog.Control<QPlainTextEdit>(kTextField)->toPlainText().toStdString();
        },
        kTextOk);
    EXPECT_FALSE(fillShown);
    EXPECT_FALSE(boldShown);
    EXPECT_TRUE(strokeChecked);
    EXPECT_EQ(text, "Ström\nmar");
    EXPECT_TRUE(run.ok);
    EXPECT_FALSE(run.changed);
    // Confirming keeps the kind of the text: it is still a stroke text and was not rebuilt as
    // TrueType.
    EXPECT_NE(dynamic_cast<GVText*>(run.object.get()), nullptr);
}
