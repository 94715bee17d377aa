// The presets dialog: its table of controls and pictures, filling from the options, the autosave
// switch, the browse buttons and OK, which reads back only the controls the user changed.
#include "dialogs/cnc/CDialogDefaults.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppTexts.h"
#include "app/ComboFields.h"
#include "app/DialogTable.h"
#include "app/ExpressionEvaluator.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ConfigDialogControls.h"
#include "dialogs/cnc/MachineList.h"
#include "dialogs/cnc/PresetsValues.h"
#include "dialogs/objects/DialogIcons.h"
#include "dialogs/objects/DraftingPictures.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/GTextFormat.h"
#include "platform/ControlNotifications.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

namespace {

using namespace ConfigTable;
constexpr ControlKind kList = ControlKind::ListCombo;
constexpr ControlKind kBox = ControlKind::GroupBox;

constexpr int kDigitsCount = 7;
// The end marks a dimension draws, by `arrowtype`: none, filled arrow, open arrow, oblique stroke.
constexpr std::array kEndmarks = {0, 1, 2, 3};
constexpr int kBrowseButtons[] = {kPresetsTitleBlockBrowse, kPresetsConfigBrowse, kPresetsTechnoBrowse,
                                  kPresetsGCodeBrowse};

// Template 371.
constexpr ControlSpec kControls[] = {
    {-1, kBox, {7, 7, 196, 96}, S::PresetsInteraction},
    {-1, kLabel, {13, 19, 74, 8}, S::PresetsCatchRadius},
    {kPresetsCatchRadius, kEdit, {90, 17, 30, 12}},
    {-1, kLabel, {124, 19, 40, 8}, S::PresetsPixel},
    {-1, kLabel, {13, 33, 74, 8}, S::PresetsUndoRedo},
    {kPresetsUndoSteps, kEdit, {90, 31, 30, 12}},
    {-1, kLabel, {124, 33, 40, 8}, S::PresetsSteps},
    {kPresetsShowCoordinates, kCheck, {13, 47, 184, 10}, S::PresetsShowCoordinates},
    {-1, kLabel, {13, 61, 74, 8}, S::PresetsDigits},
    {kPresetsDigits, ControlKind::EditCombo, {90, 59, 30, 80}},
    {kPresetsCommandAtCursor, kCheck, {13, 75, 184, 10}, S::PresetsCommandAtCursor},
    {kPresetsInvertWheel, kCheck, {13, 88, 184, 10}, S::PresetsInvertWheel},
    {-1, kBox, {7, 106, 196, 62}, S::PresetsInitialStates},
    {kPresetsFormfinder, kCheck, {13, 118, 184, 10}, S::PresetsFormfinder},
    {kPresetsRigid, kCheck, {13, 130, 184, 20}, S::PresetsRigid},
    {kPresetsLinkedCam, kCheck, {13, 152, 184, 10}, S::PresetsLinkedCam},
    {-1, kBox, {7, 172, 196, 50}, S::PresetsAutoFolders},
    {kPresetsFolderGuide, kCheck, {13, 184, 184, 10}, S::PresetsFolderGuide},
    {kPresetsFolderDrawing, kCheck, {13, 196, 184, 10}, S::PresetsFolderDrawing},
    {kPresetsFolderCam, kCheck, {13, 208, 184, 10}, S::PresetsFolderCam},
    {-1, kBox, {7, 226, 196, 44}, S::PresetsTolerances},
    {-1, kLabel, {13, 240, 60, 8}, S::PresetsPolyline},
    {kPresetsTolPolyline, kList, {80, 238, 70, 120}},
    {-1, kLabel, {13, 254, 60, 8}, S::PresetsPolyarc},
    {kPresetsTolPolyarc, kList, {80, 252, 70, 120}},
    {-1, kBox, {7, 274, 196, 28}, S::PresetsRasterImages},
    {-1, kLabel, {13, 287, 74, 8}, S::PresetsMaxResolution},
    {kPresetsResolution, kEdit, {90, 285, 40, 12}},
    {-1, kLabel, {134, 287, 40, 8}, S::PresetsPixel},
    {-1, kBox, {210, 7, 210, 48}, S::PresetsTextGroup},
    {-1, kLabel, {216, 19, 64, 8}, S::PresetsEngraveFont},
    {kPresetsVFont, ControlKind::EditCombo, {282, 17, 76, 100}},
    {kPresetsVFontHeight, kEdit, {362, 17, 30, 12}},
    {-1, kLabel, {396, 19, 20, 8}, ObjectDialogStringId::UnitMillimetre},
    {-1, kLabel, {216, 35, 64, 8}, S::PresetsTrueTypeFont},
    {kPresetsTtFontHeight, kEdit, {362, 33, 30, 12}},
    {-1, kLabel, {396, 35, 20, 8}, ObjectDialogStringId::UnitMillimetre},
    {kPresetsDimGroup, kBox, {210, 58, 210, 80}, S::PresetsDimensioning},
    {kPresetsTextHeightLabel, kLabel, {216, 70, 50, 8}, S::PresetsDimTextHeight},
    {kPresetsTextHeight, kList, {270, 68, 50, 120}},
    {kPresetsToleranceLabel, kLabel, {216, 86, 50, 8}, S::PresetsTolerance},
    {kPresetsToleranceScale, kList, {270, 84, 50, 60}},
    {kPresetsEndmarksLabel, kLabel, {216, 102, 50, 8}, S::PresetsEndmarks},
    {kPresetsEndmarks, kList, {270, 100, 50, 60}},
    {kPresetsAccuracyLabel, kLabel, {216, 118, 50, 8}, S::PresetsAccuracy},
    {kPresetsAccuracy, kList, {270, 116, 50, 120}},
    {kPresetsArrowLengthIcon, kLabel, {350, 67, 18, 14}},
    {kPresetsArrowLength, kEdit, {370, 68, 44, 12}},
    {kPresetsExtensionIcon, kLabel, {350, 83, 18, 14}},
    {kPresetsExtension, kEdit, {370, 84, 44, 12}},
    {kPresetsGapIcon, kLabel, {350, 99, 18, 14}},
    {kPresetsGap, kEdit, {370, 100, 44, 12}},
    {-1, kBox, {210, 142, 210, 52}, S::PresetsSaveGroup},
    {kPresetsRevise, kCheck, {216, 154, 180, 10}, S::PresetsRevise},
    {-1, kLabel, {216, 168, 72, 8}, S::PresetsAutosave},
    {kPresetsAutosave, kCheck, {290, 167, 42, 10}, S::PresetsActive},
    {kPresetsAutosaveEvery, kLabel, {334, 168, 24, 8}, S::PresetsEvery},
    {kPresetsAutosaveMinutes, kEdit, {360, 166, 24, 12}},
    {kPresetsAutosaveUnit, kLabel, {388, 168, 24, 8}, S::PresetsMinutes},
    {kPresetsDeleteEmpty, kCheck, {216, 180, 180, 10}, S::PresetsDeleteEmpty},
    {-1, kLabel, {210, 198, 210, 8}, S::PresetsTitleBlock},
    {kPresetsTitleBlock, kEdit, {210, 208, 190, 12}},
    {kPresetsTitleBlockBrowse, ControlKind::Button, {402, 208, 18, 12}},
    {-1, kLabel, {210, 224, 210, 8}, S::PresetsConfigPath},
    {kPresetsConfigPath, kEdit, {210, 234, 190, 12}},
    {kPresetsConfigBrowse, ControlKind::Button, {402, 234, 18, 12}},
    {-1, kLabel, {210, 250, 210, 8}, S::PresetsTechnoPath},
    {kPresetsTechnoPath, kEdit, {210, 260, 190, 12}},
    {kPresetsTechnoBrowse, ControlKind::Button, {402, 260, 18, 12}},
    {-1, kLabel, {210, 276, 210, 8}, S::PresetsGCodePath},
    {kPresetsGCodePath, kEdit, {210, 286, 190, 12}},
    {kPresetsGCodeBrowse, ControlKind::Button, {402, 286, 18, 12}},
    {kPresetsOk, ControlKind::OkButton, {300, 308, 58, 14}, AppStringId::DialogOk},
    {kDialogCancel, ControlKind::CancelButton, {362, 308, 58, 14}, AppStringId::DialogCancel},
};

// The options the binder moves: a control left as it was shown keeps its option exactly, a
// changed number is taken only within the option's range. The paths are stored with forward
// slashes.
std::string StoredPath(const std::string& shown) {
    return SlashPath(shown);
}
constexpr PathTransform kSlashPath{nullptr, &StoredPath};

// The row of the control table with the id.
constexpr ControlSpec SpecOf(int id) {
    return ControlSpecOf(kControls, id);
}

// A float option within the range the options file keeps it in.
DialogRow<ProgramOptions> RangedRow(int id, float ProgramOptions::*member, int decimals, const char* key) {
    FieldBinding<ProgramOptions> binding = BindNumber(member, decimals);
    if (const std::optional<ProgramOptionRange> range = ProgramOptionRangeOf(key))
        binding = binding.Within(range->low, range->high);
    return {SpecOf(id), binding};
}

std::span<const DialogRow<ProgramOptions>> BoundRows() {
    using O = ProgramOptions;
    static const DialogRow<ProgramOptions> rows[] = {
        {SpecOf(kPresetsCommandAtCursor), Bind(&O::show_command)},
        {SpecOf(kPresetsInvertWheel), Bind(&O::invert_zoom)},
        {SpecOf(kPresetsFormfinder), Bind(&O::topology)},
        {SpecOf(kPresetsRigid), Bind(&O::figure)},
        {SpecOf(kPresetsLinkedCam), Bind(&O::cnc_link)},
        {SpecOf(kPresetsFolderGuide), Bind(&O::folder_guide)},
        {SpecOf(kPresetsFolderDrawing), Bind(&O::folder_drawing)},
        {SpecOf(kPresetsFolderCam), Bind(&O::folder_CAM)},
        {SpecOf(kPresetsDigits), Bind(&O::snap_digits)},
        RangedRow(kPresetsVFontHeight, &O::vfont_height, 2, "vfont_height"),
        RangedRow(kPresetsTtFontHeight, &O::ttfont_height, 2, "ttfont_height"),
        {SpecOf(kPresetsEndmarks), Bind(&O::arrowtype)},
        RangedRow(kPresetsArrowLength, &O::arrowlen, 1, "arrowlen"),
        RangedRow(kPresetsExtension, &O::dimext, 1, "dimext"),
        RangedRow(kPresetsGap, &O::dimgap, 1, "dimgap"),
        {SpecOf(kPresetsRevise), Bind(&O::revise)},
        {SpecOf(kPresetsDeleteEmpty), Bind(&O::delete_empty)},
        {SpecOf(kPresetsTitleBlock), BindPath(&O::path_titleblock, kSlashPath)},
        {SpecOf(kPresetsConfigPath), BindPath(&O::path_config, kSlashPath)},
        {SpecOf(kPresetsTechnoPath), BindPath(&O::path_techno, kSlashPath)},
        {SpecOf(kPresetsGCodePath), BindPath(&O::path_gcode, kSlashPath)},
    };
    return rows;
}

// The controls whose options the dialog moves itself (what their lists show is no plain index
// or text of the option): OK reads back those the user changed.
constexpr int kOwnValueControls[] = {
    kPresetsCatchRadius,     kPresetsUndoSteps, kPresetsShowCoordinates, kPresetsTolPolyline,
    kPresetsTolPolyarc,      kPresetsVFont,     kPresetsTtFont,          kPresetsTextHeight,
    kPresetsToleranceScale,  kPresetsAccuracy,  kPresetsResolution,      kPresetsAutosave,
    kPresetsAutosaveMinutes,
};

void AddEntries(QComboBox& combo, auto entries) {
    for (const std::string_view entry : entries)
        combo.addItem(QStringFromUtf8(entry));
}

} // namespace

