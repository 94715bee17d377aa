// The openers of the presets, the tool export and the vendor initial setup.
#include "dialogs/cnc/SetupDialogCommands.h"

#include <optional>
#include <utility>

#include "app/frame/FrameDialogs.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CDialogDefaults.h"
#include "dialogs/cnc/CDialogExportTools.h"
#include "dialogs/cnc/CDialogVelmoraSetup.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoVec3.h"
#include "model/ProgramOptions.h"

// Binds three menu commands to handlers that check the pointers they dereference, then run their
// dialog. The presets handler is the one that applies a result here: it replaces the global
// options, copies the two tolerances out of them and finally notifies the frame. The other two
// leave the whole job to the function they call.
void RegisterSetupDialogs(FrameDialogRegistry& registry) {
    registry.Register(CommandId::Presets, [](const FrameDialogCall& call) {
        if (call.runner == nullptr || call.messages == nullptr)
            return;
        std::optional<ProgramOptions> edited =
            RunPresetsDialog(*call.runner, *call.messages, call.files, gProgramOptions, call.parent);
        if (!edited)
            return;
        // This has to come first, because the tolerances and the autosave period below are read
        // from the global, not from the moved-out result.
        gProgramOptions = std::move(*edited);
        gChordTolerance = gProgramOptions.tol_polyline;
        gArcFitTolerance = gProgramOptions.tol_polyarc;
        // Without a frame shell the new options and tolerances still take effect; just the timer
        // and the documents are left alone.
        if (call.frameShell != nullptr) {
            call.frameShell->SetAutosavePeriod(gProgramOptions.autosave);
            call.frameShell->ApplyOptionsToDocuments();
        }
    });
    registry.Register(CommandId::ExportTools, [](const FrameDialogCall& call) {
        if (call.runner != nullptr && call.messages != nullptr && call.files != nullptr)
            RunToolExport(*call.runner, *call.messages, *call.files, call.userDataFolder, gToolTable,
                          call.parent);
    });
    registry.Register(CommandId::VendorSetup, [](const FrameDialogCall& call) {
        if (call.runner != nullptr && call.messages != nullptr)
            RunVendorSetupDialog(*call.runner, *call.messages, {call.installFolder, call.userDataFolder},
                                 call.parent);
    });
}
