// The sub-block that ends every dimension record: the text block's flags, texts, height and
// accuracy with the dimension's style, written and read (labelled, or by position in the format
// versions 0 and 1).
#include <string>

#include "drafting/dimensions/DimText.h"
#include "model/GObjectRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

namespace {

// Bits of the misc word.
constexpr uint32_t kMiscAutoValue = 0x001;
constexpr uint32_t kMiscNotToScale = 0x002;
constexpr uint32_t kMiscArcMark = 0x004;
constexpr uint32_t kMiscTolScale = 0x008;
constexpr uint32_t kMiscFrameShift = 4;
constexpr uint32_t kMiscFrameMask = 0x3;
constexpr uint32_t kMiscToleranceShift = 8;
constexpr uint32_t kMiscToleranceMask = 0x7;
// An accuracy that older versions wrote for "at most one decimal".
constexpr int32_t kOldAccuracyOne = 15;

// The prefix at the front of a value text that an automatic value begins with: "R", the
// diameter byte, "M" or "SW"; empty when none.
std::string_view LeadingPrefix(std::string_view value) {
    if (value.empty())
        return {};
    const auto first = static_cast<unsigned char>(value[0]);
    if (first == 'R')
        return value.substr(0, 1);
    if (first == static_cast<unsigned char>(kDimDiameterPrefix[0]))
        return value.substr(0, 1);
    if (first == 'M')
        return value.substr(0, 1);
    if (value.size() >= 2 && first == 'S' && static_cast<unsigned char>(value[1]) == 'W')
        return value.substr(0, 2);
    return {};
}

// A quoted, escaped text on its own line after its key, only when not empty.
bool WriteTextLine(std::FILE* file, const char* key, const std::string& text) {
    if (text.empty())
        return true;
    return WriteFormatted(file, "\n\t%s ", key) && WriteQuotedText(file, text);
}

} // namespace

void DimStyleReadPositional(std::FILE* file, DimStyle& style) {
    style.marker = ReadInt(file);
    style.dir = ReadInt(file);
    style.size = ReadFloat(file);
    style.gap = ReadFloat(file);
    style.ext = ReadFloat(file);
}

uint32_t DimText::MiscWord() const {
    uint32_t misc = 0;
    if (autoValue_)
        misc |= kMiscAutoValue;
    if (notToScale_)
        misc |= kMiscNotToScale;
    if (arcMark_)
        misc |= kMiscArcMark;
    if (tolscale_)
        misc |= kMiscTolScale;
    misc |= (static_cast<uint32_t>(frameKind_) & kMiscFrameMask) << kMiscFrameShift;
    misc |= (static_cast<uint32_t>(toleranceMode_) & kMiscToleranceMask) << kMiscToleranceShift;
    return misc;
}

void DimText::ApplyMiscWord(uint32_t misc) {
    frameKind_ = static_cast<int32_t>((misc >> kMiscFrameShift) & kMiscFrameMask);
    toleranceMode_ = static_cast<int32_t>((misc >> kMiscToleranceShift) & kMiscToleranceMask);
    tolscale_ = (misc & kMiscTolScale) != 0;
    arcMark_ = (misc & kMiscArcMark) != 0;
    autoValue_ = (misc & kMiscAutoValue) != 0;
    notToScale_ = (misc & kMiscNotToScale) != 0;
}

bool DimText::WriteBlock(std::FILE* file, const DimStyle& style, std::string_view ownerUnit) const {
    bool written = WriteFormatted(file, "\n#\t  misc %4X", MiscWord());
    written = WriteFormatted(file, "\n\t local %d", style.local ? 1 : 0) && written;
    written = WriteFormatted(file, "\n\tmarker %d\t\t  dir %1d", style.marker, style.dir) && written;
    written =
        WriteFormatted(file, "\n\t  size %.3f\t   gap %.3f\t   ext %.3f", static_cast<double>(style.size),
                       static_cast<double>(style.gap), static_cast<double>(style.ext)) &&
        written;
    written = WriteFormatted(file, "\n\theight %.1f", static_cast<double>(height_)) && written;
    written = WriteFormatted(file, "\n\t   acc %d", acc_) && written;
    written = WriteTextLine(file, "before", before_) && written;
    written = WriteTextLine(file, " value", value_) && written;
    // The unit text only where it is not the one the owner starts with: files without it read
    // as before, and a unit text the user chose survives the value's refresh after reading.
    if (unitText_ != ownerUnit)
        written = WriteFormatted(file, "\n\t  unit ") && WriteQuotedText(file, unitText_) && written;
    const std::string& upper =
        toleranceMode_ == 4 ? fitText_ : ((toleranceMode_ & 1) ? tol1_ : std::string());
    written = WriteTextLine(file, "  tol1", upper) && written;
    if (toleranceMode_ != 4 && (toleranceMode_ & 2))
        written = WriteTextLine(file, "  tol2", tol2_) && written;
    written = WriteTextLine(file, " after", after_) && written;
    return WriteFormatted(file, "\n") && written;
}

void DimText::ReadBlock(std::FILE* file, DimStyle& style) {
    prefix_.clear();
    uint32_t misc = 0;
    std::string value;
    std::string upper;
    std::string lower;
    if (GRecordFileVersion() >= 2) {
        ReadRecordSection(file, [&](const std::string& key) {
            if (key == "misc")
                misc = ReadHex(file);
            else if (key == "local")
                style.local = ReadInt(file) != 0;
            else if (key == "marker")
                style.marker = ReadInt(file);
            else if (key == "dir")
                style.dir = ReadInt(file);
            else if (key == "size")
                style.size = ReadFloat(file);
            else if (key == "gap")
                style.gap = ReadFloat(file);
            else if (key == "ext")
                style.ext = ReadFloat(file);
            else if (key == "acc")
                acc_ = ReadInt(file);
            else if (key == "height")
                height_ = ReadFloat(file);
            else if (key == "before")
                before_ = ReadQuotedText(file);
            else if (key == "value")
                value = ReadQuotedText(file);
            else if (key == "tol1")
                upper = ReadQuotedText(file);
            else if (key == "tol2")
                lower = ReadQuotedText(file);
            else if (key == "after")
                after_ = ReadQuotedText(file);
            else if (key == "unit")
                unitText_ = ReadQuotedText(file);
        });
    } else {
        misc = ReadHex(file);
        if (GRecordFileVersion() == 1)
            height_ = ReadFloat(file);
        before_ = ReadQuotedText(file);
        value = ReadQuotedText(file);
        upper = ReadQuotedText(file);
        lower = ReadQuotedText(file);
        after_ = ReadQuotedText(file);
    }
    ApplyMiscWord(misc);
    // Only an automatic value is prefix, number and unit: a typed value ("M8x1", "Rz 6.3") is
    // the user's text and stays whole.
    if (autoValue_) {
        prefix_ = std::string(LeadingPrefix(value));
        value.erase(0, prefix_.size());
    }
    value_ = value;
    if (acc_ == kOldAccuracyOne)
        acc_ = -1;
    if (toleranceMode_ == 4) {
        fitText_ = upper;
    } else {
        if (toleranceMode_ & 1)
            tol1_ = upper;
        if (toleranceMode_ & 2)
            tol2_ = lower;
    }
    layoutValid_ = false;
}
