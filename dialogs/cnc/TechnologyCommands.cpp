// The openers of the Technology menu's dialogs.
#include "dialogs/cnc/TechnologyCommands.h"

#include "app/UpdateCheck.h"
#include "app/frame/FrameDialogs.h"
#include "cncconfig/CNCTechnologyContext.h"
#include "dialogs/cnc/CDialogMaterial.h"
#include "dialogs/cnc/CDialogToolChanger.h"
#include "dialogs/cnc/CDialogTools.h"

namespace {

// Opens the tool storage, material and tool changer dialogs from the menu, each on a local copy of
// the active technology. A handler writes the dialog's result into that copy and commits it as a
// whole; an empty result skips the commit, so the copy is dropped with its changes. The changer
// handler also passes a callback through which the tool storage can be opened from inside it.
ToolStorageServices ServicesOf(const FrameDialogCall& call) {
    return {call.runner, call.messages, call.files, call.shell};
}

} // namespace

std::string ToolShopAddress(std::string_view vendorCode, std::string_view configured) {
    // The match is exact, so a code in lower case gets the empty string as well.
    if (vendorCode != "VLM")
        return {};
    return std::string(IsHttpsAddress(configured) ? configured : kDefaultToolShopAddress);
}

// Each command opens its dialog over a copy of the program's technology; only the outermost OK
// commits the copy, with what the nested dialogs handed back into it.
void RegisterTechnologyDialogs(FrameDialogRegistry& registry) {
    registry.Register(CommandId::ToolStorage, [](const FrameDialogCall& call) {
        ToolStorageOptions options;
        options.material = call.material;
        options.toolShopAddress = ToolShopAddress(call.vendorCode, call.toolShopAddress);
        CNCTechnology technology = CNCActiveTechnology();
        // No runner check is needed before this call, as the services are handed on as pointers;
        // the other two commands dereference the runner themselves.
        if (std::optional<ToolStorageResult> result =
                RunToolStorage(technology.tools, technology.config, options, ServicesOf(call), call.parent)) {
            technology.tools = std::move(result->technology);
            technology.config = std::move(result->config);
            CNCCommitTechnology(technology);
        }
    });
    registry.Register(CommandId::MaterialStorage, [](const FrameDialogCall& call) {
        if (call.runner == nullptr)
            return;
        CNCTechnology technology = CNCActiveTechnology();
        if (std::optional<CNCMaterialList> edited =
                RunMaterialDialog(*call.runner, technology.tools.materials, technology.config, call.parent)) {
            // Only the material list is replaced; the commit writes the remaining tools and the
            // configuration back as they were copied.
            technology.tools.materials = std::move(*edited);
            CNCCommitTechnology(technology);
        }
    });
    registry.Register(CommandId::ToolChanger, [](const FrameDialogCall& call) {
        if (call.runner == nullptr)
            return;
        const ToolStorageServices services = ServicesOf(call);
        CNCTechnology technology = CNCActiveTechnology();
        // The nested tool storage edits the changer dialog's copy of the table and this command's
        // copy of the configuration; the changer's OK commits both.
        const auto openStorage = [services, parent = call.parent, material = call.material,
                                  config = &technology.config](CNCToolTable& table) {
            ToolStorageOptions options;
            // The storage is opened from the changer here, so its own changer button is turned
            // off.
            options.changerButton = false;
            options.material = material;
            // An empty result leaves both the changer's table and the configuration copy
            // untouched.
            if (std::optional<ToolStorageResult> result =
                    RunToolStorage(table, *config, options, services, parent)) {
                // The pockets must be saved before the table is overwritten and put back
                // afterwards, so that the nested storage replaces the tools but not the changer's
                // assignment.
                const CNCToolChanger pockets = table.changer;
                table = std::move(result->technology);
                table.changer = pockets;
                *config = std::move(result->config);
            }
        };
        // The callback holds a pointer to the local configuration, so it must not be kept beyond
        // this handler.
        if (std::optional<ToolChangerResult> result =
                RunToolChanger(*call.runner, technology.tools, technology.tools.changer, technology.config,
                               openStorage, call.parent)) {
            technology.tools = std::move(result->table);
            // Must follow the table's assignment, which overwrites the changer too. The
            // configuration needs no assignment, since the callback has already written to it.
            technology.tools.changer = result->pockets;
            CNCCommitTechnology(technology);
        }
    });
}
