// The geometry frames of the line and arc dialogs on a dialog of their own, driven by control id as
// a user drives them: the dependent fields follow the typing, the selector boxes switch which values
// are given, and a typed text that is no number is refused with a message.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "dialogs/objects/ArcGeometryFrame.h"
#include "dialogs/objects/LineGeometryFrame.h"
#include "kernel/GeoSegFactory.h"
#include "platform/ControlDialog.h"
#include "tests/support/GeoTestAssert.h"

namespace {

struct Message {
    int32_t id;
    std::string text;
};

// A dialog with one frame and the messages it showed.
class FrameDialog : public ControlDialog {
public:
    FieldMessageSink Sink() {
        return [this](int32_t id, const std::string& text) { messages.push_back({id, text}); };
    }

    std::string Text(int id) const { return Control<QLineEdit>(id)->text().toStdString(); }
    bool Enabled(int id) const { return Control<QWidget>(id)->isEnabled(); }
    bool Checked(int id) const { return Control<QAbstractButton>(id)->isChecked(); }
    void Click(int id) { QTest::mouseClick(Control<QAbstractButton>(id), Qt::LeftButton); }
    // Selects the whole text of the field and types over it, key by key.
    void TypeInto(int id, const char* text) {
        QLineEdit* edit = Control<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // Replaces the whole text at once, as a paste does.
    void PasteInto(int id, const char* text) {
        QLineEdit* edit = Control<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        edit->insert(QString::fromUtf8(text));
    }

    std::vector<Message> messages;
};

TEST(LineGeometryFrame, ShowsAngleAndLengthAndFollowsThePolarDescription) {
    FrameDialog dialog;
    LineGeometryFrame frame(dialog, {7, 80}, LineEditValues({0, 0, 0}, {0, 5, 0}), dialog.Sink());
    EXPECT_EQ(dialog.Text(kLineAngleId), "90.0000");
    EXPECT_EQ(dialog.Text(kLineLengthId), "5.0000");
    EXPECT_TRUE(dialog.Checked(kLineStartCheckId));
    EXPECT_TRUE(dialog.Checked(kLineEndCheckId));
    EXPECT_FALSE(dialog.Checked(kLinePolarCheckId));
    EXPECT_FALSE(dialog.Enabled(kLineAngleId));

    // Polar Description on a fresh dialog unchecks Endpoint: the start was clicked last.
    dialog.Click(kLinePolarCheckId);
    EXPECT_TRUE(dialog.Checked(kLineStartCheckId));
    EXPECT_FALSE(dialog.Checked(kLineEndCheckId));
    EXPECT_TRUE(dialog.Checked(kLinePolarCheckId));
    EXPECT_TRUE(dialog.Enabled(kLineAngleId));
    EXPECT_TRUE(dialog.Enabled(kLineLengthId));

    dialog.TypeInto(kLineStartXId, "1");
    dialog.TypeInto(kLineStartYId, "1");
    dialog.TypeInto(kLineAngleId, "30");
    dialog.TypeInto(kLineLengthId, "10");
    EXPECT_EQ(dialog.Text(kLineEndXId), "9.6603");
    EXPECT_EQ(dialog.Text(kLineEndYId), "6.0000");
    EXPECT_FALSE(dialog.Enabled(kLineEndXId));
    EXPECT_FALSE(dialog.Enabled(kLineEndYId));
    // The typed fields keep the text as typed.
    EXPECT_EQ(dialog.Text(kLineAngleId), "30");
    EXPECT_TRUE(frame.AcceptFields());
    EXPECT_TRUE(dialog.messages.empty());
}

TEST(LineGeometryFrame, ARefusedTextGetsAMessageAndTheFieldKeepsItsValue) {
    struct Row {
        const char* name;
        const char* typed;
        int32_t message;
        const char* kept; // the text the field gets back, named in the message
        double keptValue;
    };
    const Row rows[] = {
        {"letters", "abc", kMessageFieldNotANumber, "1.5000", 1.5},
        {"the no-value marker in a coordinate", "- ? -", kMessageFieldNotANumber, "1.5000", 1.5},
        {"an empty coordinate", "", kMessageFieldNeedsValue, "1.5000", 1.5},
        // Typed key by key, "1" and "12" were numbers the line took; the letters after them not.
        {"a number with trailing text", "12abc", kMessageFieldNotANumber, "12", 12.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FrameDialog dialog;
        LineGeometryFrame frame(dialog, {7, 80}, LineEditValues({1.5, 3, 0}, {4.5, 7, 0}), dialog.Sink());
        dialog.TypeInto(kLineStartXId, row.typed);
        if (row.typed[0] == '\0') // typing nothing over a selection leaves it: delete it instead
            QTest::keyClick(dialog.Control<QLineEdit>(kLineStartXId), Qt::Key_Delete);
        EXPECT_FALSE(frame.AcceptFields());
        ASSERT_EQ(dialog.messages.size(), 1u);
        EXPECT_EQ(dialog.messages[0].id, row.message);
        EXPECT_NE(dialog.messages[0].text.find(row.kept), std::string::npos) << dialog.messages[0].text;
        EXPECT_EQ(dialog.Text(kLineStartXId), row.kept);
        EXPECT_VEC_NEAR(frame.Values().Start(), {row.keptValue, 3, 0}, 0.0);
        // The field holds its value again, so a second OK passes.
        EXPECT_TRUE(frame.AcceptFields());
        EXPECT_EQ(dialog.messages.size(), 1u);
    }
}

TEST(LineGeometryFrame, AFieldLeftAsShownKeepsItsExactValue) {
    const GeoSeg old = GeoSegMakeLine({0.123456789, 1, 0}, {7.777777777, 2.000000001, 0});
    FrameDialog dialog;
    LineGeometryFrame frame(dialog, {7, 80}, LineEditValues(old.StartPoint(), old.EndPoint()), dialog.Sink());
    EXPECT_EQ(dialog.Text(kLineEndXId), "7.7778");
    EXPECT_FALSE(frame.ChangedContour(old).has_value());
    dialog.TypeInto(kLineStartYId, "-1");
    const std::optional<GeoSeg> written = frame.ChangedContour(old);
    ASSERT_TRUE(written.has_value());
    EXPECT_VEC_NEAR(written->StartPoint(), {0.123456789, -1, 0}, 1e-12);
    EXPECT_VEC_NEAR(written->EndPoint(), {7.777777777, 2.000000001, 0}, 1e-12);
}

GeoSeg Arc(const GeoVec3& centre, const GeoVec3& start, const GeoVec3& end) {
    return GeoSegMakeArcCenterStartEnd(centre, start, end, {0, 0, 1});
}

TEST(ArcGeometryFrame, ModeZeroEndAngleMovesTheEnd) {
    FrameDialog dialog;
    ArcGeometryFrame frame(dialog, {7, 80}, ArcEditValues(Arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0})),
                           dialog.Sink());
    EXPECT_TRUE(dialog.Checked(kArcCounterClockwiseId));
    EXPECT_FALSE(dialog.Checked(kArcClockwiseId));
    EXPECT_FALSE(dialog.Enabled(kArcEndXId));
    dialog.TypeInto(kArcEndAngleId, "180");
    EXPECT_EQ(dialog.Text(kArcEndXId), "-10.0000");
    EXPECT_EQ(dialog.Text(kArcEndYId), "0.0000");
    EXPECT_EQ(dialog.Text(kArcRadiusId), "10.0000");
}

TEST(ArcGeometryFrame, RadiusGivesModeThreeAndTheCentreNearerThePreviousOne) {
    // About (7, 7) from (10, 0) to (0, 10); with radius 10 the centre may be (0, 0) or (10, 10).
    FrameDialog dialog;
    ArcGeometryFrame frame(dialog, {7, 80}, ArcEditValues(Arc({7, 7, 0}, {10, 0, 0}, {0, 10, 0})),
                           dialog.Sink());
    dialog.Click(kArcRadiusCheckId);
    for (int id : {kArcStartCheckId, kArcEndCheckId, kArcRadiusCheckId})
        EXPECT_TRUE(dialog.Checked(id)) << id;
    for (int id : {kArcCenterCheckId, kArcStartAngleCheckId, kArcEndAngleCheckId})
        EXPECT_FALSE(dialog.Checked(id)) << id;
    EXPECT_FALSE(dialog.Enabled(kArcCenterXId));
    EXPECT_TRUE(dialog.Enabled(kArcRadiusId));

    dialog.TypeInto(kArcRadiusId, "10");
    EXPECT_EQ(dialog.Text(kArcCenterXId), "10.0000");
    EXPECT_EQ(dialog.Text(kArcCenterYId), "10.0000");
    // A radius below half the chord: no circle passes both ends, the centre stays.
    dialog.TypeInto(kArcRadiusId, "4");
    EXPECT_EQ(dialog.Text(kArcCenterXId), "10.0000");
    EXPECT_EQ(dialog.Text(kArcCenterYId), "10.0000");
}

TEST(ArcGeometryFrame, ABoxClickedWhileCheckedStaysCheckedAndCounts) {
    FrameDialog dialog;
    ArcGeometryFrame frame(dialog, {7, 80}, ArcEditValues(Arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0})),
                           dialog.Sink());
    dialog.Click(kArcCenterCheckId); // given in mode 0: it stays checked
    EXPECT_TRUE(dialog.Checked(kArcCenterCheckId));
    dialog.Click(kArcRadiusCheckId); // after Center: centre, radius and both angles
    EXPECT_EQ(frame.Values().Mode(), ArcMode::CenterRadiusAngles);
    for (int id : {kArcCenterCheckId, kArcRadiusCheckId, kArcStartAngleCheckId, kArcEndAngleCheckId})
        EXPECT_TRUE(dialog.Checked(id)) << id;
    for (int id : {kArcStartCheckId, kArcEndCheckId})
        EXPECT_FALSE(dialog.Checked(id)) << id;
    EXPECT_TRUE(dialog.Enabled(kArcStartAngleId));
    EXPECT_FALSE(dialog.Enabled(kArcStartXId));
}

