// Registration of the stepped-bore and thread records with the CNC container.
#include "shapes/ShapesRecords.h"

#include <memory>
#include <string_view>

#include "cnc/GCNCKernova.h"
#include "shapes/GStepBore.h"
#include "shapes/GThread.h"

void ShapesRegisterRecordKeywords() {
    GCNCRegisterRecordKeyword("#STEPBORE",
                              [] { return std::unique_ptr<GObject>(new GStepBore(std::string_view{})); });
    GCNCRegisterRecordKeyword("#THREAD",
                              [] { return std::unique_ptr<GObject>(new GThread(std::string_view{})); });
}
