// The tool import from semicolon-separated text (a spreadsheet's export): imported into a table
// that already holds tools, so that updates by name and the unique names and numbers of new
// tools are reached, then exported again as text and as the outside control's tool list.
#include <cstddef>
#include <cstdint>

#include "cncconfig/CNCToolExchange.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CNCToolTable table;
    table.editTool.name = "Mill";
    table.editTool.number = 1;
    table.AddTool();
    table.AddTool();

    FuzzInputStream input(data, size);
    // A fuzzed text may be refused, and what it gave may be refused for writing: only crashes and
    // sanitizer faults count here, so the outcome is not looked at.
    (void)CNCToolTableImportText(table, input.get());
    FuzzOutputStream csv;
    (void)CNCToolTableExportCSV(table, csv.get(), 0);
    FuzzOutputStream ini;
    (void)CNCToolTableExportIni(table, ini.get());
    return 0;
}
