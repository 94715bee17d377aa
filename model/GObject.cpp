// The model object: construction and destruction, ids and default names, pen resolution, view
// state, switching, selection, transforms of the reference positions, and the tree walks.
#include "model/GObject.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSeg.h"
#include "model/DrawStyle.h"
#include "model/GList.h"
#include "model/GModelContainer.h"
#include "model/GObjectDrawn.h"
#include "model/GRoot.h"
#include "model/GSavedObject.h"
#include "model/GSelection.h"
#include "model/LayerTable.h"
#include "model/LocalizedText.h"

uint64_t gNextObjectId = kFirstObjectId;

namespace {

constexpr GNameCounter gObjectNameCounter{0};

// The source of change stamps: every value is handed out once (2^64 changes cannot happen).
uint64_t gNextChangeStamp = 1;
// Changes of what an object draws that take no change stamp, and whether they are counted.
uint64_t gDrawnStateChanges = 0;
int gDrawnChangesUncounted = 0;

uint64_t TakeChangeStamp() {
    return gNextChangeStamp++;
}

bool SameBox(const GBox2& a, const GBox2& b) {
    return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax;
}

size_t DecimalDigitCount(uint64_t value) {
    size_t count = 1;
    for (uint64_t power = 10; count < 20 && value >= power; power *= 10)
        ++count;
    return count;
}

std::string NumberedTypeName(std::string_view typeName, int64_t number) {
    std::string name;
    GWriteNumberedName(name, typeName, number);
    return name;
}

// Adds one to a string of decimal digits of any length ("" counts as 0), without leading
// zeros in the result: the digits of a name can be longer than any integer type.
std::string IncrementDecimal(std::string_view digits) {
    size_t first = 0;
    while (first < digits.size() && digits[first] == '0')
        ++first;
    std::string value(digits.substr(first));
    if (value.empty())
        return "1";
    for (size_t i = value.size(); i-- > 0;) {
        if (value[i] != '9') {
            ++value[i];
            return value;
        }
        value[i] = '0';
    }
    return "1" + value;
}

// The parent whose pens an object inherits: none at the top and none across a plane.
const GObject* PenParent(const GObject* object) {
    const GObject* parent = object->Parent();
    return parent && !parent->HasRole(GObjectRole::Plane) ? parent : nullptr;
}

// The walk "below the plane": from the object up to, but not into, the first plane.
template <class Visit> void ForEachBelowPlane(const GObject* object, Visit visit) {
    for (const GObject* o = object; o && !o->HasRole(GObjectRole::Plane); o = o->Parent())
        visit(o);
}

bool IsDisplayedAndPickable(const GObject* object) {
    return object->IsDisplayed() && object->HasFlag(GOF_PICKABLE);
}

} // namespace

uint64_t GTakeNextObjectId() {
    const uint64_t id = gNextObjectId;
    if (gNextObjectId != std::numeric_limits<uint64_t>::max())
        ++gNextObjectId;
    return id;
}

// Every new object is named this way, so the cost counts on large imports: the digits go
// straight into the string, never through a buffer that would be read back at once.
void GWriteNumberedName(std::string& name, std::string_view typeName, int64_t number) {
    const uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    name.resize(typeName.size() + (number < 0 ? 1 : 0) + DecimalDigitCount(magnitude));
    typeName.copy(name.data(), typeName.size());
    std::to_chars(name.data() + typeName.size(), name.data() + name.size(), number);
}

// ---- Construction and destruction -------------------------------------------------------

GObject::GObject(std::string_view name) : name_(name), changeStamp_(TakeChangeStamp()) {
    layer_ = gLayerTable ? static_cast<uint8_t>(gLayerTable->activeLayer & 31) : 0;
    pen_ = DocumentOrProgramDrawStyle().newObjectPen;
}

GObject::GObject(const GObject& other)
    : name_(other.name_), id_(other.id_), cachedBox_(other.cachedBox_),
      flags_(other.flags_ | GOF_VIEW_VISIBLE), display_(other.display_ & (GDF_IS_ACTIVE_PLANE | GDF_OUTPUT)),
      drawMode_(GDrawMode::DRAW_NORMAL), state_(other.state_ & static_cast<uint8_t>(~GSF_MODIFIED)),
      layer_(other.layer_), usedMark_(other.usedMark_), mayShowSelection_(other.mayShowSelection_),
      selectionMark_(other.selectionMark_), pen_(other.pen_), changeStamp_(TakeChangeStamp()) {
    if (other.refPositions_)
        refPositions_ = std::make_unique<GRefPosList>(other.refPositions_->Copy());
}

