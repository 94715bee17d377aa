// The CNC point: a marked point carrying a code text and the flags `use` and `comment`.
#pragma once

#include <string>
#include <string_view>

#include "model/GObjectClass.h"
#include "model/GPoint.h"

inline constexpr AppString kCNCPointTypeName{13654, "NC-Punkt", "NC point"};
inline constexpr GObjectKind kCNCPointKind{"#CNCPOINT", &kCNCPointTypeName};

class GCNCPoint : public GObjectClass<GCNCPoint, GPoint, kCNCPointKind> {
public:
    // At the undefined point; empty code, not used, a comment.
    explicit GCNCPoint(std::string_view name);
    GCNCPoint(const GeoVec3& position, std::string_view name);

    const std::string& Code() const { return code; }
    void SetCode(std::string_view text) {
        code = text;
        MarkChanged();
    }
    bool Used() const { return use; }
    void SetUsed(bool used) {
        use = used;
        MarkChanged();
    }
    bool IsComment() const { return comment; }
    void SetComment(bool isComment) {
        comment = isComment;
        MarkChanged();
    }

    // The parent's fill when it has one (unless a plane), else red.
    GColour GetFillColour() const override;
    // A cross with the letters N and C beside it, then a marker.
    void Draw(GDevice& device) override;
    // CNC points are neither printed nor exported.
    void Output(GDevice&) override {}
    // "CNCPOINT": the point, the flags and the code between double quotes (escaped).
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;

protected:
    GCNCPoint(const GCNCPoint& other) = default;
    friend GObjectClass;

private:
    std::string code;
    bool use = false;
    bool comment = true;
};
