/*
 * Keeps a sprite's quad on the graphic device. The quad has four vertices, and their positions,
 * colours and, when the sprite has texture coordinates, texture coordinates are copied from the
 * engine vertex buffer into PCQuadStreams. Initialize and Prepare release the streams and the
 * attribute. Initialize then recreates the streams, builds a one-part render attribute and
 * uploads, while Update uploads only the arrays flagged dirty. Draw takes its own state path
 * instead of the attribute, applying a blend-state table chosen by m_blendMode. The Drawn* readers
 * return what the device buffers hold from the last upload.
 */
#include "engine/graphics/PCSprite.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/AGMaterial.h"
#include "engine/graphics/AGVertexBuffer.h"
#include "engine/graphics/PCDeviceLock.h"

using namespace platform::gfx;

namespace {

constexpr u32 kUnset = PCBlendStates::kUnset;
constexpr u32 kSelect1 = u32(TextureOp::SelectArg1);
constexpr u32 kModulate = u32(TextureOp::Modulate);
constexpr u32 kAdd = u32(TextureOp::Add);
constexpr u32 kTexture = u32(TextureArg::Texture);
constexpr u32 kDiffuse = u32(TextureArg::Diffuse);

// This table is indexed by m_blendMode. A mode of 4 or more draws with only the states
// PCBeginOwnDraw sets.
constexpr PCBlendStates kSpriteModes[4] = {
    {1, 0, kSelect1, kDiffuse, kUnset, kUnset},
    {1, 0, kModulate, kTexture, kUnset, kUnset},
    {0, 1, kSelect1, kUnset, kSelect1, kTexture},
    {0, 2, kModulate, kTexture, kAdd, kTexture},
};

constexpr u32 kQuadVertices = 4;

}  // namespace

// Only a copy that has a vertex buffer gets device objects now; any other copy stays without
// streams until it is initialized.
PCSprite::PCSprite(const PCSprite& other) : AGSprite(other) {
    if (m_vertexBuffer)
        Initialize();
}

PCSprite::~PCSprite() = default;

// The streams get texture coordinates only when the buffer holds at least four of them, one per
// corner.
void PCSprite::CreateDeviceObjects() {
    if (m_vertexBuffer)
        m_streams.Create(kQuadVertices, m_vertexBuffer->TexCoordCount() >= kQuadVertices, 0);
}

// The attribute is cleared first. If the streams are missing or the part cannot be added, it stays
// not ready and DrawRenderAttribute skips it.
void PCSprite::BuildAttribute() {
    m_attribute.Clear();
    if (!m_streams.Ready() || !m_attribute.SetPartCount(1))
        return;
    m_streams.FillPart(m_attribute);
    m_attribute.m_vertexCounts[0] = kQuadVertices;
    // Two triangles of a four-vertex strip make the quad.
    m_attribute.m_primitiveCounts[0] = 2;
    m_attribute.m_renderTypes[0] = AGRenderAttribute::kDiffuseAlpha;
    m_attribute.m_cullModes[0] = AGRenderAttribute::kCullCW;
    m_attribute.m_materials[0] = m_material;
    m_attribute.m_world = &m_world;
    m_attribute.m_primitiveKind = AGRenderAttribute::kTriangleStrip;
    m_attribute.m_ready = 1;
}

void PCSprite::Initialize() {
    AGSprite::Initialize();
    m_streams.Release();
    CreateDeviceObjects();
    BuildAttribute();
    Upload();
}

void PCSprite::Upload() {
    if (!m_vertexBuffer || !m_streams.Ready())
        return;
    PCDeviceLock lock;
    // A sprite that gained a material has gained texture coordinates too.
    if ((m_vertexBuffer->TexCoordCount() >= kQuadVertices) != (m_streams.TexCoords() != nullptr)) {
        CreateDeviceObjects();
        BuildAttribute();
        if (!m_streams.Ready())
            return;
        // The rebuilt streams hold nothing yet, so all three arrays are marked for upload.
        m_positionDirty = m_colorDirty = m_texCoordDirty = 1;
    }
    // Each array is sent only when it holds all four corners: 48 bytes of positions (12 per
    // vertex), 16 bytes of colours and 32 bytes of texture coordinates.
    if (m_vertexBuffer->PositionCount() >= kQuadVertices)
        PCQuadStreams::CopyIfDirty(m_streams.Positions(), m_vertexBuffer->m_positions.Data(), kQuadVertices * 12,
                                   m_positionDirty);
    if (m_vertexBuffer->ColorCount() >= kQuadVertices)
        PCQuadStreams::CopyIfDirty(m_streams.Colors(), m_vertexBuffer->m_colors.Data(), kQuadVertices * 4,
                                   m_colorDirty);
    if (m_vertexBuffer->TexCoordCount() >= kQuadVertices)
        PCQuadStreams::CopyIfDirty(m_streams.TexCoords(), m_vertexBuffer->m_texCoords.Data(), kQuadVertices * 8,
                                   m_texCoordDirty);
}

void PCSprite::Update() {
    AGSprite::Update();
    Upload();
}

void PCSprite::Draw() {
    Device* d = PCCurrentDevice();
    if (!d || !m_streams.Ready())
        return;
    PCBeginOwnDraw(*d, m_material, m_world, Cull::CW, true);
    if (m_blendMode < 4)
        PCApplyBlendStates(*d, kSpriteModes[m_blendMode]);
    m_streams.Draw(*d, kQuadVertices, 2);
}

// argb receives the first vertex's colour even when false is returned because the four colours
// differ. For example, four vertices of 0xFF00FF00 return true with that colour.
bool PCSprite::DrawnColor(u32& argb) const {
    const VertexBuffer* colors = m_streams.Ready() ? m_streams.Colors() : nullptr;
    if (!colors || colors->Size() < kQuadVertices * 4)
        return false;
    u32 c[kQuadVertices];
    std::memcpy(c, colors->Data(), sizeof c);
    argb = c[0];
    return std::all_of(c, c + kQuadVertices, [&](u32 v) { return v == argb; });
}

// Positions are read as 12 bytes per corner and copied unchanged into each AGVec3.
bool PCSprite::DrawnCorners(AGVec3 (&corners)[4]) const {
    const VertexBuffer* positions = m_streams.Ready() ? m_streams.Positions() : nullptr;
    if (!positions || positions->Size() < kQuadVertices * 12)
        return false;
    const u8* bytes = positions->Data();
    for (u32 i = 0; i < kQuadVertices; ++i)
        std::memcpy(&corners[i], bytes + 12 * i, 12);
    return true;
}

bool PCSprite::DrawnTexCoords(AGVec2 (&uv)[4]) const {
    const VertexBuffer* coords = m_streams.Ready() ? m_streams.TexCoords() : nullptr;
    if (!coords || coords->Size() < kQuadVertices * 8)
        return false;
    std::memcpy(uv, coords->Data(), sizeof uv);
    return true;
}

void PCSprite::Prepare() {
    m_streams.Release();
    m_attribute.Clear();
    AGSprite::Prepare();
}

void PCSprite::SetColor(u32 argb) {
    // An unchanged colour returns at once, so nothing is recoloured.
    if (argb == m_color)
        return;
    m_color = argb;
    ApplyColor();
}

void PCSprite::SetOpacity(f32 opacity) {
    // The low 24 bits (red, green, blue) are kept and the top byte is replaced. For example,
    // 0xFF336699 with an alpha of 0x80 becomes 0x80336699.
    SetColor((m_color & 0x00FFFFFFu) | (PCOpacityAlpha(opacity) << 24));
}
