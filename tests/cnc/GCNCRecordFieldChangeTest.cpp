// Each field of a record's field lists, changed alone, comes back from the record written and
// read with that change and no other: for every CNC set, lead and tab, field by field from the
// lists the record is written from, so a field added to a list is checked without a line here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCRecordFields.h"
#include "cnc/GCNCSetCommon.h"
#include "cnc/GCNCSetRecordParts.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCUndefined.h"
#include "model/GObjectRecord.h"
#include "model/GRecordReader.h"
#include "tests/cnc/CNCRecordSamples.h"
#include "tests/cnc/RecordFieldRefs.h"
#include "tests/support/TestTextStream.h"

namespace {

using namespace record_field_refs;

// The field of the object read back holds the value of the object written, as its format wrote
// it.
void ExpectReadAsWritten(const FieldRef& field, GObject& back, GObject& written) {
    if (field.text) {
        EXPECT_EQ(field.text(back), field.text(written));
        return;
    }
    const double step = std::pow(10.0, -DecimalsOf(field.spec));
    EXPECT_NEAR(field.get(back), field.get(written), 0.5 * step + 1e-12);
}

void Change(const FieldRef& field, GObject& object) {
    if (field.setText)
        field.setText(object, field.text(object) + " changed");
    else
        field.set(object, ChangedValue(field.spec, field.get(object)));
}

std::string RecordOf(GObject& object) {
    TestTextStream out;
    object.WriteRecord(out.get(), nullptr, kCurrentFileVersion);
    return out.Contents();
}

// The object's record written and read into a fresh object of its kind.
std::unique_ptr<GObject> ReadBack(GObject& object, const std::function<std::unique_ptr<GObject>()>& blank) {
    TestTextStream in(RecordOf(object));
    EXPECT_TRUE(ReadKeywordToken(in.get()).IsOk());
    std::unique_ptr<GObject> back = blank();
    GCNCKernova model;
    back->ReadRecord(in.get(), &model);
    return back;
}

// A record whose reader derives one field from another: changing `key` changes `also` too, or
// (`also` empty) the change is not kept at all, for the reason given.
struct Coupling {
    const char* key;
    std::set<std::string> also;
    bool kept = true;
};

struct ChangeCase {
    const char* name;
    // An object with every section of its record written and every value defined.
    std::function<std::unique_ptr<GObject>()> make;
    std::function<std::unique_ptr<GObject>()> blank;
    std::function<FieldRefs()> fields;
    std::vector<Coupling> couplings;
};

// ---- The objects and their lists -------------------------------------------------------------

FieldRefs BeamFields() {
    FieldRefs refs;
    AddHead(refs);
    AddFields<GCNCBeam>(refs, "", GCNCBeam::RecordFields(), As<GCNCBeam>());
    return refs;
}

FieldRefs DragFields() {
    FieldRefs refs;
    AddHead(refs);
    AddFields<GCNCDrag>(refs, "", GCNCDrag::RecordFields(), As<GCNCDrag>());
    return refs;
}

// The record's own list of a lead or tab class.
template <class Object> FieldRefs OwnFields() {
    FieldRefs refs;
    AddFields<Object>(refs, "", Object::RecordFields(), As<Object>());
    return refs;
}

namespace samples = cnc_record_samples;

const ChangeCase kChangeCases[] = {
    {"milling set", samples::Mill, samples::Blank<GCNCMill>, MillFields, {}},
    {"drilling set", samples::Bore, samples::Blank<GCNCBore>, BoreFields, {}},
    // The engraving set keeps the helix diameter in the helix entry only and the swing length in
    // the swing entry only.
    {"engraving set, helix entry",
     samples::CarveHelix,
     samples::Blank<GCNCCarve>,
     CarveFields,
     {{"#CNC_PATH mode", {"#CNC_PATH dhelix", "#CNC_PATH diameter"}}, {"#CNC_PATH length", {}, false}}},
    {"engraving set, swing entry",
     samples::CarveSwing,
     samples::Blank<GCNCCarve>,
     CarveFields,
     {{"#CNC_PATH mode", {"#CNC_PATH length"}},
      {"#CNC_PATH dhelix", {}, false},
      {"#CNC_PATH diameter", {}, false}}},
    {"beam", samples::Beam, samples::Blank<GCNCBeam>, BeamFields, {}},
    {"drag knife", samples::Drag, samples::Blank<GCNCDrag>, DragFields, {}},
    {"milling lead", samples::MillLead, samples::Blank<GCNCMillLead>, OwnFields<GCNCMillLead>, {}},
    // A symmetric lead takes its lead-out from its lead-in.
    {"beam lead",
     samples::BeamLead,
     samples::Blank<GCNCBeamLead>,
     OwnFields<GCNCBeamLead>,
     {{"symmetry", {"ang_out", "len_out", "rad_out"}}}},
    {"start point", samples::Begin, samples::Blank<GCNCBegin>, OwnFields<GCNCBegin>, {}},
    {"milling tab", samples::MillTab, samples::Blank<GCNCMillTab>, OwnFields<GCNCMillTab>, {}},
    {"beam tab", samples::BeamTab, samples::Blank<GCNCBeamTab>, OwnFields<GCNCBeamTab>, {}},
    {"drag-knife tab", samples::DragTab, samples::BlankDragTab, OwnFields<GCNCDragTab>, {}},
    {"milling tab group", samples::MillTabGroup, samples::Blank<GCNCMillMTab>, OwnFields<GCNCMillMTab>, {}},
    {"beam tab group", samples::BeamTabGroup, samples::Blank<GCNCBeamMTab>, OwnFields<GCNCBeamMTab>, {}},
};

TEST(GCNCRecordFieldChange, EachFieldChangedAloneComesBackChangedAndNothingElse) {
    for (const ChangeCase& row : kChangeCases) {
        SCOPED_TRACE(row.name);
        const FieldRefs fields = row.fields();
        ASSERT_FALSE(fields.empty());
        const std::unique_ptr<GObject> original = row.make();
        // Through a copy as the changed objects are: a copy puts a drilling set's values in order.
        const std::unique_ptr<GObject> base = ReadBack(*original->Clone(), row.blank);
        for (const FieldRef& field : fields) {
            SCOPED_TRACE(field.name);
            // The fields that hold the same value change with it (a key written twice, an older
            // and a newer key of one value, the edge pass's start and bottom).
            const std::unique_ptr<GObject> changed = original->Clone();
            std::map<std::string, std::string> before;
            for (const FieldRef& other : fields)
                before[other.name] = ValueOf(other, *changed);
            Change(field, *changed);
            std::set<std::string> expected;
            for (const FieldRef& other : fields) {
                if (ValueOf(other, *changed) != before[other.name])
                    expected.insert(other.name);
            }
            ASSERT_TRUE(expected.count(field.name)) << "the change did not reach the field";
            bool kept = true;
            for (const Coupling& coupling : row.couplings) {
                if (field.name == coupling.key) {
                    expected.insert(coupling.also.begin(), coupling.also.end());
                    kept = coupling.kept;
                }
            }
            if (!kept)
                expected.clear();

            const std::unique_ptr<GObject> back = ReadBack(*changed, row.blank);
            std::set<std::string> found;
            for (const FieldRef& other : fields) {
                if (ValueOf(other, *back) != ValueOf(other, *base))
                    found.insert(other.name);
            }
            EXPECT_EQ(found, expected);
            if (kept)
                ExpectReadAsWritten(field, *back, *changed);
        }
    }
}

} // namespace
