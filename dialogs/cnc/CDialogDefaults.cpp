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
#include "app/DialogBinderRows.h"
#include "app/DialogTable.h"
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

// The digits list offers 0 to 6, the entry text being the number itself.
constexpr int kDigitsCount = 7;
// The end marks a dimension draws, by `arrowtype`: none, filled arrow, open arrow, oblique stroke.
constexpr std::array kEndmarks = {0, 1, 2, 3};
// The constructor gives these buttons their icon in one loop and hides them together when there is
// no file service.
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

// The options the binders move: a control left as it was shown keeps its option exactly, a
// changed number is taken only within the option's range (the counts held to it). The paths are
// stored with forward slashes.
std::string StoredPath(const std::string& shown) {
    // The browse handlers and the check in accept use the same conversion, so a path is compared
    // and stored in one form.
    return SlashPath(shown);
}
// Only the way from the shown text to the stored one has a function; the other slot stays null.
constexpr PathTransform kSlashPath{nullptr, &StoredPath};

// The true-type font list, a font list of Qt's that the dialog places itself.
constexpr ControlSpec kTrueTypeFontSpec{kPresetsTtFont, ControlKind::EditCombo, {282, 33, 76, 100}};

// The row of the control table with the id.
constexpr ControlSpec SpecOf(int id) {
    // The true-type list has no row in kControls, so a search there would not find it. Its own
    // spec is returned instead, which lets BoundRows treat it like the other controls.
    return id == kPresetsTtFont ? kTrueTypeFontSpec : ControlSpecOf(kControls, id);
}

// A float option within the range the options file keeps it in.
DialogRow<ProgramOptions> RangedRow(int id, float ProgramOptions::*member, int decimals, const char* key) {
    // The key is passed as text beside the member because a member pointer carries no name to look
    // the range up with. The two have to name the same option, or the field is held to the range
    // of another one.
    FieldBinding<ProgramOptions> binding = BindNumber(member, decimals);
    // A key without a range leaves the number unlimited. With one, a changed number outside it is
    // refused, since Clamped is not asked for here; the undo steps and the resolution are instead
    // moved to the nearest limit.
    if (const std::optional<ProgramOptionRange> range = ProgramOptionRangeOf(key))
        binding = binding.Within(range->low, range->high);
    return {SpecOf(id), binding};
}

std::span<const DialogRow<ProgramOptions>> BoundRows() {
    using O = ProgramOptions;
    // The array is static, so the span returned stays valid after the call and the table is built
    // only once. A row here is enough for an option to be shown, checked and read back, provided
    // the control displays the option's own value; values needing conversion go through
    // PresetsForms.
    static const DialogRow<ProgramOptions> rows[] = {
        {SpecOf(kPresetsCommandAtCursor), Bind(&O::show_command)},
        {SpecOf(kPresetsInvertWheel), Bind(&O::invert_zoom)},
        {SpecOf(kPresetsFormfinder), Bind(&O::topology)},
        {SpecOf(kPresetsRigid), Bind(&O::figure)},
        {SpecOf(kPresetsLinkedCam), Bind(&O::cnc_link)},
        {SpecOf(kPresetsFolderGuide), Bind(&O::folder_guide)},
        {SpecOf(kPresetsFolderDrawing), Bind(&O::folder_drawing)},
        {SpecOf(kPresetsFolderCam), Bind(&O::folder_CAM)},
        {SpecOf(kPresetsUndoSteps), Bind(&O::max_undos).Within(0, kPresetsMaxUndoSteps).Clamped()},
        {SpecOf(kPresetsDigits), Bind(&O::snap_digits)},
        {SpecOf(kPresetsTolPolyline), BindNumber(&O::tol_polyline, 4)},
        {SpecOf(kPresetsTolPolyarc), BindNumber(&O::tol_polyarc, 4)},
        {SpecOf(kPresetsVFont), Bind(&O::vfont)},
        {SpecOf(kPresetsTtFont), Bind(&O::ttfont)},
        RangedRow(kPresetsVFontHeight, &O::vfont_height, 2, "vfont_height"),
        RangedRow(kPresetsTtFontHeight, &O::ttfont_height, 2, "ttfont_height"),
        {SpecOf(kPresetsEndmarks), Bind(&O::arrowtype)},
        RangedRow(kPresetsArrowLength, &O::arrowlen, 1, "arrowlen"),
        RangedRow(kPresetsExtension, &O::dimext, 1, "dimext"),
        RangedRow(kPresetsGap, &O::dimgap, 1, "dimgap"),
        {SpecOf(kPresetsResolution),
         Bind(&O::resolution).Within(kPresetsMinResolution, kPresetsMaxResolution).Clamped()},
        {SpecOf(kPresetsRevise), Bind(&O::revise)},
        {SpecOf(kPresetsDeleteEmpty), Bind(&O::delete_empty)},
        {SpecOf(kPresetsTitleBlock), BindPath(&O::path_titleblock, kSlashPath)},
        {SpecOf(kPresetsConfigPath), BindPath(&O::path_config, kSlashPath)},
        {SpecOf(kPresetsTechnoPath), BindPath(&O::path_techno, kSlashPath)},
        {SpecOf(kPresetsGCodePath), BindPath(&O::path_gcode, kSlashPath)},
    };
    return rows;
}