CDialogDefaults::CDialogDefaults(const ProgramOptions& options, MessageService& messages,
                                 FileDialogService* files, QWidget* parent)
    : ControlDialog(parent), options_(options), messages_(messages), files_(files) {
    ::BuildControls(*this, kControls);
    AddControl(kPresetsTtFont, new QFontComboBox, {282, 33, 76, 100});
    std::vector<QWidget*> bound;
    for (const DialogRow<ProgramOptions>& row : BoundRows())
        bound.push_back(&Require<QWidget>(row.control.id));
    binder_.emplace(BoundRows(), std::move(bound));
    SetDialogFrame(*this, S::PresetsTitle, 427, 328);

    auto* digits = Control<QComboBox>(kPresetsDigits);
    for (int i = 0; i < kDigitsCount; ++i)
        digits->addItem(QString::number(i));
    AddEntries(Require<QComboBox>(kPresetsTolPolyline), kPresetsToleranceEntries);
    AddEntries(Require<QComboBox>(kPresetsTolPolyarc), kPresetsToleranceEntries);
    AddEntries(Require<QComboBox>(kPresetsAccuracy), kPresetsAccuracyEntries);
    AddEntries(Require<QComboBox>(kPresetsTextHeight), kPresetsTextHeightEntries);
    Require<QComboBox>(kPresetsToleranceScale).addItems({QStringLiteral("100%"), QStringLiteral("70%")});
    FillPictureBox(Require<QComboBox>(kPresetsEndmarks), QSize(32, 16), kEndmarks, EndMarkPicture);
    // Each length beside the picture of what it measures, its name as the picture's tip.
    for (const auto& [id, which, name] : {std::tuple{kPresetsArrowLengthIcon, 0, S::PresetsArrowLength},
                                          std::tuple{kPresetsExtensionIcon, 1, S::PresetsExtension},
                                          std::tuple{kPresetsGapIcon, 2, S::PresetsGap}}) {
        auto* picture = Control<QLabel>(id);
        picture->setPixmap(DimSizePicture(which));
        picture->setAlignment(Qt::AlignCenter);
        picture->setToolTip(QStringFromUtf8(AppText(name)));
    }
    for (const int id : kBrowseButtons) {
        auto* button = Control<QPushButton>(id);
        button->setText(QString());
        button->setIcon(FileOpenIcon());
        button->setIconSize(button->size() - QSize(4, 4));
        if (files_ == nullptr)
            button->hide();
    }

    Fill();

    if (IsLiteLevel()) {
        ShowControls(*this,
                     {kPresetsDimGroup, kPresetsTextHeightLabel, kPresetsToleranceLabel,
                      kPresetsEndmarksLabel, kPresetsAccuracyLabel, kPresetsTextHeight,
                      kPresetsToleranceScale, kPresetsEndmarks, kPresetsAccuracy, kPresetsArrowLength,
                      kPresetsExtension, kPresetsGap, kPresetsArrowLengthIcon, kPresetsExtensionIcon,
                      kPresetsGapIcon},
                     false);
    }

    ControlNotifications& notices = Notifications();
    notices.On(kPresetsAutosave, ControlNotice::Click, [this] { OnAutosave(); });
    notices.On(kPresetsTitleBlockBrowse, ControlNotice::Click,
               [this] { OnBrowseFile(kPresetsTitleBlock, false); });
    notices.On(kPresetsConfigBrowse, ControlNotice::Click,
               [this] { OnBrowseFolder(kPresetsConfigPath, S::PresetsConfigPath); });
    notices.On(kPresetsTechnoBrowse, ControlNotice::Click,
               [this] { OnBrowseFolder(kPresetsTechnoPath, S::PresetsTechnoPath); });
    notices.On(kPresetsGCodeBrowse, ControlNotice::Click, [this] { OnBrowseFile(kPresetsGCodePath, true); });
}

