/*
 * Draws engine render attributes on the current graphic device by turning each attribute's
 * per-part arrays into device states and draw calls. DrawRenderAttribute is the entry point: it
 * sets the world transform and clears the texture stages once, then, for each part with a vertex
 * declaration, applies light, material, declaration, streams, cull and render type, depth write
 * and indices before drawing. SetRenderType picks one of three state helpers (OpaqueStates,
 * DiffuseAlphaStates, AdditiveStates), which write stage 0 and the blend states directly. The last
 * valid cull mode is kept in m_cull and reused when a part gives an out-of-range one. After the
 * parts, depth and lighting are turned off, so later draws start from those states.
 */
#include "engine/graphics/PCRenderer.h"

#include "engine/graphics/AGMaterial.h"
#include "engine/graphics/PCDeviceLock.h"
#include "engine/graphics/PCLight.h"
#include "engine/graphics/PCTexture.h"
#include "platform/gfx/GfxMath.h"

using namespace platform::gfx;

// Nothing is drawn unless the attribute is marked ready and a device exists. Every per-part array
// is indexed by the part number, so each must hold at least PartCount entries.
void PCRenderer::DrawRenderAttribute(AGRenderAttribute& attribute) {
    if (!attribute.m_ready || !PCCurrentDevice())
        return;
    SetWorld(attribute.m_world);
    ResetStages();
    const u32 parts = attribute.PartCount();
    for (u32 i = 0; i < parts; ++i) {
        // A part without a declaration is skipped whole: none of its other arrays are read and
        // nothing is drawn for it.
        if (!attribute.m_declarations[i])
            continue;
        // The same light is applied again before each part. Without a light, lighting stays off as
        // ResetStages left it.
        if (attribute.m_light)
            ApplyLight(attribute.m_light);
        ApplyMaterial(attribute.m_materials[i]);
        SetDeclaration(attribute.m_declarations[i]);
        SetStreams(attribute.m_streams[i]);
        SetRenderType(attribute.m_cullModes[i], attribute.m_renderTypes[i], attribute.m_parameters[i]);
        SetDepthWrite(attribute.m_depthWrites[0] != 0);
        // A part without an index buffer keeps whatever indices the device already had bound.
        if (attribute.m_indexBuffers[i])
            SetIndices(attribute.m_indexBuffers[i]);
        Draw(attribute.m_vertexCounts[i], attribute.m_primitiveCounts[i], attribute.m_primitiveKind);
    }
    DepthOff();
    LightingOff();
}

// A null world matrix draws with the identity transform.
void PCRenderer::SetWorld(const Matrix* world) {
    if (Device* d = PCCurrentDevice())
        d->SetTransform(TransformType::World, world ? *world : MatrixIdentity());
}

void PCRenderer::SetDeclaration(VertexDeclaration* declaration) {
    if (Device* d = PCCurrentDevice())
        d->SetVertexDeclaration(declaration);
}

// A null material leaves stage 0 with no texture. Otherwise the material's own states go first and
// its textures are bound after them.
void PCRenderer::ApplyMaterial(AGMaterial* material) {
    if (!material) {
        PCTexture::Unbind(0);
        return;
    }
    material->Apply();
    material->BindTextures();
}

void PCRenderer::SetStreams(const AGVertexStreams& streams) {
    Device* d = PCCurrentDevice();
    if (!d)
        return;
    // At most kMaxStreams entries are read, and an entry naming a stream at or past kMaxStreams is
    // skipped. For example, a count larger than kMaxStreams reads only the first kMaxStreams
    // entries.
    const u32 count = streams.count < kMaxStreams ? streams.count : kMaxStreams;
    for (u32 i = 0; i < count; ++i) {
        const AGVertexStreams::Entry& e = streams.entries[i];
        if (e.stream < kMaxStreams)
            d->SetStreamSource(e.stream, e.buffer, e.offset, e.stride);
    }
}

void PCRenderer::SetIndices(IndexBuffer* indices) {
    if (Device* d = PCCurrentDevice())
        d->SetIndices(indices);
}

// The third argument is ignored. A cull value above kCullCCW leaves m_cull unchanged, so the
// device gets the cull of the last valid part, or m_cull's first value if there was none.
void PCRenderer::SetRenderType(u32 cull, u32 renderType, u32) {
    Device* d = PCCurrentDevice();
    if (!d)
        return;
    if (cull <= AGRenderAttribute::kCullCCW)
        m_cull = cull == AGRenderAttribute::kCullNone ? Cull::None
                 : cull == AGRenderAttribute::kCullCW ? Cull::CW
                                                      : Cull::CCW;
    d->SetRenderState(RenderState::CullMode, m_cull);
    // The depth test is switched on for every part, whatever state DepthOff left from the previous
    // attribute.
    d->SetRenderState(RenderState::ZEnable, 1u);
    // Render types other than these four leave the stage and blend states as earlier parts or
    // draws set them.
    switch (renderType) {
    case AGRenderAttribute::kOnlyColor:
        // For colour-only parts, stage 0 passes its second argument, the vertex diffuse, so the
        // texture does not colour the part.
        OpaqueStates(TextureOp::SelectArg2);
        d->SetTextureStageState(0, StageState::AlphaArg1, TextureArg::Texture);
        d->SetTextureStageState(0, StageState::AlphaArg2, TextureArg::Diffuse);
        break;
    case AGRenderAttribute::kDiffuse:
        OpaqueStates(TextureOp::Modulate);
        d->SetTextureStageState(0, StageState::TexCoordIndex, 0u);
        break;
    case AGRenderAttribute::kDiffuseAlpha:
        DiffuseAlphaStates();
        break;
    case AGRenderAttribute::kAdditive:
        AdditiveStates();
        break;
    default:
        break;
    }
}

