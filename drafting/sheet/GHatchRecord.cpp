// The "HATCH" record: the families that are on, keyed from format version 2, in two rows of
// numbers before it, and the outline loops as a child block.
#include "drafting/sheet/GHatch.h"

#include "model/GObjectRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

namespace {

// The three-bit line type as a signed three-bit value: types 4 to 7 are written as -4 to -1.
int SignedLineType(const HatchFamily& family) {
    // Line types run from 0 to 7 and the top bit acts as the sign: type 5 becomes 5 - 8 = -3,
    // while type 3 stays 3.
    const int type = family.LineType();
    return type >= 4 ? type - 8 : type;
}

void WriteFamily(std::FILE* file, const HatchFamily& family, char number, bool leadingLineFeed) {
    // The digit is part of each key, so "dist2" belongs to the second family. No line feed follows
    // the last value, which is why a second block has to bring its own.
    WriteFormatted(file, "%s\t style%c %2d", leadingLineFeed ? "\n" : "", number, SignedLineType(family));
    WriteFormatted(file, "\n\t angle%c %7.3f", number, static_cast<double>(family.angle));
    WriteFormatted(file, "\n\t  dist%c %7.3f", number, static_cast<double>(family.distance));
    WriteFormatted(file, "\n\t   off%c %7.3f", number, static_cast<double>(family.offset));
}

} // namespace

void GHatch::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "HATCH", version);
    // The older form has no keys. Both families are written even when off, each with an on flag,
    // in the order ReadCompactFamily takes them; the line type stays unsigned here.
    if (version < kCurrentFileVersion) {
        for (const HatchFamily* family : {&m_family1, &m_family2})
            WriteFormatted(file, "\n\t%d %d %f %f %f", family->IsOn() ? 1 : 0, family->LineType(),
                           static_cast<double>(family->angle), static_cast<double>(family->distance),
                           static_cast<double>(family->offset));
    } else {
        if (m_family1.IsOn())
            WriteFamily(file, m_family1, '1', false);
        // When only the second family is on, its block is the first one after the header and gets
        // no leading line feed.
        if (m_family2.IsOn())
            WriteFamily(file, m_family2, '2', m_family1.IsOn());
    }
    GList::WriteRecord(file, container, version);
}

void GHatch::ReadCompactFamily(std::FILE* file, HatchFamily& family) {
    // The values have no keys, so the order of these reads is the format: on flag, line type,
    // angle, distance, offset.
    family.SetOn(ReadInt(file) != 0);
    family.SetLineType(ReadInt(file));
    family.angle = ReadFloat(file);
    family.distance = ReadFloat(file);
    family.offset = ReadFloat(file);
}

void GHatch::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    if (GRecordFileVersion() < kCurrentFileVersion) {
        ReadCompactFamily(file, m_family1);
        ReadCompactFamily(file, m_family2);
    } else {
        ReadRecordSection(file, [&](const std::string& key) {
            // The shortest key is "off1" with four characters. The test also keeps back() away
            // from an empty key.
            if (key.size() < 4)
                return;
            const char last = key.back();
            HatchFamily* family = last == '1' ? &m_family1 : last == '2' ? &m_family2 : nullptr;
            if (!family)
                return;
            const std::string_view stem(key.data(), key.size() - 1);
            if (stem == "style") {
                // Families that are off are not written, so the style key itself means on. A
                // family without one keeps the on state it had before the read.
                family->SetOn(true);
                family->SetLineType(ReadInt(file));
            } else if (stem == "angle") {
                family->angle = ReadFloat(file);
            } else if (stem == "dist") {
                family->distance = ReadFloat(file);
            } else if (stem == "off") {
                family->offset = ReadFloat(file);
            }
        });
    }
    GList::ReadRecord(file, container);
    // This follows the child block so that the outline loops are already in the list.
    BuildRegion();
    m_valid = false;
}
