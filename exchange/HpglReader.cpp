// The HP-GL reader: a command scanner and the figures it draws.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "exchange/ExchangeText.h"
#include "exchange/GroupFromGeoSegs.h"
#include "exchange/Hpgl.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GBezier.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"

namespace {

// Turns HP-GL text into model objects. ReadBytes takes one two-letter instruction at a time from
// NextCommand, reads its parameters through ReadNumber and its callers, and passes them to a
// stroke or figure method, which maps them to millimetres and appends objects to the current pen's
// group. Pen-down moves collect in chain_ until FlushChain turns them into one point, line or
// polyline; each figure flushes first, so objects keep their drawing order. The pen position stays
// in user units, while chain_ holds model millimetres. HpglReadGroup and HpglImportFile wrap the
// reader for a detached group and for a model.
constexpr double kMmPerUnit = 0.025;
// Angles in the text are in degrees and the kernel's arc makers take radians; the reading loop
// converts at the call, so the figure methods see radians.
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// Coordinates beyond this (mm) are taken as out of range: no drawing reaches them, and the
// kernel's tolerances lose their meaning long before.
constexpr double kMaxCoordinate = 1e9;
// The kernel's curve type code for circles and arcs, the same value GroupFromGeoSegs.cpp switches
// on; the two must stay equal.
constexpr int kCircleType = 6;

// A plotter draws at most one turn, however far an arc's or a wedge's sweep goes; a sweep of
// many turns would otherwise be flattened turn by turn.
double OneTurnAtMost(double sweep) {
    // The sign survives, so the direction of drawing does too: 720 degrees becomes 360 and -450
    // becomes -360.
    return std::clamp(sweep, -2.0 * std::numbers::pi, 2.0 * std::numbers::pi);
}

// Packs two letters into one int so that an instruction can be a case label: 'P','A' gives 0x5041.
// The result is never negative, which keeps it apart from the -1 NextCommand returns at the end.
// NoteIgnored splits it again by the same layout.
constexpr int Code(char a, char b) {
    return (static_cast<unsigned char>(a) << 8) | static_cast<unsigned char>(b);
}

bool IsCommandLetter(char c) {
    // Digits, signs, separators and lower-case letters are not in the set, so parameters nobody
    // has read cannot start an instruction.
    return c >= 'A' && c <= 'W' && std::string_view("ABCDEFILMNOPQRSTUVW").find(c) != std::string_view::npos;
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool InRange(const GeoVec3& p) {
    // The finite tests come first because NaN or an overflowed mapping must be refused as well.
    // The limit applies to millimetres, so points are checked after ToModel, not in user units.
    return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) < kMaxCoordinate &&
           std::abs(p.y) < kMaxCoordinate;
}

} // namespace

std::string HpglReadReport::Message() const {
    // A failed import has read no instruction, so its counts say nothing and the reason stands
    // alone.
    if (failed)
        return problem;
    std::string message;
    ExchangeAppendCount(message, skippedValues, " values out of range were passed over with their element");
    ExchangeAppendCount(message, ignoredScalings,
                        " scalings with a window of no width or height were ignored");
    return message;
}

// ---- Scanner --------------------------------------------------------------------------------

void GHPGL::SkipPrinterLanguage(char first) {
    // The caller has already consumed the first character, so pos_ stands just behind it and is at
    // most the size of the text, which keeps substr from throwing. Any form not recognised here
    // leaves pos_ where it is, and the scanner goes on with the next character.
    if (first == '@') {
        // A printer job language line ("@PJL ENTER LANGUAGE=HPGL2") around the plot.
        if (bytes_.substr(pos_, 3) == "PJL") {
            const size_t end = bytes_.find_first_of("\r\n", pos_);
            // Stops on the line end rather than behind it; the scanner skips it like any other
            // blank. A last line without an end consumes the rest.
            pos_ = end == std::string_view::npos ? bytes_.size() : end;
        }
        return;
    }
    // A printer escape sequence: ESC E, or ESC and a group character ("%", "&", "*", "(", ")"),
    // then parameters up to the upper-case letter that ends them ("ESC%-12345X", "ESC%1B").
    if (pos_ >= bytes_.size())
        return;
    const char group = bytes_[pos_];
    // The E must be consumed here, since it is also a command letter and would pair up with the
    // character after it.
    if (group == 'E') {
        ++pos_;
        return;
    }
    if (std::string_view("%&*()").find(group) == std::string_view::npos)
        return;
    for (size_t at = pos_ + 1; at < bytes_.size() && at < pos_ + 32; ++at) {
        const char c = bytes_[at];
        if (c >= 'A' && c <= 'Z') {
            pos_ = at + 1;
            return;
        }
        // A character that cannot belong to the parameters shows that this is no such sequence, so
        // nothing is skipped.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '+' || c == '.'))
            return;
    }
}

