// The operator base: operands, evaluation, switching, propagation, drawing, box, picking,
// selection and transforms shared by every operator class.
#include "shapes/GOperator.h"

#include <array>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBerBoolean.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GLink.h"
#include "model/GPath.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRoot.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "modeler/GLongOperation.h"
#include "shapes/FormRecordFrame.h"

bool GOpRegionIsUsable(const GeoBer& region) {
    return GeoBerIsSingleClosedCurve(region);
}

GOperator::GOperator(std::string_view name) : GFormObj(name) {
    SetFlags(GOF_RIGID, false);
    operands.SetOwner(this);
}

GOperator::GOperator(const GOperator& other) : GFormObj(other) {
    SetFlags(GOF_RIGID, false);
    operands.SetOwner(this);
}

GOperator::~GOperator() {
    // The operands go first, each through its own destructor, while the operator still stands.
    operands.DeleteAll();
}

// ---- Operands --------------------------------------------------------------------------------

bool GOperator::AppendOperand(std::unique_ptr<GObject>& object) {
    GObject* raw = object.get();
    if (!operands.InsertOwnedAfter(std::move(object), operands.LastChild()))
        return false;
    raw->SetModified(true);
    return true;
}

bool GOperator::AppendOperand(std::unique_ptr<GObject>&& object) {
    std::unique_ptr<GObject> held = std::move(object);
    return AppendOperand(held);
}

bool GOperator::TakeOperand(GObject* object) {
    if (!object || !operands.MoveChildAfter(object, operands.LastChild()))
        return false;
    object->SetModified(true);
    object->SetOn(false);
    return true;
}

bool GOperator::TakeOutlineOperand(GObject* object) {
    if (!object || !(dynamic_cast<GArea*>(object) || GOpRegionIsUsable(object->GetRegion())))
        return false;
    const bool first = operands.IsEmpty();
    if (!TakeOperand(object))
        return false;
    if (first)
        TakePenOf(*object);
    return true;
}

void GOperator::ReleaseOperands(GList* target) {
    if (IsEmpty() || !target)
        return;
    DeleteAll();
    target->SetFlags(GOF_RIGID, false);
    while (GObject* operand = operands.FirstChild()) {
        operand->SetOn(true);
        target->MoveChildAfter(operand, target->LastChild());
    }
}

void GOperator::DeselectOperands() {
    GRoot* root = TopRoot();
    auto* kernova = root ? dynamic_cast<GKernova*>(root->Container()) : nullptr;
    if (!kernova)
        return;
    GSelectListBase& selection = kernova->Selection();
    GObject* plane = GObjectContainingPlane(this);
    const auto remove = [&](GObject* object) {
        if (object->HasRole(GObjectRole::Plane))
            return;
        if (plane && GObjectContainingPlane(object) != plane)
            return;
        if (GObjectIsEditable(object) && selection.FindEntry(object))
            selection.SetSelected(object, 0, nullptr);
    };
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next()) {
        if (!operand->HasRole(GObjectRole::Group) || operand->HasFlag(GOF_RIGID)) {
            remove(operand);
            continue;
        }
        for (GObject* child = operand->FirstChild(); child; child = child->Next())
            remove(child);
    }
}

void GOperator::TakePenOf(const GObject& object) {
    SetPen(object.Pen());
}

void GOperator::ForEachOperand(const std::function<void(GObject&)>& visit) {
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next()) {
        if (GeoAbortRequested())
            return;
        if (GObject* resolved = GLinkResolveChain(operand))
            visit(*resolved);
    }
}

const GeoBer& GOperator::OperandRegion(GObject& operand, GModelContainer* container, GeoBer& buffer) {
    GOpUpdateOperand(operand, container);
    const GeoBer& region = operand.GetRegion(buffer);
    if (!fallbackIsOwn_ && !GOpRegionIsUsable(fallback_) && GOpRegionIsUsable(region))
        fallback_ = region;
    return region;
}

