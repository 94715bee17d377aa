// Helpers of the text tests: the pinned face (DejaVu Sans, whose cell is 1901 + 483 font units),
// texts made in it, the box and area of a region, a container made as the program makes it, and
// a device that counts what it is given.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "cnc/GCNCKernova.h"
#include "drafting/DraftingRecords.h"
#include "drafting/text/GTTText.h"
#include "kernel/GeoBer.h"
#include "model/GDevice.h"
#include "model/GObjectRecord.h"
#include "tests/support/TestTextStream.h"

// One font unit of DejaVu Sans at text height h is h / 100 * 156 / 2384 mm.
inline double DejaVuUnits(double units, double height) {
    return units * height / 100.0 * 156.0 / 2384.0;
}

inline GFont DejaVuSans(float height) {
    GFont font("DejaVu Sans");
    font.height = height;
    return font;
}

inline std::unique_ptr<GTTText> MakeText(std::string_view text, const GFont& font,
                                         const GeoAxes& frame = GeoAxesInitIdentity()) {
    auto made = std::make_unique<GTTText>(font, frame, text, "text");
    made->UpdateForOutput();
    return made;
}

inline double RegionArea(const GeoBer& region) {
    return region.AreaProperties().area;
}

// A CNC container with every record kind of the libraries up to drafting.
class DraftingModel : public GCNCKernova {
public:
    DraftingModel() : GCNCKernova(DraftingServices()) {}
};

// The record an object writes in the current format.
inline std::string RecordText(GObject& object, GCNCKernova& model) {
    TestTextStream record;
    object.WriteRecord(record.get(), &model, kCurrentFileVersion);
    return record.Contents();
}

// The record read back through the container's keyword factory, as a document reader does; null
// when it is not a text of the class.
template <class Text>
std::unique_ptr<Text> ReadThroughFactory(const std::string& recordText, GCNCKernova& model) {
    TestTextStream record(recordText);
    char keyword[64] = {};
    if (std::fscanf(record.get(), "%63s", keyword) != 1)
        return nullptr;
    std::unique_ptr<GObject> read = model.CreateObjectForKeyword(keyword, record.get());
    auto* text = dynamic_cast<Text*>(read.get());
    if (!text)
        return nullptr;
    static_cast<void>(read.release());
    return std::unique_ptr<Text>(text);
}

// Counts the filled regions, their loops and the point marks it is asked to draw.
class CountingDevice : public GDevice {
public:
    int fills = 0;
    int filledLoops = 0;
    int pointMarks = 0;

    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override {}
    void DrawPointMark(const GeoVec3&) override { ++pointMarks; }
    void DrawPixel(const GeoVec3&) override {}
    void FillRegion(const GeoBer& region) override {
        ++fills;
        filledLoops += static_cast<int>(region.Count());
    }
};
