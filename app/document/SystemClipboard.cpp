// The system clipboard of the drawings.
#include "app/document/SystemClipboard.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QWidget>

#include "app/AppTexts.h"
#include "app/document/ImportMessage.h"
#include "app/document/QuillmarDoc.h"
#include "app/document/SvgImportChoice.h"
#include "exchange/DxfImport.h"
#include "exchange/DxfWriter.h"
#include "exchange/Hpgl.h"
#include "exchange/SvgReader.h"
#include "exchange/SvgWriter.h"
#include "model/GGroup.h"
#include "model/GRoot.h"
#include "modeler/GClipboard.h"
#include "platform/ClipboardService.h"

namespace {

using FilePointer = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The native text that this program put on the system clipboard last.
std::string& LastCopiedText() {
    // Set by CopyToSystemClipboard and compared by PasteFromSystemClipboard, so it lives as long
    // as the program and is shared by every drawing.
    static std::string text;
    return text;
}

// The internal clipboard's objects as native model text; nothing when no temporary file could
// be made or written.
std::optional<std::string> NativeText(QuillmarDoc& document) {
    // The temporary file vanishes when it is closed, which the pointer does on every return; for a
    // failed tmpfile it holds null and never calls fclose.
    const FilePointer file(std::tmpfile(), std::fclose);
    if (!file)
        return std::nullopt;
    gClipboard.Write(file.get(), &document);
    // Flushing brings out write errors still hidden in the buffer, and the check must come before
    // rewind, which clears the stream's error flag.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()) != 0)
        return std::nullopt;
    std::rewind(file.get());
    std::string text;
    char block[4096];
    // Appends only the bytes each read delivered, so a short last block adds nothing stale. A
    // count of 0 means end of file or an error, which the check after the loop tells apart.
    for (size_t read; (read = std::fread(block, 1, sizeof block, file.get())) > 0;)
        text.append(block, read);
    if (std::ferror(file.get()) != 0)
        return std::nullopt;
    return text;
}

// Objects pasted from outside may carry ids the drawing uses already: they always take new ones.
void MarkForNewIds() {
    // The bit is added to the flags already set, so the clipboard's other flags survive.
    gClipboard.SetFlags(gClipboard.Flags() | GClipboard::kRenumberOnPaste);
}

void ReadNativeText(QuillmarDoc& document, const std::string& text) {
    const FilePointer file(std::tmpfile(), std::fclose);
    if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size())
        return;
    // Besides going back to the start, this is the repositioning a stream needs between writing
    // and reading.
    std::rewind(file.get());
    // Pasted objects keep the names they were copied with.
    const bool renamed = document.RenameOnRead();
    // The setting belongs to the document, not to this read, so its former value is put back right
    // after it.
    document.SetRenameOnRead(false);
    gClipboard.Read(file.get(), &document);
    document.SetRenameOnRead(renamed);
    MarkForNewIds();
}

void ReadDxfText(QuillmarDoc& document, const std::string& bytes) {
    // The unit of the text's own $INSUNITS.
    DxfDetachedRead read = DxfReadDetached(document, bytes, DxfReadOptions{});
    // Without a group the layer table stays untouched and the internal clipboard stays empty, as
    // the caller has just cleared it.
    if (!read.group)
        return;
    document.AssignLayerTable(read.layers);
    gClipboard.List().InsertOwnedAfter(std::move(read.group));
    MarkForNewIds();
}

// Walks the whole tree below the list, groups' children included; the id of the list itself is not
// collected.
void CollectIds(GObject* list, std::set<uint64_t>& ids) {
    for (GObject* child = list->FirstChild(); child != nullptr; child = child->Next()) {
        ids.insert(child->GetId());
        CollectIds(child, ids);
    }
}

// Hands out the names in tree order. An object whose id is not in `before` takes the next name and
// is not entered, because the names are those of top-level clipboard objects only; an old object
// is searched for new ones inside it. `next` is shared by all levels: with old id 1, names A and B
// and the children 1, 7, 8, object 7 becomes A and 8 becomes B.
void RenameNew(GObject* list, const std::set<uint64_t>& before, const std::vector<std::string>& names,
               size_t& next) {
    for (GObject* child = list->FirstChild(); child != nullptr && next < names.size();
         child = child->Next()) {
        if (before.count(child->GetId()) == 0)
            child->SetName(names[next++]);
        else
            RenameNew(child, before, names, next);
    }
}

} // namespace

