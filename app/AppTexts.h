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
    // The CNC operation editors: the milling editor, its tabs, path types and plunge texts, and the
    // parameter check's heading and lines.
    CheckMaterial = 120,
    TabRoughing = 300,
    TabFinishing = 301,
    TabEdgeProcessing = 304,
    TabRelays = 307,
    PlungeDescVertical = 800,
    PlungeDescHelix = 801,
    PlungeDescRamp = 802,
    PlungeDescSwing = 803,
    PathCenter = 1584,
    PathLeft = 1585,
    PathRight = 1586,
    PathInside = 1587,
    PathOutside = 1588,
    PathPocketParallel = 1589,
    PathPocketAxis = 1591,
    PathExpose = 1595,
    PathFace = 1596,
    PathDrill = 1598,
    CheckHeading = 2699,
    CheckBackstep = 2700,
    CheckHelixDiameter = 2701,
    CheckRoughDiameter = 2710,
    CheckFinishDiameter = 2711,
    CheckEdgeDiameter = 2712,
    CheckBoreDiameter = 2713,
    CheckThreadDiameter = 2714,
    CheckBottomDiameter = 2715,
    CheckCarveDiameter = 2716,
    CheckCoreDiameter = 2717,
    CheckToolOverBore = 2718,
    CheckCounterboreDiameter = 2719,
    CheckRoughRevs = 2730,
    CheckFinishRevs = 2731,
    CheckEdgeRevs = 2732,
    CheckBoreRevs = 2733,
    CheckThreadRevs = 2734,
    CheckBottomRevs = 2735,
    CheckCarveRevs = 2736,
    CheckRoughFeedXY = 2740,
    CheckRoughFeedZ = 2741,
    CheckFinishFeedXY = 2742,
    CheckFinishFeedZ = 2743,
    CheckEdgeFeed = 2744,
    CheckThreadFeedXY = 2745,
    CheckThreadFeedZ = 2746,
    CheckBottomFeedXY = 2747,
    CheckBottomFeedZ = 2748,
    CheckCarveFeedXY = 2749,
    CheckCarveFeedZ = 2750,
    CheckRoughRevsRange = 2760,
    CheckFinishRevsRange = 2761,
    CheckEdgeRevsRange = 2762,
    CheckBoreRevsRange = 2763,
    CheckThreadRevsRange = 2764,
    CheckBottomRevsRange = 2765,
    CheckCarveRevsRange = 2766,
    CheckChamferDepth = 2780,
    CheckFilletDepth = 2781,
    CheckThreadFeed = 2782,
    CheckThreadToolCore = 2783,
    CheckCoreToolCore = 2784,
    CheckCoreDeviates = 2785,
    CheckCounterboreDepth = 2790,
    CheckThreadDepth = 2791,
    CheckCoreDepth = 2792,
    CheckThreadBelowCore = 2793,
    CheckChipbreakInterval = 2800,
    CheckChipbreakBackstep = 2801,
    CheckRetractInterval = 2802,
    CheckDragOffset = 2803,
    CheckContactDepth = 2804,
    CheckLoopCount = 2805,
    CheckBeamDiameter = 2806,
    CheckDepth = 2820,
    CheckRoughStepZ = 2821,
    CheckFinishStepZ = 2822,
    CheckEdgeStep = 2823,
    CheckThreadStep = 2824,
    CheckBottomStepZ = 2825,
    CheckCarveStepZ = 2826,
    CheckLoopStepZ = 2827,
    CheckRoughStepXY = 2830,
    CheckFinishStepXY = 2831,
    CheckCarveStepXY = 2832,
    CheckStepOverDiameter = 2833,
    CheckRoughStepOverDiameter = 2834,
    CheckStepOverRadius = 2835,
    CheckRoughStepOverRadius = 2836,
    CheckFinishStepOverDiameter = 2837,
    CheckFinishStepOverRadius = 2838,
    CheckHoleStepXY = 2839,
    CheckBottomStepOverDiameter = 2840,
    CheckBottomStepOverRadius = 2841,
    MillEditTitle = 9800,
    MillStartEnd = 9801,
    MillRetreatHeight = 9802,
    MillStartHeight = 9803,
    MillPlungeButton = 9805,
    MillMaterial = 9806,
    MillApplyData = 9807,
    MillGroup = 9808,
    MillRough = 9809,
    MillFinish = 9810,
    MillEdge = 9811,
    MillPathType = 9812,
    // The tool and technology page of the CNC editors and the roughing and finishing pages.
    ToolGroup = 9850,
    ToolStorageButton = 9851,
    ToolChangerButton = 9852,
    CalculateCuttingParams = 9853,
    ToolDiameter = 9854,
    ToolTipAngle = 9855,
    ToolTipDiameter = 9856,
    SpinDirection = 9857,
    SpindleSpeed = 9858,
    FeedRateXY = 9859,
    FeedRateZ = 9860,
    ClimbMilling = 9861,
    UpCutMilling = 9862,
    MillingPathGroup = 9863,
    AngleToXAxis = 9864,
    InfeedXY = 9865,
    DepthFrom = 9866,
    DepthFaceMilling = 9867,
    DepthTo = 9868,
    InfeedZ = 9869,
    BackToStart = 9870,
    AllowanceForFinishing = 9871,
    UnitMillimetre = 9872,
    UnitDegree = 9873,
    UnitRevsPerMinute = 9874,
    AxesXY = 9875,
    AxisZ = 9876,
    // The relay page, the plunge strategy dialog and the edge processing page of the CNC editors.
    RelayStartGroup = 9880,
    RelayEndGroup = 9881,
    PlungeTitle = 9882,
    PlungeLimitsHeading = 9883,
    PlungeAngleLimits = 9884,
    PlungeHelixLimits = 9885,
    PlungeStrokeLimits = 9886,
    PlungeVertical = 9887,
    PlungeHelix = 9888,
    PlungeCenterAngle = 9889,
    PlungeCenterDiameter = 9890,
    PlungeRamp = 9891,
    PlungeSwinging = 9892,
    EdgePreMachining = 9893,
    EdgeToolDiameter = 9894,
    EdgeDepthFrom = 9895,
    EdgeChamfer = 9896,
    EdgeWidth = 9897,
    EdgeHeight = 9898,
    EdgeFillet = 9899,
    EdgeMultipassStep = 9900,
    EdgeMultipassDirection = 9901,
    EdgeBottomUp = 9902,
    EdgeTopDown = 9903,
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
