// A vendor folder of our own for the vendor initial setup: an install folder whose "Velmora"
// folder holds the preset of the 80 model and the carbide tool set (three tools), a user data
// folder, and the machine list, configuration and tools of a user before the setup ("Own"),
// restored after the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/VendorSetup.h"
#include "model/GFileWrite.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/support/SaveTestSupport.h"

class VendorFixture {
public:
    VendorFixture() : folder_("quillmar_vendor"), machines_(gCNCMachineList), machine_(gCNCMachine) {
        gCNCMachineList.items.clear();
        gCNCMachineList.current = -1;
        gCNCConfig.machine = "Own machine";
        CNCMachine own(gToolTable.changer, "/own/Quillmar.ctcl");
        own.name = "Own";
        gCNCMachineList.AddCopy(own);
        gToolTable.tools = {MakeTool(7, "Own cutter", CNCToolEndMill, 6.0)};
        std::filesystem::create_directories(VendorFolder());
        std::filesystem::create_directories(UserData());
    }
    ~VendorFixture() {
        gCNCMachineList = machines_;
        gCNCMachine = machine_;
    }
    VendorFixture(const VendorFixture&) = delete;
    VendorFixture& operator=(const VendorFixture&) = delete;

    std::filesystem::path Install() const { return folder_.Path() / "install"; }
    std::filesystem::path VendorFolder() const { return Install() / "Velmora"; }
    std::filesystem::path UserData() const { return folder_.Path() / "user"; }
    VendorSetupFolders Folders() const { return {Install().string(), UserData().string()}; }

    // The preset of the 80 model (extension "tap") and the carbide tool set.
    void WriteVendorFiles() const {
        CNCConfig preset;
        preset.machine = "Darrowmax 80";
        preset.fileext = "tap";
        ASSERT_TRUE(preset.Save((VendorFolder() / "Darrowmax_80_Beamicon2B.ccnf").string()));
        const CNCToolTable own = gToolTable;
        gToolTable.tools = {MakeTool(1, "VHM 3", CNCToolEndMill, 3.0),
                            MakeTool(2, "VHM 6", CNCToolEndMill, 6.0),
                            MakeTool(3, "VHM 8", CNCToolEndMill, 8.0)};
        ASSERT_TRUE(GWriteFileAtomically((VendorFolder() / "Darrowmax_VHM.ctcl").string(),
                                         [](FILE* file) { return CNCTechnologyWrite(file); }));
        gToolTable = own;
    }

private:
    ToolTableScope tools_;
    ScratchFolder folder_;
    CNCMachineList machines_;
    CNCMachine machine_;
};
