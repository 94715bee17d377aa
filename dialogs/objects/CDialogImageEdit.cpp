// The raster image property dialog.
#include "dialogs/objects/CDialogImageEdit.h"

#include <array>
#include <cmath>
#include <numbers>

#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "app/AppTexts.h"
#include "app/document/QuillmarDoc.h"
#include "dialogs/objects/DialogIcons.h"
#include "dialogs/objects/ImageProportions.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/TypedDialogFactory.h"
#include "kernel/GeoAssert.h"
#include "model/GImage.h"
#include "platform/FileDialogService.h"

namespace {

using Row = DialogRow<ImageFields>;

// Edits a raster image: its position, angle, size, scaling, opacity and picture file. While the
// dialog is open the image object stays untouched; a chosen file, the proportions and the opacity
// percentage are kept in members. Leaving the length, width or scaling field recomputes the
// related fields through the proportion helpers. On OK each field is compared with what was shown,
// untouched ones fall back to the image's exact values, and the image is written only when a
// difference remains. A negative scaling stands for a mirrored image throughout.
constexpr std::array kImageRows = {
    Row{{kObjectFrame, ControlKind::GroupBox, {7, 91, 196, 44}, ObjectDialogStringId::PointPosition}},
    Row{{-1, ControlKind::Label, {14, 104, 8, 8}, AppStringId::CoordinateX}},
    Row{{kImageX, ControlKind::Edit, {24, 102, 70, 12}}, BindNumber(&ImageFields::x, 4)},
    Row{{-1, ControlKind::Label, {104, 104, 8, 8}, AppStringId::CoordinateY}},
    Row{{kImageY, ControlKind::Edit, {114, 102, 70, 12}}, BindNumber(&ImageFields::y, 4)},
    Row{{-1, ControlKind::Label, {14, 120, 36, 8}, ObjectDialogStringId::AngleLabel}},
    Row{{kImageAngle, ControlKind::Edit, {54, 118, 60, 12}}, BindNumber(&ImageFields::angleDeg, 4)},
    Row{{-1, ControlKind::GroupBox, {7, 138, 196, 106}, ObjectDialogStringId::ImageGroup}},
    Row{{-1, ControlKind::Label, {14, 152, 30, 8}, ObjectDialogStringId::ImageFileLabel}},
    Row{{kImageFile, ControlKind::Edit, {46, 150, 120, 12}, AppStringRef{}, kControlReadOnly}},
    Row{{kImageFileButton, ControlKind::Button, {170, 148, 16, 16}}},
    Row{{kImagePixelSize, ControlKind::Label, {46, 166, 100, 8}}},
    Row{{-1, ControlKind::Label, {14, 180, 70, 8}, ObjectDialogStringId::ImageLengthX}},
    Row{{kImageLength, ControlKind::Edit, {86, 178, 60, 12}}, BindNumber(&ImageFields::length, 4)},
    Row{{-1, ControlKind::Label, {14, 196, 70, 8}, ObjectDialogStringId::ImageWidthY}},
    Row{{kImageWidth, ControlKind::Edit, {86, 194, 60, 12}}, BindNumber(&ImageFields::width, 4)},
    Row{{-1, ControlKind::Label, {14, 212, 70, 8}, ObjectDialogStringId::ImageWidthScaling}},
    Row{{kImageScaling, ControlKind::Edit, {86, 210, 60, 12}}, BindNumber(&ImageFields::scalingPercent, 2)},
    Row{{kImageFix, ControlKind::CheckBox, {160, 211, 30, 10}}, Bind(&ImageFields::fixed)},
    Row{{-1, ControlKind::Label, {14, 228, 56, 8}, ObjectDialogStringId::ImageOpacity}},
    Row{{kImageOpacityText, ControlKind::Label, {160, 228, 30, 8}}},
};

constexpr ObjectDialogLayout kImageLayout{
    kImageDialogId, ObjectDialogStringId::RasterImagePropertiesTitle, 210, 270, QPoint(7, 7),
    QPoint(93, 250)};

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Units after the fields; the same words in every language.
struct UnitLabel {
    const char* text;
    QRect rect;
};
// Each unit sits just right of its field: the angle field ends at x 114 and its degree sign starts
// at 118.
constexpr std::array kUnits = {UnitLabel{"°", {118, 120, 10, 8}}, UnitLabel{"mm", {148, 180, 16, 8}},
                               UnitLabel{"mm", {148, 196, 16, 8}}, UnitLabel{"%", {148, 212, 10, 8}}};

// A function, not a constant, so that each comparison uses the value gTolerance has at that
// moment.
double Fine() {
    return 0.01 * gTolerance;
}

} // namespace

