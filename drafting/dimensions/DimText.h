// The text block of a dimension (value with prefix and unit, before and after texts, tolerances,
// markings and frame), the style record of its end marks, the formatting of lengths and angles
// into value texts, and the sub-block in which every dimension record stores both.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "kernel/GBox2.h"
#include "kernel/GeoAxes.h"

class GDevice;
class GDimen;

// The degree sign as the blocks keep it (UTF-8).
inline constexpr std::string_view kDimDegreeSign = "\xC2\xB0";
// The diameter prefix: the single byte that the annotation font draws as the diameter sign.
inline constexpr std::string_view kDimDiameterPrefix = "\xF8";

// End marks and extension-line distances of a dimension or of one end of a note. The mark
// types are those of GDevice::DrawEndMark: 0 none, 1 filled arrowhead, 2 open arrowhead,
// 3 oblique stroke, 4 dot, 5 filled triangle.
struct DimStyle {
    bool local = false; // use this record (and the block's height, width, tolscale), not the options
    int32_t marker = 1; // end-mark type
    int32_t dir = 2;    // marks 0 inside the extension lines, 1 outside, 2 automatic
    float size = 3.5f;  // end-mark length, mm
    float gap = 0.0f;   // between the measured point and its extension line, mm
    float ext = 2.0f;   // overshoot of the extension line beyond the mark, mm

    // Not local, dir 2, the rest from the program options (arrowtype, arrowlen, dimgap, dimext).
    void SetDefaults();
    static DimStyle FromOptions();
    bool operator==(const DimStyle& other) const = default;
};

// The point (x, y) of a text frame: origin + x X + y Y.
GeoVec3 DimTextFramePoint(const GeoAxes& frame, double x, double y);

// The style values of the format versions 0 and 1, which the dimension records keep by position
// before the text block: marker, dir, size, gap and ext ("%d%d%f%f%f").
void DimStyleReadPositional(std::FILE* file, DimStyle& style);

// The angle unit an angle's unit text selects (whole-text comparisons after EnsureUtf8).
enum class AngleUnit : int32_t {
    Radians = 0, // any other unit text
    Degrees = 1, // the degree sign or "deg"
    Minutes = 2, // "'" or "min"
    Seconds = 3, // '"' or "sec"
};
AngleUnit AngleUnitMode(std::string_view unitText);

// The angle between the directions of angleA and angleB (radians), 0 to pi, or 2 pi minus it
// when reflex, converted to the unit the unit text selects (radians unchanged).
double GDimAngleValue(bool reflex, std::string_view unitText, double angleA, double angleB);

// The text block. Texts are byte strings: the degree sign is UTF-8, the diameter prefix the
// single byte 0xF8. Lengths in mm; the layout positions are in the text frame (x along the
// dimension line, y away from it).
class DimText {
public:
    // Height, tolerance scaling and accuracy from the program options; value "0.0"; number 1;
    // an automatic value.
    DimText();
    // Copies every field but the layout, which starts invalid at 0 (the copy lays itself out).
    DimText(const DimText& other);
    // Copies every field, the layout included.
    void CopyFrom(const DimText& other);
    DimText& operator=(const DimText& other) {
        CopyFrom(other);
        return *this;
    }

    // ---- Value text (each clears the layout) ----------------------------------------------
    // A non-empty prefix clears the arc mark; a negative number keeps the stored one; a
    // precision outside -6..6 keeps the stored accuracy. value = prefix + number + unit text.
    void SetValue(double number, std::string_view prefix, int32_t precision);
    void RefreshValue(double number) { SetValue(number, prefix_, acc_); }
    // A typed value: number -1, value = text + unit text.
    void SetText(std::string_view text);
    // Cuts the old unit text at its last occurrence in the value and appends the new one.
    void SetUnitText(std::string_view unit);
    // The angle v in the unit the unit text selects (a negative v keeps the stored number):
    // degrees "30.5°", minutes "30°30'", seconds "10°15'0\"", radians without a sign. The value
    // is rounded to the decimals shown before it is split, so no minute or second reads 60.
    void SetAngleValue(double v);
    // Switching the arc mark on empties the prefix (the value follows at the next refresh).
    void SetArcMark(bool on);
    // A non-empty prefix clears the arc mark.
    void SetPrefix(std::string_view prefix);
    // Mode 0 none, 1 upper deviation, 2 lower deviation, 3 both, 4 fit text; 1: tol1 = text1,
    // 2: tol2 = text1, 3: tol1 = text1 and tol2 = text2, 4: fit text = text1.
    void SetTolerance(int32_t mode, std::string_view text1, std::string_view text2);
    // The mode; modes 1 and 3 give tol1 in out1, 2 tol2, 4 the fit text; 3 gives tol2 in out2.
    int32_t GetToleranceTexts(std::string& out1, std::string& out2) const;

