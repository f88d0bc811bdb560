/*
 * Keeps per-part render settings in eleven parallel arrays. SetPartCount sizes them all together,
 * and Clear empties them all together and resets m_ready.
 */
#include "engine/graphics/AGRenderAttribute.h"

bool AGRenderAttribute::SetPartCount(u32 n) {
    Clear();
    // Zero parts counts as success, with every array empty.
    if (n == 0)
        return true;
    const bool ok = m_declarations.Resize(n) && m_streams.Resize(n) && m_indexBuffers.Resize(n) &&
                    m_vertexCounts.Resize(n) && m_primitiveCounts.Resize(n) && m_renderTypes.Resize(n) &&
                    m_cullModes.Resize(n) && m_parameters.Resize(n) && m_depthWrites.Resize(n) && m_values.Resize(n) &&
                    m_materials.Resize(n);
    // Any failed resize rolls every array back to empty, so their counts never differ.
    if (!ok) {
        Clear();
        return false;
    }
    // Depth writing starts on for every part.
    for (u8& write : m_depthWrites)
        write = 1;
    return true;
}

void AGRenderAttribute::Clear() {
    m_declarations.Release();
    m_streams.Release();
    m_indexBuffers.Release();
    m_vertexCounts.Release();
    m_primitiveCounts.Release();
    m_renderTypes.Release();
    m_cullModes.Release();
    m_parameters.Release();
    m_depthWrites.Release();
    m_values.Release();
    m_materials.Release();
    m_ready = 0;
}
