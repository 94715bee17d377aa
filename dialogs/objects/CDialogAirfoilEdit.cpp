// The airfoil property dialog.
#include "dialogs/objects/CDialogAirfoilEdit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "app/GGDIDevice.h"
#include "app/document/QuillmarDoc.h"
#include "dialogs/objects/DialogIcons.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/ShapePreview.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "model/ProgramOptions.h"
#include "platform/FileDialogService.h"
#include "shapes/AirfoilList.h"
#include "shapes/GAirfoil.h"

namespace {

// Edits an airfoil's placement, mirroring, profile, length, thickness scale and tolerance. The
// constructor builds the controls, InitDialog fills them from the object, and OnOk reads them
// back, compares them with the object and writes the result. The preview never touches the object:
// it draws a temporary airfoil from the profile and thickness fields. A loaded profile file renews
// the list at once, while its path waits in loadedPath_ until CommitProgramData.
constexpr double kDegree = std::numbers::pi / 180.0;

// Positions count from the corner given to BuildAt, not from the dialog's corner. Rows with id -1
// are the captions and the group box.
constexpr std::array kAirfoilControls = {
    ControlSpec{
        kAirfoilMirrored, ControlKind::CheckBox, {130, 30, 62, 10}, ObjectDialogStringId::AirfoilMirrored},
    ControlSpec{-1, ControlKind::GroupBox, {0, 50, 196, 78}, ObjectDialogStringId::AirfoilGeometry},
    ControlSpec{-1, ControlKind::Label, {7, 66, 72, 8}, ObjectDialogStringId::PulleyProfile},
    ControlSpec{kAirfoilProfile, ControlKind::EditCombo, {81, 64, 86, 80}},
    ControlSpec{kAirfoilLoad, ControlKind::Button, {170, 63, 18, 14}},
    ControlSpec{-1, ControlKind::Label, {7, 82, 72, 8}, ObjectDialogStringId::LengthLabel},
    ControlSpec{kAirfoilLength, ControlKind::Edit, {81, 80, 60, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 98, 72, 8}, ObjectDialogStringId::ThicknessScaling},
    ControlSpec{kAirfoilThickness, ControlKind::Edit, {81, 96, 60, 12}},
    ControlSpec{-1, ControlKind::Label, {144, 98, 10, 8}, ObjectDialogStringId::PercentSign},
    ControlSpec{-1, ControlKind::Label, {7, 114, 72, 8}, ObjectDialogStringId::AirfoilTolerance},
    ControlSpec{kAirfoilTolerance, ControlKind::Edit, {81, 112, 60, 12}},
};

constexpr ObjectDialogLayout kAirfoilLayout{
    kAirfoilDialogId, ObjectDialogStringId::AirfoilPropertiesTitle, 410, 266, QPoint(7, 7), QPoint(93, 246)};
constexpr QPoint kFillAt(7, 91);

// The airfoil placed as the dialog's fields say: turned to the angle at (x, y, 0), and turned
// over about its chord when mirrored (its y and z axes reversed).
GeoAxes AirfoilPlacement(double x, double y, double angle, bool mirrored) {
    // The angle is in radians here; OnOk converts the field's degrees first.
    GeoAxes frame = GeoAxesFromAngle({x, y, 0.0}, angle);
    // A half turn about the chord keeps the origin and the x axis and points z downwards, which is
    // the sign InitDialog reads back as mirrored.
    if (mirrored)
        GeoAxesRotateAboutAxis(frame, std::numbers::pi, GeoGrd(frame.origin, frame.xAxis));
    return frame;
}

} // namespace