// The options shown in another form; the autosave period last, shown again by the switch. A
// catch radius typed is held to its range, a period typed is a whole number of minutes, its sign
// dropped, held to its range; an emptied period is none.
std::span<const DialogRow<PresetsForms>> FormRows() {
    using F = PresetsForms;
    // The constructor splits this table by position: the last row goes to the binder of the
    // period, the rows before it to the general one. A new row must be inserted before the period.
    // OrUnset lets an emptied period through the field check, and accept then looks for that case
    // itself.
    static const DialogRow<PresetsForms> rows[] = {
        {SpecOf(kPresetsCatchRadius),
         BindNumber(&F::catchRadius, 0).Within(kPresetsMinCatchRadius, kPresetsMaxCatchRadius).Clamped()},
        {SpecOf(kPresetsShowCoordinates), Bind(&F::showCoordinates)},
        {SpecOf(kPresetsTextHeight), Bind(&F::textHeight)},
        {SpecOf(kPresetsToleranceScale), Bind(&F::toleranceScale)},
        {SpecOf(kPresetsAccuracy), Bind(&F::accuracy)},
        {SpecOf(kPresetsAutosave), Bind(&F::autosave)},
        {SpecOf(kPresetsAutosaveMinutes), BindNumber(&F::autosaveMinutes, 0)
                                              .Magnitude()
                                              .OrUnset()
                                              .Within(0, kPresetsMaxAutosaveMinutes, Rounding::TowardZero)
                                              .Clamped()},
    };
    return rows;
}

// Used on the ids a binder reports as touched, to decide which converted options are written back.
bool Contains(const std::vector<int>& ids, int id) {
    return std::ranges::find(ids, id) != ids.end();
}

// Entries are added in table order, and the positions are what PresetsForms holds for the text
// height and the accuracy. Reordering a table therefore changes which entry an index means.
void AddEntries(QComboBox& combo, auto entries) {
    for (const std::string_view entry : entries)
        combo.addItem(QStringFromUtf8(entry));
}

} // namespace

