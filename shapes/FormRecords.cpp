// The records of the form objects: the shared frame (placement lines, corner field, counts, the
// keyed body read from a table of the record's keys) and the body of every form. Reading
// rebuilds the outline from the parameters read; a clone waits for the regeneration of its
// model, because its source may be read after it.
#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "model/GArcRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "shapes/FormLimits.h"
#include "shapes/FormRecordFrame.h"
#include "shapes/GCirCap.h"
#include "shapes/GClone.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GPosForm.h"
#include "shapes/GPulley.h"
#include "shapes/GRect.h"
#include "shapes/GSector.h"
#include "shapes/GSpokes.h"
#include "shapes/GTrapez.h"

// ---- The shared frame -------------------------------------------------------------------------

void FormRecordWritePlacement(std::FILE* file, const GeoAxes& placement) {
    // The origin's z is not in the record, so a form that goes through the file comes back at z 0,
    // which FormRecordReadPlaced passes explicitly. Ten decimals are kept of cx and cy.
    WriteFormatted(file, "  \t     cx %16.10f  cy %16.10f", placement.origin.x, placement.origin.y);
    // The frame is reduced to one angle and one flag: of the normal only the sign of its z counts,
    // so a tilted frame is not restored as it was. A normal with z exactly 0 is written as not
    // inverted.
    WriteFormatted(file, "\n\t  angle %16.10f inv %d", GeoVec3AngleXY(placement.xAxis),
                   placement.zAxis.z < 0.0 ? 1 : 0);
}

// A value is taken from the file only after its key has matched. On false the file position is
// unchanged, so the caller can offer the same token to its own keys.
bool FormPlacementRead::ReadKey(std::FILE* file, const std::string& key) {
    if (key == "cx")
        cx = ReadDouble(file);
    else if (key == "cy")
        cy = ReadDouble(file);
    else if (key == "angle")
        angle = ReadDouble(file);
    else if (key == "inv")
        inverted = ReadBool(file);
    else
        return false;
    return true;
}

int FormCornerWritten(uint8_t corner) {
    // Bit 2 acts as the sign: field 5 gives 5 - 8 = -3, while 3 stays 3. Bits above the low three
    // are dropped first, so the result lies in -4 to 3.
    const int bits = corner & 7;
    return bits >= 4 ? bits - 8 : bits;
}

uint8_t FormCornerRead(std::FILE* file) {
    // Masking undoes the sign: -3 has the low bits 101 and gives 5 again. A number outside the
    // code's range is folded into it without a report, so 9 becomes 1.
    return static_cast<uint8_t>(ReadInt(file) & 7);
}

void FormRecordCheckCount(std::FILE* file, int64_t count) {
    // The cap includes both ends: 0 and 10000 pass, -1 and 10001 are reported. The count itself is
    // not changed here.
    if (!FormCountWithinCap(count))
        GRecordReadReport(file, "a form's count is out of range: the form has no outline");
}

