/*
 * Loads, copies and clears a vertex buffer made of position, normal, colour and texture-coordinate
 * arrays plus three skinning arrays: per-bone influence counts, the vertex each influence moves,
 * and that influence's weight. Load skips 12 bytes and reads four array counts, then the four
 * arrays. It then reads a bone count and an influence count and the three skinning arrays, all
 * through ReadArray. Because ReadArray's failure sticks to the buffer, one check after the last
 * read covers them all. Skinning data that does not agree with the vertices is dropped on its own,
 * and the geometry is kept.
 */
#include "engine/graphics/AGVertexBuffer.h"

#include <cstring>

#include "engine/core/AGLog.h"
#include "engine/core/AGMemBuffer.h"

namespace {

// Reads count elements of sizeof(T) bytes into a fresh array; fails (sticky) when they are
// not all there.
template <typename T>
void ReadArray(AGMemBuffer& buffer, AGOwnedBuffer<T>& out, u32 count) {
    // Released first, so a zero count or a failed read leaves the array empty rather than holding
    // earlier data.
    out.Release();
    if (buffer.Failed() || count == 0)
        return;
    // A short buffer and a failed allocation both set the buffer's failure flag, so the caller has
    // one flag to test for either.
    if (!buffer.CheckCount(count, sizeof(T)) || !out.Resize(count)) {
        buffer.SetFailed();
        return;
    }
    std::memcpy(static_cast<void*>(out.Data()), buffer.Take(count * u32(sizeof(T))), size_t(count) * sizeof(T));
}

}  // namespace

void AGVertexBuffer::Clear() {
    m_positions.Release();
    m_normals.Release();
    m_texCoords.Release();
    m_colors.Release();
    m_influenceCounts.Release();
    m_influenceVertices.Release();
    m_influenceWeights.Release();
}

void AGVertexBuffer::CopyFrom(const AGVertexBuffer& other) {
    if (this == &other)
        return;
    SetNameId(other.NameId());
    SetDirectoryId(other.DirectoryId());
    SetIsBase(other.IsBase());
    SetFlag(other.Flag());
    m_positions.CopyFrom(other.m_positions);
    m_normals.CopyFrom(other.m_normals);
    m_texCoords.CopyFrom(other.m_texCoords);
    m_colors.CopyFrom(other.m_colors);
    m_influenceCounts.CopyFrom(other.m_influenceCounts);
    m_influenceVertices.CopyFrom(other.m_influenceVertices);
    m_influenceWeights.CopyFrom(other.m_influenceWeights);
}

// Normals and the skinning arrays stay empty here; only positions, colours and texture coordinates
// get sizes.
bool AGVertexBuffer::Create(u32 positionCount, u32 colorCount, u32 texCoordCount) {
    Clear();
    if (m_positions.Resize(positionCount) && m_colors.Resize(colorCount) && m_texCoords.Resize(texCoordCount))
        return true;
    // Releases whichever arrays were resized before the failing Resize, so a failed Create leaves
    // nothing half-built.
    Clear();
    AGReport("Vertex buffer: out of memory for %u vertices.", positionCount);
    return false;
}

void AGVertexBuffer::Load(AGMemBuffer* buffer, u32, bool, bool) {
    Clear();
    if (!buffer)
        return;
    AGMemBuffer& b = *buffer;
    b.Skip(12);
    const u32 positions = b.ReadU32();
    const u32 normals = b.ReadU32();
    const u32 colors = b.ReadU32();
    const u32 texCoords = b.ReadU32();
    ReadArray(b, m_positions, positions);
    ReadArray(b, m_normals, normals);
    ReadArray(b, m_colors, colors);
    ReadArray(b, m_texCoords, texCoords);
    // The bone and influence counts come after the four vertex arrays, not in the header.
    const u32 bones = b.ReadU32();
    const u32 influences = b.ReadU32();
    ReadArray(b, m_influenceCounts, bones);
    ReadArray(b, m_influenceVertices, influences);
    // Vertices and weights both take the influence count: one entry of each per influence.
    ReadArray(b, m_influenceWeights, influences);
    if (b.Failed()) {
        Clear();
        AGReport("Vertex buffer 0x%08X: truncated or corrupt file, left empty.", NameId());
        return;
    }
    // Summed in u64 so that many bones of up to 65535 influences each cannot wrap. For example,
    // counts {2, 3} must sum to an influence count of 5.
    u64 sum = 0;
    for (u16 count : m_influenceCounts)
        sum += count;
    bool valid = sum == influences;
    // Every influence must name a vertex below the position count; the loop stops at the first one
    // that does not.
    for (u32 i = 0; valid && i < influences; ++i)
        valid = m_influenceVertices[i] < positions;
    if (!valid) {
        m_influenceCounts.Release();
        m_influenceVertices.Release();
        m_influenceWeights.Release();
        AGReport(
            "Vertex buffer 0x%08X: skinning influences do not match the vertices; loaded "
            "unskinned.",
            NameId());
    }
}
