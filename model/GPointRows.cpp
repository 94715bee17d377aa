// Point rows of record bodies.
#include "model/GPointRows.h"

#include "model/GRecordReader.h"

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
    if (declared < points.size())
        points.resize(static_cast<size_t>(declared));
    return points;
}