// Builds and wires the controls only; their contents come with InitDialog.
CDialogAirfoilEdit::CDialogAirfoilEdit(GCNCKernova& model, std::unique_ptr<GAirfoil> airfoil)
    : CDialogFormEdit(model, std::move(airfoil), kAirfoilLayout, kFillAt) {
    BuildPlacement({7, 110});
    BuildAt(kAirfoilControls, {7, 110});
    preview_ =
        AddControl(kAirfoilPreview, new ShapePreview([this](GGDIDevice& device) { DrawSketch(device); }),
                   QRect(210, 7, 193, 230));
    auto* load = Control<QPushButton>(kAirfoilLoad);
    load->setIcon(FileOpenIcon());
    load->setToolTip(QString::fromUtf8(AppText(ObjectDialogStringId::LoadProfiles)));
    // Enter in a field stays OK's, also after the button had the focus.
    load->setAutoDefault(false);
    Notifications().On(kAirfoilLoad, ControlNotice::Click, [this] { OnLoadProfiles(); });
    Notifications().On(kAirfoilProfile, ControlNotice::SelectionChange, [this] { preview_->update(); });
    // The sketch follows the thickness once the field is left. Length and tolerance need no such
    // hook, because DrawSketch uses fixed numbers for them.
    OnLeave(kAirfoilThickness, [this] { preview_->update(); });
}

CDialogAirfoilEdit::~CDialogAirfoilEdit() = default;

// The cast holds because the constructor accepts nothing but a GAirfoil. Without an object this
// must not be called, so InitDialog checks for one first.
GAirfoil& CDialogAirfoilEdit::Airfoil() const {
    return static_cast<GAirfoil&>(*Object());
}

// The box is editable, so this may be a typed name that is not in the list.
std::string CDialogAirfoilEdit::ProfileText() const {
    return Require<QComboBox>(kAirfoilProfile).currentText().toStdString();
}

// Sorts a copy of the names, leaving the airfoil list in its own order. Clearing the box drops the
// current choice, so callers select a profile afterwards.
void CDialogAirfoilEdit::FillProfiles() {
    std::vector<std::string> names;
    for (size_t i = 0; i < AirfoilListCount(); ++i)
        names.push_back(AirfoilListName(i));
    std::sort(names.begin(), names.end());
    auto* profiles = Control<QComboBox>(kAirfoilProfile);
    profiles->clear();
    for (const std::string& name : names)
        profiles->addItem(QString::fromUtf8(name));
}

void CDialogAirfoilEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    FillProfiles();
    // Without an object the profile list is still filled, but the fields are not.
    if (Object() == nullptr)
        return;
    const GeoAxes& placement = Airfoil().GetPlacement();
    ShowPlacement(placement);
    Require<QCheckBox>(kAirfoilMirrored).setChecked(placement.zAxis.z < 0.0);
    auto* profiles = Control<QComboBox>(kAirfoilProfile);
    const QString name = QString::fromUtf8(Airfoil().Profile().name);
    // A profile missing from the list gives index -1, which selects nothing; setting the text
    // afterwards still shows the object's own name.
    profiles->setCurrentIndex(profiles->findText(name));
    profiles->setEditText(name);
    ShowNumber(kAirfoilLength, Airfoil().Length(), 3);
    // Stored as a factor and shown in percent: 1.2 appears as 120, and OnOk divides by 100 again.
    ShowNumber(kAirfoilThickness, Airfoil().ThicknessScale() * 100.0, 3);
    ShowNumber(kAirfoilTolerance, Airfoil().Tolerance(), 3);
}

// Ends without a message when the model offers no file service or the user cancels the file
// choice.
void CDialogAirfoilEdit::OnLoadProfiles() {
    auto* document = dynamic_cast<QuillmarDoc*>(&Model());
    if (document == nullptr || document->files == nullptr)
        return;
    FileDialogRequest request;
    request.filter = AppText(ObjectDialogStringId::AirfoilFileFilter);
    request.defaultSuffix = "txt";
    const std::optional<std::string> path = document->files->Open(request);
    if (!path)
        return;
    std::vector<std::string> refused;
    // A failed load is reported and leaves the box and loadedPath_ as they were. A successful one
    // may still have refused some profiles; these are listed in a message, and the rest of the
    // method goes on.
    if (!AirfoilListLoad(*path, &refused)) {
        MessageSink()(static_cast<int32_t>(ObjectDialogStringId::AirfoilLoadFailed),
                      std::string(AppText(ObjectDialogStringId::AirfoilLoadFailed)) + "\n" + *path);
        return;
    }
    loadedPath_ = *path;
    if (!refused.empty()) {
        std::string text(AppText(ObjectDialogStringId::AirfoilProfilesRefused));
        for (const std::string& line : refused)
            text += "\n" + line;
        MessageSink()(static_cast<int32_t>(ObjectDialogStringId::AirfoilProfilesRefused), text);
    }
    FillProfiles();
    // The refill dropped the earlier choice, so the first name in sorted order is taken. The
    // sketch is then redrawn explicitly, since index 0 may already be current and would signal no
    // change.
    Require<QComboBox>(kAirfoilProfile).setCurrentIndex(0);
    preview_->update();
}

