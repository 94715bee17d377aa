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
// Menus, other popups and the pages of tab bars are recorded too (InstallMenuAndPageProbe), so that a test waits
// for the menu or page it asked for instead of sleeping:
//   menu<TAB>shown|hidden<TAB><title without its access-key marks><TAB><x> <y> <width> <height>
//   popup<TAB>shown|hidden<TAB><x> <y> <width> <height>   (any other popup window, such as a
//                                                        colour picker's)
//   page<TAB><tab text>
// A page line is written when a tab bar's current tab changes (after the program has shown the
// tab's page), when a click on the tab bar ends, and once for its current tab when the tab bar
// first shows.
#pragma once

class QApplication;
class QDialog;

// Appends the record of the dialog with the event ("shown" or "closed") when the probe is on.
void RecordDialogForProbe(const QDialog& dialog, const char* event);
// Records every menu, popup and tab page of the application as above when the probe is on; nothing
// otherwise. The filter lives as long as the application.
void InstallMenuAndPageProbe(QApplication& application);