GObject::~GObject() {
    // Unlink tells the model container itself; an object held by an owner that is not its list
    // (see SetOwner) is told here.
    auto* list = dynamic_cast<GList*>(parent_);
    const bool unlinked = list && list->Unlink(this).release() != nullptr; // going already
    if (!unlinked)
        if (GModelContainer* container = GObjectKernova(this))
            container->ForgetObject(this);
    if (selectionEntry_ && selectionEntry_->Target() == this)
        GSelection::Drop(selectionEntry_);
    selectionEntry_ = nullptr;
    if (storedCopy_ && storedCopy_->holder == this)
        storedCopy_->holder = nullptr;
}

// ---- Identity and naming ----------------------------------------------------------------

void GObject::Renumber(uint64_t& counter) {
    if (id_ == kRootId || id_ == kBasePlaneId)
        return;
    SetId(counter);
    if (counter != std::numeric_limits<uint64_t>::max())
        ++counter;
}

std::unique_ptr<GObject> GObject::CloneWithNewId(bool forceName) {
    std::unique_ptr<GObject> copy = Clone();
    copy->NewId(forceName);
    return copy;
}

std::string GObject::MakeDefaultName() {
    return BuildDefaultName(gTextNameObject, gObjectNameCounter);
}

void GObject::SetDefaultName() {
    AssignDefaultName(gTextNameObject, gObjectNameCounter);
}

uint64_t GObject::NewId(bool forceName) {
    const uint64_t id = GTakeNextObjectId();
    SetId(id);
    if (name_.empty()) {
        // Built in place by the class; a class whose default name needs more than its type (a
        // link without its target) leaves the name empty there.
        SetDefaultName();
        if (name_.empty())
            SetName(MakeDefaultName());
    } else if (forceName) {
        SetName(MakeDefaultName());
    }
    return id;
}

void GObject::SetIdRaisingCounter(uint64_t id) {
    SetId(id);
    // An id equal to the counter is taken too: the counter must never hand it out again.
    if (id >= gNextObjectId)
        gNextObjectId = id == std::numeric_limits<uint64_t>::max() ? id : id + 1;
}

namespace {

struct NameParts {
    std::string_view stem;
    std::string_view digits;
};

NameParts SplitTrailingDigits(std::string_view name) {
    size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9')
        --end;
    return {name.substr(0, end), name.substr(end)};
}

} // namespace

std::string GObject::BuildDefaultName(const AppString& typeName, const GNameCounter& counter) const {
    const NameParts parts = SplitTrailingDigits(name_);
    if (!parts.stem.empty() && parts.stem != typeName.Text())
        return std::string(parts.stem) + IncrementDecimal(parts.digits);
    return NumberedTypeName(typeName.Text(), GNameCountsFor(*this).Take(counter, typeName.Text()));
}

void GObject::AssignDefaultName(const AppString& typeName, const GNameCounter& counter) {
    if (name_.empty()) {
        // A numbered name is never empty: the name changes, no comparison needed.
        GWriteNumberedName(name_, typeName.Text(), GNameCountsFor(*this).Take(counter, typeName.Text()));
        MarkChanged();
        return;
    }
    const NameParts parts = SplitTrailingDigits(name_);
    if (!parts.stem.empty() && parts.stem != typeName.Text())
        return;
    SetName(NumberedTypeName(typeName.Text(), GNameCountsFor(*this).Take(counter, typeName.Text())));
}

// ---- Searching --------------------------------------------------------------------------

GObject* GObject::FindObject(const GObject* object) {
    return object == this ? this : nullptr;
}

GObject* GObject::FindByName(std::string_view name) {
    return name_ == name ? this : nullptr;
}

GObject* GObject::FindById(uint64_t id) {
    return id != 0 && id == id_ ? this : nullptr;
}

GObject* GObject::FindByIdViaLinks(uint64_t id) {
    return FindById(id);
}

std::unique_ptr<GObject> GObject::Detach() {
    auto* list = dynamic_cast<GList*>(parent_);
    if (!list)
        return nullptr;
    return list->Unlink(this); // tells the model container first
}

// ---- Notification and records -----------------------------------------------------------

void GObject::Notify(const GNotification& notification) {
    if (notification.ReplaceIn(id_))
        MarkChanged();
}

void GObject::WriteRecord(std::FILE*, GModelContainer*, int32_t) {}

void GObject::ReadRecord(std::FILE*, GModelContainer*) {}

// ---- State and pens ---------------------------------------------------------------------

bool GObject::IsDisplayed() const {
    return HasFlag(GOF_ON) && HasState(GSF_LAYER_VISIBLE) && drawMode_ != GDrawMode::DRAW_HIDDEN;
}

GColour GObject::GetColour() const {
    if (pen_.colour.flag != 0)
        return pen_.colour;
    const GObject* parent = PenParent(this);
    if (parent && GObjectParentOwnsColour(parent))
        return parent->GetColour();
    const GColour layerColour = GObjectLayerColour(this);
    if (layerColour.flag != 0)
        return layerColour;
    return GetDefaultPen().colour;
}

