// The record body shared by the "TEXT" and "TT_TEXT" records: the labelled body written and
// read, and the compact bodies of the older format versions read.
#include <cinttypes>
#include <cmath>
#include <numbers>
#include <string>

#include "drafting/fonts/GTTFont.h"
#include "drafting/text/GText.h"
#include "model/GObject.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The angle a read text stores as the mark of a text along a curve.
constexpr double kReadCurveMark = 12.566371;

// The record's values before they are given to the text.
struct TextRead {
    double cx = 0.0;
    double cy = 0.0;
    double angle = 0.0;
    bool curved = false;
    bool mirrored = false;
};

// Whether the next token of the stream is "#BEGIN"; the stream stays where it was.
bool BlockFollows(std::FILE* file) {
    const long at = std::ftell(file);
    const bool begins = ReadWord(file, kRecordKeywordMaxLength).Is("#BEGIN");
    std::fseek(file, at, SEEK_SET);
    return begins;
}

// The angle along a path as read: every magnitude above 2 pi means "follow the path", which the
// written 12.566 stands for; it reads as the font's own value, so an unchanged font stays equal.
float PathAngleRead(std::FILE* file) {
    const float angle = ReadFloat(file);
    return std::fabs(angle) > kTwoPi ? GFont::kFollowPath : angle;
}

} // namespace

void GText::WriteTextBody(std::FILE* file, GModelContainer* container, int32_t version, RecordKind kind) {
    const bool curved = IsCurved();
    // A text along a path writes the direction it reads in, taken from the path: the frame's
    // direction is the path's own tangent until the text is laid out and the reading direction
    // after, so writing it would give either, depending on whether the text was drawn.
    const double angle = curved ? ReadingAngle() : GetAngle();
    WriteFormatted(file, "\tcx %16.10f cy %16.10f angle %16.10f", Frame().origin.x, Frame().origin.y, angle);
    if (curved)
        WriteFormatted(file, "\n    curved %d", 1);
    if (CurveId() != 0)
        WriteFormatted(file, "\n   curveID %" PRIX64, CurveId());
    if (IsInvers())
        WriteFormatted(file, "\n    invers %d", 1);
    const GFont defaults;
    const GFont& font = *GetFont();
    if (font.height != defaults.height)
        WriteFormatted(file, "\n    height %.3f", font.height);
    if (font.scalex != defaults.scalex)
        WriteFormatted(file, "\n    scalex %.3f", font.scalex);
    if (font.spacex != defaults.spacex)
        WriteFormatted(file, "\n    spacex %.3f", font.spacex);
    if (font.slant != defaults.slant)
        WriteFormatted(file, "\n     slant %.3f", font.slant);
    if (font.linespace != defaults.linespace)
        WriteFormatted(file, "\n linespace %.3f", font.linespace);
    if (kind == RecordKind::TrueType && font.bold)
        WriteFormatted(file, "\n      bold %1d", 1);
    // A TrueType text always writes the angle: the default (no fixed angle) is written too, and
    // so is a fixed 0, which a missing key would read back as the default. A single-stroke text
    // writes only a fixed angle.
    if (kind == RecordKind::TrueType || font.HasFixedAngle())
        WriteFormatted(file, "\n    tangle %.3f", font.tangle);
    if (font.alignh != defaults.alignh)
        WriteFormatted(file, "\n    alignh %d", font.alignh);
    if (font.alignv != defaults.alignv)
        WriteFormatted(file, "\n    alignv %d", font.alignv);
    if (IsMirrored())
        WriteFormatted(file, "\n  mirrored 1");
    WriteFormatted(file, "\n      font ");
    WriteQuotedText(file, font.font);
    WriteFormatted(file, "\n      text ");
    WriteQuotedText(file, GetText());
    if (children_.IsEmpty())
        WriteFormatted(file, "\n");
    else
        children_.WriteRecord(file, container, version);
}