CDialogImageEdit::CDialogImageEdit(GCNCKernova& model, std::unique_ptr<GImage> image)
    : CDialogObjectEdit(model, std::move(image), kImageLayout), fields_(*this, kImageRows) {
    // The unit texts are decoded as UTF-8 because the degree sign takes more than one byte.
    for (const UnitLabel& unit : kUnits)
        AddControl(-1, new QLabel(QString::fromUtf8(unit.text)), unit.rect);
    Require<QCheckBox>(kImageFix).setText(QStringLiteral("fix"));
    auto* slider = AddControl(kImageOpacity, new QSlider(Qt::Horizontal), QRect(74, 226, 80, 12));
    slider->setRange(0, 100);
    // A page step of 1 matches the single percent that OnOpacityAction adds or subtracts, so the
    // slider and the label move by the same amount.
    slider->setPageStep(1);
    QObject::connect(slider, &QAbstractSlider::actionTriggered, this,
                     [this](int action) { OnOpacityAction(action); });
    QObject::connect(slider, &QAbstractSlider::sliderReleased, this, [this] { OnOpacityReleased(); });
    auto* fileButton = Control<QPushButton>(kImageFileButton);
    fileButton->setText(QString());
    fileButton->setIcon(FileOpenIcon());
    // Four units smaller than the button each way, so the icon leaves a margin inside it.
    fileButton->setIconSize(fileButton->size() - QSize(4, 4));
    Notifications().On(kImageFileButton, ControlNotice::Click, [this] { OnFileButton(); });
    // The size fields react when they are left, not on each keystroke, so a half-typed number does
    // not change its neighbours.
    Notifications().On(kImageLength, ControlNotice::FocusOut, [this] { OnLengthLeft(); });
    Notifications().On(kImageWidth, ControlNotice::FocusOut, [this] { OnWidthLeft(); });
    Notifications().On(kImageScaling, ControlNotice::FocusOut, [this] { OnScalingLeft(); });
    // Scaling can be typed only while the proportions are fixed; this keeps the field in step with
    // the box after opening, as InitDialog does at the start.
    Notifications().On(kImageFix, ControlNotice::Click, [this] {
        Require<QLineEdit>(kImageScaling).setEnabled(Require<QCheckBox>(kImageFix).isChecked());
    });
    // The picture's line style does not exist: its box is not shown.
    Require<QWidget>(kObjectLineStyle).hide();
}

CDialogImageEdit::~CDialogImageEdit() = default;

GImage& CDialogImageEdit::Image() const {
    return static_cast<GImage&>(*Object());
}

void CDialogImageEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    // File dialogs already set are kept. Otherwise they come from the document, and the pointer
    // stays null when the model is not a QuillmarDoc.
    if (files_ == nullptr) {
        if (auto* document = dynamic_cast<QuillmarDoc*>(&Model()))
            files_ = document->files;
    }
    const GImage& image = Image();
    const GeoAxes frame = image.GetFrameCopy();
    aspect_ = image.Aspect();
    lengthPerWidth_ = LengthPerWidthOf(aspect_, image.Ratio());
    // Cut to a whole percent, so an opacity of 0.456 shows as 45. The shown percentage is
    // remembered so that OnOk can tell a moved slider from this loss of digits.
    opacityPercent_ = static_cast<int>(image.Opacity() * 100.0);
    shownOpacityPercent_ = opacityPercent_;
    // The sign carries the mirroring: a ratio of 0.5 shows as 50, or as -50 when the frame is
    // mirrored.
    const double scaling = image.Ratio() * (frame.mirrored != 0 ? -100.0 : 100.0);
    fields_.Show({frame.origin.x, frame.origin.y,
                  GeoAngleOf(frame.xAxis.y, frame.xAxis.x) * kDegreesPerRadian, image.DisplayedLength(),
                  image.DisplayedWidth(), scaling, image.IsFixed()});
    Require<QLineEdit>(kImageFile).setText(QString::fromStdString(image.FileName()));
    // Set after the base has initialised, because this field needs both conditions: an editable
    // geometry frame and fixed proportions.
    Require<QLineEdit>(kImageScaling).setEnabled(image.IsFixed() && GeometryFrameEnabled());
    Require<QSlider>(kImageOpacity).setValue(opacityPercent_);
    // Setting the slider's value from code raises neither of the two signals connected in the
    // constructor, so the label is written here.
    ShowOpacityPercent();
    int width = 0;
    int height = 0;
    // The model's image list is asked first. Only when it leaves both sizes at zero is the file
    // itself asked for its dimensions.
    if (const std::shared_ptr<GImageList> cache = Model().ImageList())
        cache->PixelSize(image.FileName(), width, height);
    if (width == 0 && height == 0 && !image.FileName().empty()) {
        const QSize size = QImageReader(QString::fromStdString(image.FileName())).size();
        // Qt reports an invalid size as -1 by -1 when it cannot tell the dimensions; the lower
        // limit turns that into 0x0.
        width = std::max(0, size.width());
        height = std::max(0, size.height());
    }
    ShowPixelSize(width, height);
}

