// The string table of the application: every text the shell shows, by its string id, in German
// and English. Plain data, built at compile time, so it is ready before any initialiser runs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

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
    // The group, point and guide property dialogs.
    GroupPropertiesTitle = 9730,
    PointPropertiesTitle = 9731,
    GuideLinePropertiesTitle = 9732,
    GuideCirclePropertiesTitle = 9733,
    GroupRigid = 9734,
    GroupFormFinder = 9735,
    GroupObjectCount = 9736,
    GroupPathCount = 9737,
    GroupOpenPaths = 9738,
    GroupClosedPaths = 9739,
    PointPosition = 9740,
    GeometryFrame = 9741,
    ReferencePoint = 9742,
    CenterLabel = 9743,
    CoordinateX = 9744,
    CoordinateY = 9745,
    AngleLabel = 9746,
    RadiusLabel = 9747,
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
    // The object property dialogs: the attribute controls every one of them shows.
    ObjectName = 9700,
    ObjectLayer = 9701,
    ObjectVisible = 9702,
    ObjectFixed = 9703,
    ObjectSnap = 9704,
    ObjectLineStyle = 9705,
    ObjectLineWidth = 9706,
    ObjectColour = 9707,
    ObjectFill = 9708,
    AreaPropertiesTitle = 9709, // the dialog of closed contours and areas
    // The line and arc property dialogs.
    LineProperties = 9770,
    ArcProperties = 9771,
    StartingPoint = 9773,
    Endpoint = 9774,
    PolarDescription = 9775,
    LengthLabel = 9779,
    StartingAngle = 9780,
    EndAngle = 9781,
    ClosedCircle = 9784,
    Clockwise = 9785,
    CounterClockwise = 9786,
    // The operator, pattern and copy/extract property dialogs.
    BooleanPropertiesTitle = 9910,
    MirrorPropertiesTitle = 9911,
    ThickeningPropertiesTitle = 9912,
    WallPropertiesTitle = 9913,
    FilletPropertiesTitle = 9914,
    ScalingPropertiesTitle = 9915,
    CircuitPropertiesTitle = 9916,
    CircuitPathPropertiesTitle = 9917,
    CircuitBorePropertiesTitle = 9918,
    LinearPatternPropertiesTitle = 9919,
    RotaryPatternPropertiesTitle = 9920,
    ExtractPropertiesTitle = 9921,
    DisplayCurrentState = 9922,
    DisplayResult = 9923,
    DisplayOperands = 9924,
    ThickeningThickness = 9925,
    WallThickness = 9926,
    KeepSharpEdges = 9927,
    WallToOuter = 9928,
    WallToInner = 9929,
    WallSymmetric = 9930,
    FilletRadii = 9931,
    FilletConvex = 9932,
    FilletConcave = 9933,
    FilletIndividual = 9934,
    ScaleFactor = 9935,
    CircuitDimensions = 9936,
    CircuitWidth = 9937,
    CircuitLandDiameter = 9938,
    CircuitBoreDiameter = 9939,
    NumberOfCopies = 9940,
    PatternPolar = 9941,
    PatternCartesian = 9942,
    PatternDistance = 9943,
    PatternDisplacement = 9944,
    ExtractReference = 9945,
    ExtractAsReference = 9946,
    ExtractIndividual = 9947,
    ExtractLoopOnly = 9948,
    ExtractCompleteFigure = 9949,
    // The dimension, drawing symbol, note, drawing frame and hatch property dialogs.
    DimensionPropertiesTitle = 10030,
    CustomDimenAttributes = 10031,
    DimTextDesign = 10032,
    DimTextFrame = 10033,
    DimTextLine = 10034,
    DimTextHeight = 10035,
    DimToleranceHeight = 10036,
    DimTextDetails = 10037,
    DimPrefix = 10038,
    ToleranceSpecification = 10039,
    DimSuffix = 10040,
    DimUnit = 10041,
    DimAlignment = 10042,
    DimReflexAngle = 10043,
    DimAlignFree = 10044,
    DimAlignHorizontal = 10045,
    DimAlignVertical = 10046,
    DimensionArrows = 10047,
    ArrowsAutomatic = 10048,
    SurfaceSymbolTitle = 10049,
    EdgeSymbolTitle = 10050,
    ToleranceReferenceTitle = 10051,
    ShapeToleranceTitle = 10052,
    SymbolFontSize = 10053,
    Millimetres = 10054,
    SymbolGroup = 10055,
    DatumCharacter = 10056,
    ShapePositionTolerance = 10057,
    MultipleReferences = 10058,
    SeparateByBar = 10059,
    NotePropertiesTitle = 10060,
    FramePropertiesTitle = 10061,
    HatchPropertiesTitle = 10062,
    StartEndMark = 10063,
    MarkSize = 10064,
    DrawingFrame = 10065,
    PaperFormat = 10066,
    LeftMargin = 10067,
    PeripheralEdge = 10068,
    FrameWidth = 10069,
    MaxWidthDivision = 10070,
    HatchParameters = 10071,
    FirstHatch = 10072,
    SecondHatch = 10073,
    HatchDistance = 10074,
    HatchOffset = 10075,
    PaperFormatNotListed = 10076, // followed by the name as typed
    // The rectangle, trapezoid, polygon, circular cap, sector and polylobular profile dialogs.
    CornerRadius = 601, // the corner parameter's label for each corner mode
    CornerLength = 602,
    CornerReliefRadius = 603,
    RectanglePropertiesTitle = 9950,
    TrapezPropertiesTitle = 9951,
    PolygonPropertiesTitle = 9952,
    CirCapPropertiesTitle = 9953,
    SectorPropertiesTitle = 9954,
    PolylobPropertiesTitle = 9955,
    DimensionsFrame = 9956,
    LengthX = 9957,
    WidthY = 9958,
    Centered = 9959,
    CornerShape = 9960,
    CornerCaption = 9961,
    BaseLength = 9962,
    HeightLabel = 9963,
    TopLength = 9964,
    CornerCount = 9965,
    WrenchSize = 9966,
    OuterRadius = 9967,
    TipCount = 9968,
    HeadDiameter = 9969,
    RootDiameter = 9970,
    Centerpoint = 9971,
    BaseAngle = 9972,
    OpeningAngle = 9973,
    ChordCaption = 9974,
    DegreeSign = 9975,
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
    // The ellipse, Bezier, spline, polyline, raster image and text property dialogs.
    SplineLocalInterpolating = 275,
    SplineGlobalInterpolating = 276,
    SplineApproximating = 277,
    EllipsePropertiesTitle = 9990,
    BezierPropertiesTitle = 9991,
    SplinePropertiesTitle = 9992,
    PolylinePropertiesTitle = 9993,
    EllipseRadiusA = 9994,
    EllipseRadiusB = 9995,
    EquidistantOffset = 9996,
    MajorAxisAngle = 9997,
    ClosedEllipse = 9998,
    ControlPoints = 9999,
    TrimmedStartingPoint = 10000,
    TrimmedEndpoint = 10001,
    InsertPoint = 10002,
    DeletePoint = 10003,
    ClosedSplinecurve = 10004,
    ClosedPolygon = 10005,
    InvertOrder = 10006,
    PointCountLabel = 10007,
    SplineTypeLabel = 10008,
    RasterImagePropertiesTitle = 10009,
    ImageFileLabel = 10010,
    ImageGroup = 10011,
    ImageLengthX = 10012,
    ImageWidthY = 10013,
    ImageWidthScaling = 10014,
    ImageOpacity = 10015,
    ImageNotLoaded = 10016, // followed by the file; the picture keeps what it showed
    TextPropertiesTitle = 10017,
    TextParameters = 10018,
    TextHeight = 10019,
    TextWidth = 10020,
    TextLetterspacing = 10021,
    TextItalic = 10022,
    TextLineSpacing = 10023,
    WritingDirection = 10024,
    AlongCurve = 10025,
    LetterAlignment = 10026,
    PerpendicularToWritingDir = 10027,
    TextMirrored = 10028,
};

struct AppString {
    AppStringId id;
    std::string_view german; // UTF-8
    std::string_view english;
};

// Every entry of the table; each id once.
std::span<const AppString> AppStringTable();
// The text of the id in the language (0 German, 1 English); empty for an id the table lacks.
std::string_view AppText(AppStringId id, int32_t language);
// The same in the language of gUiLanguage.
std::string_view AppText(AppStringId id);
