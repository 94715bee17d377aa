// The SVG import: a tag scanner, the attribute values of a tag, numbers, path data and
// transforms, and the model objects of the basic shapes.
#include "exchange/SvgReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "exchange/ExchangeText.h"
#include "exchange/GroupFromGeoSegs.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoKVoid.h"
#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GGroup.h"
#include "model/GPolyline.h"
#include "model/TextEncoding.h"
#include "modeler/GKernova.h"
#include "modeler/GLongOperation.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Coordinates beyond this (mm) are taken as out of range: no drawing reaches them, and the
// kernel's tolerances lose their meaning long before.
constexpr double kMaxCoordinate = 1e9;
// Groups nested deeper than this are read into the group at this depth.
constexpr size_t kMaxGroupDepth = 256;
// "use" references nest at most this deep, and all of them together read at most this many tags;
// a reference beyond either is left out (counted), so that references of references cannot
// multiply a small file into an endless drawing.
constexpr size_t kMaxUseDepth = 32;
constexpr int64_t kMaxReferencedTags = 1'000'000;
// CSS pixels per inch: the user unit of a document without a view box, and the "px" of lengths.
constexpr double kCssPxPerInch = 96.0;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

SvgAffineMatrix Matrix(double a, double b, double c, double d, double e, double f) {
    return SvgAffineMatrix{a, b, c, d, e, f};
}

// ---- Numbers ---------------------------------------------------------------------------------

using NumberRead = ExchangeNumberRead;

// The numbers, separators and arc flags of attribute values and path data.
class NumberScanner {
public:
    explicit NumberScanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }
    void Skip() { ++pos_; }
    size_t Position() const { return pos_; }

    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_]))
            ++pos_;
    }
    // Blanks with at most one comma among them.
    void SkipSeparator() {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == ',') {
            ++pos_;
            SkipBlanks();
        }
    }
    bool AtNumber() const {
        if (AtEnd())
            return false;
        const char c = text_[pos_];
        return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
    }

    // The number at the position (no blanks passed over); nothing is consumed when there is none.
    // One copy of the scanner serves every caller: copied into each, it makes the path loop
    // larger and slower.
    [[gnu::noinline]] NumberRead Number(double& value) { return ExchangeScanNumber(text_, pos_, value); }

    // An arc flag: the single character 0 or 1, so that "0110" is two flags and the number 10.
    bool Flag(bool& flag) {
        if (AtEnd() || (text_[pos_] != '0' && text_[pos_] != '1'))
            return false;
        flag = text_[pos_++] == '1';
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// The numbers of a list ("1 2,3" or "1,2 3"): false when a number is out of range. Reading stops
// at the first text that is no number.
bool ReadNumberList(std::string_view text, std::vector<double>& numbers) {
    numbers.clear();
    NumberScanner scanner(text);
    for (;;) {
        scanner.SkipSeparator();
        double value = 0.0;
        switch (scanner.Number(value)) {
        case NumberRead::Read:
            numbers.push_back(value);
            break;
        case NumberRead::OutOfRange:
            return false;
        case NumberRead::NoNumber:
            return true;
        }
    }
}

// ---- Attributes ------------------------------------------------------------------------------

void AppendUtf8(std::string& out, uint32_t code) {
    ExchangeAppendUtf8(out, code);
}

// The value with the five entities of XML and character references replaced; any other "&" is
// kept as it stands.
std::string DecodeEntities(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    size_t at = 0;
    while (at < raw.size()) {
        const size_t amp = raw.find('&', at);
        if (amp == std::string_view::npos) {
            out.append(raw.substr(at));
            break;
        }
        out.append(raw.substr(at, amp - at));
        // No reference is longer than a dozen characters; looking no further keeps a value full
        // of "&" linear.
        const size_t near = raw.substr(amp, 13).find(';');
        const size_t semicolon = near == std::string_view::npos ? near : amp + near;
        const std::string_view entity = semicolon == std::string_view::npos
                                            ? std::string_view()
                                            : raw.substr(amp + 1, semicolon - amp - 1);
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        bool replaced = false;
        for (const auto& [name, c] : kNamed) {
            if (entity == name) {
                out += c;
                replaced = true;
            }
        }
        if (!replaced && entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x';
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            uint32_t code = 0;
            const auto result =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (!digits.empty() && result.ec == std::errc() && result.ptr == digits.data() + digits.size()) {
                AppendUtf8(out, code);
                replaced = true;
            }
        }
        if (replaced) {
            at = semicolon + 1;
        } else {
            out += '&';
            at = amp + 1;
        }
    }
    return out;
}

// The attributes of one start tag: name="value" or name='value'.
class Attributes {
public:
    // `pairs` is storage lent by the caller, so that its capacity serves every tag.
    Attributes(std::string_view text, std::vector<std::pair<std::string_view, std::string_view>>& pairs)
        : pairs_(pairs) {
        pairs_.clear();
        size_t at = 0;
        while (at < text.size()) {
            while (at < text.size() && (IsBlank(text[at]) || text[at] == '/'))
                ++at;
            const size_t nameAt = at;
            while (at < text.size() && !IsBlank(text[at]) && text[at] != '=' && text[at] != '/')
                ++at;
            const std::string_view name = text.substr(nameAt, at - nameAt);
            while (at < text.size() && IsBlank(text[at]))
                ++at;
            if (at >= text.size() || text[at] != '=') {
                if (name.empty())
                    ++at;
                continue;
            }
            ++at;
            while (at < text.size() && IsBlank(text[at]))
                ++at;
            if (at >= text.size())
                break;
            std::string_view value;
            if (text[at] == '"' || text[at] == '\'') {
                const size_t close = text.find(text[at], at + 1);
                const size_t end = close == std::string_view::npos ? text.size() : close;
                value = text.substr(at + 1, end - at - 1);
                at = end + 1;
            } else {
                const size_t valueAt = at;
                while (at < text.size() && !IsBlank(text[at]))
                    ++at;
                value = text.substr(valueAt, at - valueAt);
            }
            pairs_.emplace_back(name, value);
        }
    }

    // The raw value of the first attribute of the name; empty when absent.
    std::string_view Raw(std::string_view name) const {
        for (const auto& [key, value] : pairs_)
            if (key == name)
                return value;
        return {};
    }
    bool Has(std::string_view name) const {
        return std::any_of(pairs_.begin(), pairs_.end(),
                           [&](const auto& pair) { return pair.first == name; });
    }
    std::string Text(std::string_view name) const { return DecodeEntities(Raw(name)); }

    // The number that starts the value in user units: an absolute unit after it ("5mm", "1in",
    // "12pt") converted at 96 CSS pixels per inch, any other (a percentage, "em") not used; 0 when
    // absent or no number; false when it is out of range.
    bool Number(std::string_view name, double& value) const {
        value = 0.0;
        const std::string_view raw = Raw(name);
        NumberScanner scanner(raw);
        scanner.SkipBlanks();
        if (scanner.Number(value) == NumberRead::OutOfRange)
            return false;
        value *= SvgUserUnitsPerLengthUnit(raw.substr(scanner.Position())).value_or(1.0);
        return std::isfinite(value);
    }

private:
    std::vector<std::pair<std::string_view, std::string_view>>& pairs_;
};

// ---- Tags ------------------------------------------------------------------------------------

enum class TagKind : uint8_t { End, Start, Close };

struct Tag {
    TagKind kind = TagKind::End;
    size_t offset = 0; // of its "<"
    std::string_view name;
    std::string_view attributes;
    bool selfClosing = false;
};

// The tags of the text in order; comments, CDATA sections, processing instructions and
// declarations are passed over whole, and so is the text between tags.
class TagScanner {
public:
    explicit TagScanner(std::string_view text, size_t from = 0) : text_(text), pos_(from) {}

    Tag Next() {
        for (;;) {
            const size_t open = text_.find('<', pos_);
            if (open == std::string_view::npos)
                return Finish();
            pos_ = open + 1;
            offset_ = open;
            const std::string_view rest = text_.substr(pos_);
            if (rest.starts_with("!--")) {
                SkipPast("-->", 3);
            } else if (rest.starts_with("![CDATA[")) {
                SkipPast("]]>", 8);
            } else if (rest.starts_with("?")) {
                SkipPast("?>", 1);
            } else if (rest.starts_with("!")) {
                SkipDeclaration();
            } else if (rest.starts_with("/")) {
                ++pos_;
                const size_t close = text_.find('>', pos_);
                if (close == std::string_view::npos)
                    return Finish();
                Tag tag;
                tag.kind = TagKind::Close;
                tag.offset = offset_;
                tag.name = Name(text_.substr(pos_, close - pos_));
                pos_ = close + 1;
                return tag;
            } else {
                return StartTag();
            }
        }
    }

private:
    static std::string_view Name(std::string_view text) {
        size_t end = 0;
        while (end < text.size() && !IsBlank(text[end]) && text[end] != '/' && text[end] != '>')
            ++end;
        return text.substr(0, end);
    }

    Tag Finish() {
        pos_ = text_.size();
        return Tag{};
    }

    void SkipPast(std::string_view terminator, size_t opening) {
        const size_t end = text_.find(terminator, pos_ + opening);
        pos_ = end == std::string_view::npos ? text_.size() : end + terminator.size();
    }

    // <!DOCTYPE ...> with an internal subset in brackets and quoted literals.
    void SkipDeclaration() {
        int brackets = 0;
        char quote = 0;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                return;
            }
        }
    }

    // The start tag at the position: its name, then the attributes up to the ">" outside quotes.
    Tag StartTag() {
        Tag tag;
        tag.kind = TagKind::Start;
        tag.offset = offset_;
        tag.name = Name(text_.substr(pos_));
        const size_t attributesAt = pos_ + tag.name.size();
        size_t at = attributesAt;
        // Outside quotes the bytes are looked at one by one (names, "=", blanks: a few each);
        // a quoted value, where the long path data is, ends at the next of its quote.
        while (at < text_.size()) {
            const char c = text_[at];
            if (c == '>')
                break;
            if (c == '"' || c == '\'') {
                const size_t close = text_.find(c, at + 1);
                at = close == std::string_view::npos ? text_.size() : close;
            }
            ++at;
        }
        if (at >= text_.size())
            return Finish(); // a tag cut off by the end of the text
        tag.attributes = text_.substr(attributesAt, at - attributesAt);
        tag.selfClosing = at > attributesAt && text_[at - 1] == '/';
        pos_ = at + 1;
        return tag;
    }

    std::string_view text_;
    size_t pos_ = 0;
    size_t offset_ = 0;
};

