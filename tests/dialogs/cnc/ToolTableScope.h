// The technology globals a tool page reads (tool table, configuration, machines, language and
// level), saved for the length of a test and restored on every path, with builders of the tools
// the tests list and the serialised forms that tests compare.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/QuillmarApp.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"
#include "model/LocalizedText.h"

class ToolTableScope {
public:
    ToolTableScope()
        : tools_(gToolTable), config_(gCNCConfig), machine_(gCNCMachine), machines_(gCNCMachineList),
          language_(gUiLanguage), level_(gUiLevel) {
        gToolTable = CNCToolTable();
        gCNCConfig = CNCConfig();
        gUiLanguage = 1;
        gUiLevel = 1;
    }
    ~ToolTableScope() {
        gToolTable = tools_;
        gCNCConfig = config_;
        gCNCMachine = machine_;
        gCNCMachineList = machines_;
        gUiLanguage = language_;
        gUiLevel = level_;
    }
    ToolTableScope(const ToolTableScope&) = delete;
    ToolTableScope& operator=(const ToolTableScope&) = delete;

private:
    CNCToolTable tools_;
    CNCConfig config_;
    CNCMachine machine_;
    CNCMachineList machines_;
    int32_t language_;
    int32_t level_;
};

// What the writer puts into a stream, as text; marked when the writer did not write it whole, so
// that no comparison takes it for the real text.
inline std::string WrittenText(const std::function<bool(FILE*)>& write) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr)
        return "<no stream>";
    const bool complete = write(stream);
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    return complete ? text : "<not written whole>" + text;
}

// The configuration block as written to its file.
inline std::string ConfigText(const CNCConfig& config) {
    return WrittenText([&config](FILE* stream) { return config.Write(stream); });
}

// The tool list, the changer's pockets and the material list as the technology file holds them.
inline std::string TechnologyText(const CNCToolTable& table) {
    return WrittenText([&table](FILE* stream) {
        return table.Write(stream) && table.changer.Write(stream) && table.materials.Write(stream);
    });
}

// The machine list and the active machine as written.
inline std::string MachinesText() {
    return WrittenText([](FILE* stream) { return CNCMachineListWrite(stream) && gCNCMachine.Write(stream); });
}

inline CNCTool MakeTool(int32_t number, const std::string& name, int32_t type, double diameter) {
    CNCTool tool;
    tool.number = number;
    tool.name = name;
    tool.typ = type;
    tool.D = diameter;
    return tool;
}

// Rough data for the material: speed, feeds and infeeds.
inline CNCCuttingEntry RoughData(const std::string& material, double revs, double stepXy, double stepZ) {
    CNCCuttingEntry entry;
    entry.name = material;
    entry.rough.revs = revs;
    entry.rough.feed_xy = 20.0;
    entry.rough.feed_z = 5.0;
    entry.rough.step_xy = stepXy;
    entry.rough.step_z = stepZ;
    entry.rough.direction = 1;
    return entry;
}

// A material with vc 200 m/min and fz 0.01, 0.02, 0.05 mm at 1, 3 and 10 mm: a 6 mm cutter then
// takes fz 0.02 + 3 x 0.03 / 7.
inline CNCMaterial CuttingMaterial(const std::string& name) {
    CNCMaterial material;
    material.name = name;
    material.vc = 200.0;
    material.fz1 = 0.01;
    material.fz3 = 0.02;
    material.fz10 = 0.05;
    return material;
}
