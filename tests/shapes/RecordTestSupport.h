// Helpers of the record tests: a model written to text and read back as opening a document does,
// the body of one record, and texts compared with their object ids numbered.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GDocument.h"
#include "model/GRoot.h"
#include "shapes/GCirCap.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GPulley.h"
#include "shapes/GRect.h"
#include "shapes/GSector.h"
#include "shapes/GSpokes.h"
#include "shapes/GTrapez.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/RecordText.h"
#include "tests/support/SourceTree.h"

inline std::string WriteText(ShapesModel& model) {
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(model, file.get()).IsComplete());
    return file.Contents();
}

// The text with every object id (an "ID" line and the ids that refer to objects) replaced by
// its number of first appearance: a read gives the objects new ids, and links follow them.
inline std::string WithNumberedIds(const std::string& text) {
    static const std::regex id("(ID|refID) +([0-9A-F]+)");
    return WithIdsNumbered(text, id);
}

// The text without names and with the ids numbered: an area's loops and lines are named anew
// from their classes' counters at each read.
inline std::string WithoutNames(const std::string& text) {
    static const std::regex names("\n +name \"(\\\\.|[^\"\\\\])*\"");
    return WithNumberedIds(std::regex_replace(text, names, ""));
}

// Reads the text into the model and regenerates it, as opening a document does.
inline GDocumentRead ReadText(ShapesModel& model, const std::string& text) {
    TestTextStream input(text);
    GDocumentRead result = GReadDocument(model, input.get(), "read");
    model.RegenerateAll();
    return result;
}

// The body of the first record with the keyword: what follows the lone "#" that ends its header
// up to the next record's keyword.
inline std::string BodyOf(const std::string& text, const std::string& keyword) {
    const size_t record = text.find("#" + keyword);
    if (record == std::string::npos)
        return {};
    const size_t body = text.find("\n# ", record);
    const size_t next = text.find("\n#", body + 3);
    return text.substr(body + 3, next == std::string::npos ? std::string::npos : next + 1 - (body + 3));
}

// A document holding the one record, written by a model and with its body replaced; the object
// `after`, when given, is written after it.
inline std::string DocumentWithBody(std::unique_ptr<GObject> object, const std::string& keyword,
                                    const std::string& body, std::unique_ptr<GObject> after = nullptr) {
    ShapesModel model;
    model.AddObject(std::move(object));
    if (after)
        model.AddObject(std::move(after));
    std::string text = WriteText(model);
    const std::string old = BodyOf(text, keyword);
    const size_t at = text.find(old, text.find("#" + keyword));
    text.replace(at, old.size(), body);
    return text;
}

// The bytes of a fixture of this folder; empty when it cannot be read.
inline std::string ShapesFixtureText(const std::string& name) {
    std::ifstream file(SourceTreePath("tests/fixtures/shapes") + "/" + name, std::ios::binary);
    std::stringstream stored;
    stored << file.rdbuf();
    return stored.str();
}

template <class T> T* OnlyOf(ShapesModel& model) {
    const std::vector<T*> found = FindObjectsOf<T>(model.LiveRoot());
    return found.size() == 1 ? found[0] : nullptr;
}

// One form of every class, each with parameters off its defaults.
inline std::vector<std::unique_ptr<GFormObj>> EveryForm() {
    std::vector<std::unique_ptr<GFormObj>> forms;
    auto rect = std::make_unique<GRect>("rect");
    rect->SetFields(100, 50, 5, 1, true, false);
    rect->SetPlacementXYA(3, 4, 0, 0.25, false);
    rect->BuildShape();
    forms.push_back(std::move(rect));
    forms.push_back(std::make_unique<GPolygon>(GeoAxes{}, 7, 10, "polygon"));
    forms.push_back(
        std::make_unique<GTrapez>(GeoVec3{0, 0, 0}, GeoVec3{40, 0, 0}, GeoVec3{10, 20, 0}, "trapez"));
    forms.push_back(std::make_unique<GOblong>(GeoVec3{0, 0, 0}, GeoVec3{30, 0, 0}, false, "oblong", 5, 8));
    forms.push_back(
        std::make_unique<GSector>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, GeoVec3{0, 10, 0}, gUnitZ, "sector"));
    forms.push_back(
        std::make_unique<GCirCap>(GeoVec3{-10, 0, 0}, GeoVec3{0, 4, 0}, GeoVec3{10, 0, 0}, "cap"));
    forms.push_back(std::make_unique<GPolylob>(GeoAxes{}, 5, 40, 25, 8, "lob"));
    forms.push_back(std::make_unique<GSpokes>(GeoAxes{}, 20, 50, 4, 6, 1, "spokes"));
    forms.push_back(std::make_unique<GHoleCircle>(GeoAxes{}, 30, 16, "holes"));
    forms.push_back(std::make_unique<GHoleLine>(GeoVec3{0, 0, 0}, GeoVec3{60, 0, 0}, 5, "line"));
    forms.push_back(std::make_unique<GPulley>(GeoAxes{}, "pulley"));
    return forms;
}
