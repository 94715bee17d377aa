// The operator: a form object whose outline is computed from other objects, its operands, which
// it owns in an embedded operand list. While it is on it shows its result and its operands are
// off; switched off it shows the operands and draws its last result dimmed. Each operator class
// combines the operand regions in Combine; the base runs the evaluation around it.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "kernel/GeoBer.h"
#include "model/GObjectClass.h"
#include "shapes/GFormObj.h"
#include "shapes/GOpList.h"

// The region an evaluation gives: one of its own, or the region of an operand taken as it stands
// (an operator's result united with nothing), which is read in place and copied only where the
// operator stores it. A borrowed region belongs to the operand and stays valid while the operand
// is neither changed nor evaluated again, that is until the evaluation has stored its result.
class GOpResult {
public:
    // The evaluation's own region.
    GOpResult(GeoBer&& own) : own_(std::move(own)) {}
    // The operand's region, not copied.
    static GOpResult Borrowed(const GeoBer& operandRegion) {
        GOpResult result{GeoBer()};
        result.borrowed_ = &operandRegion;
        return result;
    }

    // A region as an operand answered it: borrowed when it is the one the operand keeps, taken
    // over when the operand built it into `buffer`.
    static GOpResult OfRead(const GeoBer& region, GeoBer& buffer) {
        if (&region == &buffer)
            return GOpResult(std::move(buffer));
        return Borrowed(region);
    }

    const GeoBer& Region() const { return borrowed_ ? *borrowed_ : own_; }
    bool IsBorrowed() const { return borrowed_ != nullptr; }
    // The region to keep: the own one moved out, a borrowed one copied.
    GeoBer Take() && { return borrowed_ ? *borrowed_ : std::move(own_); }

private:
    GeoBer own_;
    const GeoBer* borrowed_ = nullptr;
};

// Evaluation (Regenerate): nothing while the operator is not modified. The result starts
// empty and the fallback is the current region. Combine visits the operands (links followed,
// dangling ones skipped), brings each up to date and reads its region; while the fallback is
// still empty it becomes the first operand region read. A non-empty result (its first loop a
// closed curve) becomes the region and the operator is current; an empty one, or one that the
// abort flag cut short, stores the fallback and leaves the operator modified (stale), so that
// the next occasion evaluates it again and machining never takes the stale region for a result.
//
// Ownership: the operator owns the operand list, which owns the operands; deleting the
// operator deletes them. Operands may be operators themselves.
class GOperator : public GFormObj {
public:
    ~GOperator() override;

    GOpList& Operands() { return operands; }
    const GOpList& Operands() const { return operands; }
    bool IsStale() const { return HasState(GSF_MODIFIED); }

    // ---- Operands ---------------------------------------------------------------------------
    // A free object appended as the last operand: the operator is marked modified and the
    // operand switched off while the operator is on. False (the object handed back in the
    // pointer) when the list refuses it.
    bool AppendOperand(std::unique_ptr<GObject>& object);
    bool AppendOperand(std::unique_ptr<GObject>&& object);
    // An object that is a child of a list moves to the end of the operand list (it leaves its
    // list first), is marked modified and switched off. False when it could not be moved.
    bool TakeOperand(GObject* object);
    // The tools' rule for an outline operand: an area, or an object whose region is not
    // empty, is taken as by TakeOperand; the first one taken lends the operator its pen.
    bool TakeOutlineOperand(GObject* object);
    // Dissolves the operator into its operands: no-op without result loops or target. The
    // loops are deleted and every operand, first to last, is switched on and appended to the
    // target.
    void ReleaseOperands(GList* target);
    // Removes the operands (the direct children of a non-rigid group operand) from the
    // selection of the operator's model.
    void DeselectOperands();

    // ---- Copies -------------------------------------------------------------------------------
    // A copy whose operands keep their ids; only the copy itself gets a new id. Null (the copy
    // dropped) when the copy is not an operator.
    std::unique_ptr<GObject> CloneWithNewOwnId(bool forceName) const;
    std::unique_ptr<GObject> CloneWithNewId(bool forceName) override;
    // The operator's own new id (default name when unnamed or forced), then new ids for the
    // result loops and every operand.
    uint64_t NewId(bool forceName) override;
    // On, layer visible and not hidden; the operands are not asked.
    bool IsShown() const;

