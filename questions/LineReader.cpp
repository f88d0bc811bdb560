/*
 * Assign copies the bytes and adds a NUL. CutLine and ReadU32 advance m_pos through that copy and
 * set the sticky failure flag when the data runs out. TakeBytes hands the buffer to the object
 * whose texts point into it. ParseDecimal is the locale-free atoi behind ReadDecimalLine.
 */
#include "questions/LineReader.h"

#include <cstdint>
#include <cstring>

#include "questions/AsciiClass.h"

void LineReader::Assign(const void* bytes, u32 size) {
    if (!bytes)
        size = 0;
    // The extra NUL ends an unterminated last line, and the size_t sum cannot wrap for a size of
    // 0xFFFFFFFF.
    m_bytes.assign(size_t(size) + 1, '\0');
    if (size)
        memcpy(m_bytes.data(), bytes, size);
    m_size = size;
    m_pos = 0;
    m_failed = false;
}

char* LineReader::CutLine() {
    if (m_pos >= m_size) {
        m_failed = true;
        return nullptr;
    }
    char* start = m_bytes.data() + m_pos;
    u32 end = m_pos;
    while (end < m_size && m_bytes[end] != '\r' && m_bytes[end] != '\n')
        ++end;
    // A last line without a terminator ends at the data's end.
    if (end == m_size) {
        m_pos = m_size;  // the sentinel NUL ends the last line
        return start;
    }
    bool cr = m_bytes[end] == '\r';
    m_bytes[end] = '\0';
    m_pos = end + 1;
    // Whatever byte follows a CR is taken into the terminator: "a\r\nb" and "a\rxb" both yield "a"
    // then "b". A CR in the last byte leaves the sentinel alone.
    if (cr && m_pos < m_size)
        m_bytes[m_pos++] = '\0';
    return start;
}

u32 LineReader::ReadU32() {
    // m_pos never exceeds m_size, so the difference cannot wrap. A failed read leaves m_pos where
    // it was.
    if (m_size - m_pos < 4) {
        m_failed = true;
        return 0;
    }
    const u8* p = reinterpret_cast<const u8*>(m_bytes.data() + m_pos);
    m_pos += 4;
    return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
}

i64 LineReader::ReadDecimalLine() {
    const char* line = CutLine();
    // A missing line reads as 0, and the failure flag is already set.
    return line ? QZ2011::ParseDecimal(line) : 0;
}

std::vector<char> LineReader::TakeBytes() {
    std::vector<char> bytes;
    bytes.swap(m_bytes);
    // Cut lines now point into the returned vector.
    m_size = m_pos = 0;
    return bytes;
}

i64 QZ2011::ParseDecimal(const char* text) {
    if (!text)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (IsAsciiSpace(*p))
        ++p;
    bool negative = false;
    // Only one sign character is taken; "--5" reads as 0.
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    i64 value = 0;
    for (; IsAsciiDigit(*p); ++p) {
        int digit = *p - '0';
        // Once value*10+digit would pass INT64_MAX, the value stays at INT64_MAX, so twenty nines
        // read as INT64_MAX and their negation as -INT64_MAX.
        value = value > (INT64_MAX - digit) / 10 ? INT64_MAX : value * 10 + digit;
    }
    return negative ? -value : value;
}
