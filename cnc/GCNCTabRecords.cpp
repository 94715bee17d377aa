// The records of holding tabs and tab groups in the native model text, written and read from
// their field lists, and the keywords that create them when a model is read.
#include <array>
#include <span>
#include <string>

#include "cnc/GCNCRecordFields.h"
#include "cnc/GCNCTab.h"
#include "model/GObjectRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

namespace {

// The positional line of old files: position, direction, width and height.
constexpr const char* kPositionalMillTab = "\t%16.10f%16.10f%16.10f%16.10f%16.10f%16.10f%8.3f%8.3f\n";

// Each line of a tab's record starts with a tab and ends with a line end; keys are right-aligned
// in the same columns within one record.
constexpr GCNCFieldSpec Length(std::string_view key, int keyWidth) {
    // The format fixes what a length keeps in the file: three decimals in at least eight columns,
    // so 12.3456 is written as "  12.346" and reads back as 12.346.
    return GCNCReal(key, keyWidth, "mm", "%8.3f").Between("\t", "\n");
}

// Written as " 1" or " 0" in two columns.
constexpr GCNCFieldSpec Triangular(int keyWidth) {
    return GCNCFlag("triag", keyWidth, "%2d").Between("\t", "\n");
}

// The position's and the direction's lines, then the width: what every tab has.
template <class Tab> constexpr std::array<GCNCRecordField<Tab>, 7> PlacementFields(int keyWidth) {
    // The count in the return type must equal what is joined: three position fields, three
    // direction fields and the width make seven. A field added here goes into the mill, beam and
    // drag tab records at once.
    return GCNCJoinFields(
        GCNCJoinFields(GCNCPointFields<Tab, &GIcon::position>({"cx", "cy", "cz"}, keyWidth, "\t", "\n"),
                       GCNCPointFields<Tab, &GIcon::direction>({"vx", "vy", "vz"}, keyWidth, "\t", "\n", "")),
        std::array{GCNCField<Tab, &GCNCTab::width>(Length("width", keyWidth))});
}

using MillTab = GCNCMillTab;
// Nine fields, the seven of the placement and two of its own. The key width of 7 leaves one blank
// before "height", the longest key here.
constexpr auto kMillTabFields = GCNCJoinFields(
    PlacementFields<MillTab>(7), std::array{GCNCField<MillTab, &MillTab::height>(Length("height", 7)),
                                            GCNCField<MillTab, &MillTab::triag>(Triangular(6))});

using BeamTab = GCNCBeamTab;
// The wider key column of 9 is needed for "overhang", which has eight letters; the placement keys
// get the same width so that they line up with it.
constexpr auto kBeamTabFields = GCNCJoinFields(
    PlacementFields<BeamTab>(9), std::array{GCNCField<BeamTab, &BeamTab::overhang>(Length("overhang", 9)),
                                            GCNCField<BeamTab, &BeamTab::radius>(Length("radius", 9))});

using DragTab = GCNCDragTab;
// A drag tab shares the placement and height keys of a mill tab but has no "triag" key.
constexpr auto kDragTabFields = GCNCJoinFields(
    PlacementFields<DragTab>(7), std::array{GCNCField<DragTab, &DragTab::height>(Length("height", 7))});

using MillGroup = GCNCMillMTab;
// A group has no position or direction in its record, just the dimensions. The key widths match
// those of the mill tab's list.
constexpr GCNCRecordField<MillGroup> kMillGroupFields[] = {
    GCNCField<MillGroup, &GCNCMTab::width>(Length("width", 7)),
    GCNCField<MillGroup, &MillGroup::height>(Length("height", 7)),
    GCNCField<MillGroup, &MillGroup::triag>(Triangular(6)),
};

using BeamGroup = GCNCBeamMTab;
// These are the beam tab's three dimensions under the same keys and widths, without the placement.
constexpr GCNCRecordField<BeamGroup> kBeamGroupFields[] = {
    GCNCField<BeamGroup, &GCNCMTab::width>(Length("width", 9)),
    GCNCField<BeamGroup, &BeamGroup::overhang>(Length("overhang", 9)),
    GCNCField<BeamGroup, &BeamGroup::radius>(Length("radius", 9)),
};

// The keys of the record's section, each read through the fields.
template <class Owner>
void ReadFieldSection(std::FILE* file, std::span<const GCNCRecordField<Owner>> fields, Owner& owner) {
    // Reading is driven by the keys met in the file: each key is handed on with the whole field
    // list, and its value goes into the owner. Calling code must have read the record header
    // first.
    ReadRecordSection(file, [&](const std::string& key) { GCNCReadField(file, fields, key, owner); });
}

} // namespace

// The span views a constant table with static storage, so it stays valid after the return and
// nothing is copied. WriteRecord and ReadRecord both go through this list, which keeps the keys
// written and the keys read the same.
std::span<const GCNCRecordField<GCNCMillTab>> GCNCMillTab::RecordFields() {
    return kMillTabFields;
}

std::span<const GCNCRecordField<GCNCBeamTab>> GCNCBeamTab::RecordFields() {
    return kBeamTabFields;
}

std::span<const GCNCRecordField<GCNCDragTab>> GCNCDragTab::RecordFields() {
    return kDragTabFields;
}

