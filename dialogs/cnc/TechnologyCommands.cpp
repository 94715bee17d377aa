// The openers of the Technology menu's dialogs.
#include "dialogs/cnc/TechnologyCommands.h"

#include "app/UpdateCheck.h"
#include "app/frame/FrameDialogs.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CDialogMaterial.h"
#include "dialogs/cnc/CDialogToolChanger.h"
#include "dialogs/cnc/CDialogTools.h"

namespace {

ToolStorageServices ServicesOf(const FrameDialogCall& call) {
    return {call.runner, call.messages, call.files, call.shell};
}

} // namespace

std::string ToolShopAddress(std::string_view vendorCode, std::string_view configured) {
    if (vendorCode != "VLM")
        return {};
    return std::string(IsHttpsAddress(configured) ? configured : kDefaultToolShopAddress);
}

void RegisterTechnologyDialogs(FrameDialogRegistry& registry) {
    registry.Register(CommandId::ToolStorage, [](const FrameDialogCall& call) {
        ToolStorageOptions options;
        options.material = call.material;
        options.toolShopAddress = ToolShopAddress(call.vendorCode, call.toolShopAddress);
        if (std::optional<ToolStorageResult> result =
                RunToolStorage(gToolTable, options, ServicesOf(call), call.parent))
            gToolTable = std::move(result->technology);
    });
    registry.Register(CommandId::MaterialStorage, [](const FrameDialogCall& call) {
        if (call.runner == nullptr)
            return;
        if (std::optional<CNCMaterialList> edited =
                RunMaterialDialog(*call.runner, gToolTable.materials, call.parent))
            gToolTable.materials = std::move(*edited);
    });
    registry.Register(CommandId::ToolChanger, [](const FrameDialogCall& call) {
        if (call.runner == nullptr)
            return;
        const ToolStorageServices services = ServicesOf(call);
        // The nested tool storage edits the changer dialog's copy of the table; this OK writes both.
        const auto openStorage = [services, parent = call.parent,
                                  material = call.material](CNCToolTable& table) {
            ToolStorageOptions options;
            options.changerButton = false;
            options.material = material;
            if (std::optional<ToolStorageResult> result = RunToolStorage(table, options, services, parent)) {
                const CNCToolChanger pockets = table.changer;
                table = std::move(result->technology);
                table.changer = pockets;
            }
        };
        if (std::optional<ToolChangerResult> result =
                RunToolChanger(*call.runner, gToolTable, gToolTable.changer, openStorage, call.parent)) {
            gToolTable = std::move(result->table);
            gToolTable.changer = result->pockets;
        }
    });
}
