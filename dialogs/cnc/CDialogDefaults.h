// The presets dialog (template 371): the program options of interaction, initial states,
// automatic folders, approximation, texts, dimensioning, raster images, saving and default
// paths. The end marks are chosen by their pictures, the dimension lengths stand beside pictures
// of what they measure, and the four paths have browse buttons (a file dialog for the two files,
// the folder picker for the two folders). It edits a working copy; OK (1586, the default button)
// stores only what the user changed: a control left as it was filled keeps its option exactly as
// stored, also where the control can show no more than an approximation (a list entry, whole
// pixels).
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "app/DialogTable.h"
#include "model/ProgramOptions.h"
#include "platform/ControlDialog.h"

class AppStringRef;
class DialogRunner;
class FileDialogService;
class MessageService;

enum PresetsControl : int {
    kPresetsCatchRadius = 1609,
    kPresetsUndoSteps = 1613,
    kPresetsShowCoordinates = 1820,
    kPresetsDigits = 2130,
    kPresetsCommandAtCursor = 1821,
    kPresetsInvertWheel = 1819,
    kPresetsFormfinder = 1310,
    kPresetsRigid = 1309,
    kPresetsLinkedCam = 1311,
    kPresetsFolderGuide = 2336,
    kPresetsFolderDrawing = 2333,
    kPresetsFolderCam = 2334,
    kPresetsTolPolyline = 1709,
    kPresetsTolPolyarc = 1708,
    kPresetsVFontHeight = 2009,
    kPresetsVFont = 2007,
    kPresetsTtFontHeight = 2008,
    kPresetsTtFont = 1766,
    kPresetsDimGroup = 2163,
    kPresetsTextHeightLabel = 2159,
    kPresetsToleranceLabel = 2161,
    kPresetsEndmarksLabel = 2162,
    kPresetsAccuracyLabel = 2160,
    kPresetsTextHeight = 1912,
    kPresetsToleranceScale = 1706,
    kPresetsEndmarks = 1312,
    kPresetsAccuracy = 1707,
    kPresetsArrowLength = 1630,
    kPresetsExtension = 1629,
    kPresetsGap = 1628,
    kPresetsArrowLengthIcon = 1716,
    kPresetsExtensionIcon = 1717,
    kPresetsGapIcon = 1718,
    kPresetsResolution = 1610,
    kPresetsRevise = 1920,
    kPresetsAutosave = 1919,
    kPresetsAutosaveEvery = 1917,
    kPresetsAutosaveMinutes = 1863,
    kPresetsAutosaveUnit = 1918,
    kPresetsDeleteEmpty = 2105,
    kPresetsTitleBlock = 1719,
    kPresetsTitleBlockBrowse = 1720,
    kPresetsConfigPath = 2318,
    kPresetsConfigBrowse = 2319,
    kPresetsTechnoPath = 2355,
    kPresetsTechnoBrowse = 2363,
    kPresetsGCodePath = 2356,
    kPresetsGCodeBrowse = 2411,
    kPresetsOk = 1586,
};

// What the presets dialog shows in another form than the options keep it: the catch radius in
// whole pixels, the coordinates and autosave switches, the entries of three lists and the autosave
// period.
struct PresetsForms {
    double catchRadius = 0.0;
    bool showCoordinates = false;
    int textHeight = -1;
    int toleranceScale = 0;
    int accuracy = 0;
    bool autosave = false;
    double autosaveMinutes = 0.0;
};

class CDialogDefaults : public ControlDialog {
public:
    // `files` serves the four browse buttons; without it they are not offered.
    CDialogDefaults(const ProgramOptions& options, MessageService& messages, FileDialogService* files,
                    QWidget* parent = nullptr);

    // As given until OK, then as edited.
    const ProgramOptions& WorkingCopy() const { return options_; }

    // OK: a changed number field that holds no number or one outside its option's range, an
    // autosave turned on without its period or an exchange file without a G-code extension is
    // refused with a message; the field takes the focus and the dialog stays.
    void accept() override;

private:
    void Fill();
    void OnAutosave();
    PresetsForms FormsOf(const ProgramOptions& options) const;
    // The file dialog for the title block (native files) or the exchange file (any file).
    void OnBrowseFile(int editId, bool gcode);
    // The folder picker, opened on the folder the edit names, with the path's name as its title.
    void OnBrowseFolder(int editId, AppStringRef caption);

    ProgramOptions options_;
    MessageService& messages_;
    FileDialogService* files_;
    // The options a control shows as they are.
    std::optional<DialogBinder<ProgramOptions>> binder_;
    // The options shown in another form (PresetsForms), and the autosave period, which the
    // autosave switch shows again.
    std::optional<DialogBinder<PresetsForms>> forms_;
    std::optional<DialogBinder<PresetsForms>> minutes_;
};

// Runs the presets dialog over a copy of the options; the edited copy after OK, nothing after
// Cancel.
std::optional<ProgramOptions> RunPresetsDialog(DialogRunner& runner, MessageService& messages,
                                               FileDialogService* files, const ProgramOptions& options,
                                               QWidget* parent = nullptr);