// Returns the next instruction as Code packs it, or -1 at the end of the text. Separators and
// leftover parameters are passed over one character at a time, so the cases of the reading loop
// need not consume their whole list.
int GHPGL::NextCommand() {
    while (pos_ < bytes_.size()) {
        const char first = bytes_[pos_++];
        if (first == '@' || first == '\x1B') {
            SkipPrinterLanguage(first);
            continue;
        }
        if (!IsCommandLetter(first))
            continue;
        // A single letter at the very end has no partner and is no instruction.
        if (pos_ >= bytes_.size())
            return -1;
        return Code(first, bytes_[pos_++]);
    }
    return -1;
}

// Takes at most one comma before the number, so blanks and commas both separate. In "PA10 20,30;"
// three calls give 10, 20 and 30, and a fourth consumes the semicolon and returns 0. `finite` is
// only ever cleared here; callers must set it to true before the next element.
int GHPGL::ReadNumber(double& value, bool& finite) {
    while (pos_ < bytes_.size() && IsBlank(bytes_[pos_]))
        ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
        ++pos_;
        while (pos_ < bytes_.size() && IsBlank(bytes_[pos_]))
            ++pos_;
    }
    if (pos_ >= bytes_.size())
        return -1;
    if (bytes_[pos_] == ';') {
        ++pos_;
        return 0;
    }
    // A text without a digit is no number and stays for the scanner.
    switch (ExchangeScanNumber(bytes_, pos_, value)) {
    case ExchangeNumberRead::NoNumber:
        return 0;
    case ExchangeNumberRead::OutOfRange:
        // Still reported as a value read, so the numbers after it keep their places in the list
        // and x and y do not swap roles.
        finite = false;
        value = 0.0;
        return 1;
    case ExchangeNumberRead::Read:
        break;
    }
    return 1;
}

// Both coordinates share one `finite` flag, so one bad coordinate spoils the pair. `point` is
// written only when both were read.
int GHPGL::ReadPoint(GeoVec3& point, bool& finite) {
    double x = 0.0;
    double y = 0.0;
    int result = ReadNumber(x, finite);
    if (result != 1)
        return result;
    result = ReadNumber(y, finite);
    if (result != 1)
        return result; // a pair without its y is dropped
    point = {x, y, 0.0};
    return 1;
}

size_t GHPGL::ReadNumbers(double* kept, size_t keep, bool& finite) {
    size_t count = 0;
    double value = 0.0;
    while (ReadNumber(value, finite) == 1) {
        // Numbers beyond `keep` are counted but not stored, which is how SC tells four numbers
        // from five and how a call with 0 merely passes a list over. Entries the list did not
        // reach keep the caller's value.
        if (count < keep)
            kept[count] = value;
        ++count;
    }
    return count;
}

void GHPGL::SkipLabel() {
    // Must run straight after the LB mnemonic: the text of a label is full of command letters the
    // scanner would take for instructions. A label without its terminator runs to the end of the
    // input.
    const size_t end = bytes_.find(labelTerminator_, pos_);
    pos_ = end == std::string_view::npos ? bytes_.size() : end + 1;
    ++report_.labelsSkipped;
}

// ---- Scaling --------------------------------------------------------------------------------

