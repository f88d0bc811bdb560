// Shadowed device states and their application to GL before a draw.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gfx/Device.h"
#include "platform/gfx/GfxMath.h"
#include "platform/gfx/GlHeaders.h"

namespace platform::gfx {

namespace {

// Keeps a shadow copy of the device states a caller sets, and in Flush turns the changed ones into
// fixed-function GL calls. Most state has two copies: the requested value (m_renderStates,
// m_stages, m_world and the like) with a dirty flag, and a mirror of what GL was last given (the
// m_gl members) with a known flag. A value is sent only when it is dirty and the mirror is unknown
// or differs. ForgetGlState marks every mirror unknown so the next Flush sends everything, and
// ResetStates restores the defaults before doing the same. Flush runs its steps in a fixed order,
// and when the first stage is a simple texture and colour mix with no lighting, fog or
// perspective, a small generated GLSL program replaces the fixed combiner.
constexpr uint32_t Bit(RenderState s) {
    return 1u << uint32_t(s);
}

// Always, and any value outside the enum, fall to GL_ALWAYS.
GLenum GlCompare(uint32_t cmp) {
    switch (Cmp(cmp)) {
    case Cmp::Never:
        return GL_NEVER;
    case Cmp::Less:
        return GL_LESS;
    case Cmp::Equal:
        return GL_EQUAL;
    case Cmp::LessEqual:
        return GL_LEQUAL;
    case Cmp::Greater:
        return GL_GREATER;
    case Cmp::NotEqual:
        return GL_NOTEQUAL;
    case Cmp::GreaterEqual:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// A value outside the enum gives GL_ONE.
GLenum GlBlend(uint32_t blend) {
    switch (Blend(blend)) {
    case Blend::Zero:
        return GL_ZERO;
    case Blend::One:
        return GL_ONE;
    case Blend::SrcColor:
        return GL_SRC_COLOR;
    case Blend::InvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha:
        return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha:
        return GL_DST_ALPHA;
    case Blend::InvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor:
        return GL_DST_COLOR;
    case Blend::InvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

// The reference is a byte compared with the fragment's alpha byte. GL compares in floats
// (or, on some renderers, in bytes after rounding the reference), so the reference moves a
// quarter step to the side that keeps the byte comparison exact either way.
float AlphaReference(uint32_t cmp, uint32_t ref) {
    // The reference is capped at 255 first. For example, Less with a reference of 128 sends
    // 127.75/255, so an alpha byte of 127 passes and 128 fails whether GL compares in floats or
    // rounds the reference to a byte. Greater with 255 gives 255.25/255, which the clamp brings
    // back to 1.0.
    float r = float(std::min<uint32_t>(ref, 255));
    switch (Cmp(cmp)) {
    case Cmp::Less:
    case Cmp::GreaterEqual:
        r -= 0.25f;
        break;
    case Cmp::LessEqual:
    case Cmp::Greater:
        r += 0.25f;
        break;
    default:
        break;
    }
    return std::clamp(r / 255.0f, 0.0f, 1.0f);
}

// Texture is the unit's own texture and Diffuse is the primary colour. Anything else, Current
// included, reads the previous stage's result, which for the first unit is the primary colour.
GLenum GlSource(uint32_t arg) {
    switch (TextureArg(arg)) {
    case TextureArg::Texture:
        return GL_TEXTURE;
    case TextureArg::Diffuse:
        return GL_PRIMARY_COLOR;
    default:
        return GL_PREVIOUS;
    }
}

// One half (colour or alpha) of a stage's combiner.
void SetCombiner(bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2) {
    // Acts on the texture environment of whichever unit is active, so the caller must select the
    // unit first. Both operands always take the colour for the RGB half, or the alpha for the
    // alpha half, so an argument never crosses halves.
    GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB;
    GLenum src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB;
    GLenum operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, GLint(operand));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, GLint(operand));
    switch (TextureOp(op)) {
    case TextureOp::SelectArg1:
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src0, GLint(GlSource(arg1)));
        break;
    case TextureOp::SelectArg2:
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src0, GLint(GlSource(arg2)));
        break;
    case TextureOp::Modulate:
    case TextureOp::Add:
        glTexEnvi(GL_TEXTURE_ENV, combine, TextureOp(op) == TextureOp::Add ? GL_ADD : GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, src0, GLint(GlSource(arg1)));
        glTexEnvi(GL_TEXTURE_ENV, src1, GLint(GlSource(arg2)));
        break;
    default:  // a disabled alpha operation passes the alpha on
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src0, GL_PREVIOUS);
        break;
    }
}

// Wrap, and any value outside the enum, give GL_REPEAT.
GLint GlAddress(uint32_t mode) {
    switch (TextureAddress(mode)) {
    case TextureAddress::Mirror:
        return GL_MIRRORED_REPEAT;
    case TextureAddress::Clamp:
        return GL_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

// Bitwise, so that a value is kept only when GL would get exactly the same one.
template <typename T>
bool Same(const T& a, const T& b) {
    // Compares whole objects byte by byte, so two values that compare equal as numbers but differ
    // in their bits, such as 0.0 and -0.0, still count as a change.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Always targets GL_LIGHT0, the only light the device keeps.
void SetLightColor(GLenum which, const ColorValue& c) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    glLightfv(GL_LIGHT0, which, v);
}

}  // namespace

// Writes the default value of every shadowed state and then calls ForgetGlState, so the next Flush
// sends all of them whatever GL held before.
void Device::ResetStates() {
    const uint32_t on = 1, off = 0;
    uint32_t* rs = m_renderStates;
    rs[uint32_t(RenderState::ZEnable)] = on;
    rs[uint32_t(RenderState::ZWriteEnable)] = on;
    rs[uint32_t(RenderState::ZFunc)] = uint32_t(Cmp::LessEqual);
    rs[uint32_t(RenderState::AlphaBlendEnable)] = off;
    rs[uint32_t(RenderState::SrcBlend)] = uint32_t(Blend::One);
    rs[uint32_t(RenderState::DestBlend)] = uint32_t(Blend::Zero);
    rs[uint32_t(RenderState::AlphaTestEnable)] = off;
    rs[uint32_t(RenderState::AlphaFunc)] = uint32_t(Cmp::Always);
    rs[uint32_t(RenderState::AlphaRef)] = 0;
    rs[uint32_t(RenderState::CullMode)] = uint32_t(Cull::CCW);
    rs[uint32_t(RenderState::Lighting)] = on;
    rs[uint32_t(RenderState::Ambient)] = 0;
    rs[uint32_t(RenderState::MultisampleAntialias)] = on;
    rs[uint32_t(RenderState::StencilEnable)] = off;
    rs[uint32_t(RenderState::ScissorTestEnable)] = off;
    rs[uint32_t(RenderState::Shade)] = 0;

    // Only stage 0 is enabled by default: it modulates the texture with the current colour and
    // takes alpha from the texture. Stage 1's Disable ends the cascade that FlushStages walks.
    for (uint32_t i = 0; i < kMaxStages; ++i) {
        Stage& s = m_stages[i];
        auto set = [&s](StageState state, uint32_t value) { s.states[uint32_t(state)] = value; };
        set(StageState::ColorOp, uint32_t(i == 0 ? TextureOp::Modulate : TextureOp::Disable));
        set(StageState::ColorArg0, uint32_t(TextureArg::Current));
        set(StageState::ColorArg1, uint32_t(TextureArg::Texture));
        set(StageState::ColorArg2, uint32_t(TextureArg::Current));
        set(StageState::AlphaOp, uint32_t(i == 0 ? TextureOp::SelectArg1 : TextureOp::Disable));
        set(StageState::AlphaArg0, uint32_t(TextureArg::Current));
        set(StageState::AlphaArg1, uint32_t(TextureArg::Texture));
        set(StageState::AlphaArg2, uint32_t(TextureArg::Current));
        set(StageState::TexCoordIndex, i);
        set(StageState::TextureTransformFlags, uint32_t(TextureTransform::Disable));
        s.sampler[uint32_t(SamplerState::AddressU)] = uint32_t(TextureAddress::Wrap);
        s.sampler[uint32_t(SamplerState::AddressV)] = uint32_t(TextureAddress::Wrap);
        s.sampler[uint32_t(SamplerState::MinFilter)] = uint32_t(TextureFilter::Point);
        s.sampler[uint32_t(SamplerState::MagFilter)] = uint32_t(TextureFilter::Point);
        // Stage textures, the vertex declaration, the streams and the index buffer are all cleared
        // through Rebind.
        Rebind(s.texture, static_cast<Texture*>(nullptr));
        s.textureMatrix = MatrixIdentity();
    }

    m_world = m_view = m_projection = MatrixIdentity();
    // The viewport and scissor cover the whole back buffer given by m_params.
    m_viewport = {0, 0, m_params.width, m_params.height, 0.0f, 1.0f};
    m_scissor = {0, 0, int32_t(m_params.width), int32_t(m_params.height)};
    m_light = Light{};
    // The default light shines along +z in white and is left disabled.
    m_light.type = LightType::Directional;
    m_light.diffuse = {1, 1, 1, 0};
    m_light.direction = {0, 0, 1};
    m_lightEnabled = false;
    m_material = Material{};
    m_material.diffuse = {1, 1, 1, 1};

    Rebind(m_declaration, static_cast<VertexDeclaration*>(nullptr));
    for (auto& stream : m_streams) {
        Rebind(stream.buffer, static_cast<VertexBuffer*>(nullptr));
        stream.offset = stream.stride = 0;
    }
    Rebind(m_indices, static_cast<IndexBuffer*>(nullptr));
    ForgetGlState();
}

// Marks each requested value dirty and each GL mirror unknown, so the next Flush re-sends
// everything. Use it whenever GL state may no longer match the mirrors. The -1 values are a third
// state, unknown, for mirrors compared with 0 or 1, and kUnknown never equals a real unit, mode or
// name, so the cached setters call GL again.
void Device::ForgetGlState() {
    m_renderStatesDirty = ~0u;
    m_viewportDirty = m_scissorDirty = true;
    m_projectionDirty = m_modelviewDirty = m_lightDirty = true;
    m_materialDirty = true;
    m_colorMaterialApplied = -1;
    m_unitsEnabled = ~0u;
    for (Stage& stage : m_stages) {
        stage.dirty = stage.textureMatrixDirty = true;
        stage.glStatesKnown = false;
        stage.glTexture = kUnknown;
    }
    m_glTargetBound = false;
    m_glRenderStatesKnown = 0;
    m_glViewportKnown = m_glScissorKnown = false;
    m_glProjectionKnown = m_glModelviewKnown = m_glLightKnown = m_glMaterialKnown = false;
    m_glLightEnabled = -1;
    m_glCurrentKnown = 0;
    m_glActiveUnit = m_glClientUnit = m_glMatrixMode = kUnknown;
    m_glProgram = kUnknown;
}

// For callers that change a render state in GL directly: the bit is marked dirty and unknown, so
// the next FlushRenderStates re-sends the shadow value even if it equals the old mirror.
void Device::RenderStateChangedInGl(RenderState state) {
    m_renderStatesDirty |= Bit(state);
    m_glRenderStatesKnown &= ~Bit(state);
}

// Caches the active texture unit. glTexEnvi, glTexParameteri, glBindTexture and the texture matrix
// all act on this unit, so code that touches a unit calls this first.
void Device::SetActiveUnit(uint32_t unit) {
    if (m_glActiveUnit != unit) {
        m_glActiveUnit = unit;
        glActiveTexture(GL_TEXTURE0 + unit);
    }
}

// Client unit selection, cached apart from the server-side active unit because the two are
// separate GL states.
void Device::SetClientUnit(uint32_t unit) {
    if (m_glClientUnit != unit) {
        m_glClientUnit = unit;
        glClientActiveTexture(GL_TEXTURE0 + unit);
    }
}

void Device::SetMatrixMode(uint32_t mode) {
    if (m_glMatrixMode != mode) {
        m_glMatrixMode = mode;
        glMatrixMode(mode);
    }
}

// Out-of-range states are ignored. Setting the value already held marks nothing dirty. Each state
// owns one bit of a uint32_t mask, so the enum's indices must stay below 32.
void Device::SetRenderState(RenderState state, uint32_t value) {
    uint32_t i = uint32_t(state);
    if (i >= uint32_t(RenderState::Count) || m_renderStates[i] == value)
        return;
    m_renderStates[i] = value;
    m_renderStatesDirty |= 1u << i;
}

// A change to TextureTransformFlags also dirties the texture matrix, because FlushStages picks the
// matrix layout from that flag.
void Device::SetTextureStageState(uint32_t stage, StageState state, uint32_t value) {
    if (stage >= kMaxStages || uint32_t(state) >= uint32_t(StageState::Count))
        return;
    uint32_t& slot = m_stages[stage].states[uint32_t(state)];
    if (slot == value)
        return;
    slot = value;
    m_stages[stage].dirty = true;
    if (state == StageState::TextureTransformFlags)
        m_stages[stage].textureMatrixDirty = true;
}

// Out-of-range arguments read as 0.
uint32_t Device::GetTextureStageState(uint32_t stage, StageState state) const {
    if (stage >= kMaxStages || uint32_t(state) >= uint32_t(StageState::Count))
        return 0;
    return m_stages[stage].states[uint32_t(state)];
}

// Sets no dirty flag: ApplySampler compares every sampler value with what the bound texture last
// had on each flush.
void Device::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) {
    if (sampler < kMaxStages && uint32_t(state) < uint32_t(SamplerState::Count))
        m_stages[sampler].sampler[uint32_t(state)] = value;
}

uint32_t Device::GetSamplerState(uint32_t sampler, SamplerState state) const {
    if (sampler >= kMaxStages || uint32_t(state) >= uint32_t(SamplerState::Count))
        return 0;
    return m_stages[sampler].sampler[uint32_t(state)];
}

// Out-of-range stages are ignored. Upload and binding wait for FlushStages.
void Device::SetTexture(uint32_t stage, Texture* texture) {
    if (stage < kMaxStages)
        Rebind(m_stages[stage].texture, texture);
}

void Device::SetTransform(TransformType type, const Matrix& matrix) {
    switch (type) {
    case TransformType::World:
        m_world = matrix;
        m_modelviewDirty = true;
        return;
    case TransformType::View:
        m_view = matrix;
        m_modelviewDirty = true;
        // For example, a world-space light position must be re-sent after the view moves, even if
        // the light itself is unchanged.
        m_lightDirty = true;  // GL takes light positions in eye space
        return;
    case TransformType::Projection:
        m_projection = matrix;
        m_projectionDirty = true;
        return;
    default: {
        // The subtraction is unsigned, so a type outside Texture0 to Texture0 + kMaxStages - 1
        // wraps or overshoots, fails the bound and is ignored.
        uint32_t stage = uint32_t(type) - uint32_t(TransformType::Texture0);
        if (stage < kMaxStages) {
            m_stages[stage].textureMatrix = matrix;
            m_stages[stage].textureMatrixDirty = true;
        }
    }
    }
}

const Matrix& Device::GetTransform(TransformType type) const {
    switch (type) {
    case TransformType::World:
        return m_world;
    case TransformType::View:
        return m_view;
    case TransformType::Projection:
        return m_projection;
    default: {
        uint32_t stage = uint32_t(type) - uint32_t(TransformType::Texture0);
        // An out-of-range texture type reads stage 0's matrix rather than failing.
        return m_stages[stage < kMaxStages ? stage : 0].textureMatrix;
    }
    }
}

void Device::SetViewport(const Viewport& viewport) {
    m_viewport = viewport;
    m_viewportDirty = true;
}

void Device::SetScissorRect(const Rect& rect) {
    m_scissor = rect;
    m_scissorDirty = true;
}

// A null rect turns the frame clip off. Both the scissor rectangle and the scissor-enable state
// are dirtied, because GlRenderState reports the test as on while the clip is on.
void Device::SetFrameClip(const Rect* rect) {
    m_clipOn = rect != nullptr;
    if (rect)
        m_clip = *rect;
    m_scissorDirty = true;
    m_renderStatesDirty |= Bit(RenderState::ScissorTestEnable);
}

// Returns the value GL should hold for a render state. It differs from the shadow only for the
// scissor test, which a frame clip forces on.
uint32_t Device::GlRenderState(uint32_t index) const {
    if (index == uint32_t(RenderState::ScissorTestEnable) && m_clipOn)
        return 1u;
    return m_renderStates[index];
}

// Only light 0 exists; other indices are ignored.
void Device::SetLight(uint32_t index, const Light& light) {
    if (index != 0)
        return;
    m_light = light;
    m_lightDirty = true;
}

// Enabling or disabling light 0 only dirties the enable; the light parameters are compared
// separately in FlushTransformsAndLight.
void Device::LightEnable(uint32_t index, bool enable) {
    if (index != 0 || m_lightEnabled == enable)
        return;
    m_lightEnabled = enable;
    m_lightDirty = true;
}

void Device::SetMaterial(const Material& material) {
    m_material = material;
    m_materialDirty = true;
}

// Call before each draw. The framebuffer bind happens once until ForgetGlState. FlushViewport must
// precede FlushTransformsAndLight, because a viewport change dirties the projection. FlushStages
// must precede FlushProgram, because the program choice reads m_unitsEnabled, which FlushStages
// updates.
void Device::Flush() {
    if (!m_glTargetBound) {
        m_glTargetBound = true;
        glBindFramebuffer(GL_FRAMEBUFFER, m_target);
    }
    FlushRenderStates();
    FlushViewport();
    FlushTransformsAndLight();
    FlushStages();
    FlushProgram();
}

// First pass: each dirty bit whose wanted value already equals a known mirror is dropped, and
// every dirty mirror is updated. The rest of the method then sends only the bits still set.
void Device::FlushRenderStates() {
    uint32_t dirty = m_renderStatesDirty;
    if (!dirty)
        return;
    m_renderStatesDirty = 0;
    for (uint32_t i = 0; i < uint32_t(RenderState::Count); ++i) {
        const uint32_t bit = 1u << i;
        if (!(dirty & bit))
            continue;
        const uint32_t wanted = GlRenderState(i);
        if ((m_glRenderStatesKnown & bit) && m_glRenderStates[i] == wanted)
            dirty &= ~bit;
        m_glRenderStates[i] = wanted;
        m_glRenderStatesKnown |= bit;
    }
    auto value = [this](RenderState s) { return GlRenderState(uint32_t(s)); };
    auto toggle = [&](RenderState s, GLenum cap) {
        if (dirty & Bit(s))
            (value(s) ? glEnable : glDisable)(cap);
    };
    toggle(RenderState::ZEnable, GL_DEPTH_TEST);
    if (dirty & Bit(RenderState::ZWriteEnable))
        glDepthMask(value(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
    if (dirty & Bit(RenderState::ZFunc))
        glDepthFunc(GlCompare(value(RenderState::ZFunc)));
    toggle(RenderState::AlphaBlendEnable, GL_BLEND);
    // Source and destination go in one GL call, so a change to either sends both.
    if (dirty & (Bit(RenderState::SrcBlend) | Bit(RenderState::DestBlend)))
        glBlendFunc(GlBlend(value(RenderState::SrcBlend)), GlBlend(value(RenderState::DestBlend)));
    toggle(RenderState::AlphaTestEnable, GL_ALPHA_TEST);
    if (dirty & (Bit(RenderState::AlphaFunc) | Bit(RenderState::AlphaRef)))
        glAlphaFunc(GlCompare(value(RenderState::AlphaFunc)),
                    AlphaReference(value(RenderState::AlphaFunc), value(RenderState::AlphaRef)));
    if (dirty & Bit(RenderState::CullMode)) {
        // The projection turns the picture upside down (see FlushTransformsAndLight), so a
        // triangle clockwise on screen is counter-clockwise to GL, which is GL's front face.
        switch (Cull(value(RenderState::CullMode))) {
        case Cull::CW:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case Cull::CCW:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        default:
            glDisable(GL_CULL_FACE);
            break;
        }
    }
    toggle(RenderState::Lighting, GL_LIGHTING);
    // The colour is packed with alpha in the top byte, then red, green and blue. For example,
    // 0x80FF4000 gives red 1.0, green 64/255, blue 0 and alpha 128/255.
    if (dirty & Bit(RenderState::Ambient)) {
        uint32_t c = value(RenderState::Ambient);
        const float v[4] = {float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f,
                            float(c >> 24) / 255.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, v);
    }
    // A multisampled window drawn without multisampling keeps it off.
    if (dirty & Bit(RenderState::MultisampleAntialias))
        (value(RenderState::MultisampleAntialias) && m_params.multisample ? glEnable : glDisable)(GL_MULTISAMPLE);
    toggle(RenderState::StencilEnable, GL_STENCIL_TEST);
    toggle(RenderState::ScissorTestEnable, GL_SCISSOR_TEST);
    // Shade 0 turns fog off. Otherwise the coordinate is shade/65535, capped at 1. With black fog,
    // shade 32768 scales the colour by about 0.5, and 65535 gives black.
    if (dirty & Bit(RenderState::Shade)) {
        // Linear fog from 0 to 1 over a constant fog coordinate: the factor is 1 - coordinate.
        if (const uint32_t shade = value(RenderState::Shade)) {
            static const float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogf(GL_FOG_START, 0.0f);
            glFogf(GL_FOG_END, 1.0f);
            glFogfv(GL_FOG_COLOR, kBlack);
            glFogi(GL_FOG_COORDINATE_SOURCE, GL_FOG_COORDINATE);
            glFogCoordf(float(std::min(shade, 65535u)) / 65535.0f);
            glEnable(GL_FOG);
        } else {
            glDisable(GL_FOG);
        }
    }
}

void Device::FlushViewport() {
    // The viewport's dirty flag is cleared even when GL already holds the same rectangle and depth
    // range.
    if (m_viewportDirty) {
        m_viewportDirty = false;
        const Viewport& v = m_viewport;
        const Viewport& g = m_glViewport;
        if (!m_glViewportKnown || v.x != g.x || v.y != g.y || v.width != g.width || v.height != g.height ||
            v.minZ != g.minZ || v.maxZ != g.maxZ) {
            m_glViewport = v;
            m_glViewportKnown = true;
            // GlRow turns the top-based row into the row GL takes for a rectangle of this height.
            glViewport(GLint(v.x), GlRow(v.y, v.height), GLsizei(v.width), GLsizei(v.height));
            glDepthRange(v.minZ, v.maxZ);
            m_projectionDirty = true;  // the pixel-centre shift depends on the viewport size
        }
    }
    // Under a frame clip the scissor test is always on: the clip, within the scissor when the
    // draw asks for that test.
    if (m_scissorDirty || m_clipOn) {
        m_scissorDirty = false;
        Rect r = m_scissor;
        if (m_clipOn)
            r = m_renderStates[uint32_t(RenderState::ScissorTestEnable)] ? Intersection(m_clip, m_scissor) : m_clip;
        // A rectangle with right < left, or bottom < top, gives a zero size rather than a negative
        // one.
        int32_t w = std::max(r.right - r.left, 0);
        int32_t h = std::max(r.bottom - r.top, 0);
        const int32_t gl[4] = {r.left, GlRow(r.top, h), w, h};
        if (!m_glScissorKnown || !std::equal(gl, gl + 4, m_glScissor)) {
            std::copy(gl, gl + 4, m_glScissor);
            m_glScissorKnown = true;
            glScissor(gl[0], gl[1], gl[2], gl[3]);
        }
    }
}

void Device::FlushTransformsAndLight() {
    // The correction goes after the caller's projection. For a viewport 640 wide, x gains w/640 in
    // clip space, which is half of the 2/640 that one pixel spans. A zero width or height is taken
    // as 1 to avoid dividing by zero.
    if (m_projectionDirty) {
        m_projectionDirty = false;
        // Clip z goes from [0, w] to [-w, w]; the picture moves half a pixel right and down
        // so that pixel centres fall on integer coordinates, and y is flipped: GL's rows then
        // run down the screen (see Device.h), and its edge rule falls on the model's sides.
        float w = float(std::max(m_viewport.width, 1u));
        float h = float(std::max(m_viewport.height, 1u));
        const Matrix fix = {{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 1.0f / w, 1.0f / h, -1, 1}};
        Matrix p = MatrixMultiply(m_projection, fix);
        if (!m_glProjectionKnown || !Same(p, m_glProjection)) {
            m_glProjection = p;
            m_glProjectionKnown = true;
            SetMatrixMode(GL_PROJECTION);
            glLoadMatrixf(p.m);
        }
    }
    if (m_lightDirty) {
        m_lightDirty = false;
        // The -1 sentinel from ForgetGlState never equals 0 or 1, so the first flush always sends
        // the enable.
        if (m_glLightEnabled != int(m_lightEnabled)) {
            m_glLightEnabled = int(m_lightEnabled);
            (m_lightEnabled ? glEnable : glDisable)(GL_LIGHT0);
        }
    }
    // The light is re-sent when its parameters or the view it was sent under change, because GL
    // fixes the light's eye-space position at the moment it is given.
    const bool lightChanged = !m_glLightKnown || !Same(m_light, m_glLight) || !Same(m_view, m_glLightView);
    if (m_modelviewDirty || lightChanged) {
        m_modelviewDirty = false;
        // Nothing changed since the last load, so the modelview stays as it is.
        if (!lightChanged && m_glModelviewKnown && Same(m_view, m_glView) && Same(m_world, m_glWorld))
            return;
        SetMatrixMode(GL_MODELVIEW);
        // The view alone is loaded first so the light is transformed by it, then the world is
        // multiplied in afterwards.
        glLoadMatrixf(m_view.m);
        if (lightChanged) {
            m_glLight = m_light;
            m_glLightView = m_view;
            m_glLightKnown = true;
            // Lights are given in world space: GL transforms them by the modelview, which is
            // the view alone here.
            const Light& l = m_light;
            SetLightColor(GL_DIFFUSE, l.diffuse);
            SetLightColor(GL_SPECULAR, l.specular);
            SetLightColor(GL_AMBIENT, l.ambient);
            if (l.type == LightType::Directional) {
                // A w of 0 makes a directional light. GL takes the direction toward the light, so
                // the light's travel direction is negated.
                const float pos[4] = {-l.direction.x, -l.direction.y, -l.direction.z, 0.0f};
                glLightfv(GL_LIGHT0, GL_POSITION, pos);
                glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f);
                glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1.0f);
                glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.0f);
                glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.0f);
            } else {
                const float pos[4] = {l.position.x, l.position.y, l.position.z, 1.0f};
                glLightfv(GL_LIGHT0, GL_POSITION, pos);
                glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, l.attenuation0);
                glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, l.attenuation1);
                glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, l.attenuation2);
                if (l.type == LightType::Spot) {
                    // The outer cone bounds the light; the fall-off becomes an exponent.
                    const float dir[3] = {l.direction.x, l.direction.y, l.direction.z};
                    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, dir);
                    // Half the outer cone angle, in degrees, kept within GL's cutoff range of 0 to
                    // 90. For example, phi = 1.0 gives about 28.6.
                    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, std::clamp(l.phi * 0.5f * 57.29578f, 0.0f, 90.0f));
                    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, std::clamp(l.falloff, 0.0f, 128.0f));
                } else {
                    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f);
                }
            }
        }
        glMultMatrixf(m_world.m);
        m_glView = m_view;
        m_glWorld = m_world;
        m_glModelviewKnown = true;
    }
}

