// The object dialog base and the "Area Properties" dialog: what they list and show, what an OK
// writes into the copy (nothing for what the user left alone), and where they open.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/document/ObjectEditDialog.h"
#include "app/palette/OwnControls.h"
#include "cnc/GCNCKernova.h"
#include "dialogs/objects/CDialogLoopEdit.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/RegisterObjectDialogs.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPath.h"
#include "platform/ScriptedServices.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// A point in the plane z = 0.
GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// A closed outline with sides of 10: each line starts where the one before ends, and the last
// returns to the origin.
std::unique_ptr<GLoop> Square(const char* name) {
    const std::vector<GeoSeg> square{GeoSegMakeLine(P(0, 0), P(10, 0)), GeoSegMakeLine(P(10, 0), P(10, 10)),
                                     GeoSegMakeLine(P(10, 10), P(0, 10)), GeoSegMakeLine(P(0, 10), P(0, 0))};
    return std::make_unique<GLoop>(square, name);
}

// A drawing with layers 2 "Cut" and 5 "Text" named; 3 exists unnamed.
struct LayeredDrawing {
    GCNCKernova model;
    LayeredDrawing() {
        // The index is the layer number. Naming an entry is what makes the layer appear in the
        // dialog's layer box.
        model.Layers().entries[2].name = "Cut";
        model.Layers().entries[5].name = "Text";
    }
};

// Opens the area dialog through the registry, by its id, so the tests also cover its registration.
// The factory pointer comes from the local registry and is used before that goes out of scope. The
// drawing must outlive the dialog, which is handed its model.
std::unique_ptr<ObjectEditDialog> AreaDialog(LayeredDrawing& drawing, std::unique_ptr<GObject> object) {
    ObjectDialogRegistry registry;
    RegisterObjectDialogs(registry);
    const ObjectDialogFactory* factory = registry.Find(kAreaDialogId);
    // Not an ASSERT, because GoogleTest's fatal checks return without a value and cannot stand in
    // a function that returns one.
    EXPECT_NE(factory, nullptr);
    return (*factory)(drawing.model, std::move(object));
}

// Replaces the whole name as an edit would: insert() overwrites the selected text and respects the
// field's length limit.
void TypeName(CDialogObjectEdit& dialog, const QString& name) {
    auto* edit = dialog.Control<QLineEdit>(kObjectName);
    edit->selectAll();
    edit->insert(name);
}

} // namespace

// The number travels as item data because the position in the box is not the layer number: layer 2
// is entry 1 and layer 5 is entry 2. Layer 3 has no name and is left out.
TEST(ObjectDialogBase, TheLayerBoxListsNoLayerAndTheNamedLayers) {
    LayeredDrawing drawing;
    auto dialog = AreaDialog(drawing, Square("A"));
    RunDialog(std::move(dialog), [](CDialogObjectEdit& d) {
        const auto* layers = d.Control<QComboBox>(kObjectLayer);
        QStringList shown;
        for (int i = 0; i < layers->count(); ++i)
            shown << layers->itemText(i) + "=" + layers->itemData(i).toString();
        EXPECT_EQ(shown, (QStringList{"L--=0", "L02: Cut=2", "L05: Text=5"}));
    });
}