namespace {

// A count as a record holds it: read whole as a number of any sign and size, so that "-1" is
// not taken for 0 and a number beyond 32 bits does not wrap into the cap. A count that is not
// whole, negative or above the cap is reported; what is kept is the value when the 32 bits of a
// count field can hold it (an unsigned field holds -1 as its largest value), else -1, which
// every form and operator refuses.
int64_t ReadCheckedCount(std::FILE* file) {
    const double value = ReadDouble(file);
    const double whole = std::trunc(value);
    // The clamp comes before the cast because converting a double beyond the int64_t range is
    // undefined. It cannot change the verdict: 1e300 becomes 1e12, still above the cap, and
    // anything below -1 becomes -1, still negative.
    if (whole != value || !FormCountWithinCap(static_cast<int64_t>(std::clamp(whole, -1.0, 1e12))))
        GRecordReadReport(file, "a count read is negative, not whole or too large: nothing is built from it");
    // This range joins those of int32_t and uint32_t, since both kinds of field share the
    // function. Without the test 4294967297 would be cut to its low 32 bits and stored as the
    // acceptable count 1.
    if (whole < static_cast<double>(INT32_MIN) || whole > static_cast<double>(UINT32_MAX))
        return -1;
    // A whole number above the cap that fits is kept although it was reported: 20000 stays 20000,
    // so that writing the record again gives the same number.
    return static_cast<int64_t>(whole);
}

// The number glued to its key in the token, when all that follows the key is one number.
std::optional<double> GluedNumber(std::string_view token, std::string_view key) {
    // The token must be longer than the key. This also guarantees that `digits` is not empty when
    // its first character is looked at below.
    if (token.size() <= key.size() || !token.starts_with(key))
        return std::nullopt;
    std::string_view digits = token.substr(key.size());
    // std::from_chars accepts a minus sign but no leading plus, so the plus is taken off here.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number has to reach the end of the token: with key "id", "id12.5" gives 12.5 but "id12x"
    // is some other word. The finite test is needed because from_chars also reads "inf" and "nan",
    // which would turn a token like "idinf" into a value.
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

// The public constructors choose the kind from the field's type. A uint8_t may be a flag, a bit
// set or a corner code, so these uses have named makers that state the kind.
FormRecordKey FormRecordKey::ByteFlag(std::string_view name, uint8_t& field) {
    return FormRecordKey(name, Kind::ByteFlag, &field);
}

FormRecordKey FormRecordKey::Bit(std::string_view name, uint8_t& field, uint8_t bit) {
    // `bit` is a mask, not a bit number: the clone passes 1 and 2 for its two flips. Several keys
    // may share one byte.
    return FormRecordKey(name, Kind::Bit, &field, bit);
}

FormRecordKey FormRecordKey::Corner(std::string_view name, uint8_t& field) {
    return FormRecordKey(name, Kind::Corner, &field);
}

// Signed and unsigned counts have separate kinds because the field is kept as a void pointer, and
// Read must cast it back to the type it really has.
FormRecordKey FormRecordKey::Count(std::string_view name, int32_t& field) {
    return FormRecordKey(name, Kind::SignedCount, &field);
}

FormRecordKey FormRecordKey::Count(std::string_view name, uint32_t& field) {
    return FormRecordKey(name, Kind::UnsignedCount, &field);
}

FormRecordKey FormRecordKey::Glued(std::string_view name, double& field) {
    // The field is an ordinary double. The kind differs from Double only in what Read does with a
    // token that is not exactly the key.
    return FormRecordKey(name, Kind::Glued, &field);
}

bool FormRecordKey::Read(std::FILE* file, const std::string& token) const {
    if (token != name_) {
        if (kind_ != Kind::Glued)
            return false;
        // Here the value is inside the token itself, so nothing more is read from the file.
        // Reading on would swallow the next key.
        const std::optional<double> glued = GluedNumber(token, name_);
        if (!glued)
            return false;
        *static_cast<double*>(field_) = *glued;
        return true;
    }
    // The token is exactly the key and its value comes next in the file. Each cast below relies on
    // the constructor or maker having paired the kind with the field's type; a new kind needs both
    // its maker and its case here.
    switch (kind_) {
    case Kind::Double:
    // A glued key that was written with a space before its number arrives as a plain key and is
    // read like any other double.
    case Kind::Glued:
        *static_cast<double*>(field_) = ReadDouble(file);
        break;
    case Kind::Int:
        *static_cast<int32_t*>(field_) = ReadInt(file);
        break;
    case Kind::Flag:
        *static_cast<bool*>(field_) = ReadBool(file);
        break;
    case Kind::Hex64:
        *static_cast<uint64_t*>(field_) = ReadHex64(file);
        break;
    case Kind::ByteFlag:
        *static_cast<uint8_t*>(field_) = ReadBool(file) ? 1 : 0;
        break;
    case Kind::Bit: {
        uint8_t& bits = *static_cast<uint8_t*>(field_);
        // Only the masked bit changes, in either direction. With flips 1 and mask 2, a value of 1
        // gives 3 and a value of 0 leaves 1.
        bits = static_cast<uint8_t>(ReadBool(file) ? (bits | bit_) : (bits & ~bit_));
        break;
    }
    case Kind::Corner:
        *static_cast<uint8_t*>(field_) = FormCornerRead(file);
        break;
    // A value above INT32_MAX turns negative in the signed field: 3000000000 becomes -1294967296.
    // It therefore stays outside the cap and cannot pass for a usable count.
    case Kind::SignedCount:
        *static_cast<int32_t*>(field_) = static_cast<int32_t>(ReadCheckedCount(file));
        break;
    // Negative values wrap to large ones in the unsigned field, -1 to 4294967295, which is above
    // the cap as well.
    case Kind::UnsignedCount:
        *static_cast<uint32_t*>(field_) = static_cast<uint32_t>(ReadCheckedCount(file));
        break;
    }
    return true;
}

bool FormRecordReadBody(std::FILE* file, GObject& object, std::initializer_list<FormRecordKey> keys,
                        FormPlacementRead* placement) {
    return ReadRecordSection(file, [&](const std::string& token) {
        // Placement keys are tried first and hide keys of the same name in the table. A record
        // that keeps "cx" or "angle" in fields of its own must therefore pass no placement, as the
        // arc forms and the clone do.
        if (placement && placement->ReadKey(file, token))
            return;
        // The first key that accepts the token ends the search, since its value has then been
        // consumed. The fields are filled during this loop, in the order of the file and not of
        // the table.
        for (const FormRecordKey& key : keys)
            if (key.Read(file, token))
                return;
        if (token == "refpos")
            object.ReadRefPos(file);
    });
}

void FormRecordReadPlaced(GPosForm& form, std::FILE* file, GModelContainer* container,
                          std::initializer_list<FormRecordKey> keys) {
    // The order matters: the header stands before the body in the file, and the outline is built
    // last, when both the parameters and the placement are known.
    form.ReadRecordHeader(file, container);
    FormPlacementRead at;
    FormRecordReadBody(file, form, keys, &at);
    // The whole placement is set from the values collected, so a record without placement keys
    // puts the form at the origin with angle 0, whatever placement it had before.
    form.SetPlacementXYA(at.cx, at.cy, 0.0, at.angle, at.inverted);
    form.BuildShape();
}

namespace {

// The size of a corner treatment is written only when it is not negligible.
bool CornerSizeWritten(double param) {
    // The magnitude is tested, so a negative size is written too.
    return std::fabs(param) >= 0.01 * gTolerance;
}

// The arc of a sector or circular cap: centre, start point, length and sense about +Z.
void WriteArcKeys(std::FILE* file, const GeoSeg& arc, const char* format) {
    // An arc that is not a circle has no centre to give. Its start point stands in, so the record
    // still has all its keys, with centre and start equal.
    const GeoVec3 centre = arc.IsCircle() ? arc.Center() : arc.StartPoint();
    const GeoVec3 start = arc.StartPoint();
    // The sense is read from the circle's normal: pointing down means clockwise seen from above,
    // written as -1. ReadArcBody hands the same sign to GArcFromRecord.
    const int dir = arc.IsCircle() && arc.CarrierPlane().normal.z < 0.0 ? -1 : 1;
    // The caller's format must take five doubles and then one int, in this order. The length is
    // the parameter span, so an arc from 2 to 5 is written with len 3 and is read back as running
    // from 0 to 3.
    WriteFormatted(file, format, centre.x, centre.y, start.x, start.y, arc.t1 - arc.t0, dir);
}

// The body of a sector or circular cap of the kind: the circle about the centre through the
// start point, turning about +Z as dir says (clockwise when it is negative), from parameter 0 to
// len. As with a plain arc, a length beyond the full circle is read as the full circle, with a
// note.
GeoSeg ReadArcBody(GObject& form, const AppString& kind, std::FILE* file) {
    // These locals outlive the read, as the key table requires. A missing key leaves its start
    // value: coordinates and length 0, and the sense counter-clockwise.
    double cx = 0.0, cy = 0.0, x1 = 0.0, y1 = 0.0, len = 0.0;
    int32_t dir = 1;
    FormRecordReadBody(file, form,
                       {{"cx", cx}, {"cy", cy}, {"x1", x1}, {"y1", y1}, {"len", len}, {"dir", dir}});
    std::string note;
    GeoSeg arc = GArcFromRecord({cx, cy, 0.0}, {x1, y1, 0.0}, len, dir, kind.Text(), form.GetName(), note);
    if (!note.empty())
        GRecordReadReport(file, note);
    return arc;
}

// The two points of a hole line or oblong; their z is not stored.
void WriteTwoPoints(std::FILE* file, const GeoVec3& first, const GeoVec3& second) {
    WriteFormatted(file, "  \t     x1 %16.10f  y1 %16.10f", first.x, first.y);
    WriteFormatted(file, "\n\t     x2 %16.10f  y2 %16.10f", second.x, second.y);
}

} // namespace

// ---- The placed forms -----------------------------------------------------------------------

void GPulley::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    FormRecordWritePlacement(file, placement);
    // The count is printed as a signed number: an unsigned field holding 4294967295 appears as -1,
    // which the checked read reports and stores as the same bits. The second value keeps three
    // decimals, so 5.0804 comes back as 5.080.
    WriteFormatted(file, "\n\t      z %d p %8.3f", static_cast<int32_t>(z), p);
    WriteFormatted(file, "\n");
}

void GPulley::ReadRecord(std::FILE* file, GModelContainer* container) {
    FormRecordReadPlaced(*this, file, container, {FormRecordKey::Count("z", z), {"p", p}});
}

void GRect::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t length %16.10f", length);
    WriteFormatted(file, "\n\t  width %16.10f", width);
    // Four decimals are kept here against ten for the sides, so a size of 1.23456 returns as
    // 1.2346.
    if (CornerSizeWritten(param))
        WriteFormatted(file, "\n\t  param %10.4f", param);
    // Code 0, the sharp corner, is left out. Codes 4 to 7 are not 0 after the conversion and do
    // get written, as -4 to -1.
    if (FormCornerWritten(corner) != 0)
        WriteFormatted(file, "\n\t corner %d", FormCornerWritten(corner));
    if (centerh)
        WriteFormatted(file, "\n\tcenterh 1");
    if (centerv)
        WriteFormatted(file, "\n\tcenterv 1");
    WriteFormatted(file, "\n");
}

