// Byte order of binary fields embedded in texts and exported data.
#pragma once

#include <cstdint>

// Stores the value into buffer[0..3], most significant byte first; returns the buffer.
unsigned char* StoreBigEndian32(unsigned char* buffer, uint32_t value);
