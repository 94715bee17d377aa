// The title block: a group of ordinary objects (lines, texts) drawn at paper scale; its
// "TITLEBLOCK" record.
#pragma once

#include <string_view>

#include "model/GGroup.h"

class GTitle : public GGroup {
public:
    explicit GTitle(std::string_view name = {}, bool expanded = false);
    // The group's own data, without its children.
    explicit GTitle(const GGroup& group);

    // A new title block with a clone of every child, in order.
    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // "TITLEBLOCK" and the child block.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    // The header and the child block; a title block is rigid after reading, whatever was saved.
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The children with the device's view frame normalised to unit axes (paper scale).
    void Draw(GDevice& device) override;
    void Output(GDevice& device) override;
    void DrawCached(GDevice& device) override { Draw(device); }
    uint32_t Roles() const override {
        return GGroup::Roles() | static_cast<uint32_t>(GObjectRole::DrawnForExport);
    }

protected:
    GTitle(const GTitle& other) = default;
};
