// The G-code macros and code texts: the input's "#MACROS" block becomes a configuration's
// macros, and whatever follows it is a code text that is normalised, expanded with those macros
// and cut into program lines, as the start and end texts of a program are.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cncconfig/CNCCodeText.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMacro.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

class CollectedLines : public CNCTextLineSink {
public:
    void InsertLineCopy(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

std::string RestOf(FILE* stream) {
    std::string rest;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream))
        rest.push_back(static_cast<char>(c));
    return rest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CNCConfig config;
    FuzzInputStream input(data, size);
    std::unique_ptr<CNCMacro> macros;
    if (CNCMacroListRead(input.get(), macros))
        config.SetMacros(std::move(macros));
    if (config.Macros() != nullptr) {
        FuzzOutputStream output;
        // A fuzzed text may be refused, and what it gave may be refused for writing: only crashes and
        // sanitizer faults count here, so the outcome is not looked at.
        (void)CNCMacroListWrite(output.get(), config.Macros());
    }

    std::string text = RestOf(input.get());
    const std::string expanded = CNCExpandMacros(config, text, "G92 X0 Y0");
    CNCNormalizeCodeLines(text);
    CollectedLines lines;
    CNCInsertTextLines(config, lines, expanded);
    return 0;
}
