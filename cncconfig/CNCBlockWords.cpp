// Looking at the next word of a settings block.
#include "cncconfig/CNCBlockWords.h"

std::string CNCPeekWord(FILE* stream) {
    const long position = std::ftell(stream);
    GRecordToken word = ReadWord(stream, kCNCBlockWordMaxLength);
    std::fseek(stream, position, SEEK_SET);
    return std::move(word.text);
}

bool CNCTakeWord(FILE* stream, std::string_view word) {
    const long position = std::ftell(stream);
    if (ReadWord(stream, kCNCBlockWordMaxLength).Is(word))
        return true;
    std::fseek(stream, position, SEEK_SET);
    return false;
}
