// The record of raster pictures, "PICTURE": always the labelled form.
#include <cmath>

#include "model/GImage.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

// Saves a raster picture as labelled values and rebuilds it from them. Writing reduces the frame
// to an origin, an angle and a mirror flag, and stores the content as a file name, as embedded
// text, or both. Reading gathers origin, angle and flag in locals, because the frame can be
// rebuilt only once the whole section is read; sizes and opacity go straight into the fields.
// UpdateCorners comes last, when frame and sizes are final.
void GImage::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    WriteFormatted(file, "\n\t      cx %16.10f  cy %16.10f", frame_.origin.x, frame_.origin.y);
    // In radians, so a quarter turn is written as 1.5707963268. The angle describes the x axis
    // alone, which is why mirroring needs its own flag.
    WriteFormatted(file, "\n\t   angle %16.10f  inv %d", GeoVec3AngleXY(frame_.xAxis),
                   frame_.mirrored != 0 ? 1 : 0);
    WriteFormatted(file, "\n\t  length %16.10f", length_);
    WriteFormatted(file, "\n\t   width %16.10f", width_);
    WriteFormatted(file, "\n\t   ratio %16.10f", ratio_);
    WriteFormatted(file, "\n\t     fix %d", fix_ != 0 ? 1 : 0);
    WriteFormatted(file, "\n\t opacity %2.3f", opacity_);
    if (!fileName_.empty()) {
        WriteFormatted(file, "\n\t    file ");
        WriteQuotedText(file, fileName_);
        WriteFormatted(file, "\n");
    }
    // Embedded data is base-64 text or similar: written as it is, read back unchanged.
    const std::string* data = GImageDataAt(dataIndex_);
    if (data && !data->empty())
        WriteFormatted(file, "\n\t    data \"%s\"\n", data->c_str());
    else if (fileName_.empty())
        WriteFormatted(file, "\n"); // the opacity line was the last
}

void GImage::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    double cx = frame_.origin.x;
    double cy = frame_.origin.y;
    double angle = GeoVec3AngleXY(frame_.xAxis);
    // Unlike the origin and angle, this does not start from the present frame: a record without
    // "inv" gives an unmirrored picture.
    bool mirrored = false;
    bool hasData = false;
    std::string data;
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "cx")
            cx = ReadDouble(file);
        else if (key == "cy")
            cy = ReadDouble(file);
        else if (key == "angle")
            angle = ReadDouble(file);
        else if (key == "inv")
            mirrored = ReadBool(file);
        else if (key == "length")
            length_ = ReadDouble(file);
        else if (key == "width")
            width_ = ReadDouble(file);
        else if (key == "ratio")
            ratio_ = ReadDouble(file);
        else if (key == "fix")
            fix_ = ReadBool(file) ? 1 : 0;
        else if (key == "opacity")
            opacity_ = ReadFloat(file);
        else if (key == "file")
            fileName_ = ReadQuotedText(file);
        else if (key == "data") {
            data = ReadQuotedStringImage(file);
            // Tells an empty text from an absent key: only a record with the key gets a new table
            // entry.
            hasData = true;
        }
    });
    if (hasData)
        dataIndex_ = GImageDataAdd(std::move(data));
    // The record holds no z, so the present one is kept.
    frame_ = GeoAxesFromAngle(GeoVec3{cx, cy, frame_.origin.z}, angle);
    if (mirrored)
        GeoAxesFlipY(frame_);
    angle_ = GeoVec3AngleXY(frame_.xAxis);
    UpdateCorners();
}