void PCRenderer::SetDepthWrite(bool enable) {
    if (Device* d = PCCurrentDevice())
        d->SetRenderState(RenderState::ZWriteEnable, enable ? 1u : 0u);
}

void PCRenderer::SetDepthTest(bool enable) {
    if (Device* d = PCCurrentDevice())
        d->SetRenderState(RenderState::ZEnable, enable ? 1u : 0u);
}

// Only a PCLight can be applied; any other AGLight, or a null one, leaves the light state as it
// was. The light always goes in slot 0, and the Lighting render state follows whether it is
// enabled.
void PCRenderer::ApplyLight(AGLight* light) {
    Device* d = PCCurrentDevice();
    const PCLight* deviceLight = dynamic_cast<const PCLight*>(light);
    if (!d || !deviceLight)
        return;
    const bool enabled = deviceLight->IsEnabled();
    d->SetLight(0, deviceLight->DeviceLight());
    d->LightEnable(0, enabled);
    d->SetRenderState(RenderState::Lighting, enabled ? 1u : 0u);
    d->SetRenderState(RenderState::Ambient, light->m_ambient);
}

// Nothing is drawn for zero primitives. Line lists, strips and fans draw unindexed from vertex 0
// and ignore vertexCount; every other kind draws an indexed triangle list over vertexCount
// vertices.
void PCRenderer::Draw(u32 vertexCount, u32 primitiveCount, u32 primitiveKind) {
    Device* d = PCCurrentDevice();
    if (!d || primitiveCount == 0)
        return;
    switch (primitiveKind) {
    case AGRenderAttribute::kLineList:
        d->DrawPrimitive(PrimitiveType::LineList, 0, primitiveCount);
        break;
    case AGRenderAttribute::kTriangleStrip:
        d->DrawPrimitive(PrimitiveType::TriangleStrip, 0, primitiveCount);
        break;
    case AGRenderAttribute::kTriangleFan:
        d->DrawPrimitive(PrimitiveType::TriangleFan, 0, primitiveCount);
        break;
    default:
        d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, vertexCount, 0, primitiveCount);
        DepthOff();
        break;
    }
}

void PCRenderer::LightingOff() {
    if (Device* d = PCCurrentDevice()) {
        d->SetRenderState(RenderState::Lighting, 0u);
        d->LightEnable(0, false);
    }
}

// The colour op is disabled on every stage, so no stage left on by an earlier draw is combined
// into this attribute's output.
void PCRenderer::ResetStages() {
    Device* d = PCCurrentDevice();
    if (!d)
        return;
    d->SetRenderState(RenderState::ZEnable, 1u);
    d->SetRenderState(RenderState::Lighting, 0u);
    d->LightEnable(0, false);
    for (u32 stage = 0; stage < kMaxStages; ++stage)
        d->SetTextureStageState(stage, StageState::ColorOp, TextureOp::Disable);
}

// Alpha testing is switched off here along with depth testing and depth writes.
void PCRenderer::DepthOff() {
    if (Device* d = PCCurrentDevice()) {
        d->SetRenderState(RenderState::ZWriteEnable, 0u);
        d->SetRenderState(RenderState::ZEnable, 0u);
        d->SetRenderState(RenderState::AlphaTestEnable, 0u);
    }
}

// The device is dereferenced without a check. This and the two helpers below are reached only
// through SetRenderType, after it has found a device.
void PCRenderer::OpaqueStates(TextureOp colorOp) {
    Device& d = *PCCurrentDevice();
    d.SetRenderState(RenderState::ZWriteEnable, 1u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0u);
    d.SetTextureStageState(0, StageState::ColorOp, colorOp);
    d.SetTextureStageState(0, StageState::ColorArg1, TextureArg::Texture);
    d.SetTextureStageState(0, StageState::ColorArg2, TextureArg::Diffuse);
    d.SetTextureStageState(0, StageState::AlphaOp, TextureOp::Disable);
}

// Colour and alpha are each diffuse times texture, then blended over the target by source alpha:
// result = src × a + dst × (1 − a).
void PCRenderer::DiffuseAlphaStates() {
    Device& d = *PCCurrentDevice();
    d.SetRenderState(RenderState::ZWriteEnable, 1u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 1u);
    d.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    d.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    for (StageState op : {StageState::ColorOp, StageState::AlphaOp})
        d.SetTextureStageState(0, op, TextureOp::Modulate);
    for (StageState arg : {StageState::ColorArg1, StageState::AlphaArg1})
        d.SetTextureStageState(0, arg, TextureArg::Diffuse);
    for (StageState arg : {StageState::ColorArg2, StageState::AlphaArg2})
        d.SetTextureStageState(0, arg, TextureArg::Texture);
    d.SetTextureStageState(0, StageState::TexCoordIndex, 0u);
}

// Starts from the alpha-blend states and changes only two of them: depth writes go off and the
// destination factor becomes One, so the result is src × a + dst.
void PCRenderer::AdditiveStates() {
    DiffuseAlphaStates();
    Device& d = *PCCurrentDevice();
    d.SetRenderState(RenderState::ZWriteEnable, 0u);
    d.SetRenderState(RenderState::DestBlend, Blend::One);
}