GeoVec3 GHPGL::ToModel(const GeoVec3& user) const {
    // Unscaled user units are plotter units, so 400 becomes 10 mm.
    if (!scaled_)
        return {user.x * kMmPerUnit, user.y * kMmPerUnit, 0.0};
    // Maps the window linearly onto P1-P2, each axis by itself. With the default points and a
    // window of 0 to 100 both ways, (50, 50) goes to plotter units (5603, 4121), that is (140.075,
    // 103.025) mm. The divisors cannot be zero, because SC refuses a window without width or
    // height.
    return {((p2_.x - p1_.x) * (user.x - window_[0]) / (window_[1] - window_[0]) + p1_.x) * kMmPerUnit,
            ((p2_.y - p1_.y) * (user.y - window_[2]) / (window_[3] - window_[2]) + p1_.y) * kMmPerUnit, 0.0};
}

// The inverse of ToModel, needed where a figure's end is computed in millimetres but the pen is
// kept in user units. It divides by P2 - P1, which IP keeps from being zero on either axis.
GeoVec3 GHPGL::ToUserUnits(const GeoVec3& mm) const {
    if (!scaled_)
        return {mm.x / kMmPerUnit, mm.y / kMmPerUnit, 0.0};
    return {(window_[1] - window_[0]) / (p2_.x - p1_.x) * (mm.x / kMmPerUnit - p1_.x) + window_[0],
            (window_[3] - window_[2]) / (p2_.y - p1_.y) * (mm.y / kMmPerUnit - p1_.y) + window_[2], 0.0};
}

// Must be called after each change to scaled_, the window or the scaling points, or radii would
// follow the old scaling while points follow the new one.
void GHPGL::UpdateScale() {
    if (!scaled_) {
        lengthScale_ = kMmPerUnit;
        return;
    }
    // A radius has one length but the axes may scale differently, so the mean of both is taken.
    // With the default points and a window of 0 to 100, x gives 100 and y gives 72 plotter units
    // per user unit, hence 86 units or 2.15 mm.
    lengthScale_ =
        0.5 * kMmPerUnit *
        ((p2_.x - p1_.x) / (window_[1] - window_[0]) + (p2_.y - p1_.y) / (window_[3] - window_[2]));
}

void GHPGL::ResetScaling() {
    scaled_ = false;
    scalingPointsGiven_ = false;
    p1_ = {kHpglDefaultP1[0], kHpglDefaultP1[1], 0};
    p2_ = {kHpglDefaultP2[0], kHpglDefaultP2[1], 0};
    window_[0] = 0;
    window_[1] = 100;
    window_[2] = 0;
    window_[3] = 100;
    lengthScale_ = kMmPerUnit;
}

void GHPGL::NoteIgnored(int command) {
    // Instructions that change the lines a plot shows (rotation, clipping, polygons and fills,
    // line types, encoded polylines, symbols, ticks, labels and the moves of their characters).
    static constexpr std::string_view kShown[] = {"AC", "CP", "EP", "FP", "FT", "IW", "LA",
                                                  "LB", "LT", "PE", "PM", "PT", "RF", "RO",
                                                  "RT", "SM", "TL", "UC", "UF", "XT", "YT"};
    // Undoes the packing of Code: the high byte is the first letter, the low byte the second.
    const char name[2] = {static_cast<char>(command >> 8), static_cast<char>(command & 0xFF)};
    const std::string_view mnemonic(name, 2);
    if (std::find(std::begin(kShown), std::end(kShown), mnemonic) != std::end(kShown))
        ExchangeCountSkipped(report_.ignored, mnemonic);
}

// ---- Objects --------------------------------------------------------------------------------

std::string_view GHPGL::Name(const AppString& kind) {
    // One counter serves all kinds, so a wedge that comes first gets the numbers 0, 1 and 2 for
    // its line, arc and line. The view points into name_, so an object must be made with it before
    // the next call.
    GWriteNumberedName(name_, kind.Text(), counter_++);
    return name_;
}

