// Big-endian storing.
#include "model/GByteOrder.h"

unsigned char* StoreBigEndian32(unsigned char* buffer, uint32_t value) {
    // Each cast keeps the low eight bits: 0x12345678 is stored as 12 34 56 78 on any host.
    buffer[0] = static_cast<unsigned char>(value >> 24);
    buffer[1] = static_cast<unsigned char>(value >> 16);
    buffer[2] = static_cast<unsigned char>(value >> 8);
    buffer[3] = static_cast<unsigned char>(value);
    return buffer;
}