TEST(ObjectDialogBase, AnAreaDialogShowsTheObjectsAttributesAndFill) {
    LayeredDrawing drawing;
    const UiLanguageScope language(1);
    auto loop = Square("Kontur ä");
    loop->SetLayer(5);
    // Cleared while the object stays visible, so the two check boxes are seen to follow different
    // flags.
    loop->SetFlags(GOF_PICKABLE, false);
    GPen pen = loop->Pen();
    // The arguments are colour, line type, line width and fill. Colour and fill differ, so a
    // mix-up of the two buttons would show.
    pen.Set(GColour(200, 10, 20, 0xFF), 2, 4, GColour(1, 2, 3, 0xFF));
    loop->SetPen(pen);
    RunDialog(AreaDialog(drawing, std::move(loop)), [](CDialogObjectEdit& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Area Properties"));
        EXPECT_EQ(d.Control<QLineEdit>(kObjectName)->text(), QString::fromUtf8("Kontur ä"));
        EXPECT_EQ(d.Control<QComboBox>(kObjectLayer)->currentText(), QStringLiteral("L05: Text"));
        EXPECT_TRUE(d.Control<QCheckBox>(kObjectVisible)->isChecked());
        EXPECT_FALSE(d.Control<QCheckBox>(kObjectSnap)->isChecked());
        EXPECT_EQ(d.Control<QComboBox>(kObjectLineStyle)->currentIndex(), 2);
        // The box shows a width in words, not its number: line width 4 reads "0.35".
        EXPECT_EQ(d.Control<QComboBox>(kObjectLineWidth)->currentText(), QStringLiteral("0.35"));
        EXPECT_EQ(d.Control<CColorButton>(kObjectColour)->Colour(), QColor(200, 10, 20));
        EXPECT_EQ(d.Control<CColorButton>(kLoopFill)->Colour(), QColor(1, 2, 3));
        EXPECT_FALSE(d.Control<QWidget>(kObjectColourMode)->isVisible());
        EXPECT_FALSE(d.Control<QWidget>(kLoopFillMode)->isVisible());
    });
}