GColour GObject::GetRgb() const {
    return GetColour().ToRgba();
}

uint8_t GObject::HasOwnColour() const {
    // Climbs through planes too: the answer at the top is the root's, which has no colour, so
    // that a plane's kind pen does not make everything below it "own" a colour.
    if (pen_.colour.flag != 0)
        return pen_.colour.flag;
    if (parent_)
        return parent_->HasOwnColour();
    return GetDefaultPen().colour.flag;
}

GColour GObject::GetFillColour() const {
    if (pen_.fill.flag != 0)
        return pen_.fill;
    if (const GObject* parent = PenParent(this)) {
        const bool parentFills =
            parent->IsCNCObject() ? parent->pen_.fill.flag != 0 : parent->HasOwnColour() != 0;
        if (parentFills)
            return parent->GetFillColour();
    }
    return GetDefaultPen().fill;
}

int GObject::GetLineType() const {
    return ResolveStylePart(&GPen::LineType, [](const LayerEntry& layer) { return layer.style & 7; });
}

int GObject::GetLineWidth() const {
    return ResolveStylePart(&GPen::LineWidth, [](const LayerEntry& layer) { return layer.width & 15; });
}

int GObject::ResolveStylePart(int (GPen::*part)() const, int (*layerPart)(const LayerEntry&)) const {
    if ((pen_.*part)() != 0)
        return (pen_.*part)();
    if (const GObject* parent = PenParent(this)) {
        // A machining parent answers with its raw pen; any other parent resolves in turn.
        int inherited = 0;
        if (parent->IsCNCObject())
            inherited = (parent->pen_.*part)();
        else
            inherited = part == &GPen::LineType ? parent->GetLineType() : parent->GetLineWidth();
        if (inherited != 0)
            return inherited;
    }
    if (layer_ != 0 && gLayerTable) {
        const int fromLayer = layerPart(LayerEntryCopy(gLayerTable, layer_));
        if (fromLayer != 0)
            return fromLayer;
    }
    return (GetDefaultPen().*part)();
}

GPen GObject::GetEffectivePen() const {
    GPen pen;
    pen.Set(GetColour(), GetLineType(), GetLineWidth(), GetFillColour());
    if (parent_ && parent_->HasRole(GObjectRole::Clone))
        return parent_->GetEffectivePen();
    if (parent_) {
        const GObject* unit = GObjectOutermostUnit(parent_);
        if (unit->HasFlag(GOF_UNIT) && unit->GetFillColour().flag != 0)
            pen.fill.flag = 0;
    }
    return AdjustPenForView(pen);
}

GPen GObject::AdjustPenForView(GPen pen) const {
    if (HasDisplay(GDF_OUTPUT))
        return pen;
    const DrawStyle& style = CurrentDrawStyle();
    if (IsEmphasised()) {
        const int width = (pen.LineWidth() + 2) % 16;
        pen.SetLineWidth(width < 5 ? 5 : (width > 9 ? 9 : width));
    } else if (drawMode_ == GDrawMode::DRAW_FADED) {
        const int width = (pen.LineWidth() + 2) % 16;
        pen.SetLineWidth(width > 9 ? 9 : width);
        pen.colour.Lighten();
    } else if (drawMode_ == GDrawMode::DRAW_DIMMED) {
        pen.colour = style.dimmedColour;
        pen.fill.Clear();
    }

    if (selectionMark_ != 0) {
        pen.colour = style.selectedColour;
        return pen;
    }
    if (GObjectContainingPlane(this)) {
        bool allPickable = true;
        for (const GObject* o = this; o; o = o->parent_)
            allPickable = allPickable && o->HasFlag(GOF_PICKABLE);
        const bool layerDimmed = layer_ != 0 && gLayerTable && LayerEntryCopy(gLayerTable, layer_).dim != 0;
        if (!(HasFlag(GOF_ACTIVE_PLANE) && allPickable && !layerDimmed)) {
            pen.colour = style.dimmedColour;
            pen.fill.Clear();
        }
    }
    return pen;
}

namespace {

uint64_t gObjectChangeCount = 0;

} // namespace

uint64_t GObjectChangeCount() {
    return gObjectChangeCount;
}

uint64_t GObjectDrawnStateChanges() {
    return gDrawnStateChanges;
}

GDrawnStateAccount* gDrawnStateAccount = nullptr;

void GObjectNoteDrawnChange() {
    if (gDrawnChangesUncounted != 0)
        return;
    if (gDrawnStateAccount)
        gDrawnStateAccount->NoteDrawnChange();
    else
        ++gDrawnStateChanges;
}

GDrawnChangesUncounted::GDrawnChangesUncounted() {
    ++gDrawnChangesUncounted;
}

