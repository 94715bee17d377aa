// The milling lead property dialog.
#include "dialogs/objects/CDialogLeadEdit.h"

#include <array>
#include <cmath>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>

#include "app/DimensionField.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "cnc/GCNCLead.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/TypedDialogFactory.h"
#include "kernel/GeoVec3.h"

namespace {

using Row = DialogRow<LeadInFields>;

constexpr int kLeadDecimals = 3;

// These rows tie the lead-in controls to LeadInFields, so fields_ shows, checks and reads them
// together. The lead-out controls stay out of this table because their state depends on two check
// boxes.
constexpr std::array kLeadInRows = {
    Row{{-1, ControlKind::GroupBox, {7, 91, 196, 54}, ObjectDialogStringId::LeadIn}},
    Row{{-1, ControlKind::Label, {14, 106, 50, 8}, ObjectDialogStringId::LeadLength}},
    Row{{kLeadInLength, ControlKind::ValueEdit, {82, 104, 50, 12}},
        BindNumber(&LeadInFields::length, kLeadDecimals)},
    Row{{-1, ControlKind::Label, {134, 106, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    Row{{-1, ControlKind::Label, {14, 120, 50, 8}, ObjectDialogStringId::LeadDistance}},
    Row{{kLeadInDistance, ControlKind::ValueEdit, {82, 118, 50, 12}},
        BindNumber(&LeadInFields::distance, kLeadDecimals)},
    Row{{-1, ControlKind::Label, {134, 120, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    Row{{kLeadRamp, ControlKind::CheckBox, {14, 132, 180, 10}, ObjectDialogStringId::LeadZRamp},
        Bind(&LeadInFields::ramp)},
};

// The lead-out box: its controls are enabled and filled by ShowLeadOut.
const std::vector<ControlSpec> kLeadOutControls = {
    {-1, ControlKind::GroupBox, {7, 148, 196, 66}},
    {kLeadOut, ControlKind::CheckBox, {14, 156, 90, 10}, ObjectDialogStringId::LeadOut},
    {kLeadOutLengthLabel, ControlKind::Label, {24, 171, 44, 8}, ObjectDialogStringId::LeadLength},
    {kLeadOutLength, ControlKind::ValueEdit, {82, 169, 50, 12}},
    {kLeadOutLengthUnit, ControlKind::Label, {134, 171, 16, 8}, ObjectDialogStringId::UnitMillimetre},
    {kLeadOutDistanceLabel, ControlKind::Label, {24, 185, 44, 8}, ObjectDialogStringId::LeadDistance},
    {kLeadOutDistance, ControlKind::ValueEdit, {82, 183, 50, 12}},
    {kLeadOutDistanceUnit, ControlKind::Label, {134, 185, 16, 8}, ObjectDialogStringId::UnitMillimetre},
    {kLeadOverlapUsed, ControlKind::CheckBox, {14, 199, 66, 10}, ObjectDialogStringId::LeadOverlap},
    {kLeadOverlap, ControlKind::ValueEdit, {82, 197, 50, 12}},
    {kLeadOverlapUnit, ControlKind::Label, {134, 199, 16, 8}, ObjectDialogStringId::UnitMillimetre},
};

constexpr ObjectDialogLayout kLeadLayout{
    kLeadDialogId, ObjectDialogStringId::LeadPropertiesTitle, 210, 240, QPoint(7, 7), QPoint(93, 220)};

// A value farther than 0.01 x gTolerance from the unset value.
bool Defined(double value) {
    return std::fabs(value - kNoValue) > 0.01 * gTolerance;
}

} // namespace

LeadEditValues LeadEditValuesOf(const GCNCLead& lead) {
    return {lead.lenIn, lead.offIn, lead.IsRamp(), lead.exitOn, lead.overlap, lead.lenOut, lead.offOut};
}

// The comparison is exact, without a tolerance, which works because OnOk hands back the stored
// double for a field that was left as shown.
bool LeadEditValuesDiffer(const GCNCLead& lead, const LeadEditValues& values) {
    const LeadEditValues stored = LeadEditValuesOf(lead);
    if (values.lenIn != stored.lenIn || values.offIn != stored.offIn || values.ramp != stored.ramp ||
        values.exitOn != stored.exitOn)
        return true;
    // Both switches are equal here, so testing one is enough. With the lead-out off on both sides,
    // a lenOut of 12 against a stored 10 still counts as no difference.
    return values.exitOn && (values.overlap != stored.overlap || values.lenOut != stored.lenOut ||
                             values.offOut != stored.offOut);
}

CDialogLeadEdit::CDialogLeadEdit(GCNCKernova& model, std::unique_ptr<GCNCLead> lead)
    : CDialogObjectEdit(model, std::move(lead), kLeadLayout), fields_(*this, kLeadInRows) {
    BuildControls(*this, kLeadOutControls);
    // The lead has already moved into the base class, so it is reached through Lead(), which
    // dereferences Object() and needs this null check. The caches must be filled before
    // InitDialog, because ShowLeadOut shows length and distance from them and not from the lead.
    if (Object() != nullptr) {
        cachedLenOut_ = Lead().lenOut;
        cachedOffOut_ = Lead().offOut;
    }
    Notifications().On(kLeadOut, ControlNotice::Click, [this] { OnLeadOutOption(); });
    Notifications().On(kLeadOverlapUsed, ControlNotice::Click, [this] { OnLeadOutOption(); });
}

CDialogLeadEdit::~CDialogLeadEdit() = default;

// The cast is unchecked: it relies on the constructor accepting nothing but a GCNCLead. Callers
// must rule out a null Object() first.
GCNCLead& CDialogLeadEdit::Lead() const {
    return static_cast<GCNCLead&>(*Object());
}

void CDialogLeadEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    fields_.Show({Lead().lenIn, Lead().offIn, Lead().IsRamp()});
    ShowLeadOut(Lead().exitOn, Lead().exitOn && Lead().overlap > 0.0);
}

// Rewrites all three lead-out fields and remembers what they show, so afterwards Typed() is false
// for each until the user edits again. Length and distance come from the caches, the overlap from
// the lead itself.
void CDialogLeadEdit::ShowLeadOut(bool exitOn, bool overlapOn) {
    Require<QCheckBox>(kLeadOut).setChecked(exitOn);
    for (const int id : {kLeadOutLengthLabel, kLeadOutLength, kLeadOutLengthUnit, kLeadOutDistanceLabel,
                         kLeadOutDistance, kLeadOutDistanceUnit})
        Require<QWidget>(id).setEnabled(exitOn);
    // Overlap cannot stay ticked without the lead-out. Unticking "Lead Out" therefore clears it
    // too, and ticking "Lead Out" again leaves it clear.
    const bool overlapUsed = exitOn && overlapOn;
    Require<QCheckBox>(kLeadOverlapUsed).setChecked(overlapUsed);
    Require<QWidget>(kLeadOverlap).setEnabled(overlapUsed);
    Require<QWidget>(kLeadOverlapUnit).setEnabled(overlapUsed);
    const auto show = [this](int id, double value, ShownField& shown) {
        auto& edit = Require<QLineEdit>(id);
        LineEditField field(edit);
        WriteDoubleOrUndefined(&field, kLeadDecimals, value);
        // Remembered only after the write, since the field's new text is what later edits are
        // compared with.
        shown.Remember(edit, value);
    };
    show(kLeadOutLength, cachedLenOut_, shownLenOut_);
    show(kLeadOutDistance, cachedOffOut_, shownOffOut_);
    show(kLeadOverlap, Lead().overlap, shownOverlap_);
}

bool CDialogLeadEdit::Typed(int id) const {
    const auto& edit = Require<QLineEdit>(id);
    const ShownField& shown = id == kLeadOutLength     ? shownLenOut_
                              : id == kLeadOutDistance ? shownOffOut_
                                                       : shownOverlap_;
    // A disabled field counts as untouched whatever text it holds, so its value is neither checked
    // by accept() nor read by TypedOr.
    return edit.isEnabled() && !shown.IsShown(edit);
}

// Returning `kept` for an untouched field preserves digits that the three-decimal display drops: a
// stored 12.34567 is not replaced by the rounded text. Only a typed value loses its sign, so -5
// becomes 5.
double CDialogLeadEdit::TypedOr(int id, double kept, double unset) const {
    if (!Typed(id))
        return kept;
    LineEditField field(Require<QLineEdit>(id));
    const double value = ReadDoubleMarked(&field);
    return Defined(value) ? std::fabs(value) : unset;
}

void CDialogLeadEdit::OnLeadOutOption() {
    if (Object() == nullptr)
        return;
    // The cache is passed as the unset value too, so an emptied field gets its former number back
    // here, whereas OnOk turns it into 0. When "Lead Out" has just been unticked the fields are
    // still enabled, which is why typed values can still be picked up.
    cachedOffOut_ = TypedOr(kLeadOutDistance, cachedOffOut_, cachedOffOut_);
    cachedLenOut_ = TypedOr(kLeadOutLength, cachedLenOut_, cachedLenOut_);
    // Must follow the two reads above, because it overwrites the fields' texts and resets what
    // counts as typed.
    ShowLeadOut(Require<QCheckBox>(kLeadOut).isChecked(), Require<QCheckBox>(kLeadOverlapUsed).isChecked());
}

// Checks the lead-in fields first, then the lead-out fields, and stops at the first refusal.
// Returning before the base accept() is what keeps the dialog open.
void CDialogLeadEdit::accept() {
    if (Object() != nullptr) {
        const FieldMessageSink sink = ObjectDialogMessageSink(Model(), Runner());
        if (!fields_.AcceptTypedNumbers(sink))
            return;
        for (const auto& [id, shown] :
             {std::pair{kLeadOutLength, &shownLenOut_}, std::pair{kLeadOutDistance, &shownOffOut_},
              std::pair{kLeadOverlap, &shownOverlap_}}) {
            if (!Typed(id))
                continue;
            // An emptied lead-out field means no value (0 is written), as the field's marker says.
            FieldRule rule;
            rule.mayBeUnset = true;
            if (!AcceptTypedControl(Require<QLineEdit>(id), MemberKind::Double, rule, FieldUnit::None,
                                    shown->State(), sink))
                return;
        }
    }
    CDialogObjectEdit::accept();
}

void CDialogLeadEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    const LeadInFields shown = fields_.Shown();
    const LeadInFields read = fields_.Read();
    // Starting from the stored values means that whatever is not assigned below is written back
    // unchanged.
    LeadEditValues values = LeadEditValuesOf(Lead());
    // The sign is dropped only from a changed number: typing -5 stores 5, while a stored -5 left
    // as shown stays -5.
    values.lenIn = read.length == shown.length ? shown.length : std::fabs(read.length);
    values.offIn = read.distance == shown.distance ? shown.distance : std::fabs(read.distance);
    values.ramp = read.ramp;
    values.exitOn = Require<QCheckBox>(kLeadOut).isChecked();
    // With the lead-out off, length and distance held in the caches are not written, and the lead
    // keeps its stored ones.
    if (values.exitOn) {
        // The fallback is the cache and not the lead. If 12 is typed over a stored 10 and "Lead
        // Out" is then clicked twice, the field no longer counts as typed, but the cache holds 12
        // and 12 is written.
        values.lenOut = TypedOr(kLeadOutLength, cachedLenOut_, 0.0);
        values.offOut = TypedOr(kLeadOutDistance, cachedOffOut_, 0.0);
        if (Require<QCheckBox>(kLeadOverlapUsed).isChecked()) {
            const double overlap = TypedOr(kLeadOverlap, Lead().overlap, 0.0);
            // An untouched field returns the lead's own overlap, which may be the unset marker;
            // that is stored as 0 once the box is ticked.
            values.overlap = Defined(overlap) ? overlap : 0.0;
        } else if (Lead().overlap > 0.0) {
            values.overlap = 0.0; // an overlap in use, switched off
        }
    }
    // Compared before anything is written, since both checks need the old state. Without a change
    // the lead is neither rebuilt nor marked as changed.
    if (!AttributesChanged(after) && !LeadEditValuesDiffer(Lead(), values))
        return;
    ObjectAttributesApply(Lead(), after);
    GCNCLead& lead = Lead();
    lead.lenIn = values.lenIn;
    lead.offIn = values.offIn;
    lead.exitOn = values.exitOn;
    lead.overlap = values.overlap;
    lead.lenOut = values.lenOut;
    lead.offOut = values.offOut;
    lead.SetRamp(values.ramp);
    // Comes after all the assignments so that the rebuild works from the complete set of new
    // values.
    lead.Rebuild();
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeLeadDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeDialogFor<CDialogLeadEdit, GCNCLead>(model, std::move(object));
}
