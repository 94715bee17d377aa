// What the controller configuration dialogs do with their controls by id: ticks, texts shown and
// read as a configuration stores them, controls shown or enabled in groups, and the captions of a
// group taken from one text of words split by '|'.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "app/AppTexts.h"
#include "app/DialogBinderRows.h"
#include "app/DialogTable.h"
#include "dialogs/cnc/CncDialogTexts.h"

class CNCConfig;
class ControlDialog;
class MessageService;

// The short names the tables of these dialogs use.
namespace ConfigTable {
using S = CncDialogStringId;
inline constexpr ControlKind kLabel = ControlKind::Label;
inline constexpr ControlKind kEdit = ControlKind::Edit;
inline constexpr ControlKind kValue = ControlKind::ValueEdit;
inline constexpr ControlKind kCheck = ControlKind::CheckBox;
inline constexpr ControlKind kRadio = ControlKind::RadioButton;
} // namespace ConfigTable

// Whether the user-interface level is Lite, which hides the tool change, the changer and the beam.
bool IsLiteLevel();

bool IsChecked(const ControlDialog& dialog, int id);
void SetChecked(ControlDialog& dialog, int id, bool checked);
void ShowControls(ControlDialog& dialog, std::initializer_list<int> ids, bool shown);
void EnableControls(ControlDialog& dialog, std::initializer_list<int> ids, bool enabled);

// An edit's (or an editable combo's) text, and a text shown in one.
std::string ControlText(const ControlDialog& dialog, int id);
void SetControlText(ControlDialog& dialog, int id, std::string_view text);
// Sets the caption of a control (label, box, button).
void SetCaption(ControlDialog& dialog, int id, std::string_view text);
// The n-th word of a text whose words are split by '|'; empty beyond the last.
std::string CaptionWord(AppStringRef id, int n);

// Reads a text a program takes: `code` texts are stored with trimmed lines and without empty
// ones; every text is checked for what would break the program (a NUL byte, a line over 255
// characters). A refused text is told through `messages`, the edit takes the focus and the target
// keeps its value; false then.
bool ReadProgramText(ControlDialog& dialog, int id, MessageService& messages, bool code, std::string& target);
// The last check of an OK: true when every text of the edited configuration can be stored as its
// file's reader takes it back (ConfigTextProblem, as when the configuration is saved or the
// machine list applied); else the message names the field and why, and false.
bool ConfigTextsStorable(const CNCConfig& edited, MessageService& messages);