GDrawnChangesUncounted::~GDrawnChangesUncounted() {
    --gDrawnChangesUncounted;
}

void GObject::SetModified(bool modified) {
    if (modified)
        ++gObjectChangeCount;
    SetState(GSF_MODIFIED, modified);
    if (modified && parent_ && !parent_->HasRole(GObjectRole::Store))
        parent_->SetModified(true);
}

void GObject::ChildChanged(GObject*) {}

void GObject::PropagateModified() {
    if (HasState(GSF_MODIFIED) && parent_)
        parent_->SetModified(true);
}

void GObject::ClearModified() {
    SetState(GSF_MODIFIED, false);
}

void GObject::SetOn(bool on) {
    SetFlags(GOF_ON, on);
}

void GObject::SwitchOn(bool on) {
    if (HasFlag(GOF_ON) == on)
        return;
    SetFlags(GOF_ON, on);
    SetModified(true);
    if (parent_ && parent_->HasRole(GObjectRole::Group))
        parent_->ChildChanged(this);
    if (!on)
        return;
    // Showing an operand hides the operator built from it and shows the groups around it.
    for (GObject* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (ancestor->HasRole(GObjectRole::OperandList)) {
            GObject* owner = ancestor->parent_;
            if (owner && owner->HasRole(GObjectRole::Operator))
                owner->SwitchOn(false);
        } else if (ancestor->HasRole(GObjectRole::Group) && !ancestor->HasRole(GObjectRole::Operator)) {
            ancestor->SetOn(true);
        }
    }
}

void GObject::SetPen(const GPen& pen) {
    pen_ = pen;
    MarkChanged();
}

void GObject::SetLineType(int lineType) {
    pen_.SetLineType(lineType);
    MarkChanged();
}

void GObject::SetLineWidth(int widthIndex) {
    pen_.SetLineWidth(widthIndex);
    MarkChanged();
}

void GObject::SetOwnColourFlag(uint8_t flag) {
    pen_.colour.flag = flag;
    MarkChanged();
}

void GObject::SetColour(const GColour& colour) {
    pen_.colour = colour;
    MarkChanged();
}

void GObject::SetFillColour(const GColour& fill) {
    pen_.fill = fill;
    MarkChanged();
}

// Only dimensions carry drafting settings; for every other object there is nothing to set.
void GObject::SetDimStyle(int) {}
void GObject::SetDimTextHeight(double) {}
void GObject::SetDimToleranceScale(double) {}
void GObject::SetDimArrowType(int) {}
void GObject::SetDimArrowLength(double) {}
void GObject::SetDimGap(double) {}
void GObject::SetDimExtension(double) {}

void GObject::SetLayer(int layer) {
    StoreLayer(layer);
}

const GPen& GObject::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::General);
}

// ---- Boxes, regeneration and view state -------------------------------------------------

GBox2 GObject::GetBoxIn(const GeoAxes&) {
    return HasFlag(GOF_ON) ? cachedBox_ : GBox2{};
}

GBox2 GObject::GetBox2D() {
    return GBox2{};
}

void GObject::BuildGuides(GEditGuideContext& context) {
    if (context.container && context.container->TransformKind() != GDragMode::Rotate)
        context.container->AddGuidesAtInput(context);
}

// Objects without handles ignore handle drags; the curve objects, point lists and images
// override both.
void GObject::TrackHandle(const GHandleDrag&) {}
void GObject::ApplyHandle(const GHandleDrag&) {}

void GObject::Regenerate(GModelContainer*) {
    SetState(GSF_MODIFIED, false);
}

void GObject::SetEmphasised(bool emphasised) {
    SetDisplay(GDF_EMPHASISED, emphasised);
}

void GObject::SetMarked(bool marked) {
    if (usedMark_ == marked)
        return;
    usedMark_ = marked;
    MarkChanged();
}

GDrawMode GObject::SetDrawMode(GDrawMode mode) {
    const GDrawMode previous = drawMode_;
    drawMode_ = static_cast<GDrawMode>(static_cast<uint8_t>(mode) & 7);
    // A hidden object gives the empty box.
    if ((previous == GDrawMode::DRAW_HIDDEN) != (drawMode_ == GDrawMode::DRAW_HIDDEN))
        MarkBoxStale();
    if (drawMode_ != previous)
        GObjectNoteDrawnChange();
    return previous;
}

bool GObject::IsGenerated() const {
    return parent_ ? parent_->IsGenerated() : false;
}