GOpResult GOperator::UniteOutlineOperands(GModelContainer* container,
                                          const std::function<bool(GObject&)>& control) {
    GeoBer united(gUnitZ);
    // An operator's result already is a boolean's: united with nothing it stays as it is, and is
    // read where it stands until a second region comes.
    const GeoBer* alone = nullptr;
    // Regions the operands build rather than keep: the one read last, and the one set aside.
    GeoBer buffer;
    GeoBer aloneBuffer;
    ForEachOperand([&](GObject& operand) {
        if (control(operand))
            return;
        const GeoBer& region = OperandRegion(operand, container, buffer);
        if (!GOpRegionIsUsable(region))
            return;
        if (alone) {
            united = GeoBerBoolean(*alone, region, BOOL_UNION).region;
            alone = nullptr;
        } else if (united.Count() == 0 && operand.HasRole(GObjectRole::Operator)) {
            if (&region == &buffer) {
                aloneBuffer = std::move(buffer);
                alone = &aloneBuffer;
            } else {
                alone = &region;
            }
        } else {
            united.Unite(region);
        }
    });
    if (alone)
        return GOpResult::OfRead(*alone, aloneBuffer);
    return united;
}

void GOperator::CopyOperandsFrom(const GOperator& other) {
    for (GObject* operand = other.operands.FirstChild(); operand; operand = operand->Next())
        if (std::unique_ptr<GObject> copy = operand->Clone())
            operands.InsertOwnedAfter(std::move(copy), operands.LastChild());
    SetState(GSF_MODIFIED, other.HasState(GSF_MODIFIED));
}

void GOperator::CopyOperandsWithNewIds(const GOperator& other, bool forceName) {
    for (GObject* operand = other.operands.FirstChild(); operand; operand = operand->Next())
        if (std::unique_ptr<GObject> copy = operand->CloneWithNewId(forceName))
            operands.InsertOwnedAfter(std::move(copy), operands.LastChild());
    SetState(GSF_MODIFIED, other.HasState(GSF_MODIFIED));
}

// ---- Copies ----------------------------------------------------------------------------------

std::unique_ptr<GObject> GOperator::CloneWithNewOwnId(bool forceName) const {
    std::unique_ptr<GObject> copy = Clone();
    auto* op = dynamic_cast<GOperator*>(copy.get());
    if (!op)
        return nullptr;
    op->GObject::NewId(forceName);
    return copy;
}

std::unique_ptr<GObject> GOperator::CloneWithNewId(bool forceName) {
    std::unique_ptr<GObject> copy = Clone();
    if (auto* op = dynamic_cast<GOperator*>(copy.get())) {
        // The copy's operands are copies too: each takes a fresh id with the copy.
        op->NewId(forceName);
    }
    return copy;
}

uint64_t GOperator::NewId(bool forceName) {
    const uint64_t id = GObject::NewId(forceName);
    for (GObject* loop = FirstChild(); loop; loop = loop->Next())
        loop->NewId(forceName);
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        operand->NewId(forceName);
    return id;
}

bool GOperator::IsShown() const {
    return HasFlag(GOF_ON) && HasState(GSF_LAYER_VISIBLE) && DrawMode() != GDrawMode::DRAW_HIDDEN;
}

// ---- Evaluation ------------------------------------------------------------------------------

GModelContainer* GOperator::ContainerFor(GModelContainer* container) const {
    return container ? container : GObjectKernova(this);
}

void GOperator::Regenerate(GModelContainer* container) {
    if (!HasState(GSF_MODIFIED))
        return;
    const GLongOperation operation;
    // The fallback is the current region; only an operator without one takes the first operand
    // region read (OperandRegion), so the current region is not copied for nothing.
    fallbackIsOwn_ = GOpRegionIsUsable(GetRegion());
    fallback_ = GeoBer();
    GOpResult result = Combine(ContainerFor(container));
    // An evaluation cut short by the abort flag is no result, whatever it holds.
    const bool usable = GOpRegionIsUsable(result.Region()) && !GeoAbortRequested();
    if (usable) {
        StoreResult(std::move(result));
        SetModified(false);
        SetState(GSF_MODIFIED, false);
    } else {
        if (!storeNothing && !fallbackIsOwn_)
            StoreResult(std::move(fallback_));
        SetState(GSF_MODIFIED, true);
    }
    storeNothing = false;
    fallback_ = GeoBer();
}