// Elements whose content is never drawn where it stands (definitions, used elsewhere by
// reference) or is no markup at all (style sheets and scripts, which may hold "<").
bool IsHiddenContainer(std::string_view name) {
    return name == "defs" || name == "symbol" || name == "clipPath" || name == "mask" || name == "marker" ||
           name == "pattern" || name == "style" || name == "script";
}

// Elements that show something the reader does not draw; they are counted by name. Those whose
// content belongs to them (the spans of a text) are passed over with their content.
bool IsUndrawnElement(std::string_view name) {
    return name == "text" || name == "image" || name == "foreignObject" || name == "video" ||
           name == "audio" || name == "canvas" || name == "iframe" || name == "mesh" || name == "textArea" ||
           name == "flowRoot";
}
bool IsUndrawnContainer(std::string_view name) {
    return name == "text" || name == "foreignObject" || name == "textArea" || name == "flowRoot";
}

// ---- Geometry --------------------------------------------------------------------------------

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

Point2 operator+(Point2 p, Point2 q) {
    return {p.x + q.x, p.y + q.y};
}
Point2 operator-(Point2 p, Point2 q) {
    return {p.x - q.x, p.y - q.y};
}
Point2 operator*(double s, Point2 p) {
    return {s * p.x, s * p.y};
}

// The map from user coordinates to the model: the transforms in force, then the scale with y
// turned up. Points beyond the model's range mark the element as out of range.
class ModelMap {
public:
    ModelMap(const SvgAffineMatrix& user, double scale) {
        m_ = Matrix(scale, 0, 0, -scale, 0, 0).Multiply(user);
    }

    GeoVec3 Point(Point2 p) {
        const GeoVec3 q{m_.a * p.x + m_.c * p.y + m_.e, m_.b * p.x + m_.d * p.y + m_.f, 0.0};
        if (!(std::abs(q.x) < kMaxCoordinate && std::abs(q.y) < kMaxCoordinate))
            outOfRange_ = true;
        return q;
    }
    // The linear part applied to a direction.
    Point2 Direction(Point2 v) const { return {m_.a * v.x + m_.c * v.y, m_.b * v.x + m_.d * v.y}; }
    // A curve that spans the offsets (lowest, highest) in x and in y from its mapped centre: the
    // centre alone in range does not keep a circle of a huge radius or an arc bulging beyond.
    void Reach(const GeoVec3& centre, std::pair<double, double> spanX, std::pair<double, double> spanY) {
        const auto within = [](double c, std::pair<double, double> span) {
            return std::abs(c + span.first) < kMaxCoordinate && std::abs(c + span.second) < kMaxCoordinate;
        };
        if (!(within(centre.x, spanX) && within(centre.y, spanY)))
            outOfRange_ = true;
    }
    bool OutOfRange() const { return outOfRange_; }
    void MarkOutOfRange() { outOfRange_ = true; }

private:
    SvgAffineMatrix m_;
    bool outOfRange_ = false;
};

// The image of a piece of the ellipse centre + u cos t + v sin t (user coordinates) in the
// model, in the image's own axes: centre, semi-axes and the angles of the piece on them.
struct EllipseImage {
    GeoVec3 centre;
    double major = 0.0; // the larger semi-axis
    double minor = 0.0;
    double axisAngle = 0.0; // of the larger semi-axis
    double from = 0.0;      // angles of the piece in the image's axes
    double to = 0.0;
    bool whole = false;