void CDialogImageEdit::ShowPixelSize(int width, int height) {
    Require<QLabel>(kImagePixelSize).setText(QStringLiteral("%1x%2").arg(width).arg(height));
}

void CDialogImageEdit::ShowOpacityPercent() {
    // Only %1 is a placeholder; the second percent sign is printed, giving for example 45%.
    Require<QLabel>(kImageOpacityText).setText(QStringLiteral("%1%").arg(opacityPercent_));
}

void CDialogImageEdit::Write(int id, double value) {
    ShowNumber(Require<QLineEdit>(id), value, 4);
}

// Choosing a file updates the members and the display only. The image gets the new name in OnOk,
// so Cancel leaves it with the old one.
void CDialogImageEdit::OnFileButton() {
    // The file dialogs come from the document (or the opener); a dialog without them is a program
    // fault, never a reason to open the desktop's own file dialog behind a test's back.
    GEO_ASSERT(files_ != nullptr, "the picture dialog needs the document's file dialogs");
    const std::optional<std::string> chosen =
        files_->Open({std::string(), std::string(AppText(AppStringId::FilterPictures)), std::string(), {}});
    if (!chosen)
        return;
    // The picture is read here once, so that a file that cannot be read changes nothing.
    QImageReader reader(QString::fromStdString(*chosen));
    const QImage picture = reader.read();
    // The height is tested because it is the divisor of the aspect below. On failure the earlier
    // file, aspect and size display remain in place.
    if (picture.isNull() || picture.height() == 0) {
        ObjectDialogMessageSink(Model(), Runner())(
            static_cast<int32_t>(ObjectDialogStringId::ImageNotLoaded),
            std::string(AppText(ObjectDialogStringId::ImageNotLoaded)) + "\n" + *chosen);
        return;
    }
    newFile_ = *chosen;
    // The cast makes this a floating-point division: 640 by 480 gives 1.333, not 1.
    aspect_ = static_cast<double>(picture.width()) / picture.height();
    // The proportion starts again from the new picture. The length and width fields keep their
    // numbers until one of the size fields is left.
    lengthPerWidth_ = aspect_;
    Require<QLineEdit>(kImageFile).setText(QString::fromStdString(*chosen));
    ShowPixelSize(picture.width(), picture.height());
}

void CDialogImageEdit::OnLengthLeft() {
    // All fields are read before any is written, so the calculation and the sign below rest on
    // what the user typed.
    const ImageFields read = fields_.Read();
    const ProportionUpdate update = LengthLeft(read.length, read.width, aspect_, lengthPerWidth_,
                                               Require<QCheckBox>(kImageFix).isChecked());
    if (update.width)
        Write(kImageWidth, *update.width);
    // The helper's percentage takes the sign of the scaling field, which keeps a mirrored image
    // mirrored: a result of 50 beside a field of -100 is written as -50.
    if (update.scalingPercent)
        Write(kImageScaling, std::copysign(*update.scalingPercent, read.scalingPercent));
    // The update holds only what has to change; without a new proportion the present one stays.
    lengthPerWidth_ = update.lengthPerWidth.value_or(lengthPerWidth_);
}

// The same exchange as in OnLengthLeft with the roles swapped: the width leads and the length
// follows.
void CDialogImageEdit::OnWidthLeft() {
    const ImageFields read = fields_.Read();
    const ProportionUpdate update = WidthLeft(read.length, read.width, aspect_, lengthPerWidth_,
                                              Require<QCheckBox>(kImageFix).isChecked());
    if (update.length)
        Write(kImageLength, *update.length);
    if (update.scalingPercent)
        Write(kImageScaling, std::copysign(*update.scalingPercent, read.scalingPercent));
    lengthPerWidth_ = update.lengthPerWidth.value_or(lengthPerWidth_);
}

// The fix box is not passed on, since this field is enabled only while the box is ticked. The
// length stays, and the width follows the new scaling.
void CDialogImageEdit::OnScalingLeft() {
    const ImageFields read = fields_.Read();
    const ProportionUpdate update =
        ScalingLeft(read.scalingPercent, read.length, read.width, aspect_, lengthPerWidth_);
    lengthPerWidth_ = update.lengthPerWidth.value_or(lengthPerWidth_);
    if (update.width)
        Write(kImageWidth, *update.width);
}