void CDialogAirfoilEdit::CommitProgramData() {
    // Without a successful load in this dialog the option keeps its present value.
    if (loadedPath_)
        gProgramOptions.path_airfoils = *loadedPath_;
}

void CDialogAirfoilEdit::DrawSketch(GGDIDevice& device) {
    sketched_ = ProfileText();
    const std::optional<double> thickness = Reading(kAirfoilThickness);
    GAirfoil sketch(sketched_, GeoAxesInitIdentity(), "");
    // The sketch always has length 100, whatever the length field says. An unreadable thickness
    // counts as 100 percent, and 150 gives the factor 1.5.
    sketch.SetParams(sketched_, 100.0, thickness.value_or(100.0) / 100.0, 1.0);
    GBox2 box;
    // Leaves 10 units free on either side of the 100-unit profile.
    box.xmin = -10.0f;
    box.xmax = 110.0f;
    box.ymin = -13.5f;
    box.ymax = 28.5f;
    device.FitBox(box);
    GPen pen;
    pen.SetColourStyle(GColour(0, 0, 0, 0xFF), 4, 2);
    // The previous pen is kept and put back after the chord line, so that the airfoil is not drawn
    // with the line's pen.
    const GPen before = device.SwapPen(pen);
    device.DrawSegment(GeoSegMakeLineXY(-5, 0, 105, 0));
    device.SwapPen(before);
    sketch.SetLayer(0);
    sketch.Draw(device);
}

void CDialogAirfoilEdit::OnOk() {
    // This refers to the object's own placement, so all comparisons must be done before
    // SetPlacement.
    const GeoAxes& placement = Airfoil().GetPlacement();
    const auto [x, y, angleDeg] = EditedPlacementFields();
    const double angle = angleDeg * kDegree;
    const bool mirrored = Require<QCheckBox>(kAirfoilMirrored).isChecked();
    const std::string name = ProfileText();
    const double length = Number(kAirfoilLength);
    const double thickness = Number(kAirfoilThickness) / 100.0;
    const double tolerance = Number(kAirfoilTolerance);
    // The angle is compared at finer digits than the lengths because it is in radians, where 0.001
    // degree is only about 0.0000175. Mirroring and name must match exactly.
    const bool changed = GeoDiffersAtDigits(4, x, placement.origin.x) ||
                         GeoDiffersAtDigits(4, y, placement.origin.y) ||
                         GeoDiffersAtDigits(6, angle, GeoVec3AngleXY(placement.xAxis)) ||
                         mirrored != (placement.zAxis.z < 0.0) || name != Airfoil().Profile().name ||
                         GeoDiffersAtDigits(4, length, Airfoil().Length()) ||
                         GeoDiffersAtDigits(4, thickness, Airfoil().ThicknessScale()) ||
                         GeoDiffersAtDigits(4, tolerance, Airfoil().Tolerance());
    // When the common part is refused, neither the placement nor the parameters are written.
    if (!WriteCommon(changed))
        return;
    Airfoil().SetPlacement(AirfoilPlacement(x, y, angle, mirrored));
    Airfoil().SetParams(name, length, thickness, tolerance);
}

// Pairs the dialog with GAirfoil, the type that the cast in Airfoil() relies on.
std::unique_ptr<ObjectEditDialog> MakeAirfoilDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogAirfoilEdit, GAirfoil>(model, std::move(object));
}