    // The curve: a circle or circular arc when the semi-axes agree, else the ellipse or its
    // arc; a whole turn is the closed curve, counter-clockwise. Made where the caller keeps it,
    // so that no segment is moved on the way (every move costs its source a new empty curve).
    GeoSeg Piece() const {
        if (std::abs(major - minor) <= 1e-12 * major) {
            if (whole)
                return GeoSegMakeCircle(centre, major);
            return GeoSegMakeArc(centre, major, axisAngle + from, axisAngle + to);
        }
        if (whole)
            return GeoSegMakeEllipseAt(centre, axisAngle, major, minor);
        const double m = 0.5 * (major + minor);
        return GeoSegMakeEllipseArcXY(centre.x, centre.y, axisAngle, major, minor, 0.0, from * m, to * m);
    }
};

// std::atan2(y, x) for a y that is zero: 0 towards +x, pi towards -x (also from -0), signed as y.
double AngleOfZeroOrdinate(double y, double x) {
    return std::signbit(x) && !std::isnan(x) ? std::copysign(kPi, y) : (std::isnan(x) ? x : y);
}

// Whether the angle t lies on the sweep from t0 (either sense, a whole turn at most).
bool AngleOnSweep(double t, double t0, double sweep) {
    const double from = sweep >= 0.0 ? t0 : t0 + sweep;
    const double offset = std::fmod(t - from, 2 * kPi);
    return (offset < 0.0 ? offset + 2 * kPi : offset) <= std::abs(sweep);
}

// The lowest and highest offset from c that one coordinate of the piece c + mu cos t + mv sin t,
// t from t0 over the sweep, takes, given that coordinate's parts a of mu and b of mv: its ends
// and the extremes of a cos t + b sin t = hypot(a, b) cos(t - atan2(b, a)) that the piece passes.
std::pair<double, double> PieceSpan(double a, double b, double t0, double sweep) {
    const double t1 = t0 + sweep;
    const double atStart = a * std::cos(t0) + b * std::sin(t0);
    const double atEnd = a * std::cos(t1) + b * std::sin(t1);
    double low = std::min(atStart, atEnd);
    double high = std::max(atStart, atEnd);
    const double amplitude = std::hypot(a, b);
    const double top = std::atan2(b, a);
    if (AngleOnSweep(top, t0, sweep))
        high = amplitude;
    if (AngleOnSweep(top + kPi, t0, sweep))
        low = -amplitude;
    return {low, high};
}

// The image of the piece from t0 over `sweep` under the map: the image of an ellipse under an
// affine map is an ellipse, whose axes come from the singular value decomposition of the mapped
// (u, v). Nothing for an ellipse mapped flat.
std::optional<EllipseImage> MapEllipse(ModelMap& map, Point2 centre, Point2 u, Point2 v, double t0,
                                       double sweep) {
    const GeoVec3 c = map.Point(centre);
    const Point2 mu = map.Direction(u);
    const Point2 mv = map.Direction(v);
    // B = [mu mv] = R(phi) diag(s1, s2) R(theta), s1 >= |s2|.
    const double e = 0.5 * (mu.x + mv.y);
    const double f = 0.5 * (mu.x - mv.y);
    const double g = 0.5 * (mu.y + mv.x);
    const double h = 0.5 * (mu.y - mv.x);
    // Without rotation or skew (the common case) g and h are zeros, and hypot and atan2 have the
    // exact values the standard gives them for a zero argument.
    const bool diagonal = g == 0.0 && h == 0.0;
    const double q = diagonal ? std::abs(e) : std::hypot(e, h);
    const double r = diagonal ? std::abs(f) : std::hypot(f, g);
    const double s1 = q + r;
    const double s2 = q - r;
    const double a1 = diagonal ? AngleOfZeroOrdinate(g, f) : std::atan2(g, f);
    const double a2 = diagonal ? AngleOfZeroOrdinate(h, e) : std::atan2(h, e);
    const double theta = 0.5 * (a2 - a1);
    const double phi = 0.5 * (a2 + a1);
    if (!std::isfinite(s1) || !std::isfinite(phi) || !std::isfinite(theta)) {
        map.MarkOutOfRange();
        return std::nullopt;
    }
    if (!(s1 < kMaxCoordinate))
        map.MarkOutOfRange(); // a radius beyond the range, however short the piece
    map.Reach(c, PieceSpan(mu.x, mv.x, t0, sweep), PieceSpan(mu.y, mv.y, t0, sweep));
    if (std::abs(s2) <= 1e-9 * s1 || s1 <= 0.0)
        return std::nullopt;
    // In the image's own axes the angle is t + theta, run backwards when the map reflects.
    const double turn = s2 < 0.0 ? -1.0 : 1.0;
    const double psi0 = turn * (t0 + theta);
    const double psi1 = psi0 + turn * sweep;
    const bool whole = std::abs(std::abs(sweep) - 2 * kPi) < 1e-12;
    return EllipseImage{c, s1, std::abs(s2), phi, psi0, psi1, whole};
}

double VectorAngle(Point2 u, Point2 v) {
    return std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y);
}

// A curve made of values in the reader's range that the kernel still cannot hold: a centre
// beyond its coordinates, or parameters beyond its bound (the arc length along a circle or
// ellipse of a huge radius). Its element is out of range. The empty segment (no curve) is no
// such curve.
bool CurveBeyondRange(const GeoSeg& segment) {
    if (!segment.curve || dynamic_cast<const GeoKVoid*>(segment.curve.get()))
        return false;
    return !segment.curve->IsValid() || !(std::max(std::abs(segment.t0), std::abs(segment.t1)) < gInfinite);
}

// The elliptical arc of the end-point form from p0 to p1 as its centre form (the format's own
// conversion, radii grown when they cannot reach). Radius 0 is the straight line; an arc to its
// own start is nothing (the empty segment).
GeoSeg ArcPiece(ModelMap& map, Point2 p0, Point2 p1, double rx, double ry, double degrees, bool large,
                bool sweep) {
    if (p0.x == p1.x && p0.y == p1.y)
        return GeoSeg();
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0.0 || ry == 0.0)
        return GeoSegMakeLine(map.Point(p0), map.Point(p1));
    // fmod leaves a zero as it is, sign and all: the common unrotated arc needs no call.
    const double phi = (degrees == 0.0 ? degrees : std::fmod(degrees, 360.0)) * kPi / 180.0;
    // An unrotated arc (the common case) has the cosine and sine of a zero angle: 1 and the zero
    // itself, its sign kept as std::sin keeps it.
    const double cosPhi = phi == 0.0 ? 1.0 : std::cos(phi);
    const double sinPhi = phi == 0.0 ? phi : std::sin(phi);
    const Point2 half = 0.5 * (p0 - p1);
    const Point2 p{cosPhi * half.x + sinPhi * half.y, -sinPhi * half.x + cosPhi * half.y};
    const double lambda = (p.x * p.x) / (rx * rx) + (p.y * p.y) / (ry * ry);
    if (lambda > 1.0) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    const double denominator = rx2 * p.y * p.y + ry2 * p.x * p.x;
    const double numerator = std::max(0.0, rx2 * ry2 - denominator);
    double k = denominator > 0.0 ? std::sqrt(numerator / denominator) : 0.0;
    if (large == sweep)
        k = -k;
    const Point2 cp{k * rx * p.y / ry, -k * ry * p.x / rx};
    const Point2 mid = 0.5 * (p0 + p1);
    const Point2 centre{cosPhi * cp.x - sinPhi * cp.y + mid.x, sinPhi * cp.x + cosPhi * cp.y + mid.y};
    const Point2 from{(p.x - cp.x) / rx, (p.y - cp.y) / ry};
    const Point2 to{(-p.x - cp.x) / rx, (-p.y - cp.y) / ry};
    const double t0 = VectorAngle({1, 0}, from);
    double delta = VectorAngle(from, to);
    if (!sweep && delta > 0)
        delta -= 2 * kPi;
    else if (sweep && delta < 0)
        delta += 2 * kPi;
    const Point2 u{rx * cosPhi, rx * sinPhi};
    const Point2 v{-ry * sinPhi, ry * cosPhi};
    const std::optional<EllipseImage> image = MapEllipse(map, centre, u, v, t0, delta);
    if (!image)
        return GeoSegMakeLine(map.Point(p0), map.Point(p1));
    return image->Piece();
}

