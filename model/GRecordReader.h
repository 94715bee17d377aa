// Reading the keyword text formats (native documents, settings files, the controller
// configuration) from a C stream: keyword tokens and keys, searches for a keyword, quoted and
// braced texts, numbers and counts.
//
// Streams are opened and closed by the caller. Positions are ftell offsets from the start of the
// stream; a reader that rewinds returns to the offset ftell gave before its first read. White
// space is IsTextSpace. Numbers are read in the "C" conventions ('.' as the decimal point)
// whatever the process locale. Nothing here reports an error other than through its result:
// the end of the stream gives an empty text, false or 0, as each reader says.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Longest key or value token of a record (keys such as "flags", "cmd_spin_on").
inline constexpr size_t kRecordKeyMaxLength = 31;
// Longest keyword token, its number sign included ("#CNCCONFIG").
inline constexpr size_t kRecordKeywordMaxLength = 255;

enum class GTokenStatus : uint8_t {
    Ok = 0,
    EndOfStream = 1, // no token before the end of the stream
    TooLong = 2,     // the token exceeded its limit: an error of the record being read
};

// One token read from a stream.
struct GRecordToken {
    GTokenStatus status = GTokenStatus::EndOfStream;
    // Ok: the token. TooLong: its first `limit` characters (the rest of the token has been read
    // and dropped, so the stream stands after it). EndOfStream: empty.
    std::string text;

    bool IsOk() const { return status == GTokenStatus::Ok; }
    // True only for a complete token equal to `word`.
    bool Is(std::string_view word) const { return status == GTokenStatus::Ok && text == word; }
};

// ---- Tokens and keywords -----------------------------------------------------------------

// Skips everything up to the next '#', then white space after it (a '#', a blank and "MODEL"
// give "#MODEL"), and returns the '#' joined to the characters up to the next white space, which
// is consumed too. A lone '#' at the end of the stream gives "#". Tokens longer than
// kRecordKeywordMaxLength are TooLong.
GRecordToken ReadKeywordToken(FILE* stream);

// Reads one keyword token and compares it with the name ('#' put in front unless the name has
// one). True leaves the stream after the token; on a mismatch or at the end of the stream the
// stream goes back to where it was and the result is false.
bool ExpectKeyword(FILE* stream, std::string_view name);

// Searches forward for the keyword ('#' put in front unless the name has one) at the current
// nesting level: every "#BEGIN" ... "#END" block is passed over whole, blocks inside blocks
// included. A "#BEGIN" that no "#END" closes counts as an ordinary token, so the tokens after it
// are searched. True leaves the stream just after the keyword; false (not found before the end
// of the stream) puts the stream back where it was. Takes at most two passes over the stream,
// however the blocks nest.
bool FindKeyword(FILE* stream, std::string_view name);

// One token (a maximal run of non-white-space) after white space, at most `maxLength`
// characters; the white space after it stays in the stream.
GRecordToken ReadWord(FILE* stream, size_t maxLength = kRecordKeyMaxLength);

// ---- Texts -------------------------------------------------------------------------------

// Skips to the next '"' and returns the text up to the closing '"'. A backslash protects the
// character after it: both are kept as they stand (UnescapeString turns them back). The end of
// the stream before the opening quote gives an empty text; inside the text it ends the text.
// The text grows as far as the stream goes.
std::string ReadQuotedString(FILE* stream);
// The same for embedded image data, which is large: more room is reserved at the start.
std::string ReadQuotedStringImage(FILE* stream);
// ReadQuotedString followed by UnescapeString: the text that WriteQuotedText wrote.
std::string ReadQuotedText(FILE* stream);

// ReadQuotedText decoded as every reader of files decodes names (DecodeFileText): UTF-8 as it
// stands, Windows-1252 converted, cut at an embedded NUL.
std::string ReadQuotedName(FILE* stream);

// Skips to the next '{' and returns everything up to the next '}' (no escapes). The end of the
// stream before the '{' gives an empty text; inside the text it ends the text.
std::string ReadBracedText(FILE* stream);
// The same, except that a backslash protects the character after it (both are kept), so that a
// closing brace in the braced form of a text (EscapeBracedText) does not end it.
std::string ReadBracedTextEscaped(FILE* stream);

// ---- Numbers -----------------------------------------------------------------------------
// Each reads one number after white space, in the syntax of the scanf conversion named, and
// returns 0 (false) when there is none, at the end of the stream, or when the value does not fit
// the result type. The character after the number stays in the stream.

uint32_t ReadHexLong(FILE* stream);  // hexadecimal, 32-bit fields such as colours
uint32_t ReadHex(FILE* stream);      // hexadecimal, "%X"
uint64_t ReadHex64(FILE* stream);    // hexadecimal at full 64-bit width, for object ids
uint32_t ReadUnsigned(FILE* stream); // "%u"
int32_t ReadInt(FILE* stream);       // "%d"
bool ReadBool(FILE* stream);         // "%d", true when not 0
float ReadFloat(FILE* stream);       // "%f"
double ReadDouble(FILE* stream);     // "%lf"

// A decimal count that is about to size something: its value when the stream holds an integer
// within [minCount, maxCount], else nothing (the number, if any, has been read).
std::optional<int32_t> ReadCount(FILE* stream, int32_t minCount, int32_t maxCount);

// ---- Record sections ---------------------------------------------------------------------

// A callable taking a key, referred to without being copied: the handler of a record section,
// which is called for every key of every record read, so it must cost no allocation. It only
// refers to the callable, which must outlive it (a lambda passed as an argument does).
class GRecordKeyHandler {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, GRecordKeyHandler>) GRecordKeyHandler(F&& handler)
        : callable_(const_cast<void*>(static_cast<const void*>(std::addressof(handler)))),
          call_([](void* callable, const std::string& key) {
              (*static_cast<std::remove_reference_t<F>*>(callable))(key);
          }) {}

    void operator()(const std::string& key) const { call_(callable_, key); }

private:
    void* callable_;
    void (*call_)(void*, const std::string&);
};

// Reads the labelled section of a record: tokens of at most kRecordKeyMaxLength characters are
// handed to `onKey` (which reads the key's value from the stream, or nothing for a key it does
// not know) until the end of the stream or a token that starts with '#', before which the
// stream is put back. A token longer than a key is passed over. False when there was one.
bool ReadRecordSection(FILE* stream, GRecordKeyHandler onKey);
