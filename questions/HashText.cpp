/*
 * Hashes a NUL-terminated text with the same CRC-32 as the string_view form.
 */
#include "questions/HashText.h"

u32 QZ2011::HashText(const char* text) {
    return Crc32Hash(text, 0);
}