GeoSeg CubicPiece(ModelMap& map, Point2 p0, Point2 c1, Point2 c2, Point2 p1) {
    return GeoSegMakeCubicBezier(map.Point(p0), map.Point(c1), map.Point(c2), map.Point(p1));
}

GeoSeg QuadPiece(ModelMap& map, Point2 p0, Point2 c, Point2 p1) {
    return GeoSegMakeQuadBezier(map.Point(p0), map.Point(c), map.Point(p1));
}

// ---- The reader ------------------------------------------------------------------------------

// The letters of the path commands, looked up by byte: the test runs before every parameter
// group of the data.
constexpr std::array<bool, 256> kIsPathCommand = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("MmLlHhVvCcSsQqTtAaZz"))
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

class Reader {
public:
    Reader(double scale, SvgReadReport& report) : scale_(scale), report_(report) {}

    // Every svg element of the text: its content into a new group appended to the list, or,
    // without a group name, straight into the list.
    void Run(std::string_view bytes, GList& list, const std::string* groupName) {
        bytes_ = bytes;
        list_ = &list;
        groupName_ = groupName;
        TagScanner scanner(bytes);
        for (;;) {
            if (GeoAbortRequested()) {
                report_.aborted = true;
                break;
            }
            const Tag tag = scanner.Next();
            if (tag.kind == TagKind::End)
                break;
            Step(tag);
        }
        while (!frames_.empty())
            Pop(list);
    }

private:
    struct Frame {
        // Use: the content of a "use" reference, read where the "use" stands.
        enum class Kind : uint8_t { Svg, Group, Nested, Use } kind;
        GList* target; // null outside every svg element
        SvgAffineMatrix matrix;
        std::unique_ptr<GGroup> owned; // the group of an svg element, until it ends
        size_t groupDepth;             // groups made so far on the way down
        size_t offset = 0;             // of the element's start tag in the text
    };

    GList* Target() const { return frames_.empty() ? nullptr : frames_.back().target; }
    SvgAffineMatrix Current() const { return frames_.empty() ? SvgAffineMatrix{} : frames_.back().matrix; }

    void SkipTag(const Tag& tag) {
        if (tag.name != skipName_ || tag.selfClosing)
            return;
        if (tag.kind == TagKind::Start)
            ++skipDepth_;
        else if (--skipDepth_ == 0)
            skipName_.clear();
    }

    void Step(const Tag& tag) {
        if (!skipName_.empty())
            SkipTag(tag);
        else if (tag.kind == TagKind::Close)
            Close(tag.name, *list_);
        else
            Start(tag, *list_, groupName_);
    }

    // Passes over the element's content (to its end tag of the same name).
    void SkipContent(const Tag& tag) {
        if (!tag.selfClosing) {
            skipName_ = std::string(tag.name);
            skipDepth_ = 1;
        }
    }

    // A group of the element's name ("name", else "id") in the target, under the element's
    // transform; beyond kMaxGroupDepth the content goes into the group at that depth.
    void StartGroup(const Attributes& attributes, size_t offset) {
        SvgAffineMatrix matrix = Current();
        matrix.Multiply(Transform(attributes));
        GList* target = Target();
        size_t depth = frames_.empty() ? 0 : frames_.back().groupDepth;
        if (target && depth < kMaxGroupDepth) {
            std::string name = Name(attributes, "name");
            if (name.empty())
                name = Name(attributes, "id");
            auto group = std::make_unique<GGroup>(name);
            group->NewId(false);
            group->SetFlags(GOF_UNIT, false);
            target = static_cast<GList*>(target->InsertOwnedAfter(std::move(group)));
            ++depth;
        } else if (target) {
            ++report_.flattenedGroups;
        }
        frames_.push_back({Frame::Kind::Group, target, matrix, nullptr, depth, offset});
    }

    void Start(const Tag& tag, GList& list, const std::string* groupName) {
        if (IsHiddenContainer(tag.name)) {
            if (!tag.selfClosing) {
                skipName_ = std::string(tag.name);
                skipDepth_ = 1;
            }
            return;
        }
        const Attributes attributes(tag.attributes, attributePairs_);
        if (tag.name == "svg") {
            if (tag.selfClosing)
                return;
            if (!frames_.empty()) {
                frames_.push_back({Frame::Kind::Nested, Target(), Current(), nullptr,
                                   frames_.back().groupDepth, tag.offset});
                return;
            }
            Frame frame{Frame::Kind::Svg, &list, SvgAffineMatrix{}, nullptr, 0, tag.offset};
            if (groupName) {
                frame.owned = std::make_unique<GGroup>(*groupName);
                frame.owned->NewId(false);
                frame.owned->SetFlags(GOF_UNIT, false);
                frame.target = frame.owned.get();
            }
            frames_.push_back(std::move(frame));
            return;
        }
        if (tag.name == "g") {
            if (!tag.selfClosing)
                StartGroup(attributes, tag.offset);
            return;
        }
        if (!Target())
            return;
        if (IsUndrawnElement(tag.name)) {
            ExchangeCountSkipped(report_.skipped, tag.name);
            if (IsUndrawnContainer(tag.name))
                SkipContent(tag);
            return;
        }
        if (tag.name == "use")
            Use(attributes);
        else if (tag.name == "line")
            Line(attributes);
        else if (tag.name == "circle")
            Circle(attributes);
        else if (tag.name == "ellipse")
            Ellipse(attributes);
        else if (tag.name == "rect")
            Rect(attributes);
        else if (tag.name == "polyline")
            Poly(attributes, false);
        else if (tag.name == "polygon")
            Poly(attributes, true);
        else if (tag.name == "path")
            Path(attributes);
    }

