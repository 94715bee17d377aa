// The dispatcher's rows, in the order they are tested.
#include "app/document/ObjectDialogTable.h"

#include <span>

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

template <class T> bool Is(const GObject& object) {
    return dynamic_cast<const T*>(&object) != nullptr;
}

enum class RowKind {
    Dialog,    // the template id names the dialog
    Machining, // a machining operation's dialog
    Group,     // the group dialog
    Operators, // the operator sub-table decides
    Forms,     // the form sub-table decides
    Segments,  // the segment sub-table decides
};

struct Row {
    bool (*matches)(const GObject&);
    int templateId;
    RowKind kind = RowKind::Dialog;
};

constexpr Row kOperatorRows[] = {
    {Is<GOpBoole>, 656},    {Is<GOpThick>, 1570},       {Is<GOpWall>, 1571},        {Is<GOpFillet>, 1574},
    {Is<GOpScale>, 664},    {Is<GOpMirror>, 1579},      {Is<GOpExtract>, 1580},     {Is<GOpLinPatt>, 1572},
    {Is<GOpRotPatt>, 1573}, {Is<GOpCircuitPath>, 1607}, {Is<GOpCircuitBore>, 1608}, {Is<GOpCircuit>, 1569},
};

constexpr Row kFormRows[] = {
    {Is<GCirCap>, 1577},     {Is<GSector>, 1576},   {Is<GRect>, 1548},   {Is<GTrapez>, 1575},
    {Is<GPolygon>, 1550},    {Is<GPolylob>, 1597},  {Is<GOblong>, 1549}, {Is<GHoleLine>, 1560},
    {Is<GHoleCircle>, 1561}, {Is<GSpokes>, 1582},   {Is<GSpur>, 644},    {Is<GRing>, 1546},
    {Is<GRack>, 1547},       {Is<GSprocket>, 1581}, {Is<GPulley>, 1615}, {Is<GAirfoil>, 1586},
    {Is<GClone>, 1617},
};

// A centre line opens the line dialog.
constexpr Row kSegmentRows[] = {
    {Is<GLine>, 317},      {Is<GArc>, 318},    {Is<GEllipse>, 323},  {Is<GBezier>, 393}, {Is<GSpline>, 324},
    {Is<GPolyline>, 1541}, {Is<GCenter>, 317}, {Is<GStraight>, 320}, {Is<GCircle>, 321},
};

// Every object that holds a text part (TrueType and vector texts) opens the text dialog.
constexpr Row kRows[] = {
    {Is<GCNCCarve>, 1611, RowKind::Machining},
    {Is<GCNCBeam>, 1588, RowKind::Machining},
    {Is<GCNCDrag>, 1583, RowKind::Machining},
    {Is<GCNCBore>, 1604, RowKind::Machining},
    {Is<GCNCMill>, 1603, RowKind::Machining},
    {Is<GCNCBlank>, 1596},
    {Is<GCNCOrigin>, 1559},
    {Is<GCNCBeamLead>, 1592},
    {Is<GCNCBegin>, 1585},
    {Is<GCNCLead>, 1591},
    {Is<GCNCBeamTab>, 1590},
    {Is<GCNCBeamMTab>, 1599},
    {Is<GCNCMillTab>, 668},
    {Is<GCNCMillMTab>, 1598},
    {Is<GDimen>, 398},
    {Is<GDimNote>, 401},
    {Is<GRoughness>, 400},
    {Is<GEdgeSym>, 404},
    {Is<GTolTarget>, 403},
    {Is<GFormTol>, 402},
    {Is<GHatch>, 405},
    {Is<GFrame>, 399},
    {Is<GText>, 1543},
    {Is<GOperator>, 0, RowKind::Operators},
    {Is<GFormObj>, 0, RowKind::Forms},
    {Is<GLoop>, 1540},
    {Is<GPoint>, 319},
    {Is<GSegment>, 0, RowKind::Segments},
    {Is<GImage>, 559},
    {Is<GGroup>, 322, RowKind::Group},
};

const Row* FirstMatch(std::span<const Row> rows, const GObject& object) {
    for (const Row& row : rows) {
        if (row.matches(object))
            return &row;
    }
    return nullptr;
}

} // namespace

ObjectDialogRow ObjectDialogRowOf(const GObject& object) {
    const Row* row = FirstMatch(kRows, object);
    if (row == nullptr)
        return {};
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
    if (row == nullptr)
        return {};
    return {row->templateId, row->kind == RowKind::Machining, row->kind == RowKind::Group};
}