TEST(ArcGeometryFrame, ClosedCircleAndSense) {
    FrameDialog dialog;
    const GeoSeg old = Arc({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    ArcGeometryFrame frame(dialog, {7, 80}, ArcEditValues(old), dialog.Sink());
    dialog.Click(kArcClockwiseId);
    EXPECT_TRUE(frame.Values().IsClockwise());
    ASSERT_TRUE(frame.ChangedContour(old).has_value());
    EXPECT_LT(frame.ChangedContour(old)->CarrierPlane().normal.z, 0.0);

    dialog.Click(kArcClosedCircleId);
    for (int id : {kArcCenterCheckId, kArcRadiusCheckId})
        EXPECT_TRUE(dialog.Checked(id)) << id;
    for (int id : {kArcStartCheckId, kArcEndCheckId, kArcStartAngleCheckId, kArcEndAngleCheckId})
        EXPECT_FALSE(dialog.Checked(id)) << id;
    EXPECT_TRUE(dialog.Enabled(kArcRadiusId));
    EXPECT_FALSE(dialog.Enabled(kArcEndAngleId));
    // The mode (0) still derives the radius: a typed radius is replaced at once.
    dialog.PasteInto(kArcRadiusId, "20");
    EXPECT_EQ(dialog.Text(kArcRadiusId), "10.0000");
    const std::optional<GeoSeg> written = frame.ChangedContour(old);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->IsCircle());
    EXPECT_GT(written->CarrierPlane().normal.z, 0.0);
}

} // namespace