    void Close(std::string_view name, GList& list) {
        if (frames_.empty())
            return;
        const Frame::Kind kind = frames_.back().kind;
        // A symbol is a group where a "use" draws it (elsewhere its content is passed over).
        if ((name == "g" || name == "symbol") && kind == Frame::Kind::Group) {
            Pop(list);
        } else if (name == "svg") {
            // An svg element ends the groups left open inside it, never the "use" it is read for.
            while (!frames_.empty() && frames_.back().kind == Frame::Kind::Group)
                Pop(list);
            if (!frames_.empty() && frames_.back().kind != Frame::Kind::Use)
                Pop(list);
        }
    }

    // The offset of the start tag of each "id" (the first of an id wins), found once, when the
    // first "use" asks for it.
    std::optional<size_t> ElementWithId(const std::string& id) {
        if (!ids_) {
            ids_.emplace();
            std::vector<std::pair<std::string_view, std::string_view>> pairs;
            TagScanner scanner(bytes_);
            std::string_view skipped; // the content of a style sheet or script is no markup
            for (Tag tag = scanner.Next(); tag.kind != TagKind::End; tag = scanner.Next()) {
                if (!skipped.empty()) {
                    if (tag.kind == TagKind::Close && tag.name == skipped)
                        skipped = {};
                    continue;
                }
                if (tag.kind != TagKind::Start)
                    continue;
                if ((tag.name == "style" || tag.name == "script") && !tag.selfClosing)
                    skipped = tag.name;
                const Attributes attributes(tag.attributes, pairs);
                if (attributes.Has("id"))
                    ids_->try_emplace(attributes.Text("id"), tag.offset);
            }
        }
        const auto found = ids_->find(id);
        if (found == ids_->end())
            return std::nullopt;
        return found->second;
    }

    // A "use": the element it refers to ("href" or "xlink:href", "#id" in this document) read
    // where the "use" stands, under the transforms in force, the use's own and its move by x, y.
    // A reference that cannot be drawn (to another file, to no element, to an element that holds
    // the use, too deep or beyond the bound of referenced tags) is counted as a skipped "use".
    void Use(const Attributes& attributes) {
        std::string_view href = attributes.Raw("href");
        if (href.empty())
            href = attributes.Raw("xlink:href");
        double x = 0.0;
        double y = 0.0;
        if (!Numbers(attributes, {{"x", &x}, {"y", &y}}))
            return;
        const std::string reference = DecodeEntities(href);
        std::optional<size_t> offset;
        if (reference.size() > 1 && reference.front() == '#')
            offset = ElementWithId(reference.substr(1));
        // An element that holds the use (open around it) or is being read for a use around it.
        const auto holdsTheUse = [&](size_t element) {
            return std::any_of(frames_.begin(), frames_.end(),
                               [&](const Frame& f) { return f.offset == element; });
        };
        if (!offset || useDepth_ >= kMaxUseDepth || referencedTags_ >= kMaxReferencedTags ||
            holdsTheUse(*offset)) {
            ExchangeCountSkipped(report_.skipped, "use");
            return;
        }
        SvgAffineMatrix matrix = Current();
        matrix.Multiply(Transform(attributes));
        matrix.Multiply(Matrix(1, 0, 0, 1, x, y));
        // The attributes of this tag are not read again: reading the reference reuses their
        // storage.
        ++useDepth_;
        frames_.push_back({Frame::Kind::Use, Target(), matrix, nullptr, frames_.back().groupDepth, *offset});
        const size_t level = frames_.size();
        TagScanner scanner(bytes_, *offset);
        const Tag first = scanner.Next();
        if (first.name == "symbol") {
            // Drawn as a group; its view box is not applied.
            if (!first.selfClosing)
                StartGroup(Attributes(first.attributes, attributePairs_), first.offset);
        } else {
            Step(first);
        }
        while (frames_.size() > level && !GeoAbortRequested()) {
            const Tag tag = scanner.Next();
            if (tag.kind == TagKind::End || ++referencedTags_ > kMaxReferencedTags)
                break;
            Step(tag);
        }
        // A reference cut short by the bound is counted as not drawn (whole).
        if (frames_.size() >= level && referencedTags_ > kMaxReferencedTags)
            ExchangeCountSkipped(report_.skipped, "use");
        // The reference's own end closes it; content cut short by the end of the text ends here.
        while (frames_.size() >= level)
            Pop(*list_);
        skipName_.clear();
        skipDepth_ = 0;
        --useDepth_;
    }

    void Pop(GList& list) {
        Frame& frame = frames_.back();
        if (frame.owned)
            list.InsertOwnedAfter(std::move(frame.owned));
        frames_.pop_back();
    }

    // A name as the model keeps it and a document reads it back: UTF-8 (a value that is not is
    // taken as Windows-1252, as every reader of names takes it), and no NUL, which would end the
    // name when the document is next read; each NUL becomes U+FFFD and the name is counted.
    std::string Name(const Attributes& attributes, std::string_view attribute) {
        std::string name = EnsureUtf8(attributes.Text(attribute));
        if (name.find('\0') == std::string::npos)
            return name;
        ++report_.namesWithNul;
        std::string replaced;
        for (const char c : name) {
            if (c == '\0')
                replaced += "\xEF\xBF\xBD";
            else
                replaced += c;
        }
        return replaced;
    }

    SvgAffineMatrix Transform(const Attributes& attributes) {
        return SvgParseTransform(attributes.Raw("transform"), report_.ignoredTransforms);
    }

    // The map of an element: the transforms in force and the element's own.
    ModelMap Map(const Attributes& attributes) {
        SvgAffineMatrix matrix = Current();
        matrix.Multiply(Transform(attributes));
        return ModelMap(matrix, scale_);
    }

    // Numbers of the attributes; false (counted) when one is out of range.
    bool Numbers(const Attributes& attributes,
                 std::initializer_list<std::pair<std::string_view, double*>> fields) {
        for (const auto& [name, value] : fields) {
            if (!attributes.Number(name, *value)) {
                ++report_.skippedElements;
                return false;
            }
        }
        return true;
    }

    void Append(std::unique_ptr<GObject> object) {
        object->NewId(false);
        Target()->InsertOwnedAfter(std::move(object));
    }

    // One object per segment, the segments' curves taken over: see AppendObjects.
    void AppendSegments(std::span<GeoSeg> segments, std::string_view name, bool alwaysGroup) {
        elementObjects_.clear();
        for (GeoSeg& segment : segments)
            ObjectsTakingGeoSeg(std::move(segment), elementObjects_);
        AppendObjects(elementObjects_, name, alwaysGroup);
    }

    // New objects (no ids yet) into the target: one alone, named by the element's id; several, or
    // any when `alwaysGroup`, in a group of that name. An object or group given a name takes no
    // number from its class's name counter.
    void AppendObjects(std::span<std::unique_ptr<GObject>> objects, std::string_view name, bool alwaysGroup) {
        if (objects.empty())
            return;
        if (!alwaysGroup && objects.size() == 1) {
            std::unique_ptr<GObject>& object = objects.front();
            if (!name.empty())
                object->SetName(name);
            object->NewId(false);
            Target()->InsertOwnedAfter(std::move(object));
            return;
        }
        Target()->InsertOwnedAfter(GroupTakingObjects(objects, name));
    }

    // Segments made from a map that reached beyond the model's range are dropped and counted.
    bool InRange(const ModelMap& map) {
        if (!map.OutOfRange())
            return true;
        ++report_.skippedElements;
        return false;
    }