void CDialogDefaults::Fill() {
    const ProgramOptions& o = options_;
    binder_->Show(o);
    SetControlText(*this, kPresetsCatchRadius, PresetsCatchRadiusText(o.snap_radius));
    SetControlText(*this, kPresetsUndoSteps, std::to_string(o.max_undos));
    SetChecked(*this, kPresetsShowCoordinates, o.show_coor != 0);
    for (const auto& [id, tolerance] :
         {std::pair{kPresetsTolPolyline, o.tol_polyline}, std::pair{kPresetsTolPolyarc, o.tol_polyarc}}) {
        ComboBoxField combo(Require<QComboBox>(id));
        combo.Select(-1);
        SelectComboByValue(&combo, 4, tolerance);
    }
    ComboBoxField vectorFonts(Require<QComboBox>(kPresetsVFont));
    FillVectorFontCombo(&vectorFonts, o.vfont);
    auto* trueType = Control<QComboBox>(kPresetsTtFont);
    trueType->setCurrentIndex(trueType->findText(QStringFromUtf8(o.ttfont), Qt::MatchStartsWith));
    Require<QComboBox>(kPresetsTextHeight).setCurrentIndex(PresetsTextHeightEntry(o.dimtextheight));
    Require<QComboBox>(kPresetsToleranceScale).setCurrentIndex(o.tolscale ? 1 : 0);
    Require<QComboBox>(kPresetsAccuracy).setCurrentIndex(PresetsAccuracyEntry(o.accuracy));
    SetControlText(*this, kPresetsResolution, std::to_string(o.resolution));
    SetChecked(*this, kPresetsAutosave, o.autosave != 0);
    OnAutosave();
    for (const int id : kOwnValueControls)
        filled_.Remember(id, Require<QWidget>(id));
}

