// The factory of a dialog that edits one object class: the dialog over the object, or null when
// the object is of another class.
#pragma once

#include <memory>

#include "app/document/ObjectEditDialog.h"
#include "model/GObject.h"

class GCNCKernova;

template <class Dialog, class Object>
std::unique_ptr<ObjectEditDialog> MakeDialogFor(GCNCKernova& model, std::unique_ptr<GObject> object) {
    if (dynamic_cast<Object*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<Dialog>(model, std::unique_ptr<Object>(static_cast<Object*>(object.release())));
}
