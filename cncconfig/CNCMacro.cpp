// Macro records, their list and the "#MACROS" block.
#include "cncconfig/CNCMacro.h"

#include "cncconfig/CNCBlockWords.h"
#include "cncconfig/CNCCodeText.h"

#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GTextEscape.h"
#include "model/TextEncoding.h"

namespace {

// Appends `node` at the end of the list whose last node is `*tail` (or that is empty when
// `*head` is null) and moves the tail.
void Append(std::unique_ptr<CNCMacro>& head, CNCMacro*& tail, std::unique_ptr<CNCMacro> node) {
    CNCMacro* added = node.get();
    if (tail == nullptr)
        head = std::move(node);
    else
        tail->SetNext(std::move(node));
    tail = added;
}

// The raw code of an older-form entry: everything up to the next '#', which stays in the stream.
std::string ReadRawCode(FILE* stream) {
    std::string code;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
        if (c == '#') {
            std::ungetc(c, stream);
            break;
        }
        code.push_back(static_cast<char>(c));
    }
    return code;
}

// An entry of the older form, its keyword "#NAME" already read: an optional "origin" and its
// flag, then the raw code. Null for a keyword too long to be a name (its code is passed over) or
// on a problem.
std::unique_ptr<CNCMacro> ReadOlderEntry(GSettingsReader& reader, const GRecordToken& keyword) {
    FILE* stream = reader.Stream();
    bool origin = false;
    if (CNCTakeWord(stream, "origin") && !reader.ReadWithin("origin", origin))
        return nullptr;
    const std::string code = EnsureUtf8(ReadRawCode(stream));
    if (!keyword.IsOk())
        return nullptr;
    // The name is a text of the file like the code: single-byte names become UTF-8 here, so that
    // the name written back reads back the same.
    return std::make_unique<CNCMacro>("@" + DecodeFileText(keyword.text.substr(1)), code, origin);
}

} // namespace

CNCMacro::CNCMacro(std::string_view name, std::string_view code, bool origin)
    : name_(name), code_(code), origin_(origin) {
    CNCNormalizeCodeLines(code_);
}

CNCMacro::CNCMacro(const CNCMacro& other) : name_(other.name_), code_(other.code_), origin_(other.origin_) {}

CNCMacro::~CNCMacro() {
    std::unique_ptr<CNCMacro> rest = std::move(next_);
    while (rest)
        rest = std::move(rest->next_);
}

void CNCMacro::SetName(std::string_view name) {
    name_ = name;
    if (!name_.starts_with('@'))
        name_.insert(name_.begin(), '@');
}

void CNCMacro::SetCode(std::string_view code) {
    code_ = code;
    CNCNormalizeCodeLines(code_);
}

std::unique_ptr<CNCMacro> CNCMacro::SetNext(std::unique_ptr<CNCMacro> next) {
    std::swap(next_, next);
    return next;
}

const CNCMacro* CNCMacro::FindByName(const CNCMacro* head, std::string_view name) {
    for (const CNCMacro* node = head; node != nullptr; node = node->Next()) {
        if (node->Name() == name)
            return node;
    }
    return nullptr;
}

std::unique_ptr<CNCMacro> CNCMacro::CloneList(const CNCMacro* head) {
    std::unique_ptr<CNCMacro> copy;
    CNCMacro* tail = nullptr;
    for (const CNCMacro* node = head; node != nullptr; node = node->Next())
        Append(copy, tail, std::make_unique<CNCMacro>(node->Name(), node->Code(), node->Origin()));
    return copy;
}

std::unique_ptr<CNCMacro> CNCMacro::RemoveFromList(std::unique_ptr<CNCMacro> head, const CNCMacro* node) {
    if (node == nullptr || head == nullptr)
        return head;
    if (head.get() == node)
        return head->SetNext(nullptr);
    for (CNCMacro* previous = head.get(); previous->Next() != nullptr; previous = previous->Next()) {
        if (previous->Next() == node) {
            std::unique_ptr<CNCMacro> removed = previous->SetNext(nullptr);
            previous->SetNext(removed->SetNext(nullptr));
            break;
        }
    }
    return head;
}

bool CNCMacro::Read(GSettingsReader& reader) {
    FILE* stream = reader.Stream();
    while (!reader.Failed()) {
        const long position = std::ftell(stream);
        const GRecordToken word = ReadWord(stream);
        if (word.status == GTokenStatus::EndOfStream)
            break;
        if (word.text.front() == '#') {
            std::fseek(stream, position, SEEK_SET);
            break;
        }
        if (word.Is("name"))
            reader.Read("name", name_);
        else if (word.Is("origin"))
            reader.ReadWithin("origin", origin_);
        else if (word.Is("code"))
            SetCode(EnsureUtf8(UnescapeBracedText(ReadBracedTextEscaped(stream))));
    }
    return !reader.Failed();
}

bool CNCMacro::Write(FILE* stream) const {
    return WriteFormatted(stream, "#MACRO\n\t  name ") && WriteQuotedText(stream, name_) &&
           WriteFormatted(stream, "\n\torigin %d\n\t  code\n{\n", origin_ ? 1 : 0) &&
           WriteFormatted(stream, "%s", EscapeBracedText(code_).c_str()) && WriteFormatted(stream, "\n}\n");
}

bool CNCMacroListRead(GSettingsReader& reader, std::unique_ptr<CNCMacro>& macros) {
    FILE* stream = reader.Stream();
    const long start = std::ftell(stream);
    if (!FindKeyword(stream, "#MACROS")) {
        reader.FailAt(start, "no macro block (#MACROS) follows");
        return false;
    }
    std::unique_ptr<CNCMacro> head;
    CNCMacro* tail = nullptr;
    for (;;) {
        const GRecordToken keyword = ReadKeywordToken(stream);
        if (keyword.status == GTokenStatus::EndOfStream) {
            // Without its "#END" the block has swallowed whatever followed it (a changer block
            // would have become a macro of the older form).
            reader.Fail("the file ends inside the macro block (no #END)");
            return false;
        }
        if (keyword.Is("#END"))
            break;
        if (keyword.Is("#MACRO")) {
            auto macro = std::make_unique<CNCMacro>();
            if (!macro->Read(reader))
                return false;
            Append(head, tail, std::move(macro));
        } else if (auto older = ReadOlderEntry(reader, keyword)) {
            Append(head, tail, std::move(older));
        } else if (reader.Failed()) {
            return false;
        }
    }
    macros = std::move(head);
    return true;
}

GSettingsRead CNCMacroListRead(FILE* stream, std::unique_ptr<CNCMacro>& macros) {
    return GSettingsReadStream(stream, [&](GSettingsReader& reader) {
        // A false answer leaves its problem with the reader, whose outcome this gives.
        (void)CNCMacroListRead(reader, macros);
    });
}

bool CNCMacroListWrite(FILE* stream, const CNCMacro* head) {
    bool ok = WriteFormatted(stream, "#MACROS\n");
    for (const CNCMacro* node = head; node != nullptr && ok; node = node->Next())
        ok = node->Write(stream);
    return ok && WriteFormatted(stream, "#END\n");
}
