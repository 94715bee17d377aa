// The area report dialog.
#include "app/document/CDialogArea.h"

#include <cmath>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppTexts.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "app/document/CDialogGetValue.h"
#include "model/GObject.h"
#include "platform/DialogRunner.h"

namespace {

// Shows the area properties of an object's region in a table of read-only fields and reports which
// additions to the model were ticked. The constructors copy the properties into the dialog, and
// Build lays out every control from that copy, so the object is not consulted again. Build has to
// run before accept, because it creates the two check boxes that accept reads. RunAreaReport
// drives the sequence: construct, place, run, then fetch the request, which stays empty unless the
// dialog was accepted with an object.
constexpr double kDegreesPerRadian = 57.29577951308232;

// One row of the report: an optional group heading, the symbol, the value's control, its format
// and its unit.
struct AreaRow {
    AppStringId heading; // AppStringId{} for none
    const char* symbol;
    AreaControl control;
    int precision; // decimals, or minus the significant digits
    const char* unit;
};

std::optional<GeoAreaProperties> PropertiesOf(const GObject* object) {
    if (object == nullptr)
        return std::nullopt;
    return object->GetRegion().AreaProperties();
}

} // namespace

// The two vertical cases are split off so that an axis pointing down reads 270: (0, -1) gives 270
// here, where atan2 would give -90. An axis (1, 1) takes the general path and gives 45.
double MajorAxisAngleDeg(const GeoVec3& axis) {
    if (std::fabs(axis.x) < 1e-12 * gTolerance) {
        // With x already negligible, a y below this bound means the vector has no usable
        // direction, so 0 is returned instead of an angle made of rounding noise.
        if (std::fabs(axis.y) < 0.01 * gTolerance)
            return 0.0;
        return axis.y > 0.0 ? 90.0 : 270.0;
    }
    return std::atan2(axis.y, axis.x) * kDegreesPerRadian;
}

CDialogArea::CDialogArea(const GObject* object, QWidget* parent)
    : CDialogArea(PropertiesOf(object), parent) {}

// hasObject_ remembers whether properties were given, since after value_or a missing set can no
// longer be told from a real one.
CDialogArea::CDialogArea(const std::optional<GeoAreaProperties>& properties, QWidget* parent)
    : ControlDialog(parent), hasObject_(properties.has_value()),
      properties_(properties.value_or(GeoAreaProperties{})) {
    Build();
}