void CDialogDefaults::OnAutosave() {
    const bool on = IsChecked(*this, kPresetsAutosave);
    EnableControls(*this, {kPresetsAutosaveEvery, kPresetsAutosaveMinutes, kPresetsAutosaveUnit}, on);
    SetControlText(*this, kPresetsAutosaveMinutes,
                   on && options_.autosave != 0 ? std::to_string(options_.autosave) : std::string("?"));
}

void CDialogDefaults::OnBrowseFile(int editId, bool gcode) {
    if (files_ == nullptr)
        return;
    FileDialogRequest request;
    request.filter = gcode ? std::string("*.*|*.*||") : std::string(AppText(AppStringId::FilterNative));
    request.defaultSuffix = gcode ? std::string() : std::string("riro");
    request.proposedPath = ControlText(*this, editId);
    if (const std::optional<std::string> chosen = files_->Open(request))
        SetControlText(*this, editId, SlashPath(*chosen));
}

void CDialogDefaults::OnBrowseFolder(int editId, AppStringRef caption) {
    if (files_ == nullptr)
        return;
    FileDialogRequest request;
    request.caption = std::string(AppText(caption));
    request.proposedPath = ControlText(*this, editId);
    if (const std::optional<std::string> chosen = files_->Folder(request))
        SetControlText(*this, editId, SlashPath(*chosen));
}