void GHPGL::Append(std::unique_ptr<GObject> object) {
    // Inserts into whichever group target_ names at this moment; SelectPen relies on that to place
    // a new pen group.
    object->NewId(false);
    target_->InsertOwnedAfter(std::move(object));
}

void GHPGL::PenDown() {
    // The chain starts at the pen's present position. A pen that is already down keeps its chain,
    // so "PD400,0;PD400,400;" goes on with one polyline instead of starting a second.
    if (!penDown_)
        chain_.assign(1, ToModel(pen_));
    penDown_ = true;
}

void GHPGL::PenUp() {
    // The flush must come before the flag is cleared, because FlushChain does nothing with the pen
    // up and the stroke would be lost.
    FlushChain();
    penDown_ = false;
}

bool GHPGL::MoveTo(const GeoVec3& p, GeoVec3* model) {
    // Relative steps are added in user units, before scaling. After a refused point the next
    // relative step therefore counts from the last accepted position.
    const GeoVec3 moved = absolute_ ? p : pen_ + p;
    const GeoVec3 mapped = ToModel(moved);
    if (!InRange(mapped)) {
        ++report_.skippedValues;
        return false;
    }
    // The pen moves only once the mapped point has passed the range test, so pen_ never takes a
    // refused point from here.
    pen_ = moved;
    if (model)
        *model = mapped;
    return true;
}

void GHPGL::DrawTo(const GeoVec3& p) {
    GeoVec3 model;
    // A refused point is left out of the chain, and the stroke continues from the last good point
    // to the next one.
    if (MoveTo(p, &model) && penDown_)
        chain_.push_back(model);
}

void GHPGL::FlushChain() {
    if (!penDown_)
        return;
    // Two points make a line, or a point object when they coincide, as when the pen goes down and
    // draws to where it stands. A chain of one point has no stroke and adds nothing.
    // "PU0,0;PD400,0,400,400;PU;" collects (0,0), (10,0) and (10,10) mm and gives one polyline.
    if (chain_.size() == 2) {
        if (GeoVec3Equal(chain_[0], chain_[1]))
            Append(std::make_unique<GPoint>(chain_[0], Name(gTextNamePoint)));
        else
            Append(std::make_unique<GLine>(GeoSegMakeLine(chain_[0], chain_[1]), Name(gTextNameLine)));
    } else if (chain_.size() > 2) {
        Append(std::make_unique<GPolyline>(std::span<const GeoVec3>(chain_), Name(gTextNamePolyline)));
    }
    // With the pen still down the next stroke has to start where this one ended, so the chain is
    // seeded again with the pen's position.
    RestartChain();
}

void GHPGL::RestartChain() {
    // Figures that move the pen call this after setting pen_, since the flush before the figure
    // seeded the chain with the old position.
    chain_.assign(1, ToModel(pen_));
}

void GHPGL::SelectPen(int pen) {
    // The import group becomes the target first, so that the Append below puts a new pen group
    // beside the others and not inside the previous pen's group.
    target_ = importGroup_;
    const std::string name = std::string(gTextNamePen.Text()) + std::to_string(pen);
    // A pen chosen again finds its group by name and adds to it, so a plot that switches between
    // two pens still ends with one group for each.
    for (GObject* child = importGroup_->FirstChild(); child; child = child->Next()) {
        if (auto* group = dynamic_cast<GGroup*>(child); group && group->GetName() == name) {
            target_ = group;
            return;
        }
    }
    auto group = std::make_unique<GGroup>(name);
    GGroup* made = group.get();
    Append(std::move(group));
    target_ = made;
}

bool GHPGL::FigureAtPen(double r, GeoVec3& c, double& radius) {
    // The strokes drawn so far are stored before the figure, which keeps the order of the plot.
    // The pen does not move, and the chain goes on from the centre if the pen is down.
    FlushChain();
    c = ToModel(pen_);
    // The sign of a radius is dropped: without scaling, 400 and -400 both give 10 mm.
    radius = std::abs(r * lengthScale_);
    if (!InRange(c) || !std::isfinite(radius) || radius >= kMaxCoordinate) {
        ++report_.skippedValues;
        return false;
    }
    // A radius below the tolerance draws nothing and is not counted as a skipped value, unlike one
    // out of range.
    return radius >= gTolerance;
}