std::span<const GCNCRecordField<GCNCMillMTab>> GCNCMillMTab::RecordFields() {
    return kMillGroupFields;
}

std::span<const GCNCRecordField<GCNCBeamMTab>> GCNCBeamMTab::RecordFields() {
    return kBeamGroupFields;
}

// The version chooses the layout: below 2 a single line of eight numbers without keys, from 2 on
// one keyed line per field. The header comes first in both cases.
void GCNCMillTab::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "CNCMILLTAB", version);
    // The positional line has no column for triag, so a tab written at version 1 does not carry
    // that flag.
    if (version < 2) {
        WriteFormatted(file, kPositionalMillTab, position.x, position.y, position.z, direction.x, direction.y,
                       direction.z, width, height);
        // Without this return the keyed lines would follow the positional one, and ReadRecord,
        // which takes just eight numbers from such a file, would leave them unread.
        return;
    }
    GCNCWriteFields(file, RecordFields(), *this);
}

void GCNCMillTab::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // The layout is chosen by the version of the file being read, which is not a parameter here
    // but comes from GRecordFileVersion. The limit of 2 must stay equal to the one in WriteRecord.
    if (GRecordFileVersion() < 2) {
        // With no keys in the line, the order alone tells the numbers apart: it must follow the
        // arguments of the positional write, from position through direction to width and height.
        // triag is not touched and keeps the value the object was made with.
        double* const fields[] = {&position.x,  &position.y,  &position.z, &direction.x,
                                  &direction.y, &direction.z, &width,      &height};
        for (double* field : fields)
            *field = ReadDouble(file);
        return;
    }
    ReadFieldSection(file, RecordFields(), *this);
}

// The keyed layout is used at every version; the version is just passed on to the header.
void GCNCBeamTab::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "CNCBEAMTAB", version);
    GCNCWriteFields(file, RecordFields(), *this);
}

// No version test is needed, since WriteRecord has a single layout for this class.
void GCNCBeamTab::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadFieldSection(file, RecordFields(), *this);
}

void GCNCDragTab::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    // The name must have its counterpart, with a leading '#', in GCNCTabCreateForKeyword, or a
    // written record would find no class when the model is read.
    WriteRecordHeader(file, "CNCDRAGTAB", version);
    GCNCWriteFields(file, RecordFields(), *this);
}

// The placement read here replaces the origin and X direction that GCNCTabCreateForKeyword gives a
// new drag tab.
void GCNCDragTab::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadFieldSection(file, RecordFields(), *this);
}

// A group's record has three parts in a fixed order: header, the group's own dimensions, then the
// part of its base list. ReadRecord takes them in the same order.
void GCNCMillMTab::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "CNCMMILLTAB", version);
    GCNCWriteFields(file, RecordFields(), *this);
    GList::WriteRecord(file, container, version);
}

void GCNCMillMTab::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // The group's own section stands before the list's part in the file, so it has to be consumed
    // before GList::ReadRecord goes on from there.
    ReadFieldSection(file, RecordFields(), *this);
    GList::ReadRecord(file, container);
}

// Same three parts as the milling group, with overhang and radius in place of height and triag.
void GCNCBeamMTab::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "CNCMBEAMTAB", version);
    GCNCWriteFields(file, RecordFields(), *this);
    GList::WriteRecord(file, container, version);
}

void GCNCBeamMTab::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadFieldSection(file, RecordFields(), *this);
    // The base class continues at the place where the group's own section ended; swapping the two
    // calls would make each read the other's text.
    GList::ReadRecord(file, container);
}

// Makes an object that has not been read yet and hands its ownership to the caller. The match is
// exact, including case and the leading '#'. Several keywords may lead to one class, but
// WriteRecord uses one of them, so a model read with another keyword changes to that one when
// saved.
std::unique_ptr<GObject> GCNCTabCreateForKeyword(std::string_view keyword) {
    if (keyword == "#CNCTAB" || keyword == "#CNCMILLTAB" || keyword == "#CNCFIX")
        return std::make_unique<GCNCMillTab>();
    if (keyword == "#CNCBEAMTAB")
        return std::make_unique<GCNCBeamTab>();
    // Its record carries its place: the one it is made at is overwritten.
    if (keyword == "#CNCDRAGTAB")
        return std::make_unique<GCNCDragTab>(GeoVec3{0, 0, 0}, gUnitX, std::string_view{});
    // The first keyword is the one WriteRecord produces, with the double M; the other two are
    // accepted on reading.
    if (keyword == "#CNCMMILLTAB" || keyword == "#CNCMILLMTAB" || keyword == "#CNCMTAB")
        return std::make_unique<GCNCMillMTab>();
    if (keyword == "#CNCMBEAMTAB" || keyword == "#CNCBEAMMTAB")
        return std::make_unique<GCNCBeamMTab>();
    // Null means that the keyword names no tab or tab group.
    return nullptr;
}

std::unique_ptr<GObject> GCNCTabReadForKeyword(std::string_view keyword, std::FILE* file,
                                               GModelContainer* container) {
    std::unique_ptr<GObject> object = GCNCTabCreateForKeyword(keyword);
    // For a keyword that is not one of these nothing is taken from the file, so its position is
    // unchanged when null is returned. Otherwise the created class reads its own layout.
    if (object)
        object->ReadRecord(file, container);
    return object;
}