bool CDialogDefaults::IsTouched(int id) const {
    const QWidget* control = Control<QWidget>(id);
    return control == nullptr || !filled_.IsShown(id, *control);
}

std::optional<double> CDialogDefaults::TypedNumber(int id, double kept) {
    auto* edit = Control<QLineEdit>(id);
    const std::string typed = edit->text().toStdString();
    // Only a text that reads whole as a number counts: "?" or "" would otherwise read as 0.
    const ExpressionReading reading = ReadExpression(typed);
    // The "no value" marker is no value to type: it would be stored and then shown as "- ? -".
    if (reading.IsWhole(typed) && std::isfinite(reading.value) && IsValueSet(reading.value))
        return reading.value;
    messages_.Show(static_cast<int32_t>(AppStringId::FieldNotANumber),
                   FormatText(std::string(AppText(AppStringId::FieldNotANumber)).c_str(), typed.c_str(),
                              FormatNumber(-6, kept).c_str()),
                   MessageButtons::Ok, MessageIcon::Warning);
    edit->setFocus();
    return std::nullopt;
}

void CDialogDefaults::accept() {
    ProgramOptions o = options_;
    // Numbers first: a refused one leaves the dialog open and nothing read.
    double catchRadius = o.snap_radius, undoSteps = o.max_undos, resolution = o.resolution;
    double autosaveMinutes = o.autosave;
    for (const auto& [id, kept, target] :
         {std::tuple{kPresetsCatchRadius, o.snap_radius, &catchRadius},
          std::tuple{kPresetsUndoSteps, double(o.max_undos), &undoSteps},
          std::tuple{kPresetsResolution, double(o.resolution), &resolution}}) {
        if (!IsTouched(id))
            continue;
        const std::optional<double> typed = TypedNumber(id, kept);
        if (!typed)
            return;
        *target = *typed;
    }
    const FieldMessageSink sink = [this](int32_t id, const std::string& text) {
        messages_.Show(id, text, MessageButtons::Ok, MessageIcon::Warning);
    };
    if (!binder_->Accept(sink))
        return;
    const bool autosaveOn = IsChecked(*this, kPresetsAutosave);
    if (autosaveOn && (IsTouched(kPresetsAutosave) || IsTouched(kPresetsAutosaveMinutes))) {
        const std::optional<double> typed = TypedNumber(kPresetsAutosaveMinutes, o.autosave);
        if (!typed)
            return;
        autosaveMinutes = PresetsWholeNumber(std::fabs(*typed), 0, kPresetsMaxAutosaveMinutes);
    }
    const std::string exchange = SlashPath(ControlText(*this, kPresetsGCodePath));
    if (!binder_->ShownOf(kPresetsGCodePath).IsShown(Require<QWidget>(kPresetsGCodePath)) &&
        !IsGCodeExchangePath(exchange)) {
        messages_.Show(static_cast<int32_t>(S::PresetsNotProgramFile),
                       FormatText(std::string(AppText(S::PresetsNotProgramFile)).c_str(), exchange.c_str()),
                       MessageButtons::Ok, MessageIcon::Warning);
        Require<QLineEdit>(kPresetsGCodePath).setFocus();
        return;
    }

    o = binder_->Read(o);
    if (IsTouched(kPresetsCatchRadius))
        o.snap_radius = std::clamp(catchRadius, kPresetsMinCatchRadius, kPresetsMaxCatchRadius);
    if (IsTouched(kPresetsUndoSteps))
        o.max_undos = PresetsWholeNumber(undoSteps, 0, kPresetsMaxUndoSteps);
    if (IsTouched(kPresetsResolution))
        o.resolution = PresetsWholeNumber(resolution, kPresetsMinResolution, kPresetsMaxResolution);
    for (const auto& [id, tolerance] :
         {std::pair{kPresetsTolPolyline, &o.tol_polyline}, std::pair{kPresetsTolPolyarc, &o.tol_polyarc}}) {
        ComboBoxField combo(Require<QComboBox>(id));
        if (IsTouched(id) && combo.SelectedIndex() >= 0)
            *tolerance = ReadDoubleFromCombo(&combo);
    }
    if (IsTouched(kPresetsShowCoordinates))
        o.show_coor = IsChecked(*this, kPresetsShowCoordinates) ? 1 : 0;
    const auto selected = [this](int id) { return Require<QComboBox>(id).currentIndex(); };
    if (IsTouched(kPresetsVFont)) {
        ComboBoxField combo(Require<QComboBox>(kPresetsVFont));
        o.vfont = ReadTextFromCombo(&combo);
    }
    if (IsTouched(kPresetsTtFont))
        o.ttfont = Require<QComboBox>(kPresetsTtFont).currentText().toStdString();
    if (IsTouched(kPresetsTextHeight))
        o.dimtextheight = static_cast<float>(PresetsTextHeightOfEntry(selected(kPresetsTextHeight)));
    if (IsTouched(kPresetsToleranceScale))
        o.tolscale = selected(kPresetsToleranceScale) > 0;
    if (IsTouched(kPresetsAccuracy))
        o.accuracy = PresetsAccuracyOfEntry(selected(kPresetsAccuracy));
    o.autosave = autosaveOn ? static_cast<int32_t>(autosaveMinutes) : 0;
    // The operator options delete_bool and parametric have no control here and keep their
    // values: set in the options file, they would otherwise be switched back on by an OK that
    // changed nothing the user could see.
    options_ = std::move(o);
    ControlDialog::accept();
}

std::optional<ProgramOptions> RunPresetsDialog(DialogRunner& runner, MessageService& messages,
                                               FileDialogService* files, const ProgramOptions& options,
                                               QWidget* parent) {
    CDialogDefaults dialog(options, messages, files, parent);
    if (runner.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.WorkingCopy();
}
