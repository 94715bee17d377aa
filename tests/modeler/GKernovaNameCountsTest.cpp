// The default names of a document's new objects are counted by that document: documents open
// side by side each start at the first number, and a document read keeps every name it holds
// and counts on past them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "tests/support/TestTextStream.h"

namespace {

std::string Numbered(const AppString& typeName, int number) {
    return std::string(typeName.Text()) + std::to_string(number);
}

// A line made and added as the line tool does: without a name, given a fresh id (and so its
// default name) while the document is active, then added as one undo step.
std::string DrawLine(GKernova& document) {
    GKernovaActivation active(document);
    return document.AddObject(GLine(GeoVec3{0, 0, 0}, GeoVec3{5, 0, 0}, {}).CloneWithNewId(false))->Name();
}

std::string Written(GKernova& document) {
    TestTextStream stream;
    EXPECT_TRUE(document.WriteDocument(stream.get()).IsComplete());
    return stream.Contents();
}

void Read(GKernova& document, const std::string& text) {
    TestTextStream stream(text);
    const GDocumentRead read = document.ReadDocument(stream.get(), "lines");
    ASSERT_TRUE(read.IsComplete()) << read.problem;
}

std::vector<std::string> NamesBelow(const GObject& list) {
    std::vector<std::string> names;
    for (const GObject* child = list.SearchFirstChild(); child; child = child->Next()) {
        names.push_back(child->Name());
        for (const std::string& name : NamesBelow(*child))
            names.push_back(name);
    }
    return names;
}

} // namespace

TEST(GKernovaNameCounts, TwoDocumentsSideBySideEachNameTheirFirstNewLineWithOne) {
    GKernova first;
    GKernova second;
    EXPECT_EQ(DrawLine(first), Numbered(gTextNameLine, 1));
    EXPECT_EQ(DrawLine(second), Numbered(gTextNameLine, 1));
    EXPECT_EQ(DrawLine(second), Numbered(gTextNameLine, 2));
    EXPECT_EQ(DrawLine(first), Numbered(gTextNameLine, 2));
}

// A document of three lines with default names, saved by an earlier run, is opened, saved and
// opened again beside the first: both keep every name (the second open used to renumber them
// from the process's counter), and the next line drawn in either is the fourth.
TEST(GKernovaNameCounts, ADocumentSavedAndReadBackTwiceKeepsEveryNameAndCountsOn) {
    GKernova source;
    const auto add = [&source](double y, const std::string& name) {
        auto line = std::make_unique<GLine>(GeoVec3{0, y, 0}, GeoVec3{5, y, 0}, name);
        line->NewId(false);
        source.AddObject(std::move(line));
    };
    for (int number = 1; number <= 3; ++number)
        add(number, Numbered(gTextNameLine, number));
    add(9, "Kante");
    const std::vector<std::string> names = NamesBelow(*source.LiveRoot());

    GKernova once;
    Read(once, Written(source));
    GKernova twice;
    Read(twice, Written(once));
    EXPECT_EQ(NamesBelow(*once.LiveRoot()), names);
    EXPECT_EQ(NamesBelow(*twice.LiveRoot()), names);
    EXPECT_EQ(DrawLine(once), Numbered(gTextNameLine, 4));
    EXPECT_EQ(DrawLine(twice), Numbered(gTextNameLine, 4));
    EXPECT_EQ(DrawLine(twice), Numbered(gTextNameLine, 5));
}
