// Text encodings at the edges of the model: every string in memory is UTF-8, while older files and
// single-byte formats carry Windows-1252 ("ANSI") text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Length in bytes of the well-formed UTF-8 sequence that starts at `position` of `text`, or 0 when
// no well-formed sequence starts there (a stray continuation byte, a truncated sequence, an overlong
// form, a surrogate, a code point above U+10FFFF, the bytes C0, C1 and F5..FF). `position` must be
// below text.size(). A NUL byte is a well-formed sequence of length 1.
constexpr std::size_t Utf8SequenceLength(std::string_view text, std::size_t position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        return 1;
    }
    // The second byte's range carries the exclusions of overlong forms, surrogates and code points
    // above U+10FFFF; all further bytes are plain continuation bytes 80..BF.
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead == 0xE0) {
        length = 3;
        secondLow = 0xA0;
    } else if (lead == 0xED) {
        length = 3;
        secondHigh = 0x9F;
    } else if (lead >= 0xE1 && lead <= 0xEF) {
        length = 3;
    } else if (lead == 0xF0) {
        length = 4;
        secondLow = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        length = 4;
    } else if (lead == 0xF4) {
        length = 4;
        secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - position < length) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[position + 1]);
    if (second < secondLow || second > secondHigh) {
        return 0;
    }
    for (std::size_t offset = 2; offset < length; ++offset) {
        const auto next = static_cast<unsigned char>(text[position + offset]);
        if (next < 0x80 || next > 0xBF) {
            return 0;
        }
    }
    return length;
}

// True when the whole of `text` is well-formed UTF-8 (the empty text is).
constexpr bool IsValidUtf8(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t length = Utf8SequenceLength(text, position);
        if (length == 0) {
            return false;
        }
        position += length;
    }
    return true;
}

// A text read from outside, as UTF-8: a text that is valid UTF-8 is returned unchanged, any other
// text is taken as Windows-1252 as a whole and converted. So files written by older versions in
// Windows-1252 and files written as UTF-8 read alike. The five bytes that Windows-1252 leaves
// undefined (81, 8D, 8F, 90, 9D) become the control characters of the same number, so every byte
// string has a conversion and Utf8ToWindows1252 restores it.
std::string EnsureUtf8(std::string_view text);

// A name or other text read from a file, as the model keeps it: an embedded NUL ends it (the
// readers of older versions saw the text as a C string, so nothing after a NUL was ever part of
// it), and the rest is taken as EnsureUtf8 takes it.
std::string DecodeFileText(std::string_view text);

// The inverse for single-byte writers: UTF-8 to Windows-1252. Each character that Windows-1252
// cannot hold becomes one '?', and so does each byte that starts no well-formed UTF-8 sequence.
std::string Utf8ToWindows1252(std::string_view utf8);

// ---- Stored names and texts ----------------------------------------------------------------
// One rule for every name and text that a settings or exchange file stores: valid UTF-8, no
// control byte (below 0x20, or 0x7F: the line breaks and tabs that would split a line or a
// field among them) and at most the bytes its file's reader takes.

// Why the text cannot be stored ("holds a control character (0x0A)", "is no UTF-8 text", "is
// longer than 255 bytes"), in the language (0 German, 1 English); empty when it can. The control
// bytes in `keptControls` are allowed, for a field whose file form escapes them.
std::string StoredTextProblem(std::string_view text, std::size_t maxBytes, std::string_view keptControls = {},
                              int32_t language = 1);

// The longest start of a UTF-8 text of at most `maxBytes` bytes that ends at a whole character.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

// The text as the rule lets it be stored: single-byte text taken as EnsureUtf8 takes it, every
// control byte but those in `keptControls` a blank, cut to `maxBytes` at a whole character. A
// storable text stays as it is.
std::string StorableText(std::string_view text, std::size_t maxBytes, std::string_view keptControls = {});