void GObject::UpdateViewState(const GObject* activePlane, uint64_t filter) {
    if (!MatchesFilter(filter)) {
        SetFlags(GOF_VIEW_VISIBLE | GOF_FOREIGN_PLANE, false);
        return;
    }
    if (!activePlane || GObjectContainingPlane(this) == activePlane) {
        SetFlags(GOF_VIEW_VISIBLE | GOF_ACTIVE_PLANE, true);
        SetFlags(GOF_FOREIGN_PLANE, false);
        return;
    }
    const GeoPlane globalXY = GeoPlaneFromPointNormal(gOrigin, gUnitZ);
    const GeoPlane activeXY = GeoPlaneToGlobal(globalXY, activePlane->GetChildFrame());
    if (IsFlatIn(activeXY)) {
        SetFlags(GOF_VIEW_VISIBLE | GOF_ACTIVE_PLANE | GOF_FOREIGN_PLANE, true);
    } else {
        SetFlags(GOF_VIEW_VISIBLE | GOF_ACTIVE_PLANE, false);
    }
}

bool GObject::MatchesFilter(uint64_t filter) const {
    return (filter & FilterBits()) != 0;
}

bool GObject::IsFlatIn(const GeoPlane&) const {
    return false;
}

GeoAxes GObject::GetFrame() const {
    return parent_ ? parent_->GetChildFrame() : GeoAxesInitIdentity();
}

void GObject::ApplyLayerMask(uint32_t visibleLayers) {
    SetState(GSF_LAYER_VISIBLE, layer_ == 0 || (visibleLayers & (1u << (layer_ - 1))) != 0);
}

// ---- Drawing ----------------------------------------------------------------------------

// The base object has no geometry of its own to draw; every drawable class overrides Draw.
void GObject::Draw(GDevice&) {}
void GObject::DrawPoints(GDevice&) {}
void GObject::ReleaseRenderCache() {}

void GObject::OutputMarked(GDevice& device) {
    SetDisplay(GDF_OUTPUT, true);
    Output(device);
    SetDisplay(GDF_OUTPUT, false);
}

// ---- Transforms -------------------------------------------------------------------------

void GObject::Move(const GeoVec3& vector) {
    MarkChanged();
    if (refPositions_)
        refPositions_->Move(vector);
}

void GObject::TransformSelected(const TransformRequest&) {}

void GObject::Mirror(const GeoGrd& line) {
    MarkChanged();
    if (refPositions_)
        refPositions_->Mirror(line);
}

void GObject::Rotate(const GeoGrd& axis, double angle) {
    MarkChanged();
    if (refPositions_)
        refPositions_->Rotate(angle, axis);
}

void GObject::Scale(const GeoVec3& centre, double factor) {
    MarkChanged();
    if (refPositions_)
        refPositions_->Scale(factor, centre);
}

void GObject::TransformByFrame(const GeoAxes& frame) {
    TransformRefPositions(frame);
}

void GObject::TransformRefPositions(const GeoAxes& frame) {
    MarkChanged();
    if (refPositions_)
        refPositions_->Transform(frame);
}

void GObject::Reverse() {}

// ---- Picking, snapping and selection ----------------------------------------------------

SnapResult GObject::FindSnapPoint(const SnapQuery& query) {
    const GeoSeg& contour = GetContour();
    GModelContainer* container = query.context ? query.context->container : nullptr;
    if (!contour.IsValid() || !container)
        return SnapResult{};
    return container->FindContourSnap(*this, contour, query);
}

GObject* GObject::Pick(const GeoGrd&, double, PickHit&) {
    return nullptr;
}

int GObject::GetCheckState(uint32_t) {
    return 0;
}

GBox2 GObject::StoreBox(const GBox2&) {
    return cachedBox_;
}

void GObject::SetCachedBox(const GBox2& box) {
    if (SameBox(cachedBox_, box))
        return;
    const GCachedBoxWatch watch(*this);
    cachedBox_ = box;
    MarkChanged();
}

void GObject::SetViewCachedBox(const GBox2& box) {
    if (SameBox(cachedBox_, box))
        return;
    const GCachedBoxWatch watch(*this);
    cachedBox_ = box;
}

GCachedBoxWatch::~GCachedBoxWatch() {
    if (!object_.Parent())
        return;
    const GBox2 after = object_.GetCachedBox();
    // Bit for bit: a box of NaNs counts as changed only when its bits did.
    if (std::memcmp(&before_, &after, sizeof(GBox2)) != 0) {
        object_.MarkBoxStale();
        if (const auto* list = dynamic_cast<const GList*>(object_.Parent()))
            GObjectTellListChildChanged(*list, object_);
    }
}

void GObject::SetSelectionMark(uint32_t bits) {
    const uint32_t mark = bits & SelectableMask();
    if (mark != selectionMark_)
        GObjectNoteDrawnChange();
    selectionMark_ = mark;
    // A class that keeps marks of its points as well clears them in its own override.
    if (bits != 0)
        NoteSelectionShown();
    else
        mayShowSelection_ = false;
}

