// Editing a TrueType text lays out again only what the edit changed, and what it keeps is what
// a text laid out from scratch has: glyphs, their places, the region and its loop objects.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GPath.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/model/PointListDevice.h"

namespace {

void ExpectSamePoint(const GeoVec3& a, const GeoVec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
}

// The edited text against one made from its string: the same glyph in every slot with the same
// metrics and place, the same region contour by contour, and loop child i holding contour i
// with its inner flag.
void ExpectSameAsFreshLayout(GTTText& edited, const GFont& font, const GeoAxes& frame) {
    edited.UpdateForOutput();
    auto fresh = MakeText(edited.GetText(), font, frame);
    ASSERT_EQ(edited.Glyphs().size(), fresh->Glyphs().size());
    for (size_t i = 0; i < fresh->Glyphs().size(); ++i) {
        const GGlyph* a = edited.Glyphs()[i].get();
        const GGlyph* b = fresh->Glyphs()[i].get();
        ASSERT_EQ(a == nullptr, b == nullptr) << "slot " << i;
        if (!a)
            continue;
        EXPECT_EQ(a->left, b->left) << "slot " << i;
        EXPECT_EQ(a->right, b->right) << "slot " << i;
        EXPECT_EQ(a->x, b->x) << "slot " << i;
        EXPECT_EQ(a->y, b->y) << "slot " << i;
    }
    const GeoBer& region = edited.GetRegion();
    const GeoBer& expected = fresh->GetRegion();
    ASSERT_EQ(region.Count(), expected.Count());
    for (unsigned i = 0; i < region.Count(); ++i) {
        ASSERT_EQ(region.segments[i].PieceCount(), expected.segments[i].PieceCount()) << "loop " << i;
        ExpectSamePoint(region.segments[i].StartPoint(), expected.segments[i].StartPoint(), "loop start");
        ExpectSamePoint(
            region.segments[i].PointAt(region.segments[i].t0 + 0.37 * region.segments[i].Length()),
            expected.segments[i].PointAt(expected.segments[i].t0 + 0.37 * expected.segments[i].Length()),
            "point along the loop");
    }
    unsigned child = 0;
    for (GObject* object = edited.FirstChild(); object; object = object->Next(), ++child) {
        const auto* loop = dynamic_cast<const GLoop*>(object);
        ASSERT_NE(loop, nullptr) << "child " << child << " is a loop";
        ASSERT_LT(child, region.Count());
        // A closed contour starts where it ends, whichever way the loop runs it.
        ExpectSamePoint(loop->GetContour().StartPoint(), region.segments[child].StartPoint(),
                        "loop child's contour");
        EXPECT_EQ(loop->IsInner(), region.segments[child].Orientation(gUnitZ) < 0) << "child " << child;
    }
    EXPECT_EQ(child, region.Count());
}

// The contours of `from` that `to` does not hold alike (as many pieces, the same start and a
// point along them the same).
std::vector<GeoSeg> ContoursNotIn(const GeoBer& from, const GeoBer& to) {
    const auto along = [](const GeoSeg& contour) {
        return contour.PointAt(contour.t0 + 0.37 * (contour.t1 - contour.t0));
    };
    std::vector<GeoSeg> missing;
    for (const GeoSeg& contour : from.segments) {
        const bool found = std::any_of(to.segments.begin(), to.segments.end(), [&](const GeoSeg& other) {
            return other.PieceCount() == contour.PieceCount() &&
                   GeoVec3Distance(other.StartPoint(), contour.StartPoint()) < 1e-9 &&
                   GeoVec3Distance(along(other), along(contour)) < 1e-9;
        });
        if (!found)
            missing.push_back(contour);
    }
    return missing;
}

// Every contour the edit took away or made lies within the boxes the text gave as changed.
void ExpectChangesWithin(const GeoBer& before, const GeoBer& after, const std::vector<GBox2>& boxes) {
    std::vector<GeoSeg> changed = ContoursNotIn(before, after);
    const std::vector<GeoSeg> made = ContoursNotIn(after, before);
    changed.insert(changed.end(), made.begin(), made.end());
    for (const GeoSeg& contour : changed) {
        constexpr int kSamples = 40;
        for (int i = 0; i <= kSamples; ++i) {
            const GeoVec3 p = contour.PointAt(contour.t0 + (contour.t1 - contour.t0) * i / kSamples);
            const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const GBox2& box) {
                return p.x >= box.xmin - 1e-9 && p.x <= box.xmax + 1e-9 && p.y >= box.ymin - 1e-9 &&
                       p.y <= box.ymax + 1e-9;
            });
            ASSERT_TRUE(inside) << "a changed contour's point (" << p.x << ", " << p.y
                                << ") lies in no changed box";
        }
    }
}