void GText::ReadTextBody(std::FILE* file, GModelContainer* container, GFont& font, RecordKind kind) {
    SetInvers(false);
    SetCurveId(0);
    TextRead read;
    const bool compact = GRecordFileVersion() < kCurrentFileVersion;
    if (compact && kind == RecordKind::TrueType) {
        // The compact rows: curve id; position, angle and curved; the five sizes, the angle
        // along the path and bold; the alignments; the font name; the text.
        SetCurveId(ReadHex64(file));
        read.cx = ReadDouble(file);
        read.cy = ReadDouble(file);
        read.angle = ReadDouble(file);
        read.curved = ReadInt(file) != 0;
        font.height = ReadFloat(file);
        font.scalex = ReadFloat(file);
        font.spacex = ReadFloat(file);
        font.slant = ReadFloat(file);
        font.linespace = ReadFloat(file);
        font.tangle = PathAngleRead(file);
        font.bold = ReadInt(file) != 0;
        font.alignh = ReadInt(file);
        font.alignv = ReadInt(file);
        font.font = ReadQuotedText(file);
        SetText(ReadQuotedText(file));
    } else if (compact) {
        // The compact rows of a single-stroke text: the curve id (version 1 only); position and
        // angle; the five sizes; the alignments and an integer nobody reads; the text.
        if (GRecordFileVersion() >= 1)
            SetCurveId(ReadHex64(file));
        // These rows keep no "curved": a text with a curve followed it.
        read.curved = CurveId() != 0;
        read.cx = ReadDouble(file);
        read.cy = ReadDouble(file);
        read.angle = ReadDouble(file);
        font.height = ReadFloat(file);
        font.scalex = ReadFloat(file);
        font.spacex = ReadFloat(file);
        font.slant = ReadFloat(file);
        font.linespace = ReadFloat(file);
        font.alignh = ReadInt(file);
        font.alignv = ReadInt(file);
        static_cast<void>(ReadInt(file));
        SetText(ReadQuotedText(file));
        read.mirrored = IsMirrored();
    } else {
        ReadRecordSection(file, [&](const std::string& key) {
            if (key == "cx")
                read.cx = ReadDouble(file);
            else if (key == "cy")
                read.cy = ReadDouble(file);
            else if (key == "angle")
                read.angle = ReadDouble(file);
            else if (key == "curveID")
                SetCurveId(ReadHex64(file));
            else if (key == "curved")
                read.curved = ReadInt(file) != 0;
            else if (key == "invers")
                SetInvers(ReadInt(file) != 0);
            else if (key == "mirrored")
                read.mirrored = ReadInt(file) != 0;
            else if (key == "alignh")
                font.alignh = ReadInt(file);
            else if (key == "alignv")
                font.alignv = ReadInt(file);
            else if (key == "height")
                font.height = ReadFloat(file);
            else if (key == "scalex")
                font.scalex = ReadFloat(file);
            else if (key == "spacex")
                font.spacex = ReadFloat(file);
            else if (key == "slant")
                font.SetSlant(ReadFloat(file));
            else if (key == "linespace")
                font.linespace = ReadFloat(file);
            else if (key == "tangle")
                font.tangle = PathAngleRead(file);
            else if (key == "bold" && kind == RecordKind::TrueType)
                font.bold = ReadInt(file) != 0;
            else if (key == "font")
                font.font = ReadQuotedText(file);
            else if (key == "text")
                SetText(ReadQuotedText(file));
            else if (key == "refpos")
                TextObject().ReadRefPos(file);
        });
        if (BlockFollows(file))
            children_.ReadRecord(file, container);
    }
    SetMirrored(read.mirrored);
    // A text along a curve keeps its mark only when it can find the curve again: by the link in
    // its list, or by the curve id.
    const bool curved = read.curved && (!children_.IsEmpty() || CurveId() != 0);
    SetFrame(GeoAxesFromAngle({read.cx, read.cy, 0.0}, read.angle));
    if (curved)
        SetAngle(kReadCurveMark);
    else
        SetAngle(std::fabs(read.angle) > kTwoPi ? std::fmod(read.angle, kTwoPi) : read.angle);
    if (kind == RecordKind::TrueType)
        if (const std::string clamped = TTTextHeightClamp(font.height); !clamped.empty())
            GRecordReadReport(file, clamped);
    SetFont(font);
}