void GObject::NoteSelectionShown() {
    // The walk goes on above an object that has the note already: an object that owns lists
    // without being one clears its own note without theirs.
    for (GObject* object = this; object; object = object->parent_)
        object->mayShowSelection_ = true;
}

bool GObjectPassesSelectionTests(const GObject* object) {
    if (!object->IsDisplayed())
        return false;
    const GObject* parent = object->Parent();
    if (parent && !parent->HasRole(GObjectRole::Plane) && !GObjectIsShownAndDrawable(parent))
        return false;
    return object->HasFlag(GOF_PICKABLE) && !object->HasFlag(GOF_FOREIGN_PLANE);
}

void GObject::Select(int mode, GSelectListBase* list, GObject* plane) {
    if (list && GObjectPassesSelectionTests(this))
        list->SetSelected(this, mode, plane);
}

void GObject::SelectInRect(SelectionBox& box) {
    if (GObjectPassesSelectionTests(this) && box.Contains(cachedBox_))
        box.Apply(this, 0xFFFFFFFFu, box.mode);
}

GObject* GObject::SelectAlways(int mode, GSelectListBase* list, GObject* plane) {
    return list ? list->SetSelected(this, mode, plane) : this;
}

// ---- Contours and regions ---------------------------------------------------------------

const GeoSeg& GObject::GetContour() const {
    static const GeoSeg empty;
    return empty;
}

void GObject::SetContour(const GeoSeg&) {}

bool GObject::UpdateForOutput() {
    return false;
}

const GeoBer& GObject::GetRegion(GeoBer& buffer) const {
    buffer = GeoBer(GetContour());
    return buffer;
}

GeoBer GObject::GetRegion() const {
    GeoBer buffer;
    const GeoBer& region = GetRegion(buffer);
    if (&region == &buffer)
        return buffer;
    return region;
}

std::unique_ptr<GObject> GObject::ConvertToGroup() {
    return nullptr;
}

GTrimPoints GObject::GetTrimPoints(const GeoVec3& point) {
    const GeoSeg& contour = GetContour();
    if (!contour.IsValid())
        return {};
    GObject* scope = GObjectContainingPlane(this);
    if (!scope)
        scope = Top();
    const double parameter = contour.NearestParameter(point);
    // A closed contour is searched over three periods, so that crossings across its seam
    // count on both sides; the limits are then folded back into its interval.
    const bool closed = contour.IsClosed();
    const double period = contour.Period();
    const double lowest = closed ? contour.t0 - period : -gInfinite;
    const double highest = closed ? contour.t1 + period : gInfinite;
    double before = lowest;
    double after = highest;
    scope->ClipAtIntersections(*this, contour, parameter, before, after);
    GTrimPoints result;
    if (before > lowest)
        result.before = contour.PointAt(closed && before < contour.t0 ? before + period : before);
    if (after < highest)
        result.after = contour.PointAt(closed && after > contour.t1 ? after - period : after);
    return result;
}

void GObject::ClipAtIntersections(const GObject& other, const GeoSeg& contour, double parameter, double& t0,
                                  double& t1) {
    if (&other == this || !HasContour() || GBoxesApart(other.GetCachedBox(), GetCachedBox()))
        return;
    GNarrowAtIntersections(GetContour(), contour, parameter, t0, t1);
}

bool GBoxesApart(const GBox2& a, const GBox2& b) {
    return !a.IsEmpty() && !b.IsEmpty() && !a.Intersects(b);
}

void GNarrowAtIntersections(const GeoSeg& cutter, const GeoSeg& contour, double parameter, double& t0,
                            double& t1) {
    if (!cutter.IsValid() || !contour.IsValid())
        return;
    // Curves meet in few points; the buffer grows until the kernel reports fewer than fit.
    for (int capacity = 32;; capacity *= 4) {
        std::vector<GeoVec3> points(static_cast<size_t>(capacity));
        std::vector<double> onContour(static_cast<size_t>(capacity));
        std::vector<double> onCutter(static_cast<size_t>(capacity));
        const int count =
            contour.Intersections(cutter, capacity, points.data(), onContour.data(), onCutter.data());
        if (count >= capacity && capacity < (1 << 16))
            continue;
        const double fine = GeoFineTolerance();
        const auto narrow = [&](double t) {
            if (t < parameter - fine && t > t0)
                t0 = t;
            else if (t > parameter + fine && t < t1)
                t1 = t;
        };
        // On a closed contour a crossing also stands one period before and after itself, so
        // that the nearest crossing across the seam is found on either side.
        const bool closed = contour.IsClosed();
        const double period = contour.Period();
        for (int i = 0; i < count; ++i) {
            const double t = onContour[static_cast<size_t>(i)];
            narrow(t);
            if (closed) {
                narrow(t - period);
                narrow(t + period);
            }
        }
        return;
    }
}