    // ---- Evaluation ---------------------------------------------------------------------------
    void Regenerate(GModelContainer* container) override;
    // Evaluates when modified; true when the region changed.
    bool UpdateForOutput() override;
    void BuildShape() override { Regenerate(nullptr); }
    int ElementCount() const override { return 0; }
    // The result loops built from the region when they are missing (see StoreResult).
    void EnsureLoops();
    // The record: the header for the class's keyword, the body of its parameters, then the
    // operand block, written also when it is empty, so that the operator and the reference
    // positions that clones hang on survive a save. The result is derived and never written.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    // The header, the body and the operand block. A record without an operand block leaves the
    // token that follows it (the next record) to the list being read, and the read reports it.
    // The result is evaluated at the model's regeneration after the read, when the operands
    // and the objects the operator refers to are all in place.
    void ReadRecord(std::FILE* file, GModelContainer* container) override;

    // ---- Switching and change propagation ----------------------------------------------------
    void SetOn(bool on) override { GObject::SetOn(on); }
    void SetOnAll(bool on) override;
    // Switching on turns every operand off deeply, the result loops on, evaluates when the state
    // changed and deselects the operands; switching off leaves the operands as they are.
    void SwitchOn(bool on) override;
    void Notify(const GNotification& notification) override;
    void PropagateModified() override;
    void ClearModified() override;
    void SetModifiedAll(bool modified) override;
    GDrawMode SetDrawMode(GDrawMode mode) override;
    void SetSelectionMark(uint32_t bits) override;
    bool IsDisplayed() const override;

    // ---- Searching ---------------------------------------------------------------------------
    GObject* FindObject(const GObject* object) override;
    GObject* FindByName(std::string_view name) override;
    GObject* FindById(uint64_t id) override;
    GList* FindListByName(std::string_view name) override;
    GObject* SearchFirstChild() const override { return operands.FirstChild(); }
    bool HasOperands() const override { return !operands.IsEmpty(); }
    bool IsGenerated() const override { return false; }
    uint64_t FilterBits() const override { return 0x1000000; }
    // With the gear bit: the operator or a direct operand is a gear; otherwise any of the bits
    // 0xC1F1FFFF.
    bool MatchesFilter(uint64_t filter) const override;

    // ---- Drawing, box and picking -------------------------------------------------------------
    // The result in the effective pen: colour 0 while stale, dimmed and unfilled while the
    // operator is off and shown through its operands; then every displayed operand.
    void Draw(GDevice& device) override;
    void Output(GDevice& device) override { Draw(device); }
    void DrawCached(GDevice& device) override { Draw(device); }
    // Not displayed: empty. On: the loops' box. Displayed but off: the operands' boxes.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // On: picked as an area. Off: the operand that was hit, never the operator.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    void Select(int mode, GSelectListBase* list, GObject* plane) override;
    void SelectInRect(SelectionBox& box) override;

    // ---- Transforms: the result and every operand, unless frozen -----------------------------
    void Move(const GeoVec3& vector) override;
    // The request as a whole; a parent operator becomes modified, while this one stays current:
    // its result moved with its operands.
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    void TransformByFrame(const GeoAxes& frame) override;

    // A form as well: its parameters and operands are its data, kept also while they build no
    // result (the document writer keeps it when it has no loops).
    uint32_t Roles() const override {
        return GFormObj::Roles() | static_cast<uint32_t>(GObjectRole::Operator);
    }

protected:
    // Unit, not rigid (selecting it handles its operands), no operands, nothing evaluated.
    explicit GOperator(std::string_view name);
    // The group part copied without loops, a new empty operand list; operands are copied by
    // Clone and CloneWithNewId.
    GOperator(const GOperator& other);

    // The record's keyword without its '#' ("ADD").
    virtual std::string_view RecordKeyword() const = 0;
    // The lines of the operator's own parameters, between the header and the operand block.
    virtual void WriteRecordBody(std::FILE*) const {}
    // Reads the body with the keys of the class (only "refpos" for an operator without
    // parameters).
    virtual void ReadRecordBody(std::FILE* file);

