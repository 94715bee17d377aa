// The template ids of the object property dialogs the dispatcher opens (ObjectDialogTable.cpp),
// each spelt once: the dispatcher's rows name a dialog by its constant, and the dialog lays itself
// out and registers its factory under the same constant.
#pragma once

// Machining operations and their parts.
inline constexpr int kCarveDialogId = 1611;
// No id may be 0: the dispatcher's table uses 0 for rows that pass an object on to a sub-table,
// and ObjectDialogTemplateIds skips it.
inline constexpr int kBeamDialogId = 1588;
inline constexpr int kDragDialogId = 1583;
// Opened for GCNCBore objects.
inline constexpr int kDrillDialogId = 1604;
inline constexpr int kMillDialogId = 1603;
// From here on the dialogs are opened without the machining flag, which the dispatcher sets only
// for the carve, beam, drag, drill and mill rows.
inline constexpr int kBlankDialogId = 1596;
inline constexpr int kOriginDialogId = 1559;
inline constexpr int kBeamLeadDialogId = 1592;
inline constexpr int kBeginDialogId = 1585;
inline constexpr int kLeadDialogId = 1591;
inline constexpr int kBeamTabDialogId = 1590;
inline constexpr int kBeamTabGroupDialogId = 1599;
// The numbers follow neither the groups nor the order of this list, so a dialog's kind cannot be
// told from a range of ids.
inline constexpr int kMillTabDialogId = 668;
inline constexpr int kMillTabGroupDialogId = 1598;

// Drafting.
inline constexpr int kDimensionDialogId = 398;
inline constexpr int kNoteDialogId = 401;
inline constexpr int kRoughnessDialogId = 400;
inline constexpr int kEdgeSymbolDialogId = 404;
// Opened for GTolTarget objects.
inline constexpr int kDatumDialogId = 403;
inline constexpr int kFormToleranceDialogId = 402;
inline constexpr int kHatchDialogId = 405;
inline constexpr int kFrameDialogId = 399;
inline constexpr int kTextDialogId = 1543;

// Operators.
inline constexpr int kBooleDialogId = 656;
// The operators' ids stand in the dispatcher's operator sub-table, which is searched only for
// objects that matched its GOperator row.
inline constexpr int kThickDialogId = 1570;
inline constexpr int kWallDialogId = 1571;
inline constexpr int kFilletDialogId = 1574;
inline constexpr int kScalingDialogId = 664;
inline constexpr int kMirrorDialogId = 1579;
inline constexpr int kExtractDialogId = 1580;
inline constexpr int kLinPattDialogId = 1572;
inline constexpr int kRotPattDialogId = 1573;
inline constexpr int kCircuitPathDialogId = 1607;
inline constexpr int kCircuitBoreDialogId = 1608;
inline constexpr int kCircuitDialogId = 1569;

// Form objects.
inline constexpr int kCirCapDialogId = 1577;
// The ids of this group stand in the form sub-table, behind the GFormObj row.
inline constexpr int kSectorDialogId = 1576;
inline constexpr int kRectDialogId = 1548;
inline constexpr int kTrapezDialogId = 1575;
inline constexpr int kPolygonDialogId = 1550;
inline constexpr int kPolylobDialogId = 1597;
inline constexpr int kOblongDialogId = 1549;
inline constexpr int kHoleLineDialogId = 1560;
inline constexpr int kHoleCircleDialogId = 1561;
inline constexpr int kSpokesDialogId = 1582;
inline constexpr int kSpurDialogId = 644;
inline constexpr int kRingDialogId = 1546;
inline constexpr int kRackDialogId = 1547;
inline constexpr int kSprocketDialogId = 1581;
inline constexpr int kPulleyDialogId = 1615;
inline constexpr int kAirfoilDialogId = 1586;
inline constexpr int kCloneDialogId = 1617;

// Areas, points, segments, guides, pictures and groups.
inline constexpr int kAreaDialogId = 1540;
inline constexpr int kPointDialogId = 319;
// Two rows share this id, GLine and GCenter, so it appears twice in the list from
// ObjectDialogTemplateIds.
inline constexpr int kLineDialogId = 317;
inline constexpr int kArcDialogId = 318;
inline constexpr int kEllipseDialogId = 323;
inline constexpr int kBezierDialogId = 393;
inline constexpr int kSplineDialogId = 324;
inline constexpr int kPolylineDialogId = 1541;
// Opened for GStraight objects, as the next id is for GCircle; both rows are in the segment
// sub-table.
inline constexpr int kGuideLineDialogId = 320;
inline constexpr int kGuideCircleDialogId = 321;
inline constexpr int kImageDialogId = 559;
// The only id whose row carries the group flag.
inline constexpr int kGroupDialogId = 322;