// ---- Plain accessors --------------------------------------------------------------------

void GObject::SetFlags(uint8_t bits, bool on) {
    const uint8_t flags = on ? static_cast<uint8_t>(flags_ | bits) : static_cast<uint8_t>(flags_ & ~bits);
    if (flags == flags_)
        return;
    flags_ = flags;
    MarkChanged();
}

void GObject::SetDisplay(uint8_t bits, bool on) {
    const uint8_t display =
        on ? static_cast<uint8_t>(display_ | bits) : static_cast<uint8_t>(display_ & ~bits);
    // Of the display bits only the plane's mark outlives a copy; the output mark lasts one
    // drawing call.
    if ((display ^ display_) & GDF_IS_ACTIVE_PLANE)
        MarkChanged();
    if (display != display_)
        GObjectNoteDrawnChange();
    display_ = display;
}

void GObject::SetState(uint8_t bits, bool on) {
    const uint8_t state = on ? static_cast<uint8_t>(state_ | bits) : static_cast<uint8_t>(state_ & ~bits);
    // Marking an object modified always counts as a change, even when it was marked before;
    // clearing the mark (regeneration) changes nothing a copy keeps.
    if ((on && (bits & GSF_MODIFIED)) || ((state ^ state_) & static_cast<uint8_t>(~GSF_MODIFIED)))
        MarkChanged();
    state_ = state;
}

void GObject::SetId(uint64_t id) {
    if (id_ == id)
        return;
    id_ = id;
    MarkChanged();
}

void GObject::SetName(std::string_view name) {
    if (name_ == name)
        return;
    name_ = name;
    MarkChanged();
}

void GObject::StoreLayer(int layer) {
    const auto masked = static_cast<uint8_t>(layer & 31);
    if (layer_ == masked)
        return;
    layer_ = masked;
    MarkChanged();
}

void GObject::MarkChanged() {
    // Above a stored state the walk reaches the undo store itself, whose stamp nothing reads.
    for (GObject* object = this; object; object = object->parent_) {
        if (object->parent_ && object->storedCopy_ && object->storedStamp_ == object->changeStamp_)
            object->parent_->ChildLeftStoredCopy(*object);
        object->changeStamp_ = TakeChangeStamp();
    }
    MarkBoxStale();
}

void GObject::MarkBoxStale() {
    // The walk goes on above an object that is marked already: a list that gathers its
    // children's boxes its own way (not through GList::GetBoxIn) never clears its children's
    // marks, and its own mark must still be set.
    for (GObject* object = this; object; object = object->parent_) {
        if (object->boxStale_)
            continue;
        object->boxStale_ = true;
        if (object->parent_)
            object->parent_->ChildBoxStale(*object);
    }
}

bool GObject::IsEmphasised() const {
    return HasDisplay(GDF_EMPHASISED) || drawMode_ == GDrawMode::DRAW_BOLD ||
           drawMode_ == GDrawMode::DRAW_BOLD2;
}

int GObject::PenLineType() const {
    if (HasRole(GObjectRole::Plane))
        return 0;
    return IsCNCObject() ? pen_.LineType() : GetLineType();
}

int GObject::PenLineWidth() const {
    if (HasRole(GObjectRole::Plane))
        return 0;
    return IsCNCObject() ? pen_.LineWidth() : GetLineWidth();
}

uint8_t GObject::PenOwnColourFlag() const {
    if (HasRole(GObjectRole::Plane))
        return 0;
    return IsCNCObject() ? pen_.colour.flag : HasOwnColour();
}

uint8_t GObject::PenFillFlag() const {
    if (HasRole(GObjectRole::Plane))
        return 0;
    return IsCNCObject() ? pen_.fill.flag : GetFillColour().flag;
}

bool GObject::IsFollowedBy(const GObject* object) const {
    for (const GObject* o = next_; o; o = o->next_)
        if (o == object)
            return true;
    return false;
}

GObject* GObject::Top() const {
    const GObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return const_cast<GObject*>(o);
}

GRoot* GObject::TopRoot() const {
    return dynamic_cast<GRoot*>(Top());
}

void GObject::SetOwner(GObject* owner) {
    if (auto* list = dynamic_cast<GList*>(parent_))
        list->Unlink(this).release(); // ownership stays with whoever holds the object now
    parent_ = owner;
    MarkChanged();
}

GRefPosList& GObject::EnsureRefPositions() {
    // The caller changes the list through the reference.
    MarkChanged();
    if (!refPositions_)
        refPositions_ = std::make_unique<GRefPosList>();
    return *refPositions_;
}

GeoVec3 GObject::ControlPoint(uint64_t id) const {
    return refPositions_ ? refPositions_->PositionOf(id) : gUndefinedPoint;
}

