// Save, Save As, Save All, the question before closing, numbered revisions.
#include "app/frame/DocumentSaving.h"

#include <filesystem>
#include <system_error>

#include "app/AppTexts.h"
#include "app/NumberedName.h"
#include <QWidget>

#include "app/document/QuillmarDoc.h"
#include "app/frame/Autosaver.h"
#include "model/ProgramOptions.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

namespace {

// Carries its dot because it is appended to names and passed to ReplaceExtension; the dialog
// request below takes the same extension without one.
const std::string kNativeExtension = ".riro";

// The error_code overload reports a failed lookup as false instead of throwing, so a path that
// cannot be examined counts as not there.
bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The save dialog, opening on the drawing's file when it has one; the chosen path, with ".riro"
// when it was given no extension, or empty. The chosen folder is kept for the next drawing.
std::string AskSavePath(const SavingServices& services, const QuillmarDoc& document, std::string proposed) {
    FileDialogRequest request{std::string(), std::string(AppText(AppStringId::FilterNative)), "riro",
                              std::move(proposed)};
    request.folder = services.drawings.StartFolder(document.PathName());
    const std::optional<std::string> chosen = services.files.Save(request);
    // No choice gives the empty string, which all callers take as "not saved" and never pass on to
    // SaveDocumentTo.
    if (!chosen)
        return {};
    std::string path = *chosen;
    // Only a name without an extension is completed here. A chosen plan.dxf is returned as it is,
    // and SaveDocumentTo later makes it plan(dxf).riro.
    if (PathExtensionStart(path) == std::string::npos)
        path += kNativeExtension;
    // A folder that could not be kept does not stop the save: the path is still returned. The
    // callback is tested first because calling an empty std::function throws.
    if (const bool written = services.drawings.Keep(path); !written && services.settingsWritten)
        services.settingsWritten(written);
    return path;
}

} // namespace

// Counts the stem up at least once, so a path that has a file name is never its own revision, even
// when it is free. The stem carries over between rounds: with part.riro and part_V1.riro on disk,
// part gives part_V1, which exists, then part_V2, and part_V2.riro is returned.
std::string RevisedPath(const std::string& path, const std::function<bool(const std::string&)>& exists) {
    const std::string::size_type dot = PathExtensionStart(path);
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    std::string revised = path;
    do {
        stem = NextNumberedName(stem);
        revised = stem + extension;
    } while (exists(revised));
    return revised;
}

// Takes the path by value: it is rewritten below, and callers pass the document's own path, which
// SetPathName replaces.
bool SaveDocumentTo(QuillmarDoc& document, std::string path, const SavingServices& services) {
    GKernovaActivation active(document);
    document.StartSelectTool(ToolMode::ThenSelect);
    const std::string& folder = services.autosaves.Folder();
    // The test for an empty folder is needed because find of an empty string succeeds at 0 in
    // every path, which would refuse every save.
    if (!folder.empty() && path.find(folder) != std::string::npos) {
        const AppStringId id = AppStringId::AutoSaveFolderRefused;
        services.messages.Show(static_cast<int32_t>(id), std::string(AppText(id)), MessageButtons::OkCancel,
                               MessageIcon::Question);
        return false;
    }
    path = StripModifiedMark(path);
    ReplaceExtension(path, kNativeExtension);
    const GFileWrite saved = document.SaveDocument(path);
    // An incomplete write returns before the path, the title and the autosave are touched, so the
    // document keeps its old name and its autosave file remains.
    if (!saved.IsComplete()) {
        const AppStringId id = AppStringId::SaveFailed;
        services.messages.Show(static_cast<int32_t>(id), std::string(AppText(id)) + saved.Message(),
                               MessageButtons::Ok, MessageIcon::Warning);
        document.UpdateModifiedMark();
        return false;
    }
    document.StartSelectTool(ToolMode::ThenSelect);
    document.SetPathName(path);
    document.UpdateTitleFromPath();
    document.Refresh(RefreshKind::Select, 0);
    // Comes last, once the complete file is written, because until then the autosave may hold the
    // only copy of the changes.
    services.autosaves.Discard(document);
    return true;
}

bool SaveDocument(QuillmarDoc& document, const SavingServices& services) {
    document.StartSelectTool(ToolMode::ThenSelect);
    // A number is taken only when the document's file is really on disk; a path whose file is gone
    // is written again under its own name.
    if (gProgramOptions.revise && !document.PathName().empty() && FileExists(document.PathName()))
        document.SetPathName(RevisedPath(document.PathName(), FileExists));
    bool saved = false;
    if (document.PathName().empty()) {
        const std::string path = AskSavePath(services, document, document.GetPlainTitle() + kNativeExtension);
        saved = !path.empty() && SaveDocumentTo(document, path, services);
    } else {
        saved = SaveDocumentTo(document, document.PathName(), services);
    }
    document.UpdateTitleFromPath();
    return saved;
}

bool SaveDocumentAs(QuillmarDoc& document, const SavingServices& services) {
    document.StartSelectTool(ToolMode::ThenSelect);
    std::string proposed = StripModifiedMark(document.PathName());
    if (proposed.empty())
        proposed = document.GetPlainTitle();
    ReplaceExtension(proposed, kNativeExtension);
    const std::string path = AskSavePath(services, document, proposed);
    const bool saved = !path.empty() && SaveDocumentTo(document, path, services);
    document.UpdateModifiedMark();
    return saved;
}

bool SaveAllDocuments(const std::vector<QuillmarDoc*>& documents, const SavingServices& services) {
    bool all = true;
    // The save stands before "&& all" so that short-circuiting cannot skip it: after one failure
    // the remaining documents are still saved.
    for (QuillmarDoc* document : documents)
        all = SaveDocument(*document, services) && all;
    return all;
}

bool SaveModified(QuillmarDoc& document, const SavingServices& services, ClosingReason reason) {
    if (!document.IsModified())
        return true;
    const AppStringId question =
        reason == ClosingReason::Drawing ? AppStringId::NotSavedAfterClose : AppStringId::NotSavedAfter;
    const std::string text = std::string(AppText(AppStringId::NotSavedBefore)) + document.GetPlainTitle() +
                             std::string(AppText(question));
    const MessageAnswer answer =
        services.messages.Show(static_cast<int32_t>(AppStringId::NotSavedBefore), text,
                               MessageButtons::YesNoCancel, MessageIcon::Question);
    if (answer == MessageAnswer::No)
        return true;
    // Any answer other than Yes or No keeps the document open, as Cancel does.
    if (answer != MessageAnswer::Yes)
        return false;
    std::string name = document.PathName();
    if (!name.empty()) {
        ReplaceExtension(name, kNativeExtension);
        // Goes straight to SaveDocumentTo, so the `revise` option takes no new number here. A
        // refused or failed save returns false and the document stays open.
        return SaveDocumentTo(document, name, services);
    }
    const std::string path = AskSavePath(services, document, std::string());
    return !path.empty() && SaveDocumentTo(document, path, services);
}
