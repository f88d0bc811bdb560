/*
 * Stores key frames of one animated value type, with 16-bit times, and evaluates them at any time.
 * Keys come from a buffer (Read) or from arrays (SetKeys); Evaluate calls FindKeys, which finds
 * the key at or before the time and the blend fraction toward the next, keeping the found key
 * between calls so forward playback scans few keys. The value is then that key's, blended by the
 * overload of BlendInto for the type, or held without blending for UV tracks not set to linear
 * interpolation.
 */
#include "engine/graphics/AGTrack.h"

#include <cmath>
#include <cstring>

#include "engine/core/AGMemBuffer.h"

namespace {

void BlendInto(f32& out, const f32& to, f32 t) {
    out = out + (to - out) * t;
}

// Each 8-bit channel moves by the fraction and is truncated toward zero.
void BlendInto(AGColor& out, const AGColor& to, f32 t) {
    // For example a channel at 16 moving toward 48 with fraction 0.3 becomes 16 + 9.6 = 25.6,
    // stored as 25.
    AGColor result = 0;
    for (u32 shift = 0; shift < 32; shift += 8) {
        const f32 a = f32((out >> shift) & 0xFFu);
        const f32 b = f32((to >> shift) & 0xFFu);
        f32 c = a + (b - a) * t;
        c = c < 0.0f ? 0.0f : (c > 255.0f ? 255.0f : c);
        result |= AGColor(u32(c)) << shift;
    }
    out = result;
}

void BlendInto(AGVec2& out, const AGVec2& to, f32 t) {
    out.x += (to.x - out.x) * t;
    out.y += (to.y - out.y) * t;
}

void BlendInto(AGVec3& out, const AGVec3& to, f32 t) {
    out.x += (to.x - out.x) * t;
    out.y += (to.y - out.y) * t;
    out.z += (to.z - out.z) * t;
}

void BlendInto(AGQuat& out, const AGQuat& to, f32 t) {
    // Rotations use spherical interpolation rather than a component-wise blend.
    AGQuat::Slerp(out, to, t);
}

void BlendInto(AGUVKey& out, const AGUVKey& to, f32 t) {
    out.scaleU += (to.scaleU - out.scaleU) * t;
    out.scaleV += (to.scaleV - out.scaleV) * t;
    out.offsetU += (to.offsetU - out.offsetU) * t;
    out.offsetV += (to.offsetV - out.offsetV) * t;
    out.rotation += (to.rotation - out.rotation) * t;
}

}  // namespace

template <typename T>
void AGTrack<T>::Clear() {
    m_times.Release();
    m_values.Release();
    m_current = 0;
    m_next = 0;
    m_blend = 0.0f;
}

template <typename T>
bool AGTrack<T>::Read(AGMemBuffer& buffer, bool /*inPlace*/) {
    Clear();
    const u32 interpolation = buffer.ReadU32();
    const u32 count = buffer.ReadU32();
    if (buffer.Failed())
        return false;
    // Times take two bytes each, padded to four bytes when the count is odd: three keys use 6 + 2
    // = 8 bytes. Sums are in 64 bits so a large count cannot wrap.
    const u64 timeBytes = u64(count) * 2 + ((count & 1) ? 2 : 0);
    const u64 bytes = timeBytes + u64(count) * kValueSize;
    // Counts above 0xFFFF are rejected since key positions are kept as 16-bit values, and the size
    // is checked against the buffer before anything is allocated.
    if (count > 0xFFFFu || bytes > buffer.Remaining()) {
        buffer.SetFailed();
        return false;
    }
    m_interpolation = interpolation;
    if (count == 0)
        return true;
    if (!m_times.Resize(count) || !m_values.Resize(count)) {
        Clear();
        buffer.SetFailed();
        return false;
    }
    // Take consumes the padding too, but only the real times are copied.
    std::memcpy(m_times.Data(), buffer.Take(u32(timeBytes)), size_t(count) * 2);
    std::memcpy(static_cast<void*>(m_values.Data()), buffer.Take(count * kValueSize), size_t(count) * kValueSize);
    return true;
}

