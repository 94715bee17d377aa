// The registration of the object property dialogs with the property dispatcher.
#pragma once

class ObjectDialogRegistry;

// Registers the factory of every object dialog this library holds under its template id; the
// program calls it once at start-up.
void RegisterObjectDialogs(ObjectDialogRegistry& registry);
