// The dispatcher's rows, in the order they are tested.
#include "app/document/ObjectDialogTable.h"

#include <span>

#include "app/document/ObjectDialogIds.h"
#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCTab.h"
#include "drafting/dimensions/GDimNote.h"
#include "drafting/dimensions/GDimen.h"
#include "drafting/sheet/GFrame.h"
#include "drafting/sheet/GHatch.h"
#include "drafting/symbols/GEdgeSym.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/symbols/GRoughness.h"
#include "drafting/symbols/GTolTarget.h"
#include "drafting/text/GText.h"
#include "model/GArc.h"
#include "model/GBezier.h"
#include "model/GCNCOrigin.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GImage.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "model/GSegment.h"
#include "model/GSpline.h"
#include "shapes/GAirfoil.h"
#include "shapes/GCNCBlank.h"
#include "shapes/GCirCap.h"
#include "shapes/GClone.h"
#include "shapes/GFormObj.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GOpBoole.h"
#include "shapes/GOpCircuit.h"
#include "shapes/GOpCircuitBore.h"
#include "shapes/GOpCircuitPath.h"
#include "shapes/GOpExtract.h"
#include "shapes/GOpFillet.h"
#include "shapes/GOpLinPatt.h"
#include "shapes/GOpMirror.h"
#include "shapes/GOpRotPatt.h"
#include "shapes/GOpScale.h"
#include "shapes/GOpThick.h"
#include "shapes/GOpWall.h"
#include "shapes/GOperator.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GPulley.h"
#include "shapes/GRack.h"
#include "shapes/GRect.h"
#include "shapes/GRing.h"
#include "shapes/GSector.h"
#include "shapes/GSpokes.h"
#include "shapes/GSprocket.h"
#include "shapes/GSpur.h"
#include "shapes/GTrapez.h"

namespace {

// Finds the property dialog of an object from its runtime class. The object is tested against
// kRows from the top, and the first match either names the dialog or passes the object to the
// operator, form or segment sub-table, which is searched the same way. The test is a dynamic_cast,
// which also accepts derived classes, so a row for a base class must stand after the rows of its
// derived classes or it hides them. The tables are constant, and the same rows also supply the
// list of all template ids.
template <class T> bool Is(const GObject& object) {
    return dynamic_cast<const T*>(&object) != nullptr;
}

// Operators, Forms and Segments ask for a second search, while the other three end it. Machining
// and Group differ from Dialog only in the flag they set in the answer.
enum class RowKind {
    Dialog,    // the template id names the dialog
    Machining, // a machining operation's dialog
    Group,     // the group dialog
    Operators, // the operator sub-table decides
    Forms,     // the form sub-table decides
    Segments,  // the segment sub-table decides
};

// One test with its outcome. The kind defaults to Dialog, so a plain row needs only the test and
// the id; a row that passes the object on has the id 0, which never reaches a caller.
struct Row {
    // A plain function pointer, filled with an instance of Is, lets the tables be constexpr.
    bool (*matches)(const GObject&);
    int templateId;
    RowKind kind = RowKind::Dialog;
};

// Searched only after the GOperator row of kRows matched. An operator class without a row here
// gets the empty answer, so a new operator with a dialog needs its own entry.
constexpr Row kOperatorRows[] = {
    {Is<GOpBoole>, kBooleDialogId},
    {Is<GOpThick>, kThickDialogId},
    {Is<GOpWall>, kWallDialogId},
    {Is<GOpFillet>, kFilletDialogId},
    {Is<GOpScale>, kScalingDialogId},
    {Is<GOpMirror>, kMirrorDialogId},
    {Is<GOpExtract>, kExtractDialogId},
    {Is<GOpLinPatt>, kLinPattDialogId},
    {Is<GOpRotPatt>, kRotPattDialogId},
    {Is<GOpCircuitPath>, kCircuitPathDialogId},
    {Is<GOpCircuitBore>, kCircuitBoreDialogId},
    {Is<GOpCircuit>, kCircuitDialogId},
};

// Searched only for objects that reached the GFormObj row of kRows, so a class with an earlier row
// there never comes here. The order counts in this table too, wherever one class derives from
// another.
constexpr Row kFormRows[] = {
    {Is<GCirCap>, kCirCapDialogId},
    {Is<GSector>, kSectorDialogId},
    {Is<GRect>, kRectDialogId},
    {Is<GTrapez>, kTrapezDialogId},
    {Is<GPolygon>, kPolygonDialogId},
    {Is<GPolylob>, kPolylobDialogId},
    {Is<GOblong>, kOblongDialogId},
    {Is<GHoleLine>, kHoleLineDialogId},
    {Is<GHoleCircle>, kHoleCircleDialogId},
    {Is<GSpokes>, kSpokesDialogId},
    {Is<GSpur>, kSpurDialogId},
    {Is<GRing>, kRingDialogId},
    {Is<GRack>, kRackDialogId},
    {Is<GSprocket>, kSprocketDialogId},
    {Is<GPulley>, kPulleyDialogId},
    {Is<GAirfoil>, kAirfoilDialogId},
    {Is<GClone>, kCloneDialogId},
};

// A centre line opens the line dialog.
constexpr Row kSegmentRows[] = {
    {Is<GLine>, kLineDialogId},          {Is<GArc>, kArcDialogId},
    {Is<GEllipse>, kEllipseDialogId},    {Is<GBezier>, kBezierDialogId},
    {Is<GSpline>, kSplineDialogId},      {Is<GPolyline>, kPolylineDialogId},
    {Is<GCenter>, kLineDialogId},        {Is<GStraight>, kGuideLineDialogId},
    {Is<GCircle>, kGuideCircleDialogId},
};

// Every object that holds a text part (TrueType and vector texts) opens the text dialog.
constexpr Row kRows[] = {
    {Is<GCNCCarve>, kCarveDialogId, RowKind::Machining},
    {Is<GCNCBeam>, kBeamDialogId, RowKind::Machining},
    {Is<GCNCDrag>, kDragDialogId, RowKind::Machining},
    {Is<GCNCBore>, kDrillDialogId, RowKind::Machining},
    {Is<GCNCMill>, kMillDialogId, RowKind::Machining},
    {Is<GCNCBlank>, kBlankDialogId},
    {Is<GCNCOrigin>, kOriginDialogId},
    {Is<GCNCBeamLead>, kBeamLeadDialogId},
    {Is<GCNCBegin>, kBeginDialogId},
    {Is<GCNCLead>, kLeadDialogId},
    {Is<GCNCBeamTab>, kBeamTabDialogId},
    {Is<GCNCBeamMTab>, kBeamTabGroupDialogId},
    {Is<GCNCMillTab>, kMillTabDialogId},
    {Is<GCNCMillMTab>, kMillTabGroupDialogId},
    {Is<GDimen>, kDimensionDialogId},
    {Is<GDimNote>, kNoteDialogId},
    {Is<GRoughness>, kRoughnessDialogId},
    {Is<GEdgeSym>, kEdgeSymbolDialogId},
    {Is<GTolTarget>, kDatumDialogId},
    {Is<GFormTol>, kFormToleranceDialogId},
    {Is<GHatch>, kHatchDialogId},
    {Is<GFrame>, kFrameDialogId},
    {Is<GText>, kTextDialogId},
    {Is<GOperator>, 0, RowKind::Operators},
    {Is<GFormObj>, 0, RowKind::Forms},
    {Is<GLoop>, kAreaDialogId},
    {Is<GPoint>, kPointDialogId},
    {Is<GSegment>, 0, RowKind::Segments},
    {Is<GImage>, kImageDialogId},
    {Is<GGroup>, kGroupDialogId, RowKind::Group},
};

// The pointer leads into one of the constant tables, which last as long as the program, so it
// stays valid after the return. Null means that no row matched.
const Row* FirstMatch(std::span<const Row> rows, const GObject& object) {
    for (const Row& row : rows) {
        if (row.matches(object))
            return &row;
    }
    return nullptr;
}

} // namespace

