// The area report: the values of an object's region, the angle of the major axis and what
// closing with the two check boxes asks for.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "app/document/CDialogArea.h"
#include "app/document/CDialogGetValue.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArea.h"
#include "platform/ScriptedServices.h"
#include "tests/app/AreaReportAnswer.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Reads the area report's results as the text in its line edits, so number format and rounding are
// tested along with the values. Two tests build the dialog directly, from ready properties or from
// an object, and never run it. The third goes through RunAreaReport, where a script stands in for
// the user, and judges the returned request.
std::string Shown(const CDialogArea& dialog, AreaControl control) {
    return dialog.Control<QLineEdit>(static_cast<int>(control))->text().toStdString();
}

// The second axis is the first turned by 90 degrees. Neither is brought to unit length: (1, 1)
// stays as it is, so the angle must depend on direction alone.
GeoAreaProperties WithMajorAxis(double ax, double ay) {
    GeoAreaProperties properties;
    properties.area = 1.0;
    properties.principalFrame.xAxis = GeoVec3(ax, ay, 0.0);
    properties.principalFrame.yAxis = GeoVec3(-ay, ax, 0.0);
    return properties;
}

} // namespace

// Straight down is the odd case: atan2 gives -90 but 270 is shown, while the slanted (1, -1) keeps
// its -45.
TEST(AreaReport, AngleOfTheMajorAxis) {
    struct Case {
        const char* name;
        double ax, ay;
        const char* shown;
    } cases[] = {
        {"straight up is 90, not atan2 of a vanishing x", 0.0, 1.0, "90.000"},
        {"straight down is 270, not -90", 0.0, -1.0, "270.000"},
        {"up within far less than the tolerance in x", 1e-20, 1.0, "90.000"},
        {"along x", 1.0, 0.0, "0.000"},
        {"the diagonal", 1.0, 1.0, "45.000"},
        {"down and right keeps atan2's sign", 1.0, -1.0, "-45.000"},
        {"no axis at all", 0.0, 0.0, "0.000"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const CDialogArea dialog(std::optional<GeoAreaProperties>(WithMajorAxis(row.ax, row.ay)));
        EXPECT_EQ(Shown(dialog, AreaControl::MajorAxisAngle), row.shown);
    }
}

TEST(AreaReport, ShowsTheRegionOfARectangleObject) {
    // The window title depends on the interface language, so the test fixes it.
    const UiLanguageScope english(1);
    GeoBer region(gUnitZ);
    region.segments.push_back(GeoSegMakeRectangle(GeoVec3(0, 0, 0), GeoVec3(100, 50, 0)));
    const GArea plate(region, "Platte");
    const CDialogArea dialog(&plate);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Area and Moments of Inertia");
    // b = 100, h = 50 about the centroid: Ix = b h^3 / 12, Iy = h b^3 / 12.
    struct Row {
        AreaControl control;
        const char* shown;
    } rows[] = {
        {AreaControl::Area, "5000.0000"},       {AreaControl::CentroidX, "50.0000"},
        {AreaControl::CentroidY, "25.0000"},    {AreaControl::StaticMomentX, "125000"},
        {AreaControl::StaticMomentY, "250000"}, {AreaControl::InertiaX, "1041670"},
        {AreaControl::InertiaY, "4166670"},     {AreaControl::InertiaPolar, "5208330"},
        {AreaControl::Principal1, "1041670"},   {AreaControl::Principal2, "4166670"},
        {AreaControl::MajorAxisAngle, "0.000"}, // the first principal axis is the one of I1, along x
    };
    // The static moments are area times centroid distance: 5000 * 25 = 125000 and 5000 * 50 =
    // 250000. The large values carry six significant digits, so Ix = 1041666.67 shows as 1041670.
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.control));
        EXPECT_EQ(Shown(dialog, row.control), row.shown);
    }
    // Rounding may leave a tiny value or a minus sign, so any text made only of zeros, point and
    // minus is accepted.
    EXPECT_EQ(Shown(dialog, AreaControl::InertiaXY).find_first_not_of("-0."), std::string::npos)
        << "a rectangle's axes carry no product of inertia";
}

TEST(AreaReport, CloseReportsTheCheckedBoxesOnlyForAnObject) {
    GeoBer region(gUnitZ);
    region.segments.push_back(GeoSegMakeRectangle(GeoVec3(0, 0, 0), GeoVec3(10, 10, 0)));
    const GArea square(region, "Q");
    struct Case {
        const char* name;
        const GObject* object;
        bool point, axes;
        bool close; // false: Escape
        bool wantPoint, wantAxes;
    } cases[] = {
        {"Create Point", &square, true, false, true, true, false},
        {"Create Axis", &square, false, true, true, false, true},
        {"both", &square, true, true, true, true, true},
        {"neither", &square, false, false, true, false, false},
        {"cancelled", &square, true, true, false, false, false},
        {"no object shows zeros and asks for nothing", nullptr, true, true, true, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedDialogRunner runner;
        // Called by the runner in place of a user while RunAreaReport waits; its return value is
        // the dialog's result.
        runner.script = [&](QDialog& dialog) {
            auto& area = dynamic_cast<CDialogArea&>(dialog);
            EXPECT_EQ(area.pos(), QPoint(70, 80));
            // Without an object the dialog still opens, and its boxes can still be ticked.
            if (row.object == nullptr) {
                EXPECT_EQ(Shown(area, AreaControl::Area), "0.0000");
            }
            return AnswerAreaReport(area, row.point, row.axes, row.close);
        };
        const AreaReportRequest request = RunAreaReport(runner, row.object, QPoint(70, 80));
        // A wish comes back only if its own box is ticked, the dialog is closed rather than
        // cancelled, and there is an object.
        EXPECT_EQ(request.createPoint, row.wantPoint);
        EXPECT_EQ(request.createAxes, row.wantAxes);
    }
}