void CDialogArea::Build() {
    setWindowTitle(QStringFromUtf8(AppText(AppStringId::AreaCaption)));
    const GeoAreaProperties& p = properties_;
    const double centroidX = p.principalFrame.origin.x;
    const double centroidY = p.principalFrame.origin.y;
    // The order here is the order on screen. A row without a heading belongs to the group above
    // it, and a precision of -6 asks for six significant digits where 4 asks for four decimals.
    const struct {
        AreaRow row;
        double value;
    } rows[] = {
        {{AppStringId::AreaGroupArea, "A", AreaControl::Area, 4, "mm²"}, p.area},
        {{AppStringId::AreaGroupCentroid, "X", AreaControl::CentroidX, 4, "mm"},
         hasObject_ ? centroidX : 0.0},
        {{AppStringId{}, "Y", AreaControl::CentroidY, 4, "mm"}, hasObject_ ? centroidY : 0.0},
        {{AppStringId::AreaGroupStaticMoments, "Sx", AreaControl::StaticMomentX, -6, "mm³"}, p.sx},
        {{AppStringId{}, "Sy", AreaControl::StaticMomentY, -6, "mm³"}, p.sy},
        {{AppStringId::AreaGroupInertiaMoments, "Ix", AreaControl::InertiaX, -6, "mm⁴"}, p.ix},
        {{AppStringId{}, "Iy", AreaControl::InertiaY, -6, "mm⁴"}, p.iy},
        {{AppStringId{}, "Ixy", AreaControl::InertiaXY, -6, "mm⁴"}, p.ixy},
        {{AppStringId{}, "Ip", AreaControl::InertiaPolar, -6, "mm⁴"}, p.ip},
        {{AppStringId::AreaGroupMajorMoments, "I1", AreaControl::Principal1, -6, "mm⁴"}, p.i1},
        {{AppStringId{}, "I2", AreaControl::Principal2, -6, "mm⁴"}, p.i2},
    };
    constexpr int kRowHeight = 14;
    int top = 5;
    // Each row moves top down by 14, so the eleven rows run from 5 to 159, where the angle row
    // starts.
    for (const auto& [row, value] : rows) {
        if (row.heading != AppStringId{}) {
            AddControl(-1, new QLabel(QStringFromUtf8(AppText(row.heading))), QRect(7, top + 2, 100, 10));
        }
        AddControl(-1, new QLabel(QString::fromLatin1(row.symbol)), QRect(108, top + 2, 20, 10));
        auto* edit = AddControl(static_cast<int>(row.control), new QLineEdit(), QRect(130, top, 80, 12));
        edit->setReadOnly(true);
        LineEditField view(*edit);
        // Rounding to significant digits happens before the text is written: with precision -6 a
        // value of 1234567.8 becomes 1234570. Rows with decimals pass their value through
        // unrounded.
        const double shown =
            row.precision < 0 ? RoundToSignificantKeepUndefined(-row.precision, value) : value;
        WriteDoubleToWindow(&view, row.precision, shown);
        // The units hold characters outside ASCII, such as the superscripts, so they are decoded
        // as UTF-8, while the plain symbols can go through Latin-1.
        AddControl(-1, new QLabel(QString::fromUtf8(row.unit)), QRect(214, top + 2, 20, 10));
        top += kRowHeight;
    }

    AddControl(-1, new QLabel(QStringFromUtf8(AppText(AppStringId::AreaMajorAxisAngle))),
               QRect(7, top + 2, 100, 10));
    auto* angle =
        AddControl(static_cast<int>(AreaControl::MajorAxisAngle), new QLineEdit(), QRect(130, top, 80, 12));
    angle->setReadOnly(true);
    LineEditField angleView(*angle);
    WriteDoubleToWindow(&angleView, 3, MajorAxisAngleDeg(p.principalFrame.xAxis));
    AddControl(-1, new QLabel(QString::fromUtf8("°")), QRect(214, top + 2, 20, 10));
    top += kRowHeight + 4;

    // Both check box pointers are kept as members because accept reads their state later.
    createPoint_ = AddControl(static_cast<int>(AreaControl::CreatePoint),
                              new QCheckBox(QStringFromUtf8(AppText(AppStringId::AreaCreatePoint))),
                              QRect(7, top, 90, 10));
    createAxes_ = AddControl(static_cast<int>(AreaControl::CreateAxes),
                             new QCheckBox(QStringFromUtf8(AppText(AppStringId::AreaCreateAxes))),
                             QRect(100, top, 90, 10));
    top += 14;
    auto* close = AddControl(kDialogOkId, new QPushButton(QStringFromUtf8(AppText(AppStringId::DialogClose))),
                             QRect(178, top, 56, 14));
    close->setDefault(true);
    // accept is virtual, so connecting the base class's slot still ends in CDialogArea::accept.
    QObject::connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The height follows from the rows: top is 191 at the button, which gives 211 and leaves 6
    // units below its 14.
    SetSizeInDialogUnits(240, top + 20);
}

void CDialogArea::accept() {
    QDialog::accept();
    // Without an object the request keeps its default, both false, even if a box was ticked. The
    // boxes can still be read after the base call, which hides the dialog but does not destroy its
    // controls.
    if (hasObject_)
        request_ = {createPoint_->isChecked(), createAxes_->isChecked()};
}

AreaReportRequest RunAreaReport(DialogRunner& runner, const GObject* object, const QPoint& topLeft,
                                QWidget* parent) {
    CDialogArea dialog(object, parent);
    dialog.MoveTopLeftTo(topLeft);
    // Any result other than Accepted gives an empty request, the same answer as closing with no
    // box ticked.
    if (runner.Run(dialog) != QDialog::Accepted)
        return {};
    return dialog.Request();
}