    void Line(const Attributes& attributes) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!Numbers(attributes, {{"x1", &x1}, {"y1", &y1}, {"x2", &x2}, {"y2", &y2}}))
            return;
        ModelMap map = Map(attributes);
        const GeoVec3 p = map.Point({x1, y1});
        const GeoVec3 q = map.Point({x2, y2});
        if (!InRange(map) || (p.x == q.x && p.y == q.y))
            return;
        GeoSeg line = GeoSegMakeLine(p, q);
        AppendSegments({&line, 1}, Name(attributes, "id"), false);
    }

    void Oval(const Attributes& attributes, double rx, double ry, double cx, double cy) {
        if (!(rx > 0.0 && ry > 0.0))
            return;
        ModelMap map = Map(attributes);
        const std::optional<EllipseImage> image = MapEllipse(map, {cx, cy}, {rx, 0}, {0, ry}, 0.0, 2 * kPi);
        if (!InRange(map) || !image)
            return;
        GeoSeg curve = image->Piece();
        if (CurveBeyondRange(curve)) {
            ++report_.skippedElements;
            return;
        }
        AppendSegments({&curve, 1}, Name(attributes, "id"), false);
    }

    void Circle(const Attributes& attributes) {
        double cx = 0, cy = 0, r = 0;
        if (Numbers(attributes, {{"cx", &cx}, {"cy", &cy}, {"r", &r}}))
            Oval(attributes, r, r, cx, cy);
    }

    void Ellipse(const Attributes& attributes) {
        double cx = 0, cy = 0, rx = 0, ry = 0;
        if (Numbers(attributes, {{"cx", &cx}, {"cy", &cy}, {"rx", &rx}, {"ry", &ry}}))
            Oval(attributes, rx, ry, cx, cy);
    }

    // The edges and, with rounded corners, the corner arcs as one closed chain: top, top-right
    // corner, right, and so on round to the top-left corner.
    void Rect(const Attributes& attributes) {
        double x = 0, y = 0, w = 0, h = 0, rx = 0, ry = 0;
        if (!Numbers(attributes,
                     {{"x", &x}, {"y", &y}, {"width", &w}, {"height", &h}, {"rx", &rx}, {"ry", &ry}}))
            return;
        if (!(w > 0.0 && h > 0.0))
            return;
        // A radius that is missing (or not positive) takes the other's value.
        const bool hasRx = attributes.Has("rx") && rx > 0.0;
        const bool hasRy = attributes.Has("ry") && ry > 0.0;
        if (!hasRx)
            rx = hasRy ? ry : 0.0;
        if (!hasRy)
            ry = hasRx ? rx : 0.0;
        const double qx = std::min(0.5 * w, rx);
        const double qy = std::min(0.5 * h, ry);
        const bool rounded = qx > 0.0 && qy > 0.0;
        ModelMap map = Map(attributes);
        std::vector<GeoSeg> segments;
        auto edge = [&](Point2 p, Point2 q) {
            if (p.x != q.x || p.y != q.y)
                segments.push_back(GeoSegMakeLine(map.Point(p), map.Point(q)));
        };
        // Corner about the centre, from the angle `start` (user coordinates, y down) a quarter
        // turn on in the sense of the chain.
        auto corner = [&](Point2 centre, double start) {
            if (!rounded)
                return;
            if (const std::optional<EllipseImage> image =
                    MapEllipse(map, centre, {qx, 0}, {0, qy}, start, 0.5 * kPi))
                segments.push_back(image->Piece());
        };
        const double r = x + w;
        const double b = y + h;
        const double qxs = rounded ? qx : 0.0;
        const double qys = rounded ? qy : 0.0;
        edge({x + qxs, y}, {r - qxs, y});
        corner({r - qxs, y + qys}, 1.5 * kPi);
        edge({r, y + qys}, {r, b - qys});
        corner({r - qxs, b - qys}, 0.0);
        edge({r - qxs, b}, {x + qxs, b});
        corner({x + qxs, b - qys}, 0.5 * kPi);
        edge({x, b - qys}, {x, y + qys});
        corner({x + qxs, y + qys}, kPi);
        if (std::any_of(segments.begin(), segments.end(), CurveBeyondRange))
            map.MarkOutOfRange();
        if (!InRange(map))
            return;
        AppendSegments(segments, Name(attributes, "id"), true);
    }

    void Poly(const Attributes& attributes, bool closed) {
        if (!ReadNumberList(attributes.Raw("points"), numbers_)) {
            ++report_.skippedElements;
            return;
        }
        ModelMap map = Map(attributes);
        std::vector<GeoVec3> points;
        // A last x without its y is left out.
        for (size_t i = 0; i + 1 < numbers_.size(); i += 2)
            points.push_back(map.Point({numbers_[i], numbers_[i + 1]}));
        if (!InRange(map) || points.size() < 2)
            return;
        if (closed)
            points.push_back(points.front());
        Append(std::make_unique<GPolyline>(points, ""));
    }

    // ---- Path data ---------------------------------------------------------------------------

    // The pieces of the subpath since its start: a Z closes them into a group named "path"; a new
    // subpath or the end of the data hands them on as they are.
    void FlushSubpath(bool closed) {
        if (pieces_.size() == subpathStart_)
            return;
        units_.push_back({subpathStart_, pieces_.size(), closed});
        subpathStart_ = pieces_.size();
    }

    void Path(const Attributes& attributes) {
        const std::string_view data = attributes.Raw("d");
        if (data.find_first_not_of(" \t\r\n") == std::string_view::npos)
            return;
        // Path data must begin with a moveto; data that does not is an error from its start, so
        // the path draws nothing.
        if (const char first = data[data.find_first_not_of(" \t\r\n")]; first != 'M' && first != 'm') {
            ++report_.pathsWithoutMoveto;
            return;
        }
        ModelMap map = Map(attributes);
        pieces_.clear();
        units_.clear();
        subpathStart_ = 0;
        NumberScanner scan(data);
        char command = 0;
        Point2 current;       // P
        Point2 start;         // the first point of the subpath
        Point2 control;       // K: the last control point
        char lastCommand = 0; // the command that set K
        bool bad = false;
        double n[7];
        // The next `count` numbers of a parameter group; false when the group is cut short.
        auto numbers = [&](int count, int first = 0) {
            for (int i = first; i < first + count; ++i) {
                scan.SkipSeparator();
                const NumberRead read = scan.Number(n[i]);
                if (read == NumberRead::OutOfRange)
                    bad = true;
                if (read != NumberRead::Read)
                    return false;
            }
            return true;
        };
        auto arcNumbers = [&](bool& large, bool& sweep) {
            if (!numbers(3))
                return false;
            scan.SkipSeparator();
            if (!scan.Flag(large))
                return false;
            scan.SkipSeparator();
            if (!scan.Flag(sweep))
                return false;
            return numbers(2, 5);
        };
        // The segment taken by reference: every move of a segment costs its source a new empty
        // curve, so the piece moves once, into its object. The empty segment adds nothing.
        auto addPiece = [&](GeoSeg&& piece) {
            if (piece.IsValid())
                ObjectsTakingGeoSeg(std::move(piece), pieces_);
            else if (CurveBeyondRange(piece))
                bad = true;
        };
        auto lineTo = [&](Point2 p) {
            if (p.x != current.x || p.y != current.y)
                addPiece(GeoSegMakeLine(map.Point(current), map.Point(p)));
            current = p;
            control = p;
        };
        for (;;) {
            if (bad)
                break;
            scan.SkipSeparator();
            if (scan.AtEnd())
                break;
            const char c = scan.Peek();
            if (kIsPathCommand[static_cast<unsigned char>(c)]) {
                scan.Skip();
                command = c;
                if (c == 'Z' || c == 'z') {
                    if (pieces_.size() > subpathStart_ && (current.x != start.x || current.y != start.y))
                        lineTo(start);
                    FlushSubpath(true);
                    current = start;
                    control = start;
                    lastCommand = c;
                    continue;
                }
            } else if (!scan.AtNumber() || command == 0 || command == 'Z' || command == 'z') {
                // Text that is neither a command nor a parameter, or numbers without a command.
                double skipped = 0;
                const size_t before = scan.Position();
                if (scan.Number(skipped) == NumberRead::NoNumber || scan.Position() == before)
                    scan.Skip();
                continue;
            }
            const bool relative = command >= 'a';
            const Point2 base = relative ? current : Point2{};
            bool complete = false;
            switch (command) {
            case 'M':
            case 'm':
                if ((complete = numbers(2))) {
                    FlushSubpath(false);
                    current = start = control = base + Point2{n[0], n[1]};
                    // Further pairs are lines.
                    command = relative ? 'l' : 'L';
                }
                break;
            case 'L':
            case 'l':
                if ((complete = numbers(2)))
                    lineTo(base + Point2{n[0], n[1]});
                break;
            case 'H':
            case 'h':
                if ((complete = numbers(1)))
                    lineTo({(relative ? current.x : 0.0) + n[0], current.y});
                break;
            case 'V':
            case 'v':
                if ((complete = numbers(1)))
                    lineTo({current.x, (relative ? current.y : 0.0) + n[0]});
                break;
            case 'C':
            case 'c':
            case 'S':
            case 's': {
                // S takes its first control point as the reflection of the last cubic one.
                const bool smooth = command == 'S' || command == 's';
                const int k = smooth ? 0 : 2;
                if ((complete = numbers(k + 4))) {
                    const bool cubicBefore =
                        std::string_view("CcSs").find(lastCommand) != std::string_view::npos;
                    const Point2 c1 = !smooth       ? base + Point2{n[0], n[1]}
                                      : cubicBefore ? 2.0 * current - control
                                                    : current;
                    const Point2 c2 = base + Point2{n[k], n[k + 1]};
                    const Point2 e = base + Point2{n[k + 2], n[k + 3]};
                    addPiece(CubicPiece(map, current, c1, c2, e));
                    current = e;
                    control = c2;
                }
                break;
            }
            case 'Q':
            case 'q':
            case 'T':
            case 't': {
                // T takes its control point as the reflection of the last quadratic one.
                const bool smooth = command == 'T' || command == 't';
                const int k = smooth ? 0 : 2;
                if ((complete = numbers(k + 2))) {
                    const bool quadBefore =
                        std::string_view("QqTt").find(lastCommand) != std::string_view::npos;
                    const Point2 c1 = !smooth      ? base + Point2{n[0], n[1]}
                                      : quadBefore ? 2.0 * current - control
                                                   : current;
                    const Point2 e = base + Point2{n[k], n[k + 1]};
                    addPiece(QuadPiece(map, current, c1, e));
                    current = e;
                    control = c1;
                }
                break;
            }
            default: { // 'A', 'a'
                bool large = false;
                bool sweep = false;
                if ((complete = arcNumbers(large, sweep))) {
                    const Point2 e = base + Point2{n[5], n[6]};
                    addPiece(ArcPiece(map, current, e, n[0], n[1], n[2], large, sweep));
                    current = e;
                    control = e;
                }
                break;
            }
            }
            if (complete)
                lastCommand = command;
            else
                command = 0; // a group cut short ends its command; what follows is read anew
        }
        if (bad || map.OutOfRange()) {
            ++report_.skippedElements;
            return;
        }
        FlushSubpath(false);
        for (const Subpath& unit : units_) {
            const std::span<std::unique_ptr<GObject>> pieces(pieces_.data() + unit.begin,
                                                             unit.end - unit.begin);
            if (unit.closed)
                AppendObjects(pieces, "path", true);
            else if (pieces.size() == 1)
                AppendObjects(pieces, Name(attributes, "id"), false); // the id names a lone piece only
            else
                AppendObjects(pieces, {}, false);
        }
    }

    double scale_;
    SvgReadReport& report_;
    std::string_view bytes_;
    GList* list_ = nullptr;
    const std::string* groupName_ = nullptr;
    std::vector<Frame> frames_;
    // The ids of the document's elements (found when the first "use" asks), and how many "use"
    // references are being read inside each other.
    std::optional<std::unordered_map<std::string, size_t>> ids_;
    size_t useDepth_ = 0;
    int64_t referencedTags_ = 0;
    std::string skipName_; // the hidden container being passed over
    size_t skipDepth_ = 0;
    std::vector<double> numbers_;
    std::vector<std::pair<std::string_view, std::string_view>> attributePairs_;
    // The objects of a path's pieces, and its subpaths as runs of them, closed by Z or not.
    struct Subpath {
        size_t begin;
        size_t end;
        bool closed;
    };
    std::vector<std::unique_ptr<GObject>> pieces_;
    // The objects of the other elements' segments.
    std::vector<std::unique_ptr<GObject>> elementObjects_;
    size_t subpathStart_ = 0;
    std::vector<Subpath> units_;
};

} // namespace

