// A test hook of the whole-program tests, which drive the program with xdotool and cannot see
// Qt's object names: while the environment variable QUILLMAR_DIALOG_PROBE names a file, every
// ControlDialog appends to it, when it shows and again when it closes, its title, its screen
// rectangle and each control's id, screen rectangle and value:
//   dialog<TAB>shown|closed<TAB><title><TAB><x> <y> <width> <height>
//   control<TAB><id><TAB><x> <y> <width> <height><TAB><visible 0|1><TAB><enabled 0|1><TAB><value>
//   end
// The dialog's rectangle is its frame's; a value is an edit's text, a check or radio button's
// 0 or 1, a combo box's current text, a push button's text; tabs and line breaks in it become
// blanks. Without the variable nothing is written.
#pragma once

class QDialog;

// Appends the record of the dialog with the event ("shown" or "closed") when the probe is on.
void RecordDialogForProbe(const QDialog& dialog, const char* event);
