// Saves the technology data, the active configuration and the machine globals for the length of
// a test and restores them on every path, so one test's tools cannot reach the next.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"
#include "tests/support/SourceTree.h"

class TechnologyScope {
public:
    TechnologyScope()
        : tools_(gToolTable), config_(gCNCConfig), machine_(gCNCMachine), machines_(gCNCMachineList),
          defaultMachine_(gDefaultCNCMachine) {}
    ~TechnologyScope() {
        gToolTable = tools_;
        gCNCConfig = config_;
        gCNCMachine = machine_;
        gCNCMachineList = machines_;
        gDefaultCNCMachine = defaultMachine_;
    }
    TechnologyScope(const TechnologyScope&) = delete;
    TechnologyScope& operator=(const TechnologyScope&) = delete;

private:
    CNCToolTable tools_;
    CNCConfig config_;
    CNCMachine machine_;
    CNCMachineList machines_;
    CNCMachine defaultMachine_;
};

inline std::string ReadCncconfigFixture(const std::string& name) {
    std::ifstream file(SourceTreePath("tests/fixtures/cncconfig") + "/" + name, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}
