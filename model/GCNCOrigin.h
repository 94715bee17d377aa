// The machining origin: a point with a code text (a work offset such as "G54") that makes
// itself the generated program's origin and appends an origin line to it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kernel/GeoAxes.h"
#include "model/GObjectClass.h"
#include "model/GPoint.h"

class GCNCCodeTarget;

inline constexpr GObjectKind kCNCOriginKind{"#CNCORIGIN", &gTextNameOrigin};

class GCNCOrigin : public GObjectClass<GCNCOrigin, GPoint, kCNCOriginKind> {
public:
    // At gUndefinedPoint with an empty code: how the record factory makes an origin before
    // reading its record.
    explicit GCNCOrigin(std::string_view name);
    GCNCOrigin(const GeoVec3& point, std::string_view code, std::string_view name);

    const std::string& Code() const { return code; }
    void SetCode(std::string_view text) {
        code = text;
        MarkChanged();
    }

    // Makes the origin the program's current origin, then appends its numbered origin line at
    // the end of the program; nothing without a program.
    void EmitOriginCode(GCNCCodeTarget* program) const;

    // NOTIFY_REPLACE_ID as every object; NOTIFY_GENERATE_CODE emits the origin into the
    // program of the model's container while the origin is displayed.
    void Notify(const GNotification& notification) override;
    // "CNCORIGIN" at every version: the header, "\n\t     cx %16.10f  cy %16.10f  cz %16.10f"
    // and "\n\tcode " with the code quoted (escaped); no line feed after it.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    // Keys "cx", "cy", "cz", "code"; the body ends at the next token that starts with '#'. A
    // missing x or y keeps the origin's value; a missing z gives 0 (an origin read without a
    // height must not reach a program as the undefined 1e10).
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The point's box grown by the mark unit of the model's device (0 without one).
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    bool BoxFollowsView() const override { return true; }
    // The origin mark in the effective pen with a black fill, a marker when emphasised, and the
    // code text beside it.
    void Draw(GDevice& device) override;
    // Draw, but only while printouts show the CAM symbols.
    void Output(GDevice& device) override;
    // Hit within the tolerance plus the mark unit of the record's device.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;

protected:
    GCNCOrigin(const GCNCOrigin& other) = default;
    friend GObjectClass;

private:
    std::string code;
};

// The first origin of the list's tree (depth first, paths and planes not entered) whose code
// equals the text byte for byte; null when none. Every sub-list is searched, in order.
GCNCOrigin* GCNCOriginFindByCode(GObject* list, std::string_view code);
// The first origin of the list's tree at all; null when none.
GCNCOrigin* GCNCOriginFindFirst(GObject* list);