void GHPGL::Circle(double r) {
    GeoVec3 c;
    double radius = 0.0;
    if (!FigureAtPen(r, c, radius))
        return;
    Append(std::make_unique<GArc>(ImportedCurveAsStored(GeoSegMakeCircle(c, radius), nullptr),
                                  Name(gTextNameArc)));
}

void GHPGL::Wedge(double r, double start, double sweep) {
    GeoVec3 c;
    double radius = 0.0;
    if (!FigureAtPen(r, c, radius) || std::abs(sweep) < 1e-12)
        return;
    // Whole turns are taken off the start angle, which leaves the direction the same and keeps the
    // angles given to the kernel small.
    start = std::fmod(start, 2.0 * std::numbers::pi);
    sweep = OneTurnAtMost(sweep);
    // The arc is built from the smaller angle to the larger, so a negative sweep is built
    // backwards and then reversed. Start 90 and sweep -90 degrees give the arc from 0 to 90,
    // reversed to run from 90 to 0.
    GeoSeg arc = sweep >= 0 ? GeoSegMakeArc(c, radius, start, start + sweep)
                            : GeoSegMakeArc(c, radius, start + sweep, start).Reverse();
    // The outline is three objects in drawing order: centre to arc start, the arc, arc end back to
    // the centre.
    Append(std::make_unique<GLine>(GeoSegMakeLine(c, arc.StartPoint()), Name(gTextNameLine)));
    const GeoVec3 end = arc.EndPoint();
    Append(std::make_unique<GArc>(ImportedCurveAsStored(arc, nullptr), Name(gTextNameArc)));
    Append(std::make_unique<GLine>(GeoSegMakeLine(end, c), Name(gTextNameLine)));
}

void GHPGL::ArcAroundCentre(const GeoVec3& centre, bool relative, double sweep) {
    FlushChain();
    const GeoVec3 s = ToModel(pen_);
    // The offset is added in user units and the sum is mapped; mapping the offset alone would add
    // the shift of the scaling a second time.
    const GeoVec3 c = ToModel(relative ? pen_ + centre : centre);
    if (!InRange(s) || !InRange(c)) {
        ++report_.skippedValues;
        return;
    }
    const double radius = GeoVec3Distance(s, c);
    if (radius < gTolerance || std::abs(sweep) < 1e-12)
        return;
    // The radius and start angle follow from the pen and the centre, so the arc begins at the pen.
    // With the pen at (400, 0) unscaled, "AA0,0,90" gives radius 10 mm from angle 0 and ends at
    // (0, 10) mm.
    const double a0 = GeoVec3AngleXY(s - c);
    sweep = OneTurnAtMost(sweep);
    GeoSeg arc = sweep >= 0 ? GeoSegMakeArcXY(c.x, c.y, radius, a0, a0 + sweep)
                            : GeoSegMakeArcXY(c.x, c.y, radius, a0 + sweep, a0).Reverse();
    const GeoVec3 end = arc.EndPoint();
    Append(std::make_unique<GArc>(ImportedCurveAsStored(arc, nullptr), Name(gTextNameArc)));
    // The end is known only in millimetres, so it is mapped back: (0, 10) mm becomes (0, 400)
    // unscaled. The chain may be restarted only after this.
    pen_ = ToUserUnits(end);
    RestartChain();
}

void GHPGL::ArcThreePoints(const GeoVec3& m, const GeoVec3& e) {
    FlushChain();
    const GeoVec3 s = ToModel(pen_);
    const GeoVec3 mm = ToModel(m);
    const GeoVec3 em = ToModel(e);
    if (!InRange(s) || !InRange(mm) || !InRange(em)) {
        ++report_.skippedValues;
        return;
    }
    const GeoSeg arc = GeoSegMakeArc3P(s, mm, em);
    // Three points on one line give the straight segment from the pen to the end.
    if (arc.CurveType() == kCircleType)
        Append(std::make_unique<GArc>(ImportedCurveAsStored(arc, nullptr), Name(gTextNameArc)));
    else if (arc.IsValid() && !GeoVec3Equal(s, em))
        Append(std::make_unique<GLine>(GeoSegMakeLine(s, em), Name(gTextNameLine)));
    // The pen goes to the given end point even when the points were too close together to draw
    // anything, so the strokes after it start in the right place.
    pen_ = e;
    RestartChain();
}

