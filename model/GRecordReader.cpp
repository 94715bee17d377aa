// Token, text and number readers of the keyword text formats.
#include "model/GRecordReader.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "model/GTextCut.h"
#include "model/GTextEscape.h"
#include "model/TextEncoding.h"

namespace {

// Room reserved before a text is read character by character. Quoted texts are mostly short
// names, which fit the string's own storage: reserving would allocate for every record read.
constexpr size_t kQuotedReserve = 0;
constexpr size_t kImageReserve = 4096;
constexpr size_t kBracedReserve = 1024;

// The next character of a stream, or EOF. Streams are read by one thread at a time (the
// documents on the user-interface thread), so the per-character lock is left out where the
// platform offers that.
inline int NextChar(FILE* stream) {
#if defined(__unix__)
    return getc_unlocked(stream);
#else
    return std::fgetc(stream);
#endif
}

bool IsDecimalDigit(int c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(int c) {
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The first character after white space, or EOF.
int SkipSpace(FILE* stream) {
    int c = NextChar(stream);
    while (c != EOF && IsTextSpace(c))
        c = NextChar(stream);
    return c;
}

std::string KeywordOf(std::string_view name) {
    std::string keyword;
    if (name.empty() || name.front() != '#')
        keyword.push_back('#');
    keyword.append(name);
    return keyword;
}

// Appends characters from `c` on up to the next white space or the end of the stream, keeping
// at most `limit` characters in `token`; returns the character that ended the token (EOF or
// the white space, already taken from the stream).
int TakeToken(FILE* stream, int c, size_t limit, GRecordToken& token) {
    token.status = GTokenStatus::Ok;
    while (c != EOF && !IsTextSpace(c)) {
        if (token.text.size() < limit)
            token.text.push_back(static_cast<char>(c));
        else
            token.status = GTokenStatus::TooLong;
        c = NextChar(stream);
    }
    return c;
}

// The text between the next `open` and the following `close`; with `escapes` a backslash keeps
// the character after it from closing the text.
std::string ReadDelimited(FILE* stream, int open, int close, bool escapes, size_t reserve) {
    int c = NextChar(stream);
    while (c != EOF && c != open)
        c = NextChar(stream);
    if (c == EOF)
        return {};
    std::string text;
    text.reserve(reserve);
    for (c = NextChar(stream); c != EOF && c != close; c = NextChar(stream)) {
        text.push_back(static_cast<char>(c));
        if (escapes && c == '\\') {
            c = NextChar(stream);
            if (c == EOF)
                break;
            text.push_back(static_cast<char>(c));
        }
    }
    return text;
}

// White space that ReadRecordSection keeps for ungetc; after a longer run it seeks back.
constexpr size_t kPutBackLimit = 32;

// Puts the character `last`, and the `spaceCount` characters of white space read before it,
// back into the stream, so that it stands where it stood before the white space. The space is
// put back by ungetc when it is all in `space` and the stream takes it, else sought back to.
void PutBack(FILE* stream, int last, const char* space, size_t spaceCount) {
    const long after = std::ftell(stream);
    if (spaceCount <= kPutBackLimit && std::ungetc(last, stream) != EOF) {
        size_t i = spaceCount;
        while (i > 0 && std::ungetc(static_cast<unsigned char>(space[i - 1]), stream) != EOF)
            --i;
        if (i == 0)
            return;
    }
    std::fseek(stream, after - static_cast<long>(spaceCount) - 1, SEEK_SET);
}

enum class NumberSyntax { Decimal, Hexadecimal, Floating };

// The characters of one number, kept without allocating unless the number is longer than
// any that is written.
class NumberText {
public:
    void push_back(char c) {
        if (spill_.empty() && size_ < sizeof inline_) {
            inline_[size_++] = c;
            return;
        }
        if (spill_.empty())
            spill_.assign(inline_, size_);
        spill_.push_back(c);
    }
    operator std::string_view() const { return spill_.empty() ? std::string_view(inline_, size_) : spill_; }

private:
    char inline_[64];
    size_t size_ = 0;
    std::string spill_;
};

// The characters of one number after white space in the syntax of the matching scanf
// conversion (an optional sign; "0x" before hexadecimal digits; a fraction and an exponent for
// floating numbers). The character that ends the number goes back into the stream.
NumberText CollectNumber(FILE* stream, NumberSyntax syntax) {
    NumberText text;
    int c = SkipSpace(stream);
    const auto take = [&] {
        text.push_back(static_cast<char>(c));
        c = NextChar(stream);
    };
    if (c == '+' || c == '-')
        take();
    switch (syntax) {
    case NumberSyntax::Decimal:
        while (IsDecimalDigit(c))
            take();
        break;
    case NumberSyntax::Hexadecimal:
        if (c == '0') {
            take();
            if (c == 'x' || c == 'X')
                take();
        }
        while (IsHexDigit(c))
            take();
        break;
    case NumberSyntax::Floating: {
        bool hasDigits = false;
        while (IsDecimalDigit(c)) {
            take();
            hasDigits = true;
        }
        if (c == '.') {
            take();
            while (IsDecimalDigit(c)) {
                take();
                hasDigits = true;
            }
        }
        if (hasDigits && (c == 'e' || c == 'E')) {
            take();
            if (c == '+' || c == '-')
                take();
            while (IsDecimalDigit(c))
                take();
        }
        break;
    }
    }
    if (c != EOF)
        std::ungetc(c, stream);
    return text;
}

// The value of collected digits in the given base when it fits T; a '-' sign fits no unsigned
// type except for the value 0.
template <typename T> std::optional<T> ParseUnsigned(std::string_view text, int base) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (base == 16 && text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // "0x" without digits after it reads as the number 0, as scanf reads it.
        text.remove_prefix(text.size() == 2 ? 1 : 2);
    }
    T value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

std::optional<int32_t> ParseInt(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

template <typename T> T ParseFloating(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : T(0);
}

} // namespace

// ---- Tokens and keywords -----------------------------------------------------------------

GRecordToken ReadKeywordToken(FILE* stream) {
    GRecordToken token;
    int c = NextChar(stream);
    while (c != EOF && c != '#')
        c = NextChar(stream);
    if (c == EOF)
        return token;
    token.text.push_back('#');
    TakeToken(stream, SkipSpace(stream), kRecordKeywordMaxLength, token);
    return token;
}

bool ExpectKeyword(FILE* stream, std::string_view name) {
    const long start = std::ftell(stream);
    if (ReadKeywordToken(stream).Is(KeywordOf(name)))
        return true;
    std::fseek(stream, start, SEEK_SET);
    return false;
}

bool FindKeyword(FILE* stream, std::string_view name) {
    const long start = std::ftell(stream);
    const std::string target = KeywordOf(name);
    // Positions just after the "#BEGIN"s known to have no "#END"; they grow in stream order.
    std::vector<long> unclosedBegins;
    for (;;) {
        // Positions after the "#BEGIN"s of the blocks being passed over, innermost last.
        std::vector<long> openBlocks;
        for (;;) {
            const GRecordToken token = ReadKeywordToken(stream);
            if (token.status == GTokenStatus::EndOfStream)
                break;
            if (openBlocks.empty() && token.Is(target))
                return true;
            if (token.Is("#BEGIN")) {
                const long afterBegin = std::ftell(stream);
                if (!std::binary_search(unclosedBegins.begin(), unclosedBegins.end(), afterBegin))
                    openBlocks.push_back(afterBegin);
            } else if (token.Is("#END") && !openBlocks.empty()) {
                openBlocks.pop_back();
            }
        }
        if (openBlocks.empty())
            break;
        // Every "#END" closes the nearest open "#BEGIN" before it, so the blocks still open at
        // the end of the stream are exactly the unclosed ones. Treated as ordinary tokens, they
        // leave the tokens after the first of them at the searched level: search those again.
        // The second pass meets no unclosed block, so a deep pile of them costs no more.
        unclosedBegins.insert(unclosedBegins.end(), openBlocks.begin(), openBlocks.end());
        std::fseek(stream, openBlocks.front(), SEEK_SET);
    }
    std::fseek(stream, start, SEEK_SET);
    return false;
}

GRecordToken ReadWord(FILE* stream, size_t maxLength) {
    GRecordToken token;
    const int first = SkipSpace(stream);
    if (first == EOF)
        return token;
    const int end = TakeToken(stream, first, maxLength, token);
    if (end != EOF)
        std::ungetc(end, stream);
    return token;
}

// ---- Texts -------------------------------------------------------------------------------

std::string ReadQuotedString(FILE* stream) {
    return ReadDelimited(stream, '"', '"', true, kQuotedReserve);
}
std::string ReadQuotedStringImage(FILE* stream) {
    return ReadDelimited(stream, '"', '"', true, kImageReserve);
}
std::string ReadQuotedText(FILE* stream) {
    return UnescapeString(ReadQuotedString(stream));
}
std::string ReadQuotedName(FILE* stream) {
    return DecodeFileText(ReadQuotedText(stream));
}
std::string ReadBracedText(FILE* stream) {
    return ReadDelimited(stream, '{', '}', false, kBracedReserve);
}
std::string ReadBracedTextEscaped(FILE* stream) {
    return ReadDelimited(stream, '{', '}', true, kBracedReserve);
}

// ---- Numbers -----------------------------------------------------------------------------

uint32_t ReadHexLong(FILE* stream) {
    return ReadHex(stream);
}

uint32_t ReadHex(FILE* stream) {
    return ParseUnsigned<uint32_t>(CollectNumber(stream, NumberSyntax::Hexadecimal), 16).value_or(0);
}

uint64_t ReadHex64(FILE* stream) {
    return ParseUnsigned<uint64_t>(CollectNumber(stream, NumberSyntax::Hexadecimal), 16).value_or(0);
}

uint32_t ReadUnsigned(FILE* stream) {
    return ParseUnsigned<uint32_t>(CollectNumber(stream, NumberSyntax::Decimal), 10).value_or(0);
}

int32_t ReadInt(FILE* stream) {
    return ParseInt(CollectNumber(stream, NumberSyntax::Decimal)).value_or(0);
}

bool ReadBool(FILE* stream) {
    return ReadInt(stream) != 0;
}

float ReadFloat(FILE* stream) {
    return ParseFloating<float>(CollectNumber(stream, NumberSyntax::Floating));
}

double ReadDouble(FILE* stream) {
    return ParseFloating<double>(CollectNumber(stream, NumberSyntax::Floating));
}

std::optional<int32_t> ReadCount(FILE* stream, int32_t minCount, int32_t maxCount) {
    const std::optional<int32_t> count = ParseInt(CollectNumber(stream, NumberSyntax::Decimal));
    if (!count || *count < minCount || *count > maxCount)
        return std::nullopt;
    return count;
}

// ---- Record sections ---------------------------------------------------------------------

bool ReadRecordSection(FILE* stream, GRecordKeyHandler onKey) {
    bool wellFormed = true;
    GRecordToken token;
    for (;;) {
        // The white space before the next token is kept, so that a '#' token can be put back
        // with it by ungetc: a seek would cost a system call for every record read.
        char space[kPutBackLimit];
        size_t spaceCount = 0;
        int c = NextChar(stream);
        for (; c != EOF && IsTextSpace(c); c = NextChar(stream)) {
            if (spaceCount < kPutBackLimit)
                space[spaceCount] = static_cast<char>(c);
            ++spaceCount;
        }
        if (c == EOF)
            return wellFormed;
        if (c == '#') {
            PutBack(stream, c, space, spaceCount);
            return wellFormed;
        }
        token.text.clear();
        const int end = TakeToken(stream, c, kRecordKeyMaxLength, token);
        if (end != EOF)
            std::ungetc(end, stream);
        if (token.status == GTokenStatus::TooLong) {
            wellFormed = false;
            continue;
        }
        onKey(token.text);
    }
}