void GOperator::StoreResult(GOpResult&& result) {
    if (IsOn())
        UpdateLoops(result.Region());
    else
        // Off, the operator shows its operands: its loops are built when it is shown, drawn or
        // written. An operand of a shown operator is evaluated often and never shown itself.
        DeleteAll();
    // A borrowed region is an operand's: it is copied loop by loop into the storage of the
    // current region, which after a re-evaluation mostly has as many loops, so that only the
    // curves themselves are allocated (each where the one it replaces was freed). An own region is the
    // evaluation's, never this operator's: it moves in without a copy.
    if (result.IsBorrowed())
        AssignRegion(result.Region(), IsRegionValid());
    else
        StoreRegion(std::move(result).Take(), IsRegionValid());
}

void GOperator::UpdateLoops(const GeoBer& region) {
    // Child i is the loop of contour i. A moved operand changes few contours of a result, so a
    // loop whose contour the new result repeats at its place (same curve, ends and sense) is kept
    // with its id; only the others are built anew, which is most of the cost of a re-evaluation.
    GObject* child = FirstChild();
    for (const GeoSeg& contour : region.segments) {
        const bool inner = contour.Orientation(gUnitZ) < 0;
        auto* loop = dynamic_cast<GLoop*>(child);
        if (loop && loop->IsInner() == inner && loop->GetContour().Equals(contour)) {
            child = child->Next();
            continue;
        }
        auto made = std::make_unique<GLoop>(contour, gTextNameLoop.Text());
        made->NewId(false);
        made->SetInner(inner);
        if (!child) {
            InsertOwnedAfter(std::move(made), LastChild());
            continue;
        }
        InsertOwnedBefore(std::move(made), child);
        GObject* replaced = child;
        child = child->Next();
        Unlink(replaced);
    }
    while (child) {
        GObject* extra = child;
        child = child->Next();
        Unlink(extra);
    }
}

void GOperator::EnsureLoops() {
    if (IsEmpty() && GOpRegionIsUsable(GetRegion()))
        BuildLoops(GetRegion());
}

void GOperator::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, RecordKeyword(), version);
    WriteRecordBody(file);
    operands.WriteRecord(file, container, version);
}

void GOperator::ReadRecordBody(std::FILE* file) {
    FormRecordReadBody(file, *this, {});
}

void GOperator::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadRecordBody(file);
    // The body ended before a '#' token or at the end of the text. Only "#BEGIN" opens the
    // operand block; anything else is the next record (or the end of the enclosing block), which
    // the list reader must still see.
    // A stream that cannot tell its position cannot give a token back: it is read as a block.
    const long beforeBlock = std::ftell(file);
    bool hasBlock = true;
    if (beforeBlock >= 0) {
        hasBlock = ReadWord(file, kRecordKeywordMaxLength).Is("#BEGIN");
        std::fseek(file, beforeBlock, SEEK_SET);
    }
    if (hasBlock)
        operands.ReadRecord(file, container);
    else
        GRecordReadReport(file, "an operator record has no operand block");
    // The result is derived: it is evaluated at the next regeneration.
    SetModified(true);
}

bool GOperator::UpdateForOutput() {
    if (!HasState(GSF_MODIFIED))
        return false;
    Regenerate(nullptr);
    return true;
}

void GOpUpdateOperand(GObject& object, GModelContainer* container) {
    if (object.HasRole(GObjectRole::Operator)) {
        object.Regenerate(container);
        return;
    }
    if (object.HasRole(GObjectRole::Group) && !dynamic_cast<GLoop*>(&object) && object.HasFlag(GOF_UNIT)) {
        // A group builds its region only while it is on.
        const bool wasOn = object.HasFlag(GOF_ON);
        object.SetFlags(GOF_ON, true);
        object.Regenerate(container);
        object.SetFlags(GOF_ON, wasOn);
        return;
    }
    object.UpdateForOutput();
}

// ---- Switching and change propagation -------------------------------------------------------

void GObjectSwitchOffDeep(GObject& object) {
    object.SetOn(false);
    if (auto* op = dynamic_cast<GOperator*>(&object)) {
        for (GObject* operand = op->Operands().FirstChild(); operand; operand = operand->Next())
            GObjectSwitchOffDeep(*operand);
        return;
    }
    if (object.HasRole(GObjectRole::Group) && !object.HasFlag(GOF_UNIT) && !dynamic_cast<GLoop*>(&object))
        for (GObject* child = object.FirstChild(); child; child = child->Next())
            GObjectSwitchOffDeep(*child);
}