template <typename T>
bool AGTrack<T>::SetKeys(const u16* times, const T* values, u32 count) {
    Clear();
    // A zero count or null array leaves an empty track and still succeeds.
    if (count == 0 || !times || !values)
        return true;
    if (count > 0xFFFFu || !m_times.Resize(count) || !m_values.Resize(count)) {
        Clear();
        return false;
    }
    for (u32 i = 0; i < count; ++i) {
        m_times[i] = times[i];
        m_values[i] = values[i];
    }
    return true;
}

template <typename T>
bool AGTrack<T>::FindKeys(f32 time) {
    const u32 n = m_times.Count();
    if (n == 0)
        return false;
    m_blend = 0.0f;
    if (n == 1) {
        m_current = m_next = 0;
        return true;
    }
    const i32 first = KeyTime(0);
    const i32 last = KeyTime(n - 1);
    // Before the first key (or NaN): the first value; at or after the last: the last value.
    if (!(time > f32(first))) {
        m_current = 0;
        m_next = 1;
        return true;
    }
    if (time >= f32(last)) {
        m_current = u16(n - 1);
        m_next = 0;
        return true;
    }
    // Here first < time < last, so the frame fits a signed 16-bit value.
    const i32 frame = i32(time);
    // Searching resumes from the key found last time unless the frame lies before it or that key
    // is out of range.
    if (m_current >= n || frame < KeyTime(m_current))
        m_current = 0;
    // With times 0, 10, 20 and time 12.5 the frame is 12: key 0 does not bracket it, key 1 at 10
    // does (10 < 12 < 20), and the blend below is (12.5 - 10) / 10 = 0.25.
    if (frame != KeyTime(m_current)) {
        for (;;) {
            if (m_current == n - 1) {
                m_current = 0;
                break;
            }
            if (KeyTime(m_current) < frame && frame < KeyTime(m_current + 1u))
                break;
            ++m_current;
            if (frame == KeyTime(m_current))
                break;
        }
    }
    if (m_current == n - 1) {
        m_next = 0;
        return true;
    }
    m_next = u16(m_current + 1);
    const i32 span = KeyTime(m_next) - KeyTime(m_current);
    // Two keys at the same time keep the blend at 0, avoiding a division by zero.
    if (span != 0) {
        const f32 blend = (time - f32(KeyTime(m_current))) / f32(span);
        // Only out-of-order keys (a corrupt file) can leave the unit range.
        m_blend = blend < 0.0f ? 0.0f : (blend > 1.0f ? 1.0f : blend);
    }
    return true;
}

template <typename T>
bool AGTrack<T>::Evaluate(f32 time, T& out) {
    if constexpr (std::is_same_v<T, AGUVKey>) {
        // UV tracks with any interpolation other than Lerp hold each key's value until the next
        // key; other types always blend.
        if (m_interpolation != AGInterpolation::Lerp)
            return EvaluateStep(time, out);
    }
    return EvaluateBlended(time, out);
}

template <typename T>
bool AGTrack<T>::EvaluateBlended(f32 time, T& out) {
    if (!FindKeys(time))
        return false;
    out = m_values[m_current];
    // A zero blend means an exact key or a time outside the range, so the value is returned
    // unblended.
    if (m_blend != 0.0f)
        BlendInto(out, m_values[m_next], m_blend);
    return true;
}

template <typename T>
bool AGTrack<T>::EvaluateStep(f32 time, T& out) requires std::is_same_v<T, AGUVKey> {
    if (!FindKeys(time))
        return false;
    out = m_values[m_current];
    return true;
}

// These six value types are the only ones the template is compiled for.
template class AGTrack<f32>;
template class AGTrack<AGColor>;
template class AGTrack<AGVec2>;
template class AGTrack<AGVec3>;
template class AGTrack<AGQuat>;
template class AGTrack<AGUVKey>;
