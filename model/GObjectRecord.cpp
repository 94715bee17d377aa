// The common record header of every object, its reference positions, and the child block of
// lists.
#include "model/GObjectRecord.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <string>
#include <typeinfo>

#include "model/GGroup.h"
#include "model/GList.h"
#include "model/GModelContainer.h"
#include "model/GObject.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

namespace {
constexpr uint64_t kOldParkId = 4096;
constexpr uint64_t kParkId = 4097;
constexpr uint64_t kBaseGuidesId = kBasePlaneId + 1;
} // namespace

bool GIdIsFixed(uint64_t id) {
    return id == kOldParkId || id == kParkId || id == kBasePlaneId || id == kBaseGuidesId;
}

bool GIdIsKeptOnRead(uint64_t id, const GObject& object) {
    switch (id) {
    case kOldParkId:
    case kParkId:
        return object.HasRole(GObjectRole::ParkPosition);
    case kBasePlaneId:
        return object.HasRole(GObjectRole::Plane);
    case kBaseGuidesId:
        // The guides group is a plain group: no machining set, operator or clone, which are
        // groups too.
        return typeid(object) == typeid(GGroup);
    default:
        return false;
    }
}

bool GIdIsUsableFromFile(uint64_t id) {
    return id != 0 && id < (uint64_t{1} << 63);
}

namespace {

bool IsFinite(const GeoVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The direction of an axis as a unit vector, whatever its magnitude: scaled first so that its
// largest component is 1, its squared components can neither overflow (1e200 would make the
// length infinite and the axis zero) nor vanish below the length floor (1e-200). A zero axis
// stays zero.
GeoVec3 AxisDirection(const GeoVec3& axis) {
    const double largest = std::max({std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)});
    return largest > 0.0 ? GeoVec3Normalized(GeoVec3Divided(axis, largest)) : axis;
}

} // namespace

std::optional<GeoAxes> GFrameFromRecord(const GeoVec3& origin, const GeoVec3& xAxis, const GeoVec3& yAxis) {
    if (!IsFinite(origin) || !IsFinite(xAxis) || !IsFinite(yAxis))
        return std::nullopt;
    // Judged on the directions, so that the test does not depend on the lengths written: the
    // cross product of two unit vectors is the sine of their angle.
    const GeoVec3 xDirection = AxisDirection(xAxis);
    const GeoVec3 yDirection = AxisDirection(yAxis);
    if (GeoVec3Length(GeoVec3Cross(xDirection, yDirection)) <= gTolerance)
        return std::nullopt;
    // Axes written from a frame are unit vectors at right angles to within the ten decimals of
    // the text: they are taken as written, so that the frame writes the same text again.
    // Normalising them anew would move their last decimal now and then.
    constexpr double kWrittenPrecision = 1e-9;
    const auto isUnit = [](const GeoVec3& axis) {
        return std::fabs(GeoVec3Length(axis) - 1.0) <= kWrittenPrecision;
    };
    if (isUnit(xAxis) && isUnit(yAxis) && std::fabs(GeoVec3Dot(xAxis, yAxis)) <= kWrittenPrecision) {
        GeoAxes frame = GeoAxesInitAt(origin);
        frame.xAxis = xAxis;
        frame.yAxis = yAxis;
        frame.zAxis = GeoVec3Normalized(GeoVec3Cross(xAxis, yAxis));
        return frame;
    }
    return GeoAxesFromXY(origin, xDirection, yDirection);
}

int GObjectFlagCode(uint8_t flags) {
    return ((flags & GOF_ON) ? 100 : 0) + ((flags & GOF_FIXED) ? 10 : 0) + ((flags & GOF_PICKABLE) ? 1 : 0);
}

GRefPos GRefPosRead(std::FILE* file) {
    GRefPos entry;
    entry.position.x = ReadDouble(file);
    entry.position.y = ReadDouble(file);
    entry.position.z = 0.0;
    // The count is checked before it sizes anything: a damaged file must not make the reader
    // reserve or read billions of ids.
    if (const std::optional<int32_t> count = ReadCount(file, 1, kRefPosMaxIds)) {
        entry.ids.reserve(static_cast<size_t>(*count));
        for (int32_t i = 0; i < *count; ++i)
            entry.ids.push_back(ReadHex64(file));
    }
    return entry;
}

void GRefPosListWrite(std::FILE* file, const GRefPosList& list) {
    for (const GRefPos& entry : list.Entries()) {
        WriteFormatted(file, "\trefpos %16.10f %16.10f %d\n\t", entry.position.x, entry.position.y,
                       static_cast<int>(entry.ids.size()));
        for (uint64_t id : entry.ids)
            WriteFormatted(file, "%" PRIX64 " ", id);
        WriteFormatted(file, "\n");
    }
}

void GObject::ReadRefPos(std::FILE* file) {
    EnsureRefPositions().Push(GRefPosRead(file));
}

void GObject::WriteRefPosList(std::FILE* file) const {
    if (refPositions_)
        GRefPosListWrite(file, *refPositions_);
}