    // The combination of the operand regions (step 4 of the evaluation); an empty region when
    // there is nothing to store. The visit helpers below bring the operands up to date.
    virtual GOpResult Combine(GModelContainer* container) = 0;
    // True when the evaluation stores nothing at all when Combine gives nothing (the operator
    // keeps its region): subtraction and intersection without any operand region.
    bool storeNothing = false;

    // Calls visit(object) for every operand in order, links resolved, dangling ones skipped.
    void ForEachOperand(const std::function<void(GObject&)>& visit);
    // Brings the operand up to date and returns its region: the one the operand keeps, read in
    // place (valid while the operand is not changed), or one built into `buffer`. The first
    // region read while the fallback is empty becomes the fallback.
    const GeoBer& OperandRegion(GObject& operand, GModelContainer* container, GeoBer& buffer);
    // The union of the outline operands' regions (each brought up to date); an operand for which
    // `control` answers true is a controlling object (a centre, a line) that it has read, and
    // adds no region. An operator's result united with nothing is borrowed, not copied.
    GOpResult UniteOutlineOperands(GModelContainer* container, const std::function<bool(GObject&)>& control);
    // Appends copies of the other operator's operands (with new ids when asked).
    void CopyOperandsFrom(const GOperator& other);
    void CopyOperandsWithNewIds(const GOperator& other, bool forceName);
    // Takes the pen (colour, style, fill) of the object.
    void TakePenOf(const GObject& object);
    // The copy of a concrete class: its copy constructor, then clones of the operands.
    template <class T> static std::unique_ptr<GObject> CloneOperator(const T& self) {
        auto copy = std::unique_ptr<T>(new T(self));
        copy->CopyOperandsFrom(self);
        return copy;
    }
    template <class T> static std::unique_ptr<GObject> CloneOperatorWithNewId(const T& self, bool forceName) {
        auto copy = std::unique_ptr<T>(new T(self));
        copy->GObject::NewId(forceName);
        copy->CopyOperandsWithNewIds(self, forceName);
        copy->NewId(forceName);
        return copy;
    }
    // The result becomes the region: with its loops while the operator is on, without them
    // (built later by EnsureLoops) while it is off.
    void StoreResult(GOpResult&& result);
    // The result loops made to match the region (see StoreResult), unchanged ones kept.
    void UpdateLoops(const GeoBer& region);
    // Unless the operator is frozen: the transform applied to the operator's own result (the
    // call gets the operator) and then to the operand list (the call gets the list).
    void TransformWithOperands(const std::function<void(GObject&)>& transform);
    // The model container of the operator's tree, for the evaluation of operands.
    GModelContainer* ContainerFor(GModelContainer* container) const;

    GOpList operands;
    GeoBer fallback_;
    bool fallbackIsOwn_ = false;
};

// The boilerplate of a concrete operator `Derived`: its default names and record keyword from the
// kind, and its copies, which copy the operands too (with new ids when the copy gets one).
template <class Derived, class Base, const GObjectKind& Kind>
class GOperatorClass : public GDefaultNames<Base, Kind> {
public:
    std::unique_ptr<GObject> Clone() const override {
        return GOperator::CloneOperator(static_cast<const Derived&>(*this));
    }
    std::unique_ptr<GObject> CloneWithNewId(bool forceName) override {
        return GOperator::CloneOperatorWithNewId(static_cast<const Derived&>(*this), forceName);
    }

protected:
    using GDefaultNames<Base, Kind>::GDefaultNames;
    GOperatorClass(const GOperatorClass&) = default;
    std::string_view RecordKeyword() const override { return this->kRecordKeyword; }
};

// Brings an operand up to date before its region is read: an operator evaluates, a unit group
// that is not a loop builds its region while switched on for the time, anything else runs
// UpdateForOutput.
void GOpUpdateOperand(GObject& object, GModelContainer* container);
// Switches the object off; an operator's operands and the children of a plain group (neither a
// unit nor a loop) are switched off the same way.
void GObjectSwitchOffDeep(GObject& object);
// The display choice of an operator's property dialog, bits 2 to 4 of its result: 8 shows the
// result, 16 the operands, 4 (or none) keeps the state. Nothing for other objects.
void GOperatorApplyDisplayChoice(GObject& object, int resultFlags);
// The region counts as a result: its first loop is a closed curve.
bool GOpRegionIsUsable(const GeoBer& region);