void GRect::ReadRecord(std::FILE* file, GModelContainer* container) {
    // The writer leaves these keys out when they are 0 or false, so their absence has to mean
    // exactly that. Without the reset an object that already held a rounded or centred rectangle
    // would keep the old settings.
    corner = 0;
    centerh = false;
    centerv = false;
    FormRecordReadPlaced(*this, file, container,
                         {{"length", length},
                          {"width", width},
                          {"param", param},
                          FormRecordKey::Corner("corner", corner),
                          {"centerh", centerh},
                          {"centerv", centerv}});
}

void GHoleCircle::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t pitrad %16.10f", pitrad);
    WriteFormatted(file, "\n\t    num %d", static_cast<int32_t>(num));
    WriteFormatted(file, "\n\t    rad %16.10f", rad);
    WriteFormatted(file, "\n");
}

void GHoleCircle::ReadRecord(std::FILE* file, GModelContainer* container) {
    FormRecordReadPlaced(*this, file, container,
                         {{"pitrad", pitrad}, FormRecordKey::Count("num", num), {"rad", rad}});
}

void GSpokes::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t    num %d", static_cast<int32_t>(num));
    WriteFormatted(file, "\n\t     ri %16.10f", ri);
    WriteFormatted(file, "\n\t     ra %16.10f", ra);
    WriteFormatted(file, "\n\t     wi %16.10f", wi);
    WriteFormatted(file, "\n\t     wa %16.10f", wa);
    WriteFormatted(file, "\n\t    rad %16.10f", rad);
    WriteFormatted(file, "\n");
}