// The order of the steps matters: controls, binders over them, list entries, values, then the
// handlers. The values need the lists filled first, because an entry cannot be selected in a list
// that is still empty.
CDialogDefaults::CDialogDefaults(const ProgramOptions& options, MessageService& messages,
                                 FileDialogService* files, QWidget* parent)
    : ControlDialog(parent), options_(options), messages_(messages), files_(files) {
    ::BuildControls(*this, kControls);
    // The font list is added by hand, before the binders, because BoundRows has a row for it.
    AddControl(kTrueTypeFontSpec.id, new QFontComboBox, kTrueTypeFontSpec.rect);
    // The binders are optionals because they are built over controls, which do not exist yet when
    // the members are initialised.
    binder_.emplace(BinderOverControls(*this, BoundRows()));
    // Of the seven rows six go here and the period goes to minutes_. Kept apart, it can be shown
    // again by the switch without resetting the other fields, and its check can be left out while
    // autosave is off.
    forms_.emplace(BinderOverControls(*this, FormRows().first(FormRows().size() - 1)));
    minutes_.emplace(BinderOverControls(*this, FormRows().last(1)));
    SetDialogFrame(*this, S::PresetsTitle, 427, 328);

    auto* digits = Control<QComboBox>(kPresetsDigits);
    for (int i = 0; i < kDigitsCount; ++i)
        digits->addItem(QString::number(i));
    AddEntries(Require<QComboBox>(kPresetsTolPolyline), kPresetsToleranceEntries);
    AddEntries(Require<QComboBox>(kPresetsTolPolyarc), kPresetsToleranceEntries);
    AddEntries(Require<QComboBox>(kPresetsAccuracy), kPresetsAccuracyEntries);
    AddEntries(Require<QComboBox>(kPresetsTextHeight), kPresetsTextHeightEntries);
    // The positions carry the meaning: entry 0 stands for tolscale off and entry 1 for on. FormsOf
    // and accept both rely on this order.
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
    // The icon is sized from the button, less 4 pixels in width and height, so the button must
    // already have its final size here.
    for (const int id : kBrowseButtons) {
        auto* button = Control<QPushButton>(id);
        button->setText(QString());
        button->setIcon(FileOpenIcon());
        button->setIconSize(button->size() - QSize(4, 4));
        if (files_ == nullptr)
            button->hide();
    }

    // Filling comes after the entries and before the click handlers. Fill brings the autosave
    // fields into step itself and does not depend on a click being reported.
    Fill();

    // Hiding does not take the controls out of the binders. They are still filled, and since the
    // user cannot change them, OK leaves the dimensioning options as they were.
    if (IsLiteLevel()) {
        ShowControls(*this,
                     {kPresetsDimGroup, kPresetsTextHeightLabel, kPresetsToleranceLabel,
                      kPresetsEndmarksLabel, kPresetsAccuracyLabel, kPresetsTextHeight,
                      kPresetsToleranceScale, kPresetsEndmarks, kPresetsAccuracy, kPresetsArrowLength,
                      kPresetsExtension, kPresetsGap, kPresetsArrowLengthIcon, kPresetsExtensionIcon,
                      kPresetsGapIcon},
                     false);
    }

    // The handlers are connected even when there is no file service; the browse methods then
    // return at once.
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
    // A tolerance without an entry selects none, a vector font is chosen from the fonts found.
    Require<QComboBox>(kPresetsTolPolyline).setCurrentIndex(-1);
    // Qt selects the first entry when items are added to an empty list that cannot be typed into.
    // Without the reset, a tolerance that matches no entry would appear as the first one.
    Require<QComboBox>(kPresetsTolPolyarc).setCurrentIndex(-1);
    ComboBoxField vectorFonts(Require<QComboBox>(kPresetsVFont));
    // The font names have to be in the list before the binder shows the options, as vfont is one
    // of its rows.
    FillVectorFontCombo(&vectorFonts, o.vfont);
    binder_->Show(o);
    forms_->Show(FormsOf(o));
    // This has to follow the showing of the forms, because it reads the state of the autosave box
    // that they set.
    OnAutosave();
}

// Converts the options to what the controls display. It is also the base that accept reads over,
// so a field the user left alone comes back with this same value.
PresetsForms CDialogDefaults::FormsOf(const ProgramOptions& options) const {
    PresetsForms forms;
    // A radius of 12.7 is shown as 12. Writing that back would lose the fraction, which is why
    // accept stores the radius only after a change.
    forms.catchRadius = std::trunc(options.snap_radius);
    forms.showCoordinates = options.show_coor != 0;
    forms.textHeight = PresetsTextHeightEntry(options.dimtextheight);
    forms.toleranceScale = options.tolscale ? 1 : 0;
    forms.accuracy = PresetsAccuracyEntry(options.accuracy);
    // One number holds both the switch and the period: 0 is off, 10 is on with ten minutes. The
    // form splits it in two and accept joins it again.
    forms.autosave = options.autosave != 0;
    forms.autosaveMinutes = options.autosave;
    return forms;
}