void GObject::AddRefPosId(uint64_t id) {
    EnsureRefPositions().AddId(id);
}

bool GObject::IsPickCandidate(const PickHit& context) const {
    if (this == context.excludedFirst || this == context.excludedSecond)
        return false;
    if (!MatchesFilter(context.filterMask) || !IsDisplayed() || HasDisplay(GDF_EMPHASISED))
        return false;
    return GObjectIsShownAndDrawable(this);
}

// ---- Walks up the tree ------------------------------------------------------------------

GModelContainer* GObjectKernova(const GObject* object) {
    if (!object || !object->Parent())
        return nullptr;
    const GRoot* root = object->TopRoot();
    return root ? root->Container() : nullptr;
}

void GObjectTellListChildChanged(const GList& list, GObject& child) {
    // Found by the root's role, without a run-time cast: every child linked into any list comes
    // here, the many thousand entries of a large selection included.
    const GObject* top = list.Top();
    if (!top->HasRole(GObjectRole::Root))
        return;
    if (GModelContainer* container = static_cast<const GRoot*>(top)->Container())
        container->ListChildChanged(list, child);
}

GObject* GObjectContainingPlane(const GObject* object) {
    for (GObject* o = object ? object->Parent() : nullptr; o; o = o->Parent())
        if (o->HasRole(GObjectRole::Plane))
            return o;
    return nullptr;
}

bool GObjectIsShownAndDrawable(const GObject* object) {
    bool result = true;
    ForEachBelowPlane(object, [&](const GObject* o) { result = result && IsDisplayedAndPickable(o); });
    return result;
}

bool GObjectIsFrozen(const GObject* object) {
    bool frozen = false;
    ForEachBelowPlane(
        object, [&](const GObject* o) { frozen = frozen || o->HasFlag(GOF_FIXED | GOF_FOREIGN_PLANE); });
    return frozen;
}

bool GObjectIsEditable(const GObject* object) {
    bool editable = true;
    ForEachBelowPlane(object ? object->Parent() : nullptr,
                      [&](const GObject* o) { editable = editable && !o->IsGenerated(); });
    return editable;
}

GObject* GObjectTopBelowPlane(GObject* object) {
    GObject* top = object;
    ForEachBelowPlane(object, [&](const GObject* o) { top = const_cast<GObject*>(o); });
    return top;
}

GObject* GObjectOutermostUnit(GObject* object) {
    GObject* unit = object;
    ForEachBelowPlane(object, [&](const GObject* o) {
        if (o->HasFlag(GOF_UNIT))
            unit = const_cast<GObject*>(o);
    });
    return unit;
}

GObject* GObjectOutermostRigid(GObject* object) {
    GObject* rigid = object;
    ForEachBelowPlane(object, [&](const GObject* o) {
        if (o->HasFlag(GOF_RIGID) && o->IsOn())
            rigid = const_cast<GObject*>(o);
    });
    return rigid;
}

GObject* GObjectRigidTop(GObject* object) {
    GObject* top = object;
    while (top) {
        GObject* parent = top->Parent();
        if (!parent || parent->HasRole(GObjectRole::Plane))
            break;
        const bool operandOfOperator =
            top->HasRole(GObjectRole::OperandList) && parent->HasRole(GObjectRole::Operator);
        if (operandOfOperator || parent->HasFlag(GOF_RIGID))
            top = parent;
        else
            break;
    }
    return top;
}

GObject* GObjectOutermostOperator(GObject* object) {
    GObject* outermost = nullptr;
    ForEachBelowPlane(object, [&](const GObject* o) {
        if (o->HasRole(GObjectRole::Operator))
            outermost = const_cast<GObject*>(o);
    });
    return outermost;
}

GObject* GObjectParentGroup(const GObject* object) {
    for (GObject* o = object ? object->Parent() : nullptr; o; o = o->Parent())
        if (o->HasRole(GObjectRole::Group))
            return o;
    return nullptr;
}

GColour GObjectLayerColour(const GObject* object) {
    if (!gLayerTable)
        return {};
    GColour found;
    ForEachBelowPlane(object, [&](const GObject* o) {
        if (found.flag == 0 && o->Layer() != 0)
            found = LayerEntryCopy(gLayerTable, o->Layer()).colour;
    });
    return found;
}

bool GObjectParentOwnsColour(const GObject* object) {
    if (!object || object->HasRole(GObjectRole::Plane))
        return false;
    if (object->IsCNCObject())
        return object->Pen().colour.flag != 0;
    return object->HasOwnColour() != 0;
}

bool GObjectIsInSubtree(const GObject* object, const GObject* subtreeTop) {
    for (const GObject* o = object; o; o = o->Parent())
        if (o == subtreeTop)
            return true;
    return false;
}