    // ---- Plain accessors ------------------------------------------------------------------
    float Height() const { return height_; }
    int32_t TextLineWidth() const { return textLineWidth_; }
    bool TolScale() const { return tolscale_; }
    const std::string& Prefix() const { return prefix_; }
    double Number() const { return number_; }
    bool AutoValue() const { return autoValue_; }
    int32_t Acc() const { return acc_; }
    const std::string& Value() const { return value_; }
    const std::string& Before() const { return before_; }
    const std::string& After() const { return after_; }
    int32_t ToleranceMode() const { return toleranceMode_; }
    const std::string& UnitText() const { return unitText_; }
    int32_t FrameKind() const { return frameKind_; }
    bool ArcMark() const { return arcMark_; }
    bool NotToScale() const { return notToScale_; }
    bool LayoutValid() const { return layoutValid_; }

    void SetHeight(float height);
    void SetTolScale(bool on);
    void SetBefore(std::string_view text);
    void SetAfter(std::string_view text);
    void SetFrameKind(int32_t kind);
    void SetNotToScale(bool on);
    // These two leave the layout.
    void SetTextLineWidth(int32_t width) { textLineWidth_ = width; }
    void SetAutoValue(bool on) { autoValue_ = on; }
    void Invalidate() { layoutValid_ = false; }

    // Equal texts and settings; number and layout are not compared.
    bool Equals(const DimText& other) const;

    // ---- Layout and drawing ---------------------------------------------------------------
    // Lays the block out with the owner's effective height and tolerance scaling, centred on
    // the text position; nothing while the layout is valid or without an owner.
    void Layout(const GDimen* owner);
    // Draws the block in the text frame with the annotation font 0 and the device's pen.
    void Draw(GDevice& device, const GDimen* owner, const GeoAxes& textFrame);
    // The laid-out block in text-frame coordinates.
    GBox2 GetBox() const;

    float XBefore() const { return xBefore_; }
    float XValue() const { return xValue_; }
    float XTolerance() const { return xTolerance_; }
    float XAfter() const { return xAfter_; }
    float XEnd() const { return xEnd_; }
    float Baseline() const { return baseline_; }
    float Top() const { return top_; }

    // ---- Record sub-block -----------------------------------------------------------------
    // Writes the sub-block that ends every dimension record: the "misc" flag word, the style,
    // height, accuracy and the non-empty texts, quoted and escaped; the unit text ("unit") only
    // when it differs from `ownerUnit`, the unit text the owning dimension is made with. True
    // when every byte was written.
    bool WriteBlock(std::FILE* file, const DimStyle& style, std::string_view ownerUnit = {}) const;
    // Reads the sub-block (labelled from format version 2, positional before) up to the next
    // token that begins with '#', which stays in the stream. A value text read for an automatic
    // value gives its leading "R", 0xF8, "M" or "SW" to the prefix; a typed value stays whole.
    // The number keeps what it was, and so does the unit text when the block has no "unit".
    void ReadBlock(std::FILE* file, DimStyle& style);

private:
    void ApplyMiscWord(uint32_t misc);
    uint32_t MiscWord() const;

    bool layoutValid_ = false;
    float height_ = 3.5f;
    int32_t textLineWidth_ = 3;
    bool tolscale_ = true;
    std::string prefix_;
    double number_ = 1.0;
    bool autoValue_ = true;
    int32_t acc_ = -1;
    std::string value_ = "0.0";
    std::string before_;
    std::string after_;
    int32_t toleranceMode_ = 0;
    std::string tol1_;
    std::string fitText_;
    std::string tol2_;
    int32_t frameKind_ = 0;
    bool arcMark_ = false;
    bool notToScale_ = false;
    std::string unitText_;
    float xBefore_ = 0.0f;
    float xValue_ = 0.0f;
    float xTolerance_ = 0.0f;
    float xAfter_ = 0.0f;
    float xEnd_ = 0.0f;
    float baseline_ = 0.0f;
    float top_ = 0.0f;
};