// Runs on filling and on a click of the switch, and enables the period with its two labels only
// while autosave is on.
void CDialogDefaults::OnAutosave() {
    const bool on = IsChecked(*this, kPresetsAutosave);
    EnableControls(*this, {kPresetsAutosaveEvery, kPresetsAutosaveMinutes, kPresetsAutosaveUnit}, on);
    // The stored period while there is one to show, else a "?" that asks for one.
    minutes_->Show(FormsOf(options_));
    // The "?" is written after the binder has shown its value, or it would be overwritten. It is
    // not a number, so an OK with autosave on and the "?" left in place is refused instead of
    // storing an invented period.
    if (!on || options_.autosave == 0)
        SetControlText(*this, kPresetsAutosaveMinutes, "?");
}

// Serves both file edits, with gcode choosing the filter and the suffix. The chosen path only goes
// into the edit; it reaches the options through OK like a typed one.
void CDialogDefaults::OnBrowseFile(int editId, bool gcode) {
    if (files_ == nullptr)
        return;
    FileDialogRequest request;
    // The filter is a list of label and pattern pairs parted by bars and closed by two; for the
    // exchange file both halves are "*.*".
    request.filter = gcode ? std::string("*.*|*.*||") : std::string(AppText(AppStringId::FilterNative));
    // Only the title block has a default suffix, as the exchange file may carry one of several
    // extensions.
    request.defaultSuffix = gcode ? std::string() : std::string("riro");
    request.proposedPath = ControlText(*this, editId);
    // No result means nothing was chosen, and the edit keeps its text.
    if (const std::optional<std::string> chosen = files_->Open(request))
        SetControlText(*this, editId, SlashPath(*chosen));
}

// Differs from OnBrowseFile in asking for a folder, which needs a caption but no filter or suffix.
void CDialogDefaults::OnBrowseFolder(int editId, AppStringRef caption) {
    if (files_ == nullptr)
        return;
    FileDialogRequest request;
    request.caption = std::string(AppText(caption));
    request.proposedPath = ControlText(*this, editId);
    if (const std::optional<std::string> chosen = files_->Folder(request))
        SetControlText(*this, editId, SlashPath(*chosen));
}