void GHPGL::Bezier(const GeoVec3& c1, const GeoVec3& c2, const GeoVec3& e) {
    FlushChain();
    const GeoVec3 points[4] = {ToModel(pen_), ToModel(c1), ToModel(c2), ToModel(e)};
    // One control point out of range drops the whole curve and leaves the pen at its start.
    if (!std::all_of(std::begin(points), std::end(points), InRange)) {
        ++report_.skippedValues;
        return;
    }
    Append(std::make_unique<GBezier>(points[0], points[1], points[2], points[3], Name(gTextNameBezier)));
    pen_ = e;
    RestartChain();
}

void GHPGL::Rectangle(const GeoVec3& q) {
    FlushChain();
    const GeoVec3 a = ToModel(pen_);
    const GeoVec3 b = ToModel(q);
    if (!InRange(a) || !InRange(b)) {
        ++report_.skippedValues;
        return;
    }
    // The first corner is repeated at the end to close the outline. The pen stays at its corner,
    // so there is no need to restart the chain after the flush.
    const GeoVec3 corners[5] = {a, {b.x, a.y, 0}, b, {a.x, b.y, 0}, a};
    Append(std::make_unique<GPolyline>(std::span<const GeoVec3>(corners), Name(gTextNamePolyline)));
}

// ---- The reading loop -----------------------------------------------------------------------

