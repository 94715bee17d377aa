// Helpers of the shapes tests: the record factory of a CNC container made as the program makes it,
// the names of the guides a handle offers, and scopes that restore the creation tools' shared
// values.
#pragma once

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cnc/GCNCKernova.h"
#include "model/GDocument.h"
#include "model/GGuide.h"
#include "shapes/GThread.h"
#include "shapes/ShapesRecords.h"
#include "tests/support/TestTextStream.h"

// A CNC container made as the program makes it: with the records of every library.
class ShapesModel : public GCNCKernova {
public:
    ShapesModel() : GCNCKernova(ShapesServices()) {}
};

// Writes the object's record and reads it back through the container's record factory, as a
// document reader does: keyword first, then the record. Null when the factory knows no class.
inline std::unique_ptr<GObject> ReadBackThroughFactory(GObject& written, GCNCKernova& model,
                                                       std::string* text) {
    TestTextStream record;
    written.WriteRecord(record.get(), &model, kCurrentFileVersion);
    if (text)
        *text = record.Contents();
    std::rewind(record.get());
    char keyword[64] = {};
    if (std::fscanf(record.get(), "%63s", keyword) != 1)
        return nullptr;
    return model.CreateObjectForKeyword(keyword, record.get());
}

// The names of the model's construction guides, in order.
inline std::vector<std::string> GuideNames(const GKernova& model) {
    std::vector<std::string> names;
    const GGuideList* guides = model.GuideList();
    for (const GObject* guide = guides ? guides->FirstChild() : nullptr; guide; guide = guide->Next())
        names.push_back(guide->Name());
    return names;
}

// Restores the thread tool's diameter and pitch.
class ThreadToolValuesScope {
public:
    ThreadToolValuesScope() = default;
    ~ThreadToolValuesScope() {
        gThreadToolDiameter = diameter_;
        gThreadToolPitch = pitch_;
    }
    ThreadToolValuesScope(const ThreadToolValuesScope&) = delete;
    ThreadToolValuesScope& operator=(const ThreadToolValuesScope&) = delete;

private:
    double diameter_ = gThreadToolDiameter;
    float pitch_ = gThreadToolPitch;
};

// The model as a whole document text.
inline std::string ShapesDocumentText(GCNCKernova& model) {
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(model, file.get()).IsComplete());
    return file.Contents();
}

// Reads the document text into the model and regenerates it, as opening a document does.
inline GDocumentRead ReadShapesDocument(GCNCKernova& model, const std::string& text) {
    TestTextStream input(text);
    GDocumentRead result = GReadDocument(model, input.get(), "read");
    model.RegenerateAll();
    return result;
}

// The text with every "ID" value blanked: a read gives the objects new ids.
inline std::string WithoutObjectIds(const std::string& text) {
    return std::regex_replace(text, std::regex("ID +[0-9A-F]+"), "ID <id>");
}
