// What the document's property dispatcher needs of an object property dialog, and the
// registration through which the dialog libraries (which sit above the application) make their
// dialogs known to it once at start-up.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QPoint>

class DialogRunner;
class GCNCKernova;
class GObject;

// What an OK changes in the document beside the object. The dispatcher applies it in the same
// undo step as the edited object, so that undo and redo take both together.
struct DocumentChanges {
    std::optional<std::string> material; // the document's new material
};

// One modal run of a property dialog over a parentless copy of an object. The dialog receives the
// copy, shows it, and on OK writes what the user changed into the copy (never into the model);
// Cancel writes nothing. The dispatcher places it, runs it and reads the outcome.
class ObjectEditDialog {
public:
    virtual ~ObjectEditDialog() = default;

    // The screen point for the dialog's top-left corner (the pointer plus ten pixels); the dialog
    // keeps itself inside the screen when it shows.
    virtual void SetTopLeft(QPoint screenPoint) = 0;
    // Whether the geometry and attribute frame can be edited (false for generated objects).
    virtual void SetGeometryFrameEnabled(bool enabled) = 0;
    // Runs the dialog modally; true when it ended with OK.
    virtual bool Run(DialogRunner& runner) = 0;
    // OK wrote something into the object.
    virtual bool Changed() const = 0;
    // Extra result bits (4, 8, 16) the operator dialogs pass on; 0 for every other dialog.
    virtual int ResultFlags() const { return 0; }
    // The object the dialog holds after the run: the copy it was given, or the object that
    // replaced it (a text whose kind changed). The caller owns it afterwards.
    virtual std::unique_ptr<GObject> TakeObject() = 0;
    // What OK changed in the document beside the object; nothing for most dialogs.
    virtual DocumentChanges TakeDocumentChanges() { return {}; }
    // After OK, the commit step of the outermost opener: the program data the dialog edited in
    // copies of its own (the CNC editors' technology) become the program's. Most dialogs edit
    // none and do nothing here.
    virtual void CommitProgramData() {}
};

// Makes the dialog of one dispatcher row for the model and the copy (the dialog takes the copy).
using ObjectDialogFactory =
    std::function<std::unique_ptr<ObjectEditDialog>(GCNCKernova& model, std::unique_ptr<GObject> object)>;

// The dialogs of the dispatcher's rows, by the row's template id (ObjectDialogIds.h). The program
// registers every dialog library's factories once at start-up; a row whose id has no factory opens
// no dialog and answers 0.
class ObjectDialogRegistry {
public:
    // A second registration of the same id replaces the first.
    void Register(int templateId, ObjectDialogFactory factory);
    // Null when the id has no factory.
    const ObjectDialogFactory* Find(int templateId) const;
    // The ids that have a factory (as Find sees them), in the order of their first registration.
    std::vector<int> Ids() const;

    // The program's registry, filled at start-up.
    static ObjectDialogRegistry& Program();

private:
    std::vector<std::pair<int, ObjectDialogFactory>> factories_;
};
