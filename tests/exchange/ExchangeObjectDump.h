// A text dump of the objects an import made, for comparing a read with what it should give: one
// line per object, groups with their children indented, numbers with four decimals whatever the
// locale, or exactly (the shortest text that reads back as the same double).
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "kernel/GeoEll.h"
#include "model/GArc.h"
#include "model/GBezier.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "tests/exchange/DxfTestRead.h"
#include "tests/exchange/ExchangeTextMutation.h"
#include "tests/support/SourceTree.h"

enum class DumpDigits : uint8_t { Four, Exact };

// Four decimals with '.' (a value that rounds to zero is "0.0000"), or exact.
inline std::string DumpNumber(double value, DumpDigits digits = DumpDigits::Four) {
    char buffer[400];
    const auto result = digits == DumpDigits::Exact ? std::to_chars(buffer, buffer + sizeof buffer, value)
                                                    : std::to_chars(buffer, buffer + sizeof buffer,
                                                                    std::abs(value) < 5e-5 ? 0.0 : value,
                                                                    std::chars_format::fixed, 4);
    return std::string(buffer, result.ptr);
}

inline std::string DumpPoint(const GeoVec3& p, DumpDigits digits = DumpDigits::Four) {
    std::string text = "(";
    text += DumpNumber(p.x, digits);
    text += ',';
    text += DumpNumber(p.y, digits);
    text += ')';
    return text;
}

// Kind, name and the points that fix the object: a curve's start, middle and end, an arc's
// centre and radius, an ellipse's centre and semi-axes.
inline void Dump(GObject& object, int depth, std::string& out, DumpDigits digits = DumpDigits::Four) {
    const auto numberText = [digits](double value) { return DumpNumber(value, digits); };
    const auto pointText = [digits](const GeoVec3& p) { return DumpPoint(p, digits); };
    out.append(static_cast<size_t>(2 * depth), ' ');
    if (auto* group = dynamic_cast<GGroup*>(&object)) {
        out += "group " + group->GetName() + "\n";
        for (GObject* child : ChildObjects(*group))
            Dump(*child, depth + 1, out, digits);
        return;
    }
    if (auto* polyline = dynamic_cast<GPolyline*>(&object)) {
        out += "polyline " + polyline->GetName();
        for (const GeoVec3& p : polyline->GetVertices())
            out += " " + pointText(p);
    } else if (auto* arc = dynamic_cast<GArc*>(&object)) {
        const GeoSeg& s = arc->GetContour();
        out += "arc " + arc->GetName() + " c" + pointText(s.Center()) + " r" + numberText(s.Radius()) + " " +
               pointText(s.StartPoint()) + " mid" + pointText(s.MidPoint()) + " " + pointText(s.EndPoint());
    } else if (auto* ellipse = dynamic_cast<GEllipse*>(&object)) {
        const GeoSeg& s = ellipse->GetContour();
        const auto& curve = static_cast<const GeoEll&>(s.Curve());
        out += "ellipse " + ellipse->GetName() + " c" + pointText(s.Center()) + " a" +
               numberText(curve.SemiAxisA()) + " b" + numberText(curve.SemiAxisB()) + " " +
               pointText(s.StartPoint()) + " mid" + pointText(s.MidPoint()) + " " + pointText(s.EndPoint());
    } else if (auto* line = dynamic_cast<GLine*>(&object)) {
        out += "line " + line->GetName() + " " + pointText(line->StartPoint()) + " " +
               pointText(line->EndPoint());
    } else if (auto* bezier = dynamic_cast<GBezier*>(&object)) {
        out += "bezier " + bezier->GetName() + " " + pointText(bezier->StartPoint()) + " mid" +
               pointText(bezier->GetContour().MidPoint()) + " " + pointText(bezier->EndPoint());
    } else if (auto* point = dynamic_cast<GPoint*>(&object)) {
        out += "point " + point->GetName() + " " + pointText(point->GetPoint());
    } else {
        out += "other " + object.GetName();
    }
    out += "\n";
}

inline std::string DumpChildren(GObject& list, DumpDigits digits = DumpDigits::Four) {
    std::string out;
    for (GObject* child : ChildObjects(list))
        Dump(*child, 0, out, digits);
    return out;
}

// The running numbers of default names ("line12", "group7") as steps from the first number of
// their kind in the text ("line+0", "group+3"): the counters are shared by every object the
// process made, but how many each read takes, and in what order, shows.
inline std::string DefaultNamesAsSteps(const std::string& dump) {
    static const std::regex kDefaultName("\\b(line|arc|ellipse|bezier|polyline|group|point)([0-9]+)\\b");
    std::map<std::string, long long> first;
    std::string out;
    auto at = dump.cbegin();
    for (std::sregex_iterator match(dump.begin(), dump.end(), kDefaultName), end; match != end; ++match) {
        out.append(at, (*match)[0].first);
        const std::string kind = (*match)[1];
        const long long number = std::stoll((*match)[2]);
        const long long base = first.emplace(kind, number).first->second;
        out += kind + "+" + std::to_string(number - base);
        at = (*match)[0].second;
    }
    out.append(at, dump.cend());
    return out;
}

// The dump compared with the fixture of that name; on a difference the dump is written beside
// it with ".actual" appended.
inline void ExpectDumpOfFixture(const std::string& dump, const std::string& fixture) {
    const std::string expected = DxfFixtureText(fixture);
    EXPECT_EQ(dump, expected) << fixture;
    if (dump != expected)
        std::ofstream(SourceTreePath("tests/fixtures/exchange") + "/" + fixture + ".actual", std::ios::binary)
            << dump;
}