SvgAffineMatrix& SvgAffineMatrix::Multiply(const SvgAffineMatrix& o) {
    *this = Matrix(a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                   a * o.e + c * o.f + e, b * o.e + d * o.f + f);
    return *this;
}

std::string SvgReadReport::Message() const {
    if (failed)
        return problem;
    std::string message;
    ExchangeAppendCount(message, skippedElements, " elements with values out of range were passed over");
    ExchangeAppendCount(message, ignoredTransforms, " transforms that did not read were ignored");
    ExchangeAppendCount(message, flattenedGroups,
                        " groups nested deeper than 256 were read into their enclosing group");
    ExchangeAppendCount(message, namesWithNul,
                        " names held a NUL character, which became the replacement character U+FFFD");
    ExchangeAppendCount(message, pathsWithoutMoveto,
                        " paths whose data does not begin with a moveto (M) were not drawn");
    if (aborted)
        message += message.empty() ? "the import was stopped" : "; the import was stopped";
    return message;
}

std::optional<double> SvgUserUnitsPerLengthUnit(std::string_view unit) {
    while (!unit.empty() && IsBlank(unit.front()))
        unit.remove_prefix(1);
    while (!unit.empty() && IsBlank(unit.back()))
        unit.remove_suffix(1);
    static constexpr std::pair<std::string_view, double> kUnits[] = {
        {"", 1.0},
        {"px", 1.0},
        {"in", kCssPxPerInch},
        {"mm", kCssPxPerInch / 25.4},
        {"cm", kCssPxPerInch / 2.54},
        {"Q", kCssPxPerInch / 101.6},
        {"pt", kCssPxPerInch / 72.0},
        {"pc", kCssPxPerInch / 6.0},
    };
    for (const auto& [name, factor] : kUnits)
        if (unit == name)
            return factor;
    return std::nullopt;
}

