// Writes the export sample drawing to the file named by the argument, through the program's
// export, for the independent readers that CTest runs on it.
#include <cstdio>

#include "exchange/DxfWriter.h"
#include "tests/exchange/DxfExportSample.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s out.dxf\n", argv[0]);
        return 2;
    }
    GKernova model;
    AddDxfSample(model);
    const DxfWriteReport report = DxfExportModel(model, argv[1]);
    if (!report.IsComplete()) {
        std::fprintf(stderr, "export failed: %s\n", report.Message().c_str());
        return 1;
    }
    return 0;
}
