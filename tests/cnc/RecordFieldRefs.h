// The fields of an object's record as the tests reach them: every field of the record's field
// lists with the way from the object to the field's owner, and a changed value of each that its
// format writes exactly. Tests of the records and of their editors walk these instead of naming
// fields one by one.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCRecordFields.h"
#include "cnc/GCNCSetCommon.h"
#include "cnc/GCNCSetRecordParts.h"
#include "cncconfig/CNCUndefined.h"
#include "model/GObject.h"

namespace record_field_refs {

// One field of an object's record, reached from the object.
struct FieldRef {
    std::string name; // the section's keyword (none for the record's own keys) and the key
    GCNCFieldSpec spec;
    std::function<double(GObject&)> get;
    std::function<void(GObject&, double)> set;
    std::function<std::string(GObject&)> text;
    std::function<void(GObject&, std::string)> setText;
};

using FieldRefs = std::vector<FieldRef>;

// The fields of a list whose owner `project` finds in the object; keys only read are left out.
template <class Owner>
void AddFields(FieldRefs& refs, const std::string& section, std::span<const GCNCRecordField<Owner>> fields,
               std::function<Owner&(GObject&)> project) {
    for (const GCNCRecordField<Owner>& field : fields) {
        if (field.when == GCNCFieldWhen::Never)
            continue;
        FieldRef ref;
        ref.name = section.empty() ? std::string(field.key) : section + " " + std::string(field.key);
        ref.spec = field;
        if (field.type == GCNCFieldType::Text) {
            ref.text = [project, field](GObject& object) { return field.getText(project(object)); };
            ref.setText = [project, field](GObject& object, std::string value) {
                field.setText(project(object), std::move(value));
            };
        } else {
            ref.get = [project, field](GObject& object) { return field.get(project(object)); };
            ref.set = [project, field](GObject& object, double value) { field.set(project(object), value); };
        }
        refs.push_back(std::move(ref));
    }
}

template <class Object> std::function<Object&(GObject&)> As() {
    return [](GObject& object) -> Object& { return static_cast<Object&>(object); };
}

// A value of the field's kind other than `value`, one that its format writes exactly.
inline double ChangedValue(const GCNCFieldSpec& spec, double value) {
    switch (spec.type) {
    case GCNCFieldType::Flag:
        return value != 0.0 ? 0.0 : 1.0;
    case GCNCFieldType::Sign:
        return value < 0.0 ? 1.0 : -1.0;
    case GCNCFieldType::Count:
        return value + 1.0 <= spec.max ? value + 1.0 : value - 1.0;
    case GCNCFieldType::Integer:
    case GCNCFieldType::Unsigned:
    case GCNCFieldType::Hex:
        return value + 1.0;
    case GCNCFieldType::Real:
    case GCNCFieldType::Feed:
    case GCNCFieldType::Text:
        break;
    }
    return CNCIsDefined(value) ? value + 0.5 : 1.5;
}

// The field's value as text, to compare numbers and texts alike; numbers with every digit.
inline std::string ValueOf(const FieldRef& field, GObject& object) {
    if (field.text)
        return field.text(object);
    char number[40];
    std::snprintf(number, sizeof number, "%.17g", field.get(object));
    return number;
}

// The decimals the field's format writes; none for an integer, six for a feed (at least two,
// more where they are needed).
inline int DecimalsOf(const GCNCFieldSpec& spec) {
    if (spec.type == GCNCFieldType::Feed)
        return 6;
    const std::string format = spec.format;
    const size_t point = format.find('.');
    return point == std::string::npos ? 0 : std::atoi(format.c_str() + point + 1);
}

// ---- The fields of the sets with a milling block -------------------------------------------

inline void AddHead(FieldRefs& refs) {
    AddFields<GCNCSet>(refs, "", GCNCSetHeadFields(), As<GCNCSet>());
}

template <class Set> void AddTools(FieldRefs& refs, const char* rough, const char* finish, const char* edge) {
    AddFields<CNCToolParams>(refs, rough, GCNCToolFields(), [](GObject& o) -> CNCToolParams& {
        return static_cast<Set&>(o).params.roughTool;
    });
    AddFields<CNCToolParams>(refs, finish, GCNCToolFields(), [](GObject& o) -> CNCToolParams& {
        return static_cast<Set&>(o).params.finishTool;
    });
    if (edge)
        AddFields<CNCToolParams>(refs, edge, GCNCToolFields(), [](GObject& o) -> CNCToolParams& {
            return static_cast<Set&>(o).params.edgeTool;
        });
}

template <class Set>
void AddSection(FieldRefs& refs, const char* section,
                std::span<const GCNCRecordField<CNCMachiningParams>> list) {
    AddFields<CNCMachiningParams>(
        refs, section, list, [](GObject& o) -> CNCMachiningParams& { return static_cast<Set&>(o).params; });
}

template <class Set> void AddControl(FieldRefs& refs) {
    AddFields<CNCParamBlock>(refs, "#CNC_CONTROL", GCNCControlFields(),
                             [](GObject& o) -> CNCParamBlock& { return static_cast<Set&>(o).control; });
}

// The milling set's parameter block, which the drilling set writes too.
template <class Set> void AddMillBlock(FieldRefs& refs) {
    AddTools<Set>(refs, "#CNC_TOOL_ROUGH", "#CNC_TOOL_FINISH", "#CNC_TOOL_EDGE");
    AddSection<Set>(refs, "#CNC_PATH", GCNCMillPathFields());
    AddSection<Set>(refs, "#CNC_ROUGH", GCNCMillRoughFields());
    AddSection<Set>(refs, "#CNC_F_GAP", GCNCMillGapFields());
    AddSection<Set>(refs, "#CNC_FINISH", GCNCMillFinishFields());
    AddSection<Set>(refs, "#CNC_EDGE", GCNCMillEdgeFields());
    AddControl<Set>(refs);
}

inline FieldRefs MillFields() {
    FieldRefs refs;
    AddHead(refs);
    AddMillBlock<GCNCMill>(refs);
    return refs;
}

// The drilling set's own fields and the parts of the parameter block it uses: the roughing tool
// and pass.
inline FieldRefs BoreFields() {
    FieldRefs refs;
    AddFields<GCNCBore>(refs, "", GCNCBore::RecordFields(), As<GCNCBore>());
    AddFields<CNCToolParams>(refs, "#CNC_TOOL_ROUGH", GCNCToolFields(), [](GObject& o) -> CNCToolParams& {
        return static_cast<GCNCBore&>(o).params.roughTool;
    });
    AddSection<GCNCBore>(refs, "#CNC_PATH", GCNCMillPathFields());
    AddSection<GCNCBore>(refs, "#CNC_ROUGH", GCNCMillRoughFields());
    AddControl<GCNCBore>(refs);
    return refs;
}

inline FieldRefs CarveFields() {
    FieldRefs refs;
    AddHead(refs);
    AddTools<GCNCCarve>(refs, "#CNC_TOOL_POCKET", "#CNC_TOOL_CARVE", nullptr);
    AddSection<GCNCCarve>(refs, "#CNC_PATH", GCNCCarvePathFields());
    AddSection<GCNCCarve>(refs, "#CNC_POCKET", GCNCCarvePocketFields());
    AddSection<GCNCCarve>(refs, "#CNC_CARVE", GCNCCarveCarveFields());
    AddControl<GCNCCarve>(refs);
    return refs;
}

} // namespace record_field_refs