void GOperator::SetOnAll(bool on) {
    GObject::SetOn(on);
    if (on)
        EnsureLoops();
    for (GObject* loop = FirstChild(); loop; loop = loop->Next())
        loop->SetOnAll(on);
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        operand->SetOnAll(on);
}

void GOperator::SwitchOn(bool on) {
    const bool wasOn = IsOn();
    GObject::SwitchOn(on);
    if (!on)
        return;
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        GObjectSwitchOffDeep(*operand);
    EnsureLoops();
    for (GObject* loop = FirstChild(); loop; loop = loop->Next())
        loop->SetOnAll(true);
    if (!wasOn)
        Regenerate(GObjectKernova(this));
    DeselectOperands();
}

void GOperator::Notify(const GNotification& notification) {
    GArea::Notify(notification);
    operands.Notify(notification);
    if (notification.code == GNotifyCode::NOTIFY_REGENERATED)
        Regenerate(notification.container ? notification.container : GObjectKernova(this));
}

void GOperator::PropagateModified() {
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        operand->PropagateModified();
    if (HasState(GSF_MODIFIED) && Parent())
        Parent()->SetModified(true);
}

void GOperator::ClearModified() {
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        operand->ClearModified();
    SetState(GSF_MODIFIED, false);
}

void GOperator::SetModifiedAll(bool modified) {
    GArea::SetModifiedAll(modified);
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        operand->SetModifiedAll(modified);
}

GDrawMode GOperator::SetDrawMode(GDrawMode mode) {
    const GDrawMode previous = GObject::SetDrawMode(mode);
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        operand->SetDrawMode(mode);
    return previous;
}

void GOperator::SetSelectionMark(uint32_t bits) {
    GArea::SetSelectionMark(bits);
    operands.SetSelectionMark(bits);
}

bool GOperator::IsDisplayed() const {
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        if (operand->IsDisplayed())
            return true;
    return IsShown();
}

void GOperatorApplyDisplayChoice(GObject& object, int resultFlags) {
    auto* op = dynamic_cast<GOperator*>(&object);
    if (!op)
        return;
    const bool wasOn = op->IsOn();
    switch ((resultFlags >> 2) & 7) {
    case 2:
        // The result is shown whatever the state was: switching back to an earlier "off"
        // would leave the choice without effect on an operator shown through its operands.
        op->SwitchOn(true);
        op->DeselectOperands();
        break;
    case 4:
        op->SwitchOn(true);
        op->SwitchOn(false);
        for (GObject* operand = op->Operands().FirstChild(); operand; operand = operand->Next())
            operand->SwitchOn(wasOn);
        break;
    default:
        break;
    }
}

// ---- Searching -------------------------------------------------------------------------------

GObject* GOperator::FindObject(const GObject* object) {
    if (GObject* found = GArea::FindObject(object))
        return found;
    return operands.FindObject(object);
}

GObject* GOperator::FindByName(std::string_view name) {
    if (GObject* found = GArea::FindByName(name))
        return found;
    return operands.FindByName(name);
}

GObject* GOperator::FindById(uint64_t id) {
    if (GObject* found = GArea::FindById(id))
        return found;
    return operands.FindById(id);
}

GList* GOperator::FindListByName(std::string_view name) {
    if (GList* found = GArea::FindListByName(name))
        return found;
    return operands.FindListByName(name);
}

bool GOperator::MatchesFilter(uint64_t filter) const {
    constexpr uint64_t kGearBit = 0x800000;
    if ((filter & kGearBit) != 0) {
        if (HasRole(GObjectRole::Gear))
            return true;
        for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
            if (operand->HasRole(GObjectRole::Gear))
                return true;
        return false;
    }
    return (filter & 0xC1F1FFFFull) != 0;
}

// ---- Drawing, box and picking ----------------------------------------------------------------

