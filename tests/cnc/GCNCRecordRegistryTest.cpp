// Records that libraries above the CNC container add to the services it is made with.
#include <gtest/gtest.h>

#include "cnc/GCNCKernova.h"
#include "model/GCNCOrigin.h"
#include "model/GPoint.h"
#include "modeler/GKernovaServices.h"
#include "tests/support/TestTextStream.h"

namespace {

// The point starts without a name, so a name found on it later must have been read from the
// record.
std::unique_ptr<GObject> MakePoint() {
    return std::make_unique<GPoint>(GeoVec3{}, std::string_view{});
}

// Stands for a maker that yields no object.
std::unique_ptr<GObject> MakeNothing() {
    return nullptr;
}

// The CNC records and the keyword, as a library above would add them.
std::shared_ptr<const GKernovaServices> ServicesWith(const char* keyword, GRecordMaker make) {
    // The CNC records go in first and the extra keyword after them, the order in which a library
    // above would add its own.
    auto services = std::make_shared<GKernovaServices>();
    CNCRegisterRecords(*services);
    services->RegisterRecord(keyword, make);
    return services;
}

TEST(GCNCRecordRegistry, RegisteredKeywordsReadTheirRecords) {
    GCNCKernova model(ServicesWith("#REGISTRYPOINT", MakePoint));
    GPoint written({3, 4, 0}, "p");
    TestTextStream record;
    written.WriteRecord(record.get(), &model, kCurrentFileVersion);
    const std::string text = record.Contents();
    // Swaps the record's first word for the registered keyword and keeps the rest, so the body is
    // a real point record.
    const std::string body = "#REGISTRYPOINT" + text.substr(text.find_first_of(" \n\t"));
    TestTextStream renamed(body);
    char keyword[64] = {};
    // Reading the keyword leaves the stream just behind it, where the record's reader goes on. The
    // 63 leaves room for the closing null in the 64 characters.
    ASSERT_EQ(std::fscanf(renamed.get(), "%63s", keyword), 1);
    std::unique_ptr<GObject> object = model.CreateObjectForKeyword(keyword, renamed.get());
    const auto* point = dynamic_cast<const GPoint*>(object.get());
    ASSERT_NE(point, nullptr) << body;
    EXPECT_EQ(point->Name(), "p") << "the maker's object has read the record";
}

TEST(GCNCRecordRegistry, ContainerKeywordsCannotBeTakenOverAndNullMakersReadNothing) {
    GCNCKernova model(ServicesWith("#CNCORIGIN", MakePoint));
    GCNCOrigin origin({1, 2, 0}, "G54", "origin");
    TestTextStream record;
    origin.WriteRecord(record.get(), &model, kCurrentFileVersion);
    // Writing left the stream at its end, so it must be set back before the keyword can be read.
    std::rewind(record.get());
    char keyword[64] = {};
    ASSERT_EQ(std::fscanf(record.get(), "%63s", keyword), 1);
    std::unique_ptr<GObject> object = model.CreateObjectForKeyword(keyword, record.get());
    // Had the registered maker been used, the object would be a GPoint and this cast would give
    // null.
    EXPECT_NE(dynamic_cast<GCNCOrigin*>(object.get()), nullptr) << "the container's own class";

    GCNCKernova nothing(ServicesWith("#REGISTRYNOTHING", MakeNothing));
    TestTextStream empty(" \"n\"\n#END\n");
    // A maker's null must come back as null, without an attempt to read the record into it.
    EXPECT_EQ(nothing.CreateObjectForKeyword("#REGISTRYNOTHING", empty.get()), nullptr);
}

} // namespace