// Takes one or two searches. An object that gets as far as the GFormObj row and is a GRect is
// looked up again in kFormRows and answers with id 1548 and both flags false.
ObjectDialogRow ObjectDialogRowOf(const GObject& object) {
    const Row* row = FirstMatch(kRows, object);
    if (row == nullptr)
        return {};
    // The switch names every kind and has no default, so a compiler that checks enum switches can
    // report a kind added later and not handled here.
    switch (row->kind) {
    case RowKind::Operators:
        row = FirstMatch(kOperatorRows, object);
        break;
    case RowKind::Forms:
        row = FirstMatch(kFormRows, object);
        break;
    case RowKind::Segments:
        row = FirstMatch(kSegmentRows, object);
        break;
    case RowKind::Dialog:
    case RowKind::Machining:
    case RowKind::Group:
        break;
    }
    // The second search can fail as well, and row must not be read then. The search does not go
    // back to the rest of kRows: an operator without a sub-table row is not tried as a group.
    if (row == nullptr)
        return {};
    // After a second search, row is the sub-table's row, whose kind is Dialog, so operators, forms
    // and segments have neither flag.
    return {row->templateId, row->kind == RowKind::Machining, row->kind == RowKind::Group};
}

// Collects the ids in table order, kRows first and the three sub-tables after it. Duplicates stay
// in: kLineDialogId comes twice, from GLine and from GCenter.
std::vector<int> ObjectDialogTemplateIds() {
    std::vector<int> ids;
    // The tables have different lengths and so different array types; as spans they can share one
    // list and one loop.
    for (std::span<const Row> rows : {std::span<const Row>(kRows), std::span<const Row>(kOperatorRows),
                                      std::span<const Row>(kFormRows), std::span<const Row>(kSegmentRows)}) {
        for (const Row& row : rows) {
            // Leaves out the three rows that only pass an object on to a sub-table, as they name
            // no dialog.
            if (row.templateId != 0)
                ids.push_back(row.templateId);
        }
    }
    return ids;
}