// Random typing, deleting, replacing and line breaks, with letters that kern (A V W), letters
// with holes, and a character of two bytes: after every edit the text is what a text made from
// its string is. With letters drawn together (a negative spacing) they overlap their neighbours,
// so an edit joins, splits and re-unites the runs of touching letters.
struct RandomEditCase {
    const char* name;
    float spacing;
};

class TTTextRandomEdits : public ::testing::TestWithParam<RandomEditCase> {};

TEST_P(TTTextRandomEdits, EditedTextEqualsAFreshLayoutAfterRandomEdits) {
    const unsigned seed = 20261216;
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    const std::vector<std::string> pieces = {"A", "V", "W", "o", "8", " ", "\n", "\xC3\xA9", "g", "AV"};
    GFont font = DejaVuSans(4.0f);
    font.spacex = GetParam().spacing;
    const GeoAxes frame = GeoAxesFromAngle(GeoVec3(3, -2, 0), 0.25);
    std::string string = "VAWo8 go\nAVAV Wg 8o\nlast line AV";
    GTTText text(font, frame, string, "edited");
    text.UpdateForOutput();
    std::vector<GBox2> changes;
    EXPECT_FALSE(text.TakeDrawnChanges(GeoAxesInitIdentity(), changes)) << "nothing recorded before";
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
        // Edits fall on character boundaries of the string; the two-byte character is kept whole.
        std::vector<size_t> starts;
        for (size_t at = 0; at <= string.size(); ++at)
            if (at == string.size() || (static_cast<unsigned char>(string[at]) & 0xC0) != 0x80)
                starts.push_back(at);
        const size_t at = starts[random() % starts.size()];
        const int kind = static_cast<int>(random() % 3);
        const std::string piece = pieces[random() % pieces.size()];
        if (kind != 0 && at < string.size()) {
            size_t end = at + 1;
            while (end < string.size() && (static_cast<unsigned char>(string[end]) & 0xC0) == 0x80)
                ++end;
            string.erase(at, end - at);
        }
        if (kind != 1 || string.size() < 4)
            string.insert(at, piece);
        const GeoBer before = text.GetRegion();
        text.SetText(string);
        // What the edit changed in the drawing is known, and holds every contour it changed.
        ASSERT_TRUE(text.TakeDrawnChanges(GeoAxesInitIdentity(), changes));
        ExpectChangesWithin(before, text.GetRegion(), changes);
        ExpectSameAsFreshLayout(text, font, frame);
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(TTTextEdit, TTTextRandomEdits,
                         ::testing::Values(RandomEditCase{"LettersApart", 0.0f},
                                           RandomEditCase{"LettersTouching", -0.8f}),
                         [](const ::testing::TestParamInfo<RandomEditCase>& edits) {
                             return std::string(edits.param.name);
                         });

// Letters drawn together make one region per word; typing into one word unites that word
// again and keeps the loop objects of every other word, which stay as they were.
TEST(TTTextEdit, TypingIntoOneWordOfTouchingLettersKeepsTheLoopsOfTheOtherWords) {
    GFont font = DejaVuSans(5.0f);
    font.spacex = -0.8f;
    auto text = MakeText("mmm www\nmmm www", font);
    // Each word's letters run into each other: four words, four loops or more, fewer than
    // the letters' own loops.
    ASSERT_GE(text->GetRegion().Count(), 4u);
    ASSERT_LT(text->GetRegion().Count(), 12u);
    std::vector<uint64_t> before;
    for (GObject* object = text->FirstChild(); object; object = object->Next())
        before.push_back(object->GetId());
    // The last word changes; what the three words before it have is kept.
    text->SetText("mmm www\nmmm wwwm");
    text->UpdateForOutput();
    std::vector<uint64_t> after;
    for (GObject* object = text->FirstChild(); object; object = object->Next())
        after.push_back(object->GetId());
    ASSERT_GE(after.size(), 3u);
    const std::vector<uint64_t> firstThreeBefore(before.begin(), before.end() - 1);
    const std::vector<uint64_t> firstThreeAfter(after.begin(),
                                                after.begin() + static_cast<long>(firstThreeBefore.size()));
    EXPECT_EQ(firstThreeAfter, firstThreeBefore);
    EXPECT_NE(after.back(), before.back()) << "the changed word's loop is made anew";
    ExpectSameAsFreshLayout(*text, font, GeoAxesInitIdentity());
}

// Typing one letter at the end of a three-line text converts no outline that the text had, and
// keeps the loop objects of every letter before it: only the new letter's loops are new.
TEST(TTTextEdit, TypingAtTheEndKeepsTheLoopsOfTheLettersBefore) {
    const GFont font = DejaVuSans(5.0f);
    auto text = MakeText("Hello\nWorld\nago", font);
    std::vector<uint64_t> idsBefore;
    for (GObject* object = text->FirstChild(); object; object = object->Next())
        idsBefore.push_back(object->GetId());
    const uint64_t built = GTTFontOutlineBuildCount();
    text->SetText("Hello\nWorld\nagog");
    text->UpdateForOutput();
    EXPECT_EQ(GTTFontOutlineBuildCount(), built) << "g and o were converted before";
    std::vector<uint64_t> idsAfter;
    for (GObject* object = text->FirstChild(); object; object = object->Next())
        idsAfter.push_back(object->GetId());
    // A g has one loop (its bowl's counter is a hole: two).
    ASSERT_GT(idsAfter.size(), idsBefore.size());
    EXPECT_EQ(std::vector<uint64_t>(idsAfter.begin(), idsAfter.begin() + static_cast<long>(idsBefore.size())),
              idsBefore);
    ExpectSameAsFreshLayout(*text, font, GeoAxesInitIdentity());
}

// A letter typed at the end of the last line changes the drawing there alone: the boxes given
// as changed lie apart from the lines above. A change of anything but the string in between
// (a move) leaves the text unable to tell, and the next record starts after it.
TEST(TTTextEdit, TypingAtTheEndOfTheLastLineGivesChangesThereAlone) {
    const GFont font = DejaVuSans(5.0f);
    auto text = MakeText("Hello\nWorld\nago", font);
    std::vector<GBox2> changes;
    text->TakeDrawnChanges(GeoAxesInitIdentity(), changes);
    text->SetText("Hello\nWorld\nagog");
    ASSERT_TRUE(text->TakeDrawnChanges(GeoAxesInitIdentity(), changes));
    ASSERT_FALSE(changes.empty());
    // The W of the line above stands on its baseline; the first g of the last line stays.
    const double lineAbove = text->Glyphs()[6]->y;
    const double firstG = text->Glyphs()[13]->x;
    for (const GBox2& box : changes) {
        EXPECT_LT(box.ymax, lineAbove) << "a change box reaches the lines above";
        EXPECT_GT(box.xmin, firstG) << "a change box reaches the letters before";
    }
    text->SetText("Hello\nWorld\nagogo");
    text->Move(GeoVec3(1, 0, 0));
    EXPECT_FALSE(text->TakeDrawnChanges(GeoAxesInitIdentity(), changes))
        << "the move is no change of the string";
    text->SetText("Hello\nWorld\nagog");
    EXPECT_TRUE(text->TakeDrawnChanges(GeoAxesInitIdentity(), changes));
}

// The points the text's drawing fills, on a device that has drawn the text before.
std::vector<GeoVec3> DrawnPoints(GTTText& text, PointListDevice& device) {
    device.points.clear();
    text.Draw(device);
    return device.points;
}

// The points of the text's region flattened by a device that never saw it.
std::vector<GeoVec3> FlattenedAfresh(GTTText& text, double tolerance) {
    text.UpdateForOutput();
    return RegionFlattenedAfresh(text.GetRegion(), tolerance);
}

// A text typed into, zoomed and moved is drawn again from the points kept for the loops an edit
// left alone: after every step its drawing is exactly its region flattened afresh (a kept loop
// drawn at another tolerance, or where it was before a move, would differ), and the points of
// a text laid out from the same string.
TEST(TTTextEdit, TypingZoomingAndMovingDrawTheRegionAsFlatteningItAfresh) {
    const unsigned seed = 20261217;
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    const std::vector<std::string> pieces = {"A", "V", "o", "8", " ", "\n", "g", "e"};
    const GFont font = DejaVuSans(4.0f);
    GeoAxes frame = GeoAxesFromAngle(GeoVec3(3, -2, 0), 0.25);
    std::string string = "VAWo8 go\nAVAV Wg 8o\nlast line AV";
    GTTText text(font, frame, string, "typed");
    PointListDevice device;
    double tolerance = 0.01;
    device.SetChordTolerance(tolerance);
    // The drawing against the region flattened afresh and against a text laid out anew.
    const auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        const std::vector<GeoVec3> drawn = DrawnPoints(text, device);
        EXPECT_TRUE(SamePoints(drawn, FlattenedAfresh(text, tolerance), 0.0));
        GTTText fresh(font, frame, string, "fresh");
        EXPECT_TRUE(SamePoints(drawn, FlattenedAfresh(fresh, tolerance), 1e-9));
    };
    check("the first drawing");
    for (int step = 0; step < 40 && !HasFailure(); ++step) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
        // A zoom or a move alone, then an edit: each is drawn.
        if (step % 10 == 9) {
            tolerance = tolerance > 0.005 ? 0.002 : 0.02;
            device.SetChordTolerance(tolerance);
            check("a zoom");
        }
        if (step % 7 == 6) {
            const GeoVec3 shift(1.5, -0.75, 0.0);
            text.Move(shift);
            frame.origin = frame.origin + shift;
            check("a move");
        }
        const size_t at = random() % (string.size() + 1);
        if (random() % 3 == 0 && at < string.size())
            string.erase(at, 1);
        else
            string.insert(at, pieces[random() % pieces.size()]);
        text.SetText(string);
        check("an edit");
    }
}

} // namespace
