// The texts check of a window: no text it shows in one language comes from the other language's
// side of the text tables, whether taken from the table or written into the code, nor is one of
// Qt's own texts (standard buttons, file dialogs, field menus) of the other language. A text is
// judged by the tables and Qt's texts alone: it is foreign when the whole of it is a text of the
// other language only, or when one of its words occurs only in the other language's texts. Texts that read alike in both
// languages (units, "G-Code", numbers, names of things) and words no table holds (the names a user
// or a file gives) are never foreign.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QString;
class QWidget;

// Why the text, shown in the interface language (0 German, 1 English), is of the other language:
// the whole text or each foreign word, one line each; empty when it is not.
std::vector<std::string> ForeignParts(const QString& text, int32_t language);

// Every text the window shows that is of the other language, with the control that shows it: its
// title, the texts, tips and entries of its controls (every page of a tab control and stack,
// whichever is current), read-only texts, and its menus with their submenus. The fields hold values
// (numbers, names) and are not read.
std::vector<std::string> ForeignTexts(QWidget& window, int32_t language);
