// G-code macros of a controller configuration: the macro record, its singly linked list, the
// normalisation of code texts and the "#MACROS" block of the configuration files.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "model/GSettingsRead.h"

// One macro: a name that begins with "@" when set through SetName, its code (normalised: trimmed
// lines, no empty lines, one line feed between lines) and whether the origin text follows the code
// when it is expanded. A node owns the nodes after it; a configuration owns its list through the
// first node.
class CNCMacro {
public:
    // Empty name and code, origin set.
    CNCMacro() = default;
    // The code is normalised; the name is taken as given.
    CNCMacro(std::string_view name, std::string_view code, bool origin);
    // Name, code and origin; the copy is alone (no next node).
    CNCMacro(const CNCMacro& other);
    CNCMacro& operator=(const CNCMacro&) = delete;
    // Destroys the nodes after this one too, one after the other (no recursion, however long).
    ~CNCMacro();

    const std::string& Name() const { return name_; }
    const std::string& Code() const { return code_; }
    bool Origin() const { return origin_; }
    const CNCMacro* Next() const { return next_.get(); }
    CNCMacro* Next() { return next_.get(); }

    // Stores the text, with "@" put in front unless it begins with one.
    void SetName(std::string_view name);
    // Stores the text normalised (CNCNormalizeCodeLines, cncconfig/CNCCodeText.h).
    void SetCode(std::string_view code);
    void SetOrigin(bool origin) { origin_ = origin; }
    // Links `next` after this node and hands back the nodes that followed until now.
    std::unique_ptr<CNCMacro> SetNext(std::unique_ptr<CNCMacro> next);

    // The first node from `head` on whose name equals `name` exactly (case counts), or null.
    static const CNCMacro* FindByName(const CNCMacro* head, std::string_view name);
    // A deep copy of the list from `head` on, in the same order; null for null.
    static std::unique_ptr<CNCMacro> CloneList(const CNCMacro* head);
    // Unlinks and destroys `node` (a node of the list); returns the new head. A node that is not
    // in the list leaves it unchanged.
    static std::unique_ptr<CNCMacro> RemoveFromList(std::unique_ptr<CNCMacro> head, const CNCMacro* node);

    // Reads one entry after its "#MACRO" keyword: "name" and a quoted text (the name as written,
    // no "@" added), "origin" and an integer (not 0 sets the flag), "code" and the code between
    // braces; other words are passed over; a word that begins with "#" is left in the stream and
    // ends the entry.
    // False on a problem of a value (the reader keeps it).
    [[nodiscard]] bool Read(GSettingsReader& reader);
    // Writes the entry "#MACRO", name, origin and code. The name is escaped within its quotes, and
    // a backslash or closing brace in the code is protected by a backslash, so that every macro
    // reads back as it was. True when every byte reached the stream.
    [[nodiscard]] bool Write(FILE* stream) const;

private:
    std::string name_;
    std::string code_;
    bool origin_ = true;
    std::unique_ptr<CNCMacro> next_;
};

// Searches forward for "#MACROS" (passing over "#BEGIN" ... "#END" blocks) and reads its entries up
// to and including the block's "#END" into `macros` (null for a block without macros). Entries
// of the older form, a keyword "#NAME" with an optional "origin" flag and the raw code up to the
// next "#", become macros named "@NAME". No block ahead (the stream is then where it was), a
// value that is no value of its key and a block that the end of the file cuts before its "#END"
// are problems; `macros` is then left as it was.
GSettingsRead CNCMacroListRead(FILE* stream, std::unique_ptr<CNCMacro>& macros);
// The same within a read in progress; false on a problem, which the reader keeps.
[[nodiscard]] bool CNCMacroListRead(GSettingsReader& reader, std::unique_ptr<CNCMacro>& macros);

// Writes the block "#MACROS", the entries in list order and the block's closing "#END" (the only
// "#END" that follows the macros: the configuration block ends with it too). True when every byte
// reached the stream.
[[nodiscard]] bool CNCMacroListWrite(FILE* stream, const CNCMacro* head);