namespace {

// A length of the root element in millimetres: a number with an absolute unit or none (CSS
// pixels); nothing for a percentage, a relative unit, no number or a length that is not positive.
std::optional<double> DeclaredLengthMm(std::string_view text) {
    NumberScanner scanner(text);
    scanner.SkipBlanks();
    double value = 0.0;
    if (scanner.Number(value) != NumberRead::Read)
        return std::nullopt;
    const std::optional<double> perUnit = SvgUserUnitsPerLengthUnit(text.substr(scanner.Position()));
    if (!perUnit || !(value > 0.0))
        return std::nullopt;
    const double mm = value * *perUnit * 25.4 / kCssPxPerInch;
    return std::isfinite(mm) ? std::optional<double>(mm) : std::nullopt;
}

} // namespace

std::optional<double> SvgDeclaredScale(std::string_view bytes) {
    TagScanner scanner(bytes);
    Tag tag = scanner.Next();
    while (tag.kind != TagKind::End && !(tag.kind == TagKind::Start && tag.name == "svg"))
        tag = scanner.Next();
    if (tag.kind == TagKind::End)
        return std::nullopt;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    const Attributes attributes(tag.attributes, pairs);
    constexpr double kCssPxMm = 25.4 / kCssPxPerInch;
    std::vector<double> box;
    const bool hasViewBox =
        ReadNumberList(attributes.Raw("viewBox"), box) && box.size() == 4 && box[2] > 0.0 && box[3] > 0.0;
    if (!hasViewBox) {
        // The user unit is the CSS pixel; a size declares the canvas, not the unit.
        if (attributes.Has("width") || attributes.Has("height") || attributes.Has("viewBox"))
            return kCssPxMm;
        return std::nullopt;
    }
    // The view box stretched onto the size, alike in both directions: the smaller of the two
    // factors, so that the view box fits (the format's default "xMidYMid meet"). A size that is
    // missing or relative is the view box in CSS pixels.
    const std::optional<double> width = DeclaredLengthMm(attributes.Raw("width"));
    const std::optional<double> height = DeclaredLengthMm(attributes.Raw("height"));
    const double sx = width ? *width / box[2] : 0.0;
    const double sy = height ? *height / box[3] : 0.0;
    if (width && height)
        return std::min(sx, sy);
    if (width)
        return sx;
    if (height)
        return sy;
    return kCssPxMm;
}

double SvgUnitScale(int unitIndex, double dotsPerInch) {
    switch (unitIndex) {
    case 0:
        return 1.0;
    case 1:
        return 10.0;
    case 2:
        return 1000.0;
    case 3:
        return 25.4;
    case 4:
        return 0.3527777;
    case 5:
        return 4.2333333;
    case 6:
        return dotsPerInch > 0.0 && std::isfinite(dotsPerInch) ? 25.4 / dotsPerInch : 1.0;
    default:
        return 1.0;
    }
}

SvgAffineMatrix SvgParseTransform(std::string_view text, int64_t& ignored) {
    SvgAffineMatrix result;
    size_t at = 0;
    std::vector<double> numbers;
    while (at < text.size()) {
        while (at < text.size() && (IsBlank(text[at]) || text[at] == ','))
            ++at;
        if (at >= text.size())
            break;
        const size_t wordAt = at;
        while (at < text.size() && IsLetter(text[at]))
            ++at;
        const std::string_view word = text.substr(wordAt, at - wordAt);
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        const size_t close = text.find(')', at);
        if (word.empty() || at >= text.size() || text[at] != '(' || close == std::string_view::npos) {
            ++ignored; // an unknown word or a list without its parentheses ends the list
            break;
        }
        const bool finite = ReadNumberList(text.substr(at + 1, close - at - 1), numbers);
        at = close + 1;
        const size_t count = numbers.size();
        const double* v = numbers.data();
        const double r = count > 0 ? v[0] * kPi / 180.0 : 0.0;
        std::optional<SvgAffineMatrix> item;
        if (!finite) {
        } else if (word == "matrix" && count == 6) {
            item = Matrix(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else if (word == "translate" && (count == 1 || count == 2)) {
            item = Matrix(1, 0, 0, 1, v[0], count == 2 ? v[1] : 0.0);
        } else if (word == "rotate" && count == 1) {
            item = Matrix(std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0);
        } else if (word == "rotate" && count == 3) {
            const double cs = std::cos(r);
            const double sn = std::sin(r);
            item = Matrix(cs, sn, -sn, cs, v[1] - cs * v[1] + sn * v[2], v[2] - sn * v[1] - cs * v[2]);
        } else if (word == "scale" && (count == 1 || count == 2)) {
            item = Matrix(v[0], 0, 0, count == 2 ? v[1] : v[0], 0, 0);
        } else if (word == "skewX" && count == 1) {
            item = Matrix(1, 0, std::tan(r), 1, 0, 0);
        } else if (word == "skewY" && count == 1) {
            item = Matrix(1, std::tan(r), 0, 1, 0, 0);
        } else if (word != "matrix" && word != "translate" && word != "rotate" && word != "scale" &&
                   word != "skewX" && word != "skewY") {
            ++ignored;
            break;
        }
        if (item)
            result.Multiply(*item);
        else
            ++ignored;
    }
    return result;
}

SvgReadReport GSVG::Read(std::string_view bytes, GList& list, const std::string* groupName) {
    const GLongOperation operation;
    SvgReadReport report;
    Reader(scale_, report).Run(bytes, list, groupName);
    return report;
}

SvgReadReport GSVG::ReadBytes(std::string_view bytes, GList& list, std::string_view groupName) {
    const std::string name(groupName);
    return Read(bytes, list, &name);
}

SvgReadReport GSVG::ReadIntoList(std::string_view bytes, GList& list) {
    return Read(bytes, list, nullptr);
}

SvgReadReport SvgImportFile(GKernova& model, std::FILE* stream, std::string_view groupName, double scale,
                            GObject** added) {
    if (added)
        *added = nullptr;
    SvgReadReport report;
    std::string bytes;
    if (!ExchangeReadImportStream(stream, bytes, report.problem)) {
        report.failed = true;
        return report;
    }
    GKernovaActivation activation(model);
    GGroup holder("");
    report = GSVG(scale).ReadBytes(bytes, holder, groupName);
    while (GObject* group = holder.FirstChild()) {
        GObject* placed = model.AddObject(holder.Unlink(group));
        if (added && !*added)
            *added = placed;
    }
    return report;
}
