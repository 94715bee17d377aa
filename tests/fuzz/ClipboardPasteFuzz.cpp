// The paste of the system clipboard into a drawing: the clipboard's texts come from any other
// program. The first byte chooses what the clipboard offers (the program's own type, a plain
// text, DXF, or a plain text beside DXF); the rest is the text, pasted into a drawing that holds
// a line already, so the pasted objects' ids must be made around it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <QWidget>

#include "app/document/QuillmarDoc.h"
#include "app/document/SystemClipboard.h"
#include "model/GLine.h"
#include "modeler/GClipboard.h"
#include "platform/ClipboardService.h"
#include "platform/ScriptedServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    MemoryClipboardService clipboard;
    switch (data[0] % 4) {
    case 0:
        clipboard.contents = {{kClipboardModelType, text}};
        break;
    case 1:
        clipboard.contents = {{kClipboardTextType, text}};
        break;
    case 2:
        clipboard.contents = {{kClipboardDxfType, text}};
        break;
    default:
        clipboard.contents = {{kClipboardTextType, "words"}, {kClipboardDxfType, text}};
        break;
    }
    ScriptedMessageService messages;
    QuillmarDoc document(messages);
    {
        GKernovaActivation active(document);
        document.BeginChange();
        document.AddObject(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "held"));
    }
    gClipboard.Clear();
    PasteInternalClipboard(document, PasteFromSystemClipboard(document, clipboard));
    PasteInternalClipboard(document, false);
    gClipboard.Clear();
    return 0;
}