bool IsNativeClipboardText(std::string_view text) {
    // A text of blanks only gives npos, which must be tested first because substr would throw on
    // it. "\n #BEGIN" starts at 2 and passes; "#begin" does not.
    const std::string_view::size_type start = text.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && text.substr(start).starts_with("#BEGIN");
}

bool CopyToSystemClipboard(QuillmarDoc& document, ClipboardService& clipboard) {
    GKernovaActivation active(document);
    const std::optional<std::string> native = NativeText(document);
    if (!native)
        return false;
    ClipboardFormats formats{{kClipboardTextType, *native}, {kClipboardModelType, *native}};
    std::string dxf;
    // Only a failed status leaves the format out; the SVG below follows the same rule, while HPGL
    // is added without a status check.
    if (DxfClipboardText(document, gClipboard, dxf).status != DxfWriteStatus::Failed)
        formats.emplace(kClipboardDxfType, std::move(dxf));
    std::string svg;
    if (SvgClipboardText(document, gClipboard, svg).status != DxfWriteStatus::Failed)
        formats.emplace(kClipboardSvgType, std::move(svg));
    std::string hpgl;
    HpglClipboardText(document, gClipboard, hpgl);
    formats.emplace(kClipboardHpglType, std::move(hpgl));
    if (!clipboard.Put(formats))
        return false;
    // Remembered only after the clipboard took the formats: after a refusal the older text must go
    // on matching what is still there.
    LastCopiedText() = *native;
    return true;
}

bool PasteFromSystemClipboard(QuillmarDoc& document, ClipboardService& clipboard) {
    GKernovaActivation active(document);
    // The program's own type is taken as it is, but plain text may come from any program and
    // counts as native only with its opening marker.
    std::optional<std::string> native = clipboard.Get(kClipboardModelType);
    if (!native) {
        native = clipboard.Get(kClipboardTextType);
        if (native && !IsNativeClipboardText(*native))
            native.reset();
    }
    // This must come before the clearing below, since the internal objects are to be reused. If
    // they are gone, the same text is read back like foreign text.
    if (native && *native == LastCopiedText() && !gClipboard.IsEmpty())
        return false;
    gClipboard.Clear();
    if (native) {
        ReadNativeText(document, *native);
        return true;
    }
    // The first format present decides: a DXF text that yields no group does not make the paste
    // fall back to SVG or HPGL.
    if (const std::optional<std::string> dxf = clipboard.Get(kClipboardDxfType)) {
        ReadDxfText(document, *dxf);
    } else if (const std::optional<std::string> svg = clipboard.Get(kClipboardSvgType)) {
        const SvgReadReport report = GSVG(gImportScale).ReadIntoList(*svg, gClipboard.List());
        MarkForNewIds();
        // What the text held that the drawing does not show is reported as an import's.
        ShowImportMessage(document.Messages(),
                          {AppStringId::ReadProblems, report.Message(), ImportLeftOutOf(report.skipped), {}});
    } else if (const std::optional<std::string> hpgl = clipboard.Get(kClipboardHpglType)) {
        auto pens = std::make_unique<GGroup>("Clipboard");
        // The reader fills a temporary group, which is then emptied child by child; each Unlink
        // moves FirstChild on, so the loop ends when none is left.
        const HpglReadReport report = GHPGL().ReadBytes(*hpgl, *pens);
        // The pen groups themselves, as a file's import holds them.
        while (GObject* pen = pens->FirstChild())
            gClipboard.List().InsertOwnedAfter(pens->Unlink(pen));
        MarkForNewIds();
        ImportMessage message{
            AppStringId::ReadProblems, report.Message(), ImportLeftOutOf(report.ignored), {}};
        if (report.defaultScalingPoints)
            message.notes.emplace_back(AppText(AppStringId::HpglDefaultScaling));
        ShowImportMessage(document.Messages(), message);
    }
    // Also reached when no known format was found; the internal clipboard has then been emptied.
    return true;
}

void PasteInternalClipboard(QuillmarDoc& document, bool keepNames) {
    GKernovaActivation active(document);
    // Names and ids are both gathered before the paste: afterwards the new objects could no longer
    // be told from the old ones.
    std::vector<std::string> names;
    for (GObject* object = gClipboard.List().FirstChild(); object != nullptr; object = object->Next())
        names.push_back(object->GetName());
    std::set<uint64_t> before;
    CollectIds(document.LiveRoot(), before);
    document.PasteClipboard();
    if (!keepNames)
        return;
    // The pasted objects are the new top-level ones, in the clipboard's order.
    size_t next = 0;
    RenameNew(document.LiveRoot(), before, names, next);
}