// Follows the same dirty-then-compare pattern as the other flushes. Specular is always zero and
// the power only sets the shininess, clamped to GL's range of 0 to 128.
void Device::FlushMaterial() {
    if (m_materialDirty) {
        m_materialDirty = false;
        if (m_glMaterialKnown && Same(m_material, m_glMaterial))
            return;
        m_glMaterial = m_material;
        m_glMaterialKnown = true;
        const Material& m = m_material;
        const float diffuse[4] = {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a};
        const float ambient[4] = {m.ambient.r, m.ambient.g, m.ambient.b, m.ambient.a};
        const float emissive[4] = {m.emissive.r, m.emissive.g, m.emissive.b, m.emissive.a};
        const float none[4] = {0, 0, 0, 1};  // specular highlights stay off
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emissive);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
    }
}

// A new GL name is set up with defaults that m_appliedSampler records, so ApplySampler later sends
// only what differs. MAX_LEVEL 0 because only level 0 is ever uploaded.
void Device::UploadTexture(Texture& t) {
    bool fresh = t.m_glName == 0;
    if (fresh) {
        glGenTextures(1, &t.m_glName);
        // Binding here changes the texture on whichever unit is active, so that unit's mirror is
        // updated to keep FlushStages' bind check correct.
        BoundOnActiveUnit(t.m_glName);
        glBindTexture(GL_TEXTURE_2D, t.m_glName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        t.m_appliedSampler[uint32_t(SamplerState::AddressU)] = uint32_t(TextureAddress::Wrap);
        t.m_appliedSampler[uint32_t(SamplerState::AddressV)] = uint32_t(TextureAddress::Wrap);
        t.m_appliedSampler[uint32_t(SamplerState::MinFilter)] = uint32_t(TextureFilter::Point);
        t.m_appliedSampler[uint32_t(SamplerState::MagFilter)] = uint32_t(TextureFilter::Point);
    }
    // X8R8G8B8 gets an RGB internal format, so its alpha reads as 1. The texels are 32-bit words
    // with alpha in the top byte, which is what BGRA with 8_8_8_8_REV describes.
    GLint internal = t.m_format == Format::X8R8G8B8 ? GL_RGB8 : GL_RGBA8;
    // A render target has no texels: its storage is allocated once, and its contents come from
    // rendering.
    if (!t.m_texels) {  // render target: storage only
        if (fresh)
            glTexImage2D(GL_TEXTURE_2D, 0, internal, GLsizei(t.m_width), GLsizei(t.m_height), 0, GL_BGRA,
                         GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        return;
    }
    // Reading and clearing the dirty flag in one atomic step means a write that sets it again
    // after this point is uploaded on the next flush rather than lost.
    if (!t.m_dirty.exchange(false, std::memory_order_acq_rel) && !fresh)
        return;
    BoundOnActiveUnit(t.m_glName);
    glBindTexture(GL_TEXTURE_2D, t.m_glName);
    if (fresh)
        glTexImage2D(GL_TEXTURE_2D, 0, internal, GLsizei(t.m_width), GLsizei(t.m_height), 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, t.m_texels.get());
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(t.m_width), GLsizei(t.m_height), GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, t.m_texels.get());
}

// Records a bind made on the active unit. If that unit is unknown, every stage's binding is
// forgotten, since any of them could have been replaced.
void Device::BoundOnActiveUnit(uint32_t name) {
    if (m_glActiveUnit < kMaxStages)
        m_stages[m_glActiveUnit].glTexture = name;
    else
        for (Stage& stage : m_stages)
            stage.glTexture = kUnknown;
}

// Sampler parameters belong to the texture object, so the applied values are kept on the texture:
// a texture shared by stages with different settings is re-set on each change. The loop relies on
// SamplerState's order matching kParams: two address modes, then the minification and
// magnification filters. The caller must have bound t on this unit.
void Device::ApplySampler(Texture& t, const Stage& stage, uint32_t unit) {
    static const GLenum kParams[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MIN_FILTER,
                                     GL_TEXTURE_MAG_FILTER};
    for (uint32_t i = 0; i < uint32_t(SamplerState::Count); ++i) {
        uint32_t want = stage.sampler[i];
        if (t.m_appliedSampler[i] == want)
            continue;
        t.m_appliedSampler[i] = want;
        SetActiveUnit(unit);
        GLint value = i < 2 ? GlAddress(want) : (TextureFilter(want) == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, kParams[i], value);
    }
}

namespace {

// What one half of the first stage's combiner gives: kFromTexture, kFromColour (the vertex
// colour, which is also what the first stage's "current" is), kFromProduct, or -1 for what
// the combiner programs do not do.
constexpr int kFromTexture = 0, kFromColour = 1, kFromProduct = 2;

// Reports a single source for one combiner half. Modulate of texture and colour gives the product,
// while Modulate of two like sources, Add and other operations give -1, so the fixed combiner is
// kept. For example, ColorOp Modulate with Texture and Current gives kFromProduct.
int CombinerHalf(uint32_t op, uint32_t arg1, uint32_t arg2) {
    auto from = [](uint32_t arg) { return TextureArg(arg) == TextureArg::Texture ? kFromTexture : kFromColour; };
    switch (TextureOp(op)) {
    case TextureOp::SelectArg1:
        return from(arg1);
    case TextureOp::SelectArg2:
        return from(arg2);
    case TextureOp::Modulate:
        return from(arg1) != from(arg2) ? kFromProduct : -1;
    case TextureOp::Disable:  // an alpha passed on: the vertex colour's
        return kFromColour;
    default:
        return -1;
    }
}

// Whether a matrix leaves w alone (its last column 0, 0, 0, 1): under such transforms every
// vertex reaches w = 1, where the program's plain texture lookup equals the fixed function's
// division by the interpolated q. Under a perspective the two can round apart.
bool KeepsW(const Matrix& matrix) {
    const float* m = matrix.m;
    return m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
}

// Returns 0 when compilation fails, after deleting the shader.
GLuint CompileShader(GLenum kind, const std::string& text) {
    GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Programs are cached by key rgb * 3 + alpha, 0 to 8, and a failed build caches 0, so it is never
// tried again. For example, rgb kFromProduct with alpha kFromTexture is key 6, and the shader
// writes vec4((t * c).rgb, (t).a).
uint32_t Device::CombinerProgram(uint32_t rgb, uint32_t alpha) {
    const uint32_t key = rgb * 3 + alpha;
    if (m_programTried[key])
        return m_programs[key];
    m_programTried[key] = true;
    static const char* const kHalf[3] = {"t", "c", "t * c"};
    // The texture lookup and its coordinate appear only when either half reads the texture. unit0
    // keeps GL's default uniform value of 0, so it samples unit 0.
    const bool texture = rgb != kFromColour || alpha != kFromColour;
    // ftransform gives the fixed function's position to the bit.
    std::string vertex = "varying vec4 c;\n";
    std::string fragment = "varying vec4 c;\n";
    if (texture) {
        vertex += "varying vec2 uv;\n";
        fragment += "varying vec2 uv;\nuniform sampler2D unit0;\n";
    }
    vertex += "void main() {\n    gl_Position = ftransform();\n    c = gl_Color;\n";
    if (texture)
        vertex += "    uv = gl_MultiTexCoord0.xy;\n";
    vertex += "}\n";
    fragment += "void main() {\n";
    fragment += texture ? "    vec4 t = texture2D(unit0, uv);\n" : "";
    fragment += std::string("    gl_FragColor = vec4((") + kHalf[rgb] + ").rgb, (" + kHalf[alpha] + ").a);\n}\n";
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex);
    GLuint fs = vs ? CompileShader(GL_FRAGMENT_SHADER, fragment) : 0;
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Deleting the shaders after linking is allowed, because GL keeps them while they are attached
    // to the program.
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
    m_programs[key] = program;
    return program;
}

// A program replaces the fixed pipeline only when unit 0 alone is enabled, lighting and fog are
// off, stage 0 reads coordinate set 0 with no sphere-map flag and no two-coordinate transform, and
// no matrix changes w. Any other case, or a half CombinerHalf rejects, or a failed build, leaves
// program 0, the fixed function.
void Device::FlushProgram() {
    uint32_t program = 0;
    const uint32_t* v = m_stages[0].states;
    if (m_unitsEnabled == 1u && !m_renderStates[uint32_t(RenderState::Lighting)] &&
        !m_renderStates[uint32_t(RenderState::Shade)] && v[uint32_t(StageState::TexCoordIndex)] == 0 &&
        TextureTransform(v[uint32_t(StageState::TextureTransformFlags)]) != TextureTransform::Count2 &&
        KeepsW(m_projection) && KeepsW(m_view) && KeepsW(m_world)) {
        const int rgb = CombinerHalf(v[uint32_t(StageState::ColorOp)], v[uint32_t(StageState::ColorArg1)],
                                     v[uint32_t(StageState::ColorArg2)]);
        const int alpha = CombinerHalf(v[uint32_t(StageState::AlphaOp)], v[uint32_t(StageState::AlphaArg1)],
                                       v[uint32_t(StageState::AlphaArg2)]);
        if (rgb >= 0 && alpha >= 0)
            program = CombinerProgram(uint32_t(rgb), uint32_t(alpha));
    }
    if (m_glProgram != program) {
        m_glProgram = program;
        glUseProgram(program);
    }
}

// Returns GL to the fixed function and keeps the program mirror in step.
void Device::UseNoProgram() {
    if (m_glProgram != 0) {
        m_glProgram = 0;
        glUseProgram(0);
    }
}

void Device::FlushStages() {
    // The cascade ends at the first stage whose colour operation is Disable.
    uint32_t active = 0;
    while (active < kMaxStages &&
           TextureOp(m_stages[active].states[uint32_t(StageState::ColorOp)]) != TextureOp::Disable)
        ++active;
    // Textures are uploaded before any unit is bound, because uploading binds on whichever unit is
    // active and records that in the stage mirrors.
    for (uint32_t i = 0; i < active; ++i)
        if (m_stages[i].texture)
            UploadTexture(*m_stages[i].texture);

    for (uint32_t i = 0; i < kMaxStages; ++i) {
        Stage& s = m_stages[i];
        bool enabled = i < active;
        bool wasEnabled = (m_unitsEnabled >> i) & 1u;
        // ~0u in m_unitsEnabled means the enables are unknown, so every unit is set explicitly.
        bool known = m_unitsEnabled != ~0u;
        if (!enabled && known && !wasEnabled)
            continue;
        if (!enabled) {
            SetActiveUnit(i);
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
            s.dirty = true;  // set up again when the unit comes back
            s.glStatesKnown = false;
            continue;
        }
        if (!known || !wasEnabled) {
            SetActiveUnit(i);
            glEnable(GL_TEXTURE_2D);
        }
        // A stage without a texture binds m_whiteTexture, so the combiner still has a texture
        // source to read.
        const uint32_t name = s.texture ? s.texture->m_glName : m_whiteTexture;
        if (s.glTexture != name) {
            SetActiveUnit(i);
            glBindTexture(GL_TEXTURE_2D, name);
            s.glTexture = name;
        }
        // Comes after the bind, because the parameters go to the texture bound on this unit.
        if (s.texture)
            ApplySampler(*s.texture, s, i);
        if (s.dirty) {
            s.dirty = false;
            const uint32_t* v = s.states;
            if (!s.glStatesKnown || !std::equal(v, v + uint32_t(StageState::Count), s.glStates)) {
                std::copy(v, v + uint32_t(StageState::Count), s.glStates);
                s.glStatesKnown = true;
                SetActiveUnit(i);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
                SetCombiner(false, v[uint32_t(StageState::ColorOp)], v[uint32_t(StageState::ColorArg1)],
                            v[uint32_t(StageState::ColorArg2)]);
                SetCombiner(true, v[uint32_t(StageState::AlphaOp)], v[uint32_t(StageState::AlphaArg1)],
                            v[uint32_t(StageState::AlphaArg2)]);
                // The sphere-map flag rides in TexCoordIndex's bits. Without it, coordinate
                // generation is switched off.
                if (v[uint32_t(StageState::TexCoordIndex)] & kTexCoordSphereMap) {
                    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
                    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
                    glEnable(GL_TEXTURE_GEN_S);
                    glEnable(GL_TEXTURE_GEN_T);
                } else {
                    glDisable(GL_TEXTURE_GEN_S);
                    glDisable(GL_TEXTURE_GEN_T);
                }
            }
        }
        if (s.textureMatrixDirty) {
            s.textureMatrixDirty = false;
            SetActiveUnit(i);
            SetMatrixMode(GL_TEXTURE);
            if (TextureTransform(s.states[uint32_t(StageState::TextureTransformFlags)]) == TextureTransform::Count2) {
                // Two-coordinate transforms take their translation from the third row;
                // GL multiplies (s, t, 0, 1) and divides by q, so it goes to the fourth.
                const float* m = s.textureMatrix.m;
                // For example, m[8] = 0.5 turns (s, t) into (m[0]s + m[4]t + 0.5, m[1]s + m[5]t +
                // m[9]), with q staying at 1.
                const float gl[16] = {m[0], m[1], 0, 0, m[4], m[5], 0, 0, 0, 0, 1, 0, m[8], m[9], 0, 1};
                glLoadMatrixf(gl);
            } else {
                glLoadIdentity();
            }
        }
    }
    // Records units 0 to active - 1 as enabled. For example, active 1 gives 1u, which FlushProgram
    // tests, and active 0 gives 0.
    m_unitsEnabled = (1u << active) - 1u;
}

}  // namespace platform::gfx