void GSpokes::ReadRecord(std::FILE* file, GModelContainer* container) {
    FormRecordReadPlaced(
        *this, file, container,
        {FormRecordKey::Count("num", num), {"ri", ri}, {"ra", ra}, {"wi", wi}, {"wa", wa}, {"rad", rad}});
}

void GPolygon::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t    num %d", num);
    WriteFormatted(file, "\n\t radius %16.10f", radius);
    if (CornerSizeWritten(param))
        WriteFormatted(file, "\n\t  param %10.4f", param);
    if (FormCornerWritten(corner) != 0)
        WriteFormatted(file, "\n\t corner %d", FormCornerWritten(corner));
    WriteFormatted(file, "\n");
}

void GPolygon::ReadRecord(std::FILE* file, GModelContainer* container) {
    FormRecordReadPlaced(*this, file, container,
                         {FormRecordKey::Count("num", num),
                          {"radius", radius},
                          {"param", param},
                          FormRecordKey::Corner("corner", corner)});
}

void GTrapez::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    FormRecordWritePlacement(file, placement);
    // The trapezium's measures are stored with four decimals, so 12.34567 returns as 12.3457 and
    // the outline is rebuilt from the rounded value.
    WriteFormatted(file, "\n\tlength1 %10.4f", length1);
    WriteFormatted(file, "\n\tlength2 %10.4f", length2);
    WriteFormatted(file, "\n\t  width %10.4f", width);
    if (CornerSizeWritten(param))
        WriteFormatted(file, "\n\t  param %10.4f", param);
    if (FormCornerWritten(corner) != 0)
        WriteFormatted(file, "\n\t corner %d", FormCornerWritten(corner));
    WriteFormatted(file, "\n");
}

