/*
 * Gives a particle emitter device-side vertex and index streams and a render attribute describing
 * one part. CreateDeviceObjects sizes the streams from the emitter's quad vertex count and fills
 * the indices and texture coordinates once. Upload copies live quad positions and colours after
 * each update and sets the attribute's counts. Draw renders the emitter itself with its own blend
 * states. Initialize runs release, base initialisation, creation and attribute building in that
 * order. Prepare releases the device objects before the base preparation.
 */
#include "engine/graphics/PCEmitter.h"

#include "engine/graphics/AGMaterial.h"
#include "engine/graphics/PCCam.h"
#include "engine/graphics/PCDeviceLock.h"

using namespace platform::gfx;

namespace {

// Own-draw states of render types 2 (alpha blended) and 3 (additive).
constexpr PCBlendStates kEmitterModes[2] = {
    {0, 1, u32(TextureOp::SelectArg1), u32(TextureArg::Diffuse), u32(TextureOp::SelectArg1), u32(TextureArg::Texture)},
    {0, 2, u32(TextureOp::Modulate), u32(TextureArg::Texture), u32(TextureOp::Modulate), u32(TextureArg::Texture)},
};

}  // namespace

PCEmitter::PCEmitter(const PCEmitter& other) : AGEmitter(other) {
    Initialize();
}

PCEmitter::~PCEmitter() {
    ReleaseDeviceObjects();
}

void PCEmitter::ReleaseDeviceObjects() {
    m_attribute.Clear();
    m_streams.Release();
}

void PCEmitter::CreateDeviceObjects() {
    const u32 vertices = Quads().PositionCount();
    // The last argument is six two-byte indices per quad: 100 vertices make 25 quads and 300.
    if (vertices == 0 || !m_streams.Create(vertices, true, vertices / 4 * 6 * 2))
        return;
    PCDeviceLock lock;
    if (u16* index = static_cast<u16*>(m_streams.Indices()->Lock(0, 0))) {
        // Bottom-left, bottom-right, top-right and bottom-left, top-right, top-left.
        for (u32 q = 0; q < vertices / 4; ++q)
            for (u32 k : {0u, 1u, 3u, 0u, 3u, 2u})
                *index++ = u16(q * 4 + k);
        m_streams.Indices()->Unlock();
    }
    // Texture coordinates are copied only here, at 8 bytes (two f32) per vertex; Upload does not
    // refresh them.
    PCQuadStreams::Copy(m_streams.TexCoords(), Quads().m_texCoords.Data(), vertices * 8);
}

void PCEmitter::BuildAttribute() {
    m_attribute.Clear();
    if (!m_streams.Ready() || !m_attribute.SetPartCount(1))
        return;
    m_streams.FillPart(m_attribute);
    m_attribute.m_renderTypes[0] = GetRenderType();
    m_attribute.m_cullModes[0] = AGRenderAttribute::kCullCW;
    m_attribute.m_depthWrites[0] = 0;
    m_attribute.m_materials[0] = Materials().Get(0);
    // Particles are born in world space.
    m_attribute.m_world = &m_identity;
    m_attribute.m_primitiveKind = AGRenderAttribute::kTriangleList;
    m_attribute.m_ready = 1;
}

void PCEmitter::Initialize() {
    ReleaseDeviceObjects();
    AGEmitter::Initialize();
    CreateDeviceObjects();
    BuildAttribute();
}

void PCEmitter::Upload() {
    const u32 quads = QuadCount();
    if (m_attribute.PartCount() != 0) {
        // Counts are set even when the streams are not ready, so the attribute always reflects the
        // current quad count: 4 vertices and 2 triangles per quad.
        m_attribute.m_vertexCounts[0] = 4 * quads;
        m_attribute.m_primitiveCounts[0] = 2 * quads;
    }
    if (!m_streams.Ready() || quads == 0)
        return;
    // 48 bytes are four 12-byte positions; the colours take 16 bytes, four u32 per quad.
    PCQuadStreams::Copy(m_streams.Positions(), Quads().m_positions.Data(), quads * 48);
    PCQuadStreams::Copy(m_streams.Colors(), Quads().m_colors.Data(), quads * 16);
}

void PCEmitter::Update() {
    AGEmitter::Update();
    Upload();
}

void PCEmitter::Draw() {
    Device* d = PCCurrentDevice();
    if (!d || !m_streams.Ready() || QuadCount() == 0)
        return;
    PCBeginOwnDraw(*d, Materials().Get(0), m_identity, Cull::CW, false);
    PCContextManager* context = PCContextManager::Get();
    const PCCam* camera = context ? context->GetCurrentCamera() : nullptr;
    // Under an orthographic camera, depth testing is turned off and alpha blending on.
    const bool screen = camera && camera->GetProjectionKind() == PCCam::kOrthographic;
    const u32 type = GetRenderType();
    // Types 2 and 3 select entries 0 and 1 of kEmitterModes; other types keep the states set by
    // PCBeginOwnDraw.
    if (type == 2 || type == 3)
        PCApplyBlendStates(*d, kEmitterModes[type - 2]);
    // Additive mode also takes the second colour and alpha arguments from the diffuse colour.
    if (type == 3) {
        d->SetTextureStageState(0, StageState::ColorArg2, TextureArg::Diffuse);
        d->SetTextureStageState(0, StageState::AlphaArg2, TextureArg::Diffuse);
    }
    if (screen) {
        d->SetRenderState(RenderState::ZEnable, 0u);
        d->SetRenderState(RenderState::AlphaBlendEnable, 1u);
    }
    m_streams.Draw(*d, 4 * QuadCount(), 2 * QuadCount());
}

void PCEmitter::Prepare() {
    // Device objects are released before the base preparation; Initialize creates them again.
    ReleaseDeviceObjects();
    AGEmitter::Prepare();
}

void PCEmitter::SetColor(u32 argb) {
    m_color = argb;
    m_emitterColor = argb;
}

void PCEmitter::SetOpacity(f32 opacity) {
    // Only the alpha byte is replaced; the RGB bits come from the stored emitter colour.
    SetColor((m_emitterColor & 0x00FFFFFFu) | (PCOpacityAlpha(opacity) << 24));
}