// Qt sends this signal before the slider's value changes, so the percentage is counted here
// instead of being read from the slider. From 40 a page step gives 41 or 39, held within 0 to 100.
void CDialogImageEdit::OnOpacityAction(int action) {
    if (action == QAbstractSlider::SliderPageStepSub)
        opacityPercent_ = std::max(0, opacityPercent_ - 1);
    else if (action == QAbstractSlider::SliderPageStepAdd)
        opacityPercent_ = std::min(100, opacityPercent_ + 1);
    else
        return;
    ShowOpacityPercent();
}

// A drag is taken over once, at release, from the position of the handle.
void CDialogImageEdit::OnOpacityReleased() {
    opacityPercent_ = Require<QSlider>(kImageOpacity).sliderPosition();
    ShowOpacityPercent();
}

void CDialogImageEdit::accept() {
    // Without an object there are no values to check, and the call goes straight to the base.
    if (Object() != nullptr && !fields_.AcceptTypedNumbers(ObjectDialogMessageSink(Model(), Runner())))
        return;
    CDialogObjectEdit::accept();
}

void CDialogImageEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    GImage& image = Image();
    const GeoAxes frame = image.GetFrameCopy();
    const ImageFields read = fields_.Read();
    // The reference for deciding which fields the user edited. Comparing with the shown values,
    // not with the image, keeps digits lost in the display from looking like an edit.
    const ImageFields& shown = fields_.Shown();
    const bool mirroredNow = frame.mirrored != 0;
    const bool scalingTyped = read.scalingPercent != shown.scalingPercent;
    // A typed -50 gives a ratio of 0.5 and a mirrored image. If the scaling was not touched, both
    // the exact ratio and the present mirroring are kept.
    const double ratio = scalingTyped ? std::abs(read.scalingPercent) / 100.0 : image.Ratio();
    const bool mirrored = scalingTyped ? read.scalingPercent < 0.0 : mirroredNow;
    // Collects whatever needs a new frame. A flipped sign of the scaling belongs here because
    // mirroring is stored in the frame, not in the ratio.
    const bool placed =
        read.x != shown.x || read.y != shown.y || read.angleDeg != shown.angleDeg || mirrored != mirroredNow;
    const int sliderPercent = Require<QSlider>(kImageOpacity).value();
    // With 0.456 shown as 45, an untouched slider keeps 0.456, while moving it to 60 gives 0.6.
    const double opacity = sliderPercent != shownOpacityPercent_ ? sliderPercent / 100.0 : image.Opacity();
    const double length = read.length != shown.length ? read.length : image.DisplayedLength();
    const double width = read.width != shown.width ? read.width : image.DisplayedWidth();
    // Sizes, ratio and opacity are compared with a fine tolerance, the frame through `placed`, and
    // a chosen file by name, so picking the same file again is no change by itself.
    const bool changed =
        AttributesChanged(after) || placed || GeoDiffersBy(length, image.DisplayedLength(), Fine()) ||
        GeoDiffersBy(width, image.DisplayedWidth(), Fine()) || GeoDiffersBy(ratio, image.Ratio(), Fine()) ||
        GeoDiffersBy(opacity, image.Opacity(), Fine()) || read.fixed != image.IsFixed() ||
        (newFile_ && *newFile_ != image.FileName());
    if (!changed)
        return;
    ObjectAttributesApply(image, after);
    if (newFile_)
        image.SetFileName(*newFile_);
    image.SetLength(length);
    image.SetWidth(width);
    image.SetRatio(ratio);
    // Comes after length, width and ratio are set, so that it works from the new values.
    image.UpdateCorners();
    image.SetFixed(read.fixed);
    image.SetOpacity(opacity);
    // An image that was not moved, turned or mirrored keeps its frame exactly, with no rebuild
    // from an angle.
    if (placed) {
        const double angle = read.angleDeg != shown.angleDeg ? read.angleDeg / kDegreesPerRadian
                                                             : GeoAngleOf(frame.xAxis.y, frame.xAxis.x);
        // Each coordinate falls back to the old origin when its field was not edited, and z, which
        // has no field, is carried over.
        GeoAxes placement =
            GeoAxesFromAngle(GeoVec3{read.x != shown.x ? read.x : frame.origin.x,
                                     read.y != shown.y ? read.y : frame.origin.y, frame.origin.z},
                             angle);
        // The frame is rebuilt from an angle alone, so mirroring has to be put back: the flag is
        // set and the y axis reversed. At angle 0 the axis (0, 1) becomes (0, -1).
        if (mirrored) {
            placement.mirrored = 1;
            placement.yAxis = GeoVec3Negated(placement.yAxis);
        }
        image.SetFrame(placement);
    }
    // Left until file name, size, opacity and frame are all in place, so the bitmap is refreshed
    // once for the finished state.
    image.RefreshBitmap();
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeImageDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeDialogFor<CDialogImageEdit, GImage>(model, std::move(object));
}
