// The string table of the application: every text the shell shows, by its string id, in German
// and English; the dialog libraries keep their texts beside them. Plain data, built at compile time, so it is
// ready before any initialiser runs.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/AppString.h"

// String ids; the numbers are the ids the message log records.
enum class AppStringId : int32_t {
    ProcessRelay = 147,       // an unnamed process relay, its number follows
    AssignLinkQuestion = 840, // the model's text follows
    InstallPathNotSet = 8775,
    FilesNotWritten = 8781,   // followed by one line per file: its full path and its kind text
    KindConfiguration = 8782, // kind texts: a tab, the kind in brackets, a line break
    KindOptions = 8783,
    KindTechnology = 8784,
    KindMachineList = 8785,
    FieldNotANumber = 8794, // a refused field entry: the text as typed, the value the field keeps
    FieldNeedsValue = 8795, // an empty required field: the value it keeps
    ReadProblems = 8796,    // followed by the problems of a document read, one a line
    SelectObjectsFirst = 8800,
    AirfoilMissing = 8801,   // the model's text follows
    InvalidParameter = 8802, // the model's text follows
    IdenticalOperand = 8803, // the model's text follows
    AlreadyAssigned = 8850,
    LeadAlreadyDefined = 8851,
    NotAssigned = 8852,
    // The menus and submenus of the menu bar, and the menu items of the dialogs above the
    // application and of the tools with a menu item.
    MenuFile = 12000,
    MenuImport = 12001,
    MenuExport = 12002,
    MenuEdit = 12003,
    MenuView = 12004,
    MenuApplicationStyle = 12005,
    MenuToolbox = 12006,
    MenuOptions = 12007,
    MenuLanguage = 12008,
    MenuCncConfiguration = 12009,
    MenuTechnology = 12010,
    MenuHelp = 12011,
    ItemMaterialStorage = 12012,
    ItemToolStorage = 12013,
    ItemToolChanger = 12014,
    ItemMachines = 12015,
    ItemMechanics = 12016,
    ItemSwitches = 12017,
    ItemPostprocessor = 12018,
    ItemMacros = 12019,
    ItemPresets = 12020,
    ItemExportTools = 12021,
    ItemVendorSetup = 12022,
    ItemImportNative = 12023,
    // Texts of the prompt dialogs.
    DialogOk = 9600,
    DialogClose = 9601,
    ValuesCaption = 9602,
    CoordinatesCaption = 9603,
    AreaCaption = 9604,
    AreaGroupArea = 9605,
    AreaGroupCentroid = 9606,
    AreaGroupStaticMoments = 9607,
    AreaGroupInertiaMoments = 9608,
    AreaGroupMajorMoments = 9609,
    AreaMajorAxisAngle = 9610,
    AreaCreatePoint = 9611,
    AreaCreateAxes = 9612,
    DialogCancel = 9613,
    CoordinateX = 9744,
    CoordinateY = 9745,
    // Saving and the settings files of the main frame.
    NotSavedBefore = 8791,     // "The model", then the title in quotes
    NotSavedAfter = 8792,      // after the title: the question to save before the program exits
    NotSavedAfterClose = 8797, // after the title: the question to save before one drawing closes
    CncSoftwareNotOpened = 8793,
    AutoSaveFolderRefused = 8926,
    SaveFailed = 8927,      // followed by the file and the reason
    AutosaveFailed = 8928,  // followed by the file and the reason
    SettingsNotRead = 8929, // followed by the file and the reason
    SettingsNotWritten = 8930,
    SettingsValuesHeld = 8935, // followed by one "file:line: text" per value held
    // The G-code view.
    ProgramStale = 9620,      // the program no longer matches the drawing: generate again?
    HandOverRefused = 9621,   // followed by the file extension
    ProgramNotWritten = 9622, // followed by the file and the reason
    ProgramStaleMark = 9623,  // the mark over a stale program
    ProgramStopped = 9630,    // the generation was stopped by Escape: the program is incomplete
    ProgramErrors = 9631,     // save a program with errors? followed by the errors, one a line
    FilterNative = 900,       // file dialog filters: "description|pattern|"
    FilterOptions = 901,
    FilterConfig = 902,
    FilterTechnology = 903,
    FilterMachines = 904,
    FilterMachinesOrConfig = 905,
    FilterDxf = 907,
    FilterHpgl = 908,
    FilterPictures = 909,
    FilterSvg = 910,
    FilterPoints = 912,
    // Opening, importing and exporting drawings.
    AutosaveUnreadable = 8931, // followed by the autosave file, which stays
    DxfImportProblems = 8932,  // followed by the reader's report
    ExportFailed = 8933,       // followed by the file and the reason
    RecentFilesEmpty = 8934,
    NotImported = 8936,        // "%s": the kinds an import left out, each with its count
    HpglDefaultScaling = 8937, // a plot scaled by SC without IP
    ExportNotes = 8938,        // followed by the file and the writer's notes (curves left out or coarser)
    ProfilesRefused = 8939,    // followed by one refused airfoil profile a line: file, name, line, why
    GapsNotAllClosed = 8942,   // closing the gaps stopped before it was through: some may be left
    // The object property dialogs: the attribute controls every one of them shows.
    ObjectName = 9700,
    ObjectVisible = 9702,
    // Help commands, update check, About, support information, keyboard overview, colour presets
    // and the print dialog.
    CurrentWorkplane = 290,
    QuickStartFile = 441,
    WebSiteAddress = 442,
    UserManualFile = 451,
    UserManualMissing = 452,
    ColourNone = 1600,
    QuickStartMissing = 8790,
    WebSiteUnavailable = 10080,
    UpdateCheckFailed = 10081,
    UpdateCheckTitle = 10082,
    UpdateToVersion = 10083,
    UpdateIsAvailable = 10084,
    UpdateDownloadQuestion = 10085,
    UpdateCheckAlways = 10086,
    UpdateUpToDate = 10087,
    AboutTitle = 10088,
    AboutVersionLabel = 10089,
    SupportTitle = 10090,
    SupportToClipboard = 10091,
    KeyboardTitle = 10092,
    ColoursTitle = 10093,
    ColoursFactoryReset = 10094,
    ColoursFactoryResetQuestion = 10095,
    ColoursObjects = 10096,
    ColoursContour = 10097,
    ColoursFill = 10098,
    PrintTitle = 10100,
    PrintPrinter = 10101,
    PrintProperties = 10102,
    PrintPortrait = 10103,
    PrintLandscape = 10104,
    PrintCurrentView = 10105,
    PrintCurrentDrawing = 10106,
    PrintScale = 10107,
    PrintFitToPage = 10108,
    PrintCamSymbols = 10109,
    PrintCopies = 10110,
    PrintButton = 10111,
    PrintNoPrinter = 10112,
    PrintPdfFile = 10113,
    PrintFailed = 10114,
    PrintArea = 10115,
    PrintOrientation = 10116,
    AxisZ = 9876,
    ManualNotOpened = 8940, // "%s": the manual's path; the opener failed; asks whether to show its folder
    FolderNotShown = 8941,  // "%s": the folder's path
    OpenerMissing = 8943,   // "%s", "%s": the manual's path and its folder; no opener could be started
    // The SVG and point-list import dialogs and the G-code save dialog's filter.
    SvgImportTitle = 10850,
    ImportUnit = 10851,
    RemoveOverlappings = 10852,
    CloseGaps = 10853,
    ImportTolerance = 10854,
    PointsImportTitle = 10855,
    PointsAsCloud = 10856,
    PointsAsPolyline = 10857,
    PointsAsCurves = 10858,
    PointsEdgeAngle = 10859,
    PointsRegularTolerance = 10860,
    FilterProgram = 10861,      // "%s" stands for the extension of the active configuration
    FieldOutsideRange = 10865,  // the typed text, the range's ends and the value kept
    FieldNoValueMarker = 10866, // the typed text and the value kept
    GcodeSaveCaption = 10880,
    GcodeSaveTip = 10881,
    GcodeHandOverCaption = 10882,
    GcodeHandOverTip = 10883,
    GcodeStartCaption = 10884,
    GcodeStartTip = 10885,
    GcodeStepBackCaption = 10886,
    GcodeStepBackTip = 10887,
    GcodePlayBackCaption = 10888,
    GcodePlayBackTip = 10889,
    GcodePauseCaption = 10890,
    GcodePauseTip = 10891,
    GcodeStopCaption = 10892,
    GcodeStopTip = 10893,
    GcodePlayCaption = 10894,
    GcodePlayTip = 10895,
    GcodeStepForwardCaption = 10896,
    GcodeStepForwardTip = 10897,
    GcodeEndCaption = 10898,
    GcodeEndTip = 10899,
    TreeInsertAsLink = 10900, // after the dragged object's name
    // The menu items of the frame's, the drawing's and the application's commands.
    ItemNew = 12024,
    ItemOpen = 12025,
    ItemSave = 12026,
    ItemSaveAs = 12027,
    ItemSaveAll = 12028,
    ItemClose = 12029,
    ItemDxf = 12030,
    ItemHpgl = 12031,
    ItemSvg = 12032,
    ItemPoints = 12033,
    ItemLastFile = 12034,
    ItemExit = 12035,
    ItemStatusBar = 12036,
    ItemLookBlue = 12037,
    ItemLookWhite = 12038,
    ItemLookDark = 12039,
    ItemLookVendor = 12040,
    ItemLevelLite = 12041,
    ItemLevelBasic = 12042,
    ItemLevelProfessional = 12043,
    ItemLanguageSystem = 12044,
    ItemLanguageEnglish = 12045,
    ItemLanguageGerman = 12046,
    ItemOpenSettings = 12047,
    ItemSaveSettings = 12048,
    ItemImportSettings = 12049,
    ItemExportToolList = 12050,
    ItemUndo = 12051,
    ItemRedo = 12052,
    ItemDuplicate = 12053,
    ItemCopy = 12054,
    ItemCut = 12055,
    ItemPaste = 12056,
    ItemPasteToMouse = 12057,
    ItemPrint = 12058,
    ItemColours = 12059,
    ItemQuickStart = 12060,
    ItemUserManual = 12061,
    ItemKeyboardCommands = 12062,
    ItemCheckUpdates = 12063,
    ItemWebSite = 12064,
    ItemSupportInfo = 12065,
    ItemAbout = 12066,
    // The tooltips (also the status texts) of the palette's controls that start no tool.
    TipNew = 12067,
    TipOpen = 12068,
    TipSave = 12069,
    TipSaveAs = 12070,
    TipSaveAll = 12071,
    TipCut = 12072,
    TipCopy = 12073,
    TipPaste = 12074,
    TipPrint = 12075,
    TipAbout = 12076,
    TipViewXY = 12077,
    TipViewYZ = 12078,
    TipViewZX = 12079,
    TipViewAll = 12080,
    TipViewNormal = 12081,
    TipViewPivot = 12082,
    TipGridLines = 12083,
    TipGridDots = 12084,
    TipUndo = 12085,
    TipRedo = 12086,
    TipPointer = 12087,
    TipSelectPath = 12088,
    TipRegenerate = 12089,
    TipNewPlane = 12090,
    TipMode3D = 12091,
    TipFolder = 12092,
    TipRigidGroup = 12093,
    TipUngroup = 12094,
    TipInsertPicture = 12095,
    TipAlignPicture = 12096,
    TipAlign = 12097,
    TipCheckPath = 12098,
    TipGenerateCode = 12099,
    TipAlignTop = 10910,
    TipAlignLeft = 10911,
    TipAlignCentre = 10912,
    TipAlignMiddle = 10913,
    TipAlignRight = 10914,
    TipAlignBottom = 10915,
    TipToolChanger = 10916,
    TipResetCutParameters = 10917,
    // The captions of the tool palette's panes and pages and of the layer dialog.
    PaletteTabDesign = 314,
    PaletteTabForms = 316,
    PaletteTabCam = 317,
    PaletteTabDrawing = 318,
    ColourOthers = 1599,
    PaletteStyle = 1601,
    PaletteWidth = 1602,
    PaletteColour = 1603,
    PaletteGuidelines = 1604,
    PaletteUndoCaption = 1605,
    PaletteRedoCaption = 1606,
    PaletteLayerButton = 1607,
    PaletteSnap = 1608,
    PalettePreview = 1609,
    PaletteMachine = 1610,
    PaletteMaterial = 1611,
    PaletteGcodeUpdate = 1612,
    PaletteTextHeight = 1613,
    PaletteTolerance = 1614,
    PaletteNoValue = 1615,
    LayerCaption = 1616,
    LayerNumber = 1617,
    LayerVisible = 1618,
    LayerName = 1619,
    LayerDimmed = 1620,
};

// The table and the ranges of its ids.
AppStringLibrary AppStrings();
// The text of the id in the language (0 German, 1 English); empty for an id the table lacks.
std::string_view AppText(AppStringId id, int32_t language);