void GOperator::Draw(GDevice& device) {
    if (IsEmpty() && GOpRegionIsUsable(GetRegion())) {
        EnsureLoops();
        GetBoxIn(GeoAxes{});
    }
    GPen pen = GetEffectivePen();
    // A stale result is drawn in colour 0: it is not what the operands give now.
    if (HasState(GSF_MODIFIED))
        pen.colour = GColour{};
    if (IsDisplayed() != IsOn()) {
        pen.colour = CurrentDrawStyle().dimmedColour;
        pen.fill = GColour{};
    }
    device.SwapPen(pen);
    if (GObjectFillsRegion(pen))
        device.FillRegion(GetRegion());
    else
        GDrawRegionContours(device, GetRegion(), pen);
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        if (operand->IsDisplayed())
            operand->Draw(device);
}

GBox2 GOperator::GetBoxIn(const GeoAxes& frame) {
    if (!IsDisplayed()) {
        const GBox2 empty;
        StoreBox(empty);
        return empty;
    }
    if (IsOn()) {
        const GBox2 box = GList::GetBoxIn(frame);
        SetCachedBox(box);
        StoreBox(box);
        return box;
    }
    GBox2 box;
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        box.Union(operand->GetBoxIn(frame));
    SetCachedBox(box);
    StoreBox(box);
    return box;
}

GObject* GOperator::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (IsOn())
        return GArea::Pick(pickLine, tolerance, record);
    GObject* hit = nullptr;
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next()) {
        if (!operand->IsDisplayed() || operand->HasDisplay(GDF_EMPHASISED))
            continue;
        if (GObject* found = operand->Pick(pickLine, tolerance, record))
            hit = found;
    }
    return hit;
}

void GOperator::Select(int mode, GSelectListBase* list, GObject* plane) {
    if (!list || !IsDisplayed() || !HasFlag(GOF_PICKABLE) || HasFlag(GOF_FOREIGN_PLANE))
        return;
    const GObject* parent = Parent();
    if (parent && !parent->HasRole(GObjectRole::Plane) && !GObjectIsShownAndDrawable(parent))
        return;
    if (!HasFlag(GOF_RIGID)) {
        for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next()) {
            if (operand->HasRole(GObjectRole::Plane) || !GObjectIsEditable(operand))
                continue;
            if (plane && GObjectContainingPlane(operand) != plane)
                continue;
            if (list->FindEntry(operand))
                list->SetSelected(operand, 0, nullptr);
        }
    }
    list->SetSelected(this, mode, plane);
}

void GOperator::SelectInRect(SelectionBox& box) {
    if (!IsOn()) {
        for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
            operand->SelectInRect(box);
        return;
    }
    if (!box.window.IsEmpty() && box.Contains(CachedBox()))
        box.Apply(this, SelectableMask(), -1);
}

// ---- Transforms ------------------------------------------------------------------------------

void GOperator::TransformWithOperands(const std::function<void(GObject&)>& transform) {
    if (GGroupTransformBlocked(this))
        return;
    transform(*this);
    transform(operands);
}

void GOperator::Move(const GeoVec3& vector) {
    TransformWithOperands([&](GObject& o) { &o == this ? GArea::Move(vector) : o.Move(vector); });
}

void GOperator::Mirror(const GeoGrd& line) {
    TransformWithOperands([&](GObject& o) { &o == this ? GArea::Mirror(line) : o.Mirror(line); });
}

void GOperator::Rotate(const GeoGrd& axis, double angle) {
    TransformWithOperands(
        [&](GObject& o) { &o == this ? GArea::Rotate(axis, angle) : o.Rotate(axis, angle); });
}

void GOperator::Scale(const GeoVec3& centre, double factor) {
    TransformWithOperands(
        [&](GObject& o) { &o == this ? GArea::Scale(centre, factor) : o.Scale(centre, factor); });
}

void GOperator::TransformByFrame(const GeoAxes& frame) {
    TransformWithOperands(
        [&](GObject& o) { &o == this ? GArea::TransformByFrame(frame) : o.TransformByFrame(frame); });
}

void GOperator::TransformSelected(const TransformRequest& request) {
    if (GGroupTransformBlocked(this))
        return;
    GObjectTransformWhole(*this, request);
    if (GObject* list = Parent(); list && list->HasRole(GObjectRole::OperandList))
        if (GObject* owner = list->Parent(); owner && owner->HasRole(GObjectRole::Operator))
            owner->SetModified(true);
    SetState(GSF_MODIFIED, false);
}
