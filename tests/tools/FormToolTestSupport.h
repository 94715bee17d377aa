// A tool session that also restores the form tools' remembered values.
#pragma once

#include "tests/tools/ToolTestSupport.h"
#include "tools/FormToolMemory.h"

struct FormSession : ToolSession {
    FormToolMemoryScope formMemory;
};