void GTrapez::ReadRecord(std::FILE* file, GModelContainer* container) {
    // A sharp corner has no line in the record, so the field must be cleared before the body is
    // read.
    corner = 0;
    FormRecordReadPlaced(*this, file, container,
                         {{"length1", length1},
                          {"length2", length2},
                          {"width", width},
                          {"param", param},
                          FormRecordKey::Corner("corner", corner)});
}

void GPolylob::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t    num %d", num);
    // The names in the record differ from the members: r_tip, r_root and r_head belong to tip,
    // root and head. They must stay the same as in the key table of ReadRecord, because a key that
    // is not recognised is passed over without a report.
    WriteFormatted(file, "\n\t r_tip  %16.10f", tip);
    WriteFormatted(file, "\n\t r_root %16.10f", root);
    WriteFormatted(file, "\n\t r_head %16.10f", head);
    WriteFormatted(file, "\n");
}

void GPolylob::ReadRecord(std::FILE* file, GModelContainer* container) {
    FormRecordReadPlaced(
        *this, file, container,
        {FormRecordKey::Count("num", num), {"r_tip", tip}, {"r_root", root}, {"r_head", head}});
}

// ---- The two-point forms ----------------------------------------------------------------------

void GHoleLine::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    WriteTwoPoints(file, first, second);
    WriteFormatted(file, "\n\t   cent %d", cent ? 1 : 0);
    WriteFormatted(file, "\n\t    num %d", static_cast<int32_t>(num));
    WriteFormatted(file, "\n\t    rad %16.10f", rad);
    WriteFormatted(file, "\n");
}

void GHoleLine::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // The record holds x and y of the points but no z. Clearing the whole vectors keeps an earlier
    // z from surviving beside the new coordinates.
    first = gZeroVector;
    second = gZeroVector;
    // No placement is passed: the two end points alone say where the row lies. The keys refer
    // straight to their components.
    FormRecordReadBody(file, *this,
                       {{"x1", first.x},
                        {"y1", first.y},
                        {"x2", second.x},
                        {"y2", second.y},
                        {"cent", cent},
                        FormRecordKey::Count("num", num),
                        {"rad", rad}});
    BuildShape();
}