// Works in three stages: check the fields, read them into temporary values, then write options_.
// The returns all lie before the writing, so a refusal leaves the working copy as it was and the
// dialog open for correction.
void CDialogDefaults::accept() {
    // The binders report a refused field through this function, which keeps them independent of
    // the message service.
    const FieldMessageSink sink = [this](int32_t id, const std::string& text) {
        messages_.Show(id, text, MessageButtons::Ok, MessageIcon::Warning);
    };
    // Numbers first: a refused one leaves the dialog open and nothing read. The period is read
    // while autosave is on once the switch or the period was changed.
    const bool autosaveOn = IsChecked(*this, kPresetsAutosave);
    const std::vector<int> changed = forms_->TouchedIds();
    // With 10 stored and nothing touched this is false, and the period is neither checked nor
    // written. With autosave off it is false too, so the "?" in the disabled edit does not block
    // OK.
    const bool readPeriod =
        autosaveOn && (Contains(changed, kPresetsAutosave) || !minutes_->TouchedIds().empty());
    // The checks stop at the first binder that refuses, so the user is not shown the messages of
    // the later ones as well.
    if (!binder_->Accept(sink) || !forms_->Accept(sink) || (readPeriod && !minutes_->Accept(sink)))
        return;
    // Both binders work on the same struct, so the reads are chained: the forms are read over the
    // stored values, then the period over that result. The period in it counts only when
    // readPeriod is true.
    const PresetsForms read = minutes_->Read(forms_->Read(FormsOf(options_)));
    // An emptied edit passes the binder as an unset value, and converting that to a whole number
    // below would make no sense. It is refused here, with the typed text and the stored period in
    // the message.
    if (readPeriod && !IsValueSet(read.autosaveMinutes)) {
        // Autosave on needs a period.
        const std::string typed = ControlText(*this, kPresetsAutosaveMinutes);
        messages_.Show(static_cast<int32_t>(AppStringId::FieldNotANumber),
                       FormatText(std::string(AppText(AppStringId::FieldNotANumber)).c_str(), typed.c_str(),
                                  std::to_string(options_.autosave).c_str()),
                       MessageButtons::Ok, MessageIcon::Warning);
        Require<QLineEdit>(kPresetsAutosaveMinutes).setFocus();
        return;
    }
    // The path is brought to its stored form first, so the check sees what would be saved.
    const std::string exchange = SlashPath(ControlText(*this, kPresetsGCodePath));
    // Only a changed path is checked. One that came from the options with another extension does
    // not stop the user from changing something else.
    if (!binder_->ShownOf(kPresetsGCodePath).IsShown(Require<QWidget>(kPresetsGCodePath)) &&
        !IsGCodeExchangePath(exchange)) {
        messages_.Show(static_cast<int32_t>(S::PresetsNotProgramFile),
                       FormatText(std::string(AppText(S::PresetsNotProgramFile)).c_str(), exchange.c_str()),
                       MessageButtons::Ok, MessageIcon::Warning);
        Require<QLineEdit>(kPresetsGCodePath).setFocus();
        return;
    }

    // Reading starts from a copy of the current options, so members without a row in BoundRows
    // carry over, among them the converted ones handled next.
    ProgramOptions o = binder_->Read(options_);
    // An option shown in another form is stored only when its control was changed.
    if (Contains(changed, kPresetsCatchRadius))
        o.snap_radius = read.catchRadius;
    // A stored value other than 0 or 1 also shows as ticked; it is reduced to 1 or 0 only once the
    // box was changed.
    if (Contains(changed, kPresetsShowCoordinates))
        o.show_coor = read.showCoordinates ? 1 : 0;
    if (Contains(changed, kPresetsTextHeight))
        o.dimtextheight = static_cast<float>(PresetsTextHeightOfEntry(read.textHeight));
    // Entry 1, the 70% one, gives true; entry 0, or no selection at -1, gives false.
    if (Contains(changed, kPresetsToleranceScale))
        o.tolscale = read.toleranceScale > 0;
    // The accuracy goes back through the counterpart of the conversion in FormsOf, so the two
    // functions have to agree on the entries.
    if (Contains(changed, kPresetsAccuracy))
        o.accuracy = PresetsAccuracyOfEntry(read.accuracy);
    // Switching off writes 0 and so gives up the stored period; the next dialog opened on these
    // options shows "?" again. With autosave on and nothing about it changed, neither branch runs
    // and the period stays.
    if (!autosaveOn)
        o.autosave = 0;
    else if (readPeriod)
        o.autosave = static_cast<int32_t>(read.autosaveMinutes);
    // The operator options delete_bool and parametric have no control here and keep their
    // values: set in the options file, they would otherwise be switched back on by an OK that
    // changed nothing the user could see.
    options_ = std::move(o);
    // Closing comes last, so WorkingCopy already holds the edited options when the runner returns.
    ControlDialog::accept();
}

// Leaves the caller's options alone: the dialog edits its own copy, and the caller decides what to
// do with the result.
std::optional<ProgramOptions> RunPresetsDialog(DialogRunner& runner, MessageService& messages,
                                               FileDialogService* files, const ProgramOptions& options,
                                               QWidget* parent) {
    CDialogDefaults dialog(options, messages, files, parent);
    if (runner.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    // WorkingCopy returns a reference into the local dialog, but the optional takes a copy of the
    // options before the dialog is destroyed.
    return dialog.WorkingCopy();
}