// Objects that an OK without any edit must leave exactly as they are, reporting no change.
TEST(ObjectDialogBase, AnUntouchedOkWritesNothingAndReportsNoChange) {
    // Each case puts the area into a state that the dialog cannot show fully or could be tempted
    // to tidy up; prepare runs before the dialog takes the object.
    struct Case {
        const char* what;
        std::function<void(GLoop&)> prepare;
    };
    const Case cases[] = {
        {"a plain area", [](GLoop&) {}},
        {"on a layer without a name", [](GLoop& o) { o.SetLayer(3); }},
        {"on a foreign plane, not fixed", [](GLoop& o) { o.SetFlags(GOF_FOREIGN_PLANE, true); }},
        {"fixed", [](GLoop& o) { o.SetFlags(GOF_FIXED, true); }},
        {"a fill that is not its own (inherited)",
         [](GLoop& o) {
             GPen pen = o.Pen();
             // A default GColour stands for no colour of its own. An OK must not turn it into a
             // fixed one just because the button has to show something.
             pen.fill = GColour{};
             o.SetPen(pen);
         }},
        {"a colour word the button cannot show",
         [](GLoop& o) {
             GPen pen = o.Pen();
             // The flag byte is 0x01 here and not the 0xFF of the plain colours in the other
             // tests. Writing back what the button shows would lose it.
             pen.colour = GColour(9, 8, 7, 0x01);
             pen.SetLineType(7);
             pen.SetLineWidth(15);
             o.SetPen(pen);
         }},
        {"a name that is no UTF-8", [](GLoop& o) { o.SetName("Z\xE9ro\xFF"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayeredDrawing drawing;
        auto loop = Square("A");
        c.prepare(*loop);
        // Copies taken before the loop is moved into the dialog; afterwards the local pointer is
        // empty.
        const GPen pen = loop->Pen();
        const uint8_t flags = loop->Flags();
        const int layer = loop->Layer();
        const std::string name = loop->Name();
        RunResult result = RunDialog(AreaDialog(drawing, std::move(loop)), [](CDialogObjectEdit&) {});
        EXPECT_TRUE(result.ok);
        EXPECT_FALSE(result.changed);
        ASSERT_NE(result.object, nullptr);
        EXPECT_TRUE(result.object->Pen().Equals(pen));
        // Checked separately, so that the comparison of the style does not depend on what Equals
        // covers.
        EXPECT_EQ(result.object->Pen().style, pen.style);
        EXPECT_EQ(result.object->Flags(), flags);
        EXPECT_EQ(result.object->Layer(), layer);
        // Compared byte for byte. In the last case \xE9 and \xFF are not valid UTF-8, so the name
        // would come back altered if it were converted for display and then written from the
        // field.
        EXPECT_EQ(result.object->Name(), name);
    }
}

// Layer 3 has no entry in the box, so the box cannot show it. The rename makes this an OK that
// really writes, and the layer must still not fall to 0 or to a named one.
TEST(ObjectDialogBase, ARenamedObjectOnAnUnnamedLayerStaysOnItsLayer) {
    LayeredDrawing drawing;
    auto loop = Square("A");
    loop->SetLayer(3);
    RunResult result = RunDialog(AreaDialog(drawing, std::move(loop)),
                                 [](CDialogObjectEdit& d) { TypeName(d, QStringLiteral("Outline")); });
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.object->Name(), "Outline");
    EXPECT_EQ(result.object->Layer(), 3);
}

TEST(ObjectDialogBase, WhatTheUserChangesIsWritten) {
    struct Case {
        const char* what;
        Edit edit;
        // Looks at the edited value and, in several cases, also at a neighbouring one that must
        // have stayed as it was.
        std::function<void(const GObject&)> check;
    };
    // Box positions are not always the values written: in the layer box entry 1 means layer 2 and
    // entry 0 means no layer, while for line type and width the position is the number itself.
    const Case cases[] = {
        {"layer chosen", [](CDialogObjectEdit& d) { d.Control<QComboBox>(kObjectLayer)->setCurrentIndex(1); },
         [](const GObject& o) { EXPECT_EQ(o.Layer(), 2); }},
        {"no layer chosen",
         [](CDialogObjectEdit& d) { d.Control<QComboBox>(kObjectLayer)->setCurrentIndex(0); },
         [](const GObject& o) { EXPECT_EQ(o.Layer(), 0); }},
        {"Fixed checked",
         [](CDialogObjectEdit& d) { QTest::mouseClick(d.Control<QCheckBox>(kObjectFixed), Qt::LeftButton); },
         [](const GObject& o) {
             EXPECT_TRUE(o.HasFlag(GOF_FIXED));
             // The start state has this flag set, so a dialog that rebuilt the flags from its
             // check boxes alone would fail here.
             EXPECT_TRUE(o.HasFlag(GOF_FOREIGN_PLANE)) << "no other flag changes";
         }},
        {"Visible unchecked",
         [](CDialogObjectEdit& d) {
             QTest::mouseClick(d.Control<QCheckBox>(kObjectVisible), Qt::LeftButton);
         },
         [](const GObject& o) { EXPECT_FALSE(o.IsOn()); }},
        {"line type and width chosen",
         [](CDialogObjectEdit& d) {
             d.Control<QComboBox>(kObjectLineStyle)->setCurrentIndex(3);
             d.Control<QComboBox>(kObjectLineWidth)->setCurrentIndex(9);
         },
         [](const GObject& o) {
             EXPECT_EQ(o.Pen().LineType(), 3);
             EXPECT_EQ(o.Pen().LineWidth(), 9);
             // Colour, line type, width and fill share one pen, so writing one part must carry the
             // others over unchanged.
             EXPECT_EQ(o.Pen().fill, GColour(1, 2, 3, 0xFF)) << "the fill stays";
         }},
        {"colour set to none",
         [](CDialogObjectEdit& d) { d.Control<CColorButton>(kObjectColour)->ChooseEntry(-1); },
         [](const GObject& o) { EXPECT_EQ(o.Pen().colour, GColour{}); }},
        {"fill chosen", [](CDialogObjectEdit& d) { d.Control<CColorButton>(kLoopFill)->ChooseEntry(0); },
         [](const GObject& o) {
             const GColour fill = o.Pen().fill;
             // A chosen colour is marked as the object's own by the flag 0xFF, in contrast to the
             // empty GColour that entry -1 writes.
             EXPECT_EQ(fill.flag, 0xFF);
             EXPECT_NE(fill, GColour(1, 2, 3, 0xFF));
             EXPECT_EQ(o.Pen().colour, GColour(200, 10, 20, 0xFF)) << "the colour stays";
         }},
        {"fill set to none",
         [](CDialogObjectEdit& d) { d.Control<CColorButton>(kLoopFill)->ChooseEntry(-1); },
         [](const GObject& o) { EXPECT_EQ(o.Pen().fill, GColour{}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayeredDrawing drawing;
        auto loop = Square("A");
        // The common start differs from what the cases set: layer 5 against 2 and 0, line type 1
        // against 3, width 2 against 9. Thus every edit is a real change.
        loop->SetLayer(5);
        loop->SetFlags(GOF_FOREIGN_PLANE, true);
        GPen pen = loop->Pen();
        pen.Set(GColour(200, 10, 20, 0xFF), 1, 2, GColour(1, 2, 3, 0xFF));
        loop->SetPen(pen);
        RunResult result = RunDialog(AreaDialog(drawing, std::move(loop)), c.edit);
        EXPECT_TRUE(result.changed);
        c.check(*result.object);
    }
}

// Uses the base class directly with a layout of its own, so there is no fill button to read. The
// rename forces a write, which must take the fill from the object's pen.
TEST(ObjectDialogBase, ADialogWithoutAFillControlKeepsTheFill) {
    LayeredDrawing drawing;
    auto loop = Square("A");
    GPen pen = loop->Pen();
    pen.fill = GColour(40, 50, 60, 0xFF);
    loop->SetPen(pen);
    const ObjectDialogLayout layout{
        9999, ObjectDialogStringId::AreaPropertiesTitle, 210, 110, QPoint(7, 7), QPoint(93, 90)};
    RunResult result = RunDialog(std::make_unique<CDialogObjectEdit>(drawing.model, std::move(loop), layout),
                                 [](CDialogObjectEdit& d) { TypeName(d, QStringLiteral("B")); });
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.object->Name(), "B");
    EXPECT_EQ(result.object->Pen().fill, GColour(40, 50, 60, 0xFF));
}

// Each of the 300 characters takes two bytes in UTF-8. The name must keep kObjectNameLimit whole
// characters, twice as many bytes; a limit counted in bytes would keep half as many.
TEST(ObjectDialogBase, NamesStayUtf8AndTheLimitCountsCharacters) {
    LayeredDrawing drawing;
    RunResult result = RunDialog(AreaDialog(drawing, Square("A")), [](CDialogObjectEdit& d) {
        auto* edit = d.Control<QLineEdit>(kObjectName);
        edit->selectAll();
        edit->insert(QString(300, QChar(0x00E4))); // 300 x "ä"
    });
    EXPECT_TRUE(result.changed);
    std::string expected;
    for (int i = 0; i < kObjectNameLimit; ++i)
        expected += "\xC3\xA4";
    EXPECT_EQ(result.object->Name(), expected);
}

// Edits one control of the base and one of the area dialog, so a write made by either before OK
// would be noticed.
TEST(ObjectDialogBase, CancelAfterEditsWritesNothing) {
    LayeredDrawing drawing;
    RunResult result = RunObjectDialog(
        AreaDialog(drawing, Square("A")),
        [](CDialogObjectEdit& d) {
            // The object handed back must still be called "A": edits stay in the controls until
            // OK.
            TypeName(d, QStringLiteral("B"));
            d.Control<CColorButton>(kLoopFill)->ChooseEntry(0);
        },
        kDialogCancel);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(result.object->Name(), "A");
}

TEST(ObjectDialogBase, TheAttributeFrameDisablesTheControlsInsideItOnly) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        LayeredDrawing drawing;
        // The layout's points at y 100 and 184 lie below the frame built next, which starts at 3,
        // is 90 high and so ends at 93.
        const ObjectDialogLayout layout{
            9999, ObjectDialogStringId::AreaPropertiesTitle, 210, 200, QPoint(7, 100), QPoint(93, 184)};
        // Built on the stack and not through AreaDialog, because the test adds its own frame and
        // field before the run.
        CDialogObjectEdit dialog(drawing.model, Square("A"), layout);
        BuildControl(
            dialog, {kObjectFrame, ControlKind::GroupBox, {3, 3, 200, 90}, ObjectDialogStringId::ObjectFill});
        // From (40, 20), 60 wide and 12 high, so it lies fully inside the frame and has to follow
        // the frame's state.
        BuildControl(dialog, {1400, ControlKind::ValueEdit, {40, 20, 60, 12}});
        // Called after both controls exist and before the run, so the dialog opens in the state
        // under test.
        dialog.SetGeometryFrameEnabled(enabled);
        ScriptedDialogRunner runner;
        runner.script = [&](QDialog&) {
            EXPECT_EQ(dialog.Control<QWidget>(1400)->isEnabled(), enabled);
            EXPECT_EQ(dialog.Control<QWidget>(kObjectFrame)->isEnabled(), enabled);
            EXPECT_TRUE(dialog.Control<QWidget>(kObjectName)->isEnabled()) << "below the frame";
            // The run ends as a Cancel, since the test needs nothing written.
            return static_cast<int>(QDialog::Rejected);
        };
        dialog.Run(runner);
        // The checks sit inside the script, so this proves that they were reached.
        EXPECT_EQ(runner.runs, 1);
    }
}

// With a dialog of 300 x 200 on a screen 1280 wide, the left edge can be at most 1280 - 300 = 980.
// In a main window 1000 high the top can be at most 1000 - 30 - 200 = 770. Positions on a limit
// stay; those beyond it are pulled back to it.
TEST(ObjectDialogPlacement, KeepsTheDialogOnTheScreenAndAboveTheMainWindowsBottom) {
    struct Case {
        const char* what;
        QPoint wanted;
        // Empty when there is no main window; the vertical limit then falls away, so a top of 5000
        // is kept while the width still applies.
        std::optional<int> mainHeight;
        QPoint expected;
    };
    const QSize size(300, 200);
    const int screenWidth = 1280;
    const Case cases[] = {
        {"fits", {110, 110}, 1000, {110, 110}},
        {"right edge meets the screen edge", {1240, 110}, 1000, {980, 110}},
        {"exactly at the right edge stays", {980, 110}, 1000, {980, 110}},
        {"moved up to 30 above the bottom", {110, 900}, 1000, {110, 770}},
        {"exactly 30 above the bottom stays", {110, 770}, 1000, {110, 770}},
        {"never above 0", {110, 150}, 210, {110, 0}},
        {"no main window: only the width", {1200, 5000}, std::nullopt, {980, 5000}},
        {"both corners", {1270, 990}, 1000, {980, 770}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a main height of 210 the top limit would be 210 - 30 - 200 = -20, so the result is
        // held at 0 and the dialog's upper edge stays reachable.
        EXPECT_EQ(PlaceObjectDialog(c.wanted, size, screenWidth, c.mainHeight), c.expected);
    }
}

TEST(ObjectDialogPlacement, TheDialogOpensWherePlaced) {
    LayeredDrawing drawing;
    auto dialog = AreaDialog(drawing, Square("A"));
    // The same object seen as a widget, needed for pos(); the reference is valid as long as dialog
    // owns it.
    auto& widget = dynamic_cast<CDialogObjectEdit&>(*dialog);
    dialog->SetTopLeft(QPoint(40, 30));
    ScriptedDialogRunner runner;
    runner.script = [&](QDialog&) {
        // Checked while the dialog runs, so a run that moved it away from the position set before
        // would fail here.
        EXPECT_EQ(widget.pos(), QPoint(40, 30));
        return static_cast<int>(QDialog::Rejected);
    };
    // Run reports false for a rejected dialog.
    EXPECT_FALSE(dialog->Run(runner));
}