void GObject::WriteRecordHeader(std::FILE* file, std::string_view keyword, int32_t version) const {
    const std::string word(keyword);
    const int flagCode = GObjectFlagCode(flags_);
    const uint32_t colour = pen_.colour.Value();
    const uint32_t fill = pen_.fill.Value();
    const int style = pen_.Style();
    if (version < kCurrentFileVersion) {
        // The compact rows of the older versions; the class section follows on the same line.
        WriteFormatted(file, "#%-9s %16" PRIX64 " %03d %03d %08X ", word.c_str(), id_, flagCode, layer_,
                       colour);
        if (version == 1)
            WriteFormatted(file, "%08X ", fill);
        WriteFormatted(file, "%04X ", style);
        WriteQuotedText(file, GetName());
        return;
    }
    WriteFormatted(file, "#%-9s", word.c_str());
    WriteFormatted(file, "\n        ID %" PRIX64, id_);
    if (flagCode != 101)
        WriteFormatted(file, "\n     flags %03d", flagCode);
    if (layer_ != 0)
        WriteFormatted(file, "\n     layer %03d", layer_);
    if (colour != 0)
        WriteFormatted(file, "\n     color %08X", colour);
    if (fill != 0)
        WriteFormatted(file, "\n      fill %08X", fill);
    if (style != 0)
        WriteFormatted(file, "\n     ltype %04X", style);
    // Names are written escaped, so that a quote, a backslash or a line feed in a name can
    // neither end the text early nor start a record of its own.
    WriteFormatted(file, "\n      name ");
    WriteQuotedText(file, GetName());
    WriteFormatted(file, "\n");
    WriteRefPosList(file);
    WriteFormatted(file, "# ");
}

bool GObject::ReadRecordHeader(std::FILE* file, GModelContainer* container) {
    uint64_t id = 0;
    int32_t flagCode = 101;
    int32_t layer = 0;
    uint32_t colour = 0;
    uint32_t fill = 0;
    uint32_t style = 0;
    std::string name;
    bool wellFormed = true;
    if (GRecordFileVersion() < kCurrentFileVersion) {
        id = ReadHex64(file);
        flagCode = ReadInt(file);
        layer = ReadInt(file);
        colour = ReadHexLong(file);
        if (GRecordFileVersion() == 1)
            fill = ReadHexLong(file);
        style = ReadHex(file);
        name = ReadQuotedName(file);
    } else {
        for (;;) {
            const GRecordToken token = ReadWord(file, kRecordKeyMaxLength);
            if (token.status == GTokenStatus::EndOfStream || token.Is("#"))
                break;
            if (token.status == GTokenStatus::TooLong) {
                // Longer than any key: not a key of this header. It is passed over like an
                // unknown token, and the record is reported as damaged.
                wellFormed = false;
                continue;
            }
            const std::string& key = token.text;
            if (key == "ID")
                id = ReadHex64(file);
            else if (key == "flags")
                flagCode = ReadInt(file);
            else if (key == "layer")
                layer = ReadInt(file);
            else if (key == "color")
                colour = ReadHexLong(file);
            else if (key == "fill")
                fill = ReadHexLong(file);
            else if (key == "ltype")
                style = ReadHex(file);
            else if (key == "name")
                name = ReadQuotedName(file);
            else if (key == "refpos")
                ReadRefPos(file);
        }
    }
    // An id of 0 or from the upper half of the range is no usable id: it must not drive the
    // counter to the top of the range. It is renewed with the others after the read.
    if (GIdIsUsableFromFile(id))
        SetIdRaisingCounter(id);
    else
        SetId(id);
    if (!GIdIsKeptOnRead(id, *this))
        GRecordNoteReadId(id);
    SetOn((flagCode % 1000) / 100 != 0);
    SetFlags(GOF_FIXED, (flagCode % 100) / 10 != 0);
    SetFlags(GOF_PICKABLE, flagCode % 10 != 0);
    StoreLayer(layer);
    GPen pen;
    pen.SetFromPacked(colour, static_cast<int>(style & GPen::kStyleMask));
    SetPen(pen);
    SetFillColour(GColour::FromPacked(fill));
    SetName(name);
    // A container that renames on reading names an object read without a name, and renumbers
    // one whose name an object of the document holds already (a drawing inserted twice) when
    // that name is made of the type name; a name unique in its document stays, so that it
    // survives every reopen, and a name the user gave keeps its text. The pieces of a path,
    // which share their kind's name, keep the names they were written with. Within a read the
    // names are given once the whole text is read (GRecordRenamePending), so that none is taken
    // from an object later in the text.
    GRecordReadContext* context = GRecordCurrentReadContext();
    const bool keepName = context && context->piecesKeepNames;
    if (container && container->RenameOnRead() && (name.empty() || (!keepName && GRecordNameTaken(name)))) {
        if (context) {
            context->pendingRenames[this] = GetId();
        } else {
            GNameCountScope counts(container->NameCounts());
            SetDefaultName();
        }
    }
    GRecordNoteName(Name());
    // The document's next default names of this kind pass the number of the name read.
    if (container)
        container->NameCounts().NoteName(Name());
    return wellFormed;
}

void GList::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteFormatted(file, "\n#BEGIN\n");
    for (GObject* child = FirstChild(); child; child = child->Next())
        child->WriteRecord(file, container, version);
    WriteFormatted(file, "#END\n");
}