void GOblong::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    WriteTwoPoints(file, first, second);
    WriteFormatted(file, "\n\t   rad1 %16.10f", rad1);
    WriteFormatted(file, "\n\t   rad2 %16.10f", rad2);
    WriteFormatted(file, "\n\t    sym %d", sym ? 1 : 0);
    WriteFormatted(file, "\n");
}

void GOblong::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    first = gZeroVector;
    second = gZeroVector;
    FormRecordReadBody(file, *this,
                       {{"x1", first.x},
                        {"y1", first.y},
                        {"x2", second.x},
                        {"y2", second.y},
                        {"rad1", rad1},
                        {"rad2", rad2},
                        {"sym", sym}});
    // This waits until the body is complete because keys may come in any order. A record with rad1
    // 5, rad2 3 and sym 1 ends with both radii 5.
    if (sym)
        rad2 = rad1;
    BuildShape();
}

// ---- The arc forms ----------------------------------------------------------------------------

void GSector::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    WriteArcKeys(file, arc,
                 "  \t     cx %16.10f  cy %16.10f\n\t     x1 %16.10f  y1 %16.10f\n\t    len %15.10f dir %3d");
    WriteFormatted(file, "\n");
}

void GSector::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // The arc is replaced as a whole and nothing of the old one is kept. It must be in place
    // before BuildShape, which follows it.
    arc = ReadArcBody(*this, gTextNameSector, file);
    BuildShape();
}

void GCirCap::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    // The spacing differs from the sector's, but the keys and their order are the same, so
    // ReadArcBody reads both records.
    WriteArcKeys(file, arc, "\tcx %16.10f cy %16.10f\n\tx1 %16.10f y1 %16.10f\n\tlen %15.10f dir %3d\n");
    WriteFormatted(file, "\n");
}

void GCirCap::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    arc = ReadArcBody(*this, gTextNameCircap, file);
    BuildShape();
}

// ---- The clone --------------------------------------------------------------------------------

void GClone::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    // The ids are padded with spaces to 16 characters, the full width of 64 bits in hexadecimal,
    // and are read back by the Hex64 kind.
    WriteFormatted(file, "  \t  refID %16" PRIX64, refID);
    WriteFormatted(file, "\n\t  posID %16" PRIX64, posID);
    // The clone does not use the shared placement lines: its angle is a field of its own, and
    // mirroring is stored as two flips instead of "inv".
    WriteFormatted(file, "\n\t     cx %16.10f  cy %16.10f", placement.origin.x, placement.origin.y);
    WriteFormatted(file, "\n\t  flipx %d flipy %d", FlipX() ? 1 : 0, FlipY() ? 1 : 0);
    WriteFormatted(file, "\n\t  angle %16.10f", angle);
    WriteFormatted(file, "\n\t  scale %16.10f", scale);
    WriteFormatted(file, "\n");
}

void GClone::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // Only the origin's x and y are filled from the record. Starting from a default frame drops
    // any axes or z left from before.
    placement = GeoAxes{};
    flips = 0;
    // "cx", "cy" and "angle" reach this table because no placement is passed. Both flip keys write
    // into the one byte, bit 1 for x and bit 2 for y, so "flipx 1 flipy 1" gives 3.
    FormRecordReadBody(file, *this,
                       {{"refID", refID},
                        {"posID", posID},
                        {"cx", placement.origin.x},
                        {"cy", placement.origin.y},
                        FormRecordKey::Bit("flipx", flips, 1),
                        FormRecordKey::Bit("flipy", flips, 2),
                        {"angle", angle},
                        {"scale", scale}});
    // The outline follows the source, which may come later in the text: the model's
    // regeneration after the read builds it.
    MarkChanged();
}
