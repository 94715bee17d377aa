// Point rows of record bodies.
#include "model/GPointRows.h"

#include <cctype>

#include "model/GRecordReader.h"

namespace {

// Whether a number follows after white space; the stream stays where it was.
bool NumberFollows(std::FILE* file) {
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(file);
    if (c == EOF)
        return false;
    // One pushed-back character is all the C library guarantees, so the white space passed over
    // stays consumed.
    std::ungetc(c, file);
    return std::isdigit(c) || c == '-' || c == '+' || c == '.';
}

} // namespace

bool GPointRowReader::Take(const std::string& key, std::FILE* file) {
    if (key == "x") {
        pending_.x = ReadDouble(file);
        return true;
    }
    if (key != "y")
        return false;
    pending_.y = ReadDouble(file);
    if (points_.size() < capacity_)
        points_.push_back(pending_);
    pending_ = GeoVec3(0.0, 0.0, 0.0);
    return true;
}

std::vector<GeoVec3> GPointRowReader::Points(uint64_t declared) const {
    std::vector<GeoVec3> points = points_;
    // The count can only shorten the list: of 5 points read, a count of 3 keeps 3 and a count of 9
    // keeps 5.
    if (declared < points.size())
        points.resize(static_cast<size_t>(declared));
    return points;
}

std::vector<GeoVec3> ReadCompactPointRow(std::FILE* file, int64_t declared, size_t capacity) {
    std::vector<GeoVec3> points;
    // The count is tested first, so nothing is read from the stream once the last declared pair is
    // taken. A zero or negative count reads nothing.
    for (int64_t i = 0; i < declared && NumberFollows(file); ++i) {
        GeoVec3 point(0.0, 0.0, 0.0);
        point.x = ReadDouble(file);
        point.y = ReadDouble(file);
        if (points.size() < capacity)
            points.push_back(point);
    }
    return points;
}

GPointRowBody ReadPointRowBody(std::FILE* file) {
    uint32_t declared = 0;
    GPointRowBody body;
    GPointRowReader rows;
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "num")
            declared = ReadUnsigned(file);
        else if (key == "rigid" || key == "fig")
            body.rigid = ReadInt(file) != 0;
        else
            rows.Take(key, file);
    });
    // The count is applied after the whole section has been read, so "num" may stand before or
    // after the rows.
    body.points = rows.Points(declared);
    return body;
}