HpglReadReport GHPGL::ReadBytes(std::string_view bytes, GGroup& target) {
    // Resets the position, counter, targets and report, but not the pen, the scaling or the
    // coordinate mode. Those rely on the initial values of a newly made reader, hence one reader
    // for each text.
    bytes_ = bytes;
    pos_ = 0;
    counter_ = 0;
    importGroup_ = &target;
    target_ = &target;
    report_ = {};
    chain_.assign(1, ToModel(pen_));
    for (int command = NextCommand(); command >= 0; command = NextCommand()) {
        bool finite = true;
        GeoVec3 p;
        GeoVec3 q;
        GeoVec3 r;
        double v[5] = {0, 0, 0, 0, 0};
        switch (command) {
        case Code('P', 'A'):
        case Code('P', 'R'):
            absolute_ = command == Code('P', 'A');
            while (ReadPoint(p, finite) == 1) {
                if (!finite) {
                    ++report_.skippedValues;
                    // The flag is set back for the next pair, so one bad point costs only itself
                    // and not the rest of the list.
                    finite = true;
                } else if (penDown_) {
                    DrawTo(p);
                } else {
                    MoveTo(p);
                }
            }
            break;
        case Code('P', 'D'):
        case Code('P', 'U'):
            if (command == Code('P', 'D'))
                PenDown();
            else
                PenUp();
            while (ReadPoint(p, finite) == 1) {
                if (!finite) {
                    ++report_.skippedValues;
                    finite = true;
                } else if (command == Code('P', 'D')) {
                    DrawTo(p);
                } else {
                    MoveTo(p);
                }
            }
            break;
        case Code('S', 'P'): {
            while (pos_ < bytes_.size() && IsBlank(bytes_[pos_]))
                ++pos_;
            int pen = 0;
            // Reads a whole number directly. Without digits the pen stays 0 and nothing is
            // consumed; a number too large for int also selects 0, but its digits are passed over.
            const auto result = std::from_chars(bytes_.data() + pos_, bytes_.data() + bytes_.size(), pen);
            if (result.ec == std::errc::result_out_of_range)
                pen = 0;
            pos_ = static_cast<size_t>(result.ptr - bytes_.data());
            while (pos_ < bytes_.size() && IsBlank(bytes_[pos_]))
                ++pos_;
            if (pos_ < bytes_.size() && bytes_[pos_] == ';')
                ++pos_;
            SelectPen(pen);
            break;
        }
        case Code('C', 'I'):
            // Further numbers, such as a chord angle, are read and dropped, yet one of them out of
            // range still clears `finite` and skips the circle.
            if (ReadNumbers(v, 1, finite) >= 1) {
                if (finite)
                    Circle(v[0]);
                else
                    ++report_.skippedValues;
            }
            break;
        // The figures read their points by their own letter (AR, BR, ER, RR, RT relative to the
        // pen) and leave the mode of the PU and PD that follow as PA or PR set it.
        case Code('A', 'A'):
        case Code('A', 'R'):
            if (ReadNumbers(v, 3, finite) >= 3) {
                if (finite)
                    ArcAroundCentre({v[0], v[1], 0}, command == Code('A', 'R'), v[2] * kRadiansPerDegree);
                else
                    ++report_.skippedValues;
            }
            break;
        case Code('A', 'T'):
            // One instruction may hold several arcs, each starting where the one before ended. An
            // incomplete pair of points at the end of the list is dropped.
            while (ReadPoint(p, finite) == 1 && ReadPoint(q, finite) == 1) {
                if (finite)
                    ArcThreePoints(p, q);
                else
                    ++report_.skippedValues;
                finite = true;
            }
            break;
        case Code('R', 'T'):
            NoteIgnored(command);
            ReadNumbers(v, 0, finite);
            break;
        case Code('B', 'Z'):
        case Code('B', 'R'): {
            while (ReadPoint(p, finite) == 1 && ReadPoint(q, finite) == 1 && ReadPoint(r, finite) == 1) {
                if (!finite) {
                    ++report_.skippedValues;
                    finite = true;
                    continue;
                }
                if (command == Code('B', 'R')) {
                    p = pen_ + p;
                    q = p + q;
                    r = q + r;
                }
                Bezier(p, q, r);
            }
            break;
        }
        case Code('E', 'A'):
        case Code('R', 'A'):
        case Code('E', 'R'):
        case Code('R', 'R'): {
            const bool relative = command == Code('E', 'R') || command == Code('R', 'R');
            if (ReadPoint(p, finite) == 1) {
                // The filled and the edged rectangles share this case, so both give just the
                // outline; the same holds for the two wedges below.
                if (finite)
                    Rectangle(relative ? pen_ + p : p);
                else
                    ++report_.skippedValues;
                ReadNumbers(v, 0, finite);
            }
            break;
        }
        case Code('E', 'W'):
        case Code('W', 'G'):
            if (ReadNumbers(v, 3, finite) >= 3) {
                if (finite)
                    Wedge(v[0], v[1] * kRadiansPerDegree, v[2] * kRadiansPerDegree);
                else
                    ++report_.skippedValues;
            }
            break;
        case Code('I', 'P'): {
            // IP alone scales nothing: it places P1 and P2 for an SC (and moves a scaling in
            // force with them). Without numbers P1 and P2 go back to the plotter's; with two,
            // P1 moves and P2 keeps its offset from it.
            const size_t count = ReadNumbers(v, 4, finite);
            if (!finite) {
                ++report_.skippedValues;
                break;
            }
            if (count == 0) {
                p1_ = {kHpglDefaultP1[0], kHpglDefaultP1[1], 0};
                p2_ = {kHpglDefaultP2[0], kHpglDefaultP2[1], 0};
            } else if (count == 2) {
                // With the default points, "IP1000,1000" gives P1 (1000, 1000) and P2 (11000,
                // 8200). The offset must be taken before P1 is overwritten.
                const GeoVec3 offset = p2_ - p1_;
                p1_ = {v[0], v[1], 0};
                p2_ = p1_ + offset;
            } else if (count == 4) {
                if (v[0] == v[2] || v[1] == v[3]) {
                    ++report_.ignoredScalings; // P1 and P2 on one line scale nothing
                    break;
                }
                p1_ = {v[0], v[1], 0};
                p2_ = {v[2], v[3], 0};
            } else {
                break;
            }
            // Reached only by an accepted list, so a later SC does not report the default points
            // as its own choice.
            scalingPointsGiven_ = true;
            UpdateScale();
            break;
        }
        case Code('S', 'C'): {
            // "SC;" ends the scaling; four numbers (a fifth, the type, only when 0: the window
            // stretched onto P1-P2) map the window onto P1 and P2.
            const size_t count = ReadNumbers(v, 5, finite);
            if (count == 0) {
                scaled_ = false;
                UpdateScale();
                break;
            }
            // Other counts and other types leave the scaling in force as it was. A fifth value out
            // of range was stored as 0, passes this test and is caught by the next one.
            if (count != 4 && !(count == 5 && v[4] == 0.0))
                break;
            if (!finite) {
                ++report_.skippedValues;
                break;
            }
            // Each pair is put in ascending order, so the stored width and height are positive
            // once the equality test below has passed.
            const double window[4] = {std::min(v[0], v[1]), std::max(v[0], v[1]), std::min(v[2], v[3]),
                                      std::max(v[2], v[3])};
            if (window[0] == window[1] || window[2] == window[3]) {
                ++report_.ignoredScalings; // a window of no width or height maps nothing
                break;
            }
            // The window is copied only after all tests, so a refused SC changes nothing.
            std::copy(std::begin(window), std::end(window), window_);
            scaled_ = true;
            if (!scalingPointsGiven_)
                report_.defaultScalingPoints = true;
            UpdateScale();
            break;
        }
        case Code('I', 'N'):
            PenUp();
            ResetScaling();
            absolute_ = true;
            break;
        case Code('D', 'F'):
            // The defaults: no scaling (P1 and P2 stay), absolute coordinates, labels ended by ETX.
            PenUp();
            scaled_ = false;
            UpdateScale();
            absolute_ = true;
            labelTerminator_ = '\x03';
            break;
        case Code('L', 'B'):
            PenUp();
            NoteIgnored(command);
            // Reads on from just behind the mnemonic, so nothing may consume characters between
            // the two.
            SkipLabel();
            break;
        case Code('D', 'T'):
            PenUp();
            // The next character ends the labels that follow; ";" after it is optional.
            if (pos_ < bytes_.size() && bytes_[pos_] != ';') {
                labelTerminator_ = bytes_[pos_++];
                if (pos_ < bytes_.size() && bytes_[pos_] == ';')
                    ++pos_;
            }
            break;
        default:
            PenUp();
            // The parameters are not read here; the scanner passes over them while it looks for
            // the next command letter.
            NoteIgnored(command);
            break;
        }
    }
    // A text may end with the pen still down, and this stores its last stroke.
    FlushChain();
    return report_;
}

std::unique_ptr<GGroup> HpglReadGroup(std::string_view bytes, std::string_view groupName,
                                      HpglReadReport& report) {
    // The group exists before reading starts because the reader appends straight into it. An empty
    // text still gives a group, just without children.
    auto group = std::make_unique<GGroup>(groupName);
    group->NewId(false);
    group->SetFlags(GOF_RIGID, true);
    report = GHPGL().ReadBytes(bytes, *group);
    return group;
}

HpglReadReport HpglImportFile(GKernova& model, std::FILE* stream, std::string_view groupName,
                              GObject** added) {
    // Cleared first, so the caller finds null after a failed read.
    if (added)
        *added = nullptr;
    HpglReadReport report;
    std::string bytes;
    // On failure the model has not been touched yet. On success HpglReadGroup overwrites the whole
    // report.
    if (!ExchangeReadImportStream(stream, bytes, report.problem)) {
        report.failed = true;
        return report;
    }
    // Must stand before the group is built: new ids come from the active container's counter, and
    // this makes that container the model's.
    GKernovaActivation activation(model);
    GObject* object = model.AddObject(HpglReadGroup(bytes, groupName, report));
    if (added)
        *added = object;
    return report;
}
