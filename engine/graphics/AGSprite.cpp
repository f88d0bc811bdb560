/*
 * Builds and places the textured or plain 2D quad of a sprite. Load reads size, blend mode and
 * material from a sprite file, then Initialize sizes the quad from the material's largest texture,
 * fills the vertex buffer (BuildArrays, UpdateVertices, ApplyColor) and rebuilds the rotation.
 * Update composes rotation, local and parent matrices each frame and snaps the result to window
 * pixels through AGSnappedScreenWorld. Material and vertex buffer are taken from and given back to
 * shared holds, so every path that replaces them (Load, Prepare, SetMaterial, TakeMaterial,
 * ClearMaterial) gives the old one back first and refreshes the render attribute's part material.
 */
#include "engine/graphics/AGSprite.h"

#include <cmath>

#include "engine/core/AGLog.h"
#include "engine/core/AGMemBuffer.h"
#include "engine/graphics/AGMaterial.h"
#include "engine/graphics/AGResourceHolds.h"
#include "engine/graphics/AGVertexBuffer.h"
#include "engine/graphics/PCGraphicDevice.h"
#include "platform/gfx/GfxMath.h"

using namespace platform::gfx;

Matrix AGSnappedScreenWorld(Matrix world) {
    Matrix scale = MatrixIdentity();
    if (const PCGraphicDevice* device = PCGraphicDevice::Get()) {
        scale.m[0] = device->GetXScale();
        scale.m[5] = device->GetYScale();
    }
    // World times scale also scales the translation, so the snap below works in window pixels:
    // with x scale 1.5 a translation of 100.7 becomes 151.05, truncated to 151 and placed at
    // 150.5.
    world = MatrixMultiply(world, scale);
    // In window pixels, whose centres the device puts on whole coordinates: a quad from half a
    // unit before the first centre covers its pixels exactly, each texel on its pixel.
    world.m[12] = std::trunc(world.m[12]) - 0.5f;
    world.m[13] = std::trunc(world.m[13]) - 0.5f;
    world.m[14] = std::trunc(world.m[14]);
    return world;
}

AGSprite::AGSprite() : m_local(MatrixIdentity()), m_rotation(MatrixIdentity()), m_world(MatrixIdentity()) {}

AGSprite::AGSprite(const AGSprite& other)
    : AGResource(other),
      AGRenderable(other),
      m_parent(other.m_parent),
      m_local(other.m_local),
      m_rotation(other.m_rotation),
      m_world(other.m_world),
      m_blendMode(other.m_blendMode),
      m_degrees(other.m_degrees),
      m_height(other.m_height),
      m_width(other.m_width),
      m_textured(other.m_textured) {
    // The texture rectangle is an array, so it is copied element by element after the initialiser
    // list.
    for (int i = 0; i < 4; ++i)
        m_texRect[i] = other.m_texRect[i];
    if (other.m_material) {
        // The clone looks the material up again by its name id with shared set to false, rather
        // than pointing at the other sprite's material, so each sprite gives back only what it
        // took.
        m_material = AGTakeResource<AGMaterial>(TypeKey::Material, other.m_material->NameId(), false);
        m_textured = m_material ? 1 : 0;
    }
    if (other.m_vertexBuffer)
        m_vertexBuffer = AGTakeRunTimeVertexBuffer(0, DirectoryId(), m_ownsVertexBuffer);
}

AGSprite::~AGSprite() {
    // Qualified so the destructor runs this class's release of the vertex buffer and material.
    AGSprite::Prepare();
}

void AGSprite::Load(AGMemBuffer* buffer, u32 a, bool inPlace, bool shared) {
    // Gives back anything a previous load took, so loading twice does not hold two materials or
    // buffers.
    AGSprite::Prepare();
    if (!buffer)
        return;
    AGMemBuffer& b = *buffer;
    b.Skip(12);
    const u32 blendMode = b.ReadU32();
    const u32 width = b.ReadU32();
    const u32 height = b.ReadU32();
    const u32 materialId = b.ReadU32();
    // One check after all four reads covers a file cut anywhere in its 28 bytes; the fields stay
    // as they were.
    if (b.Failed()) {
        AGReport("Sprite 0x%08X: truncated file, left empty.", NameId());
        return;
    }
    m_blendMode = blendMode;
    m_width = width;
    m_height = height;
    m_material = AGTakeResource<AGMaterial>(TypeKey::Material, materialId, shared, a, inPlace);
    // Whether the sprite is textured follows only from whether a material came back for the id.
    m_textured = m_material ? 1 : 0;
    m_vertexBuffer = AGTakeRunTimeVertexBuffer(0, DirectoryId(), m_ownsVertexBuffer);
    Initialize();
}

bool AGSprite::BuildArrays() {
    if (!m_vertexBuffer)
        m_vertexBuffer = AGTakeRunTimeVertexBuffer(0, DirectoryId(), m_ownsVertexBuffer);
    // Four positions and four colours always; four texture coordinates only for a textured sprite,
    // so an untextured quad has none.
    if (!m_vertexBuffer->Create(4, 4, m_textured ? 4 : 0))
        return false;
    UpdateVertices();
    ApplyColor();
    return true;
}

void AGSprite::Initialize() {
    m_parent = nullptr;
    // Resets the parent and all matrices, so a position, scale or parent set before Initialize is
    // lost.
    m_local = m_rotation = m_world = MatrixIdentity();
    if (m_textured && m_material) {
        u32 width = 0, height = 0;
        if (m_material->GetLargestTextureSize(width, height)) {
            m_width = width;
            m_height = height;
        }
    }
    BuildArrays();
    // Rebuilds the rotation from the kept angle, since the line above reset the rotation matrix to
    // identity.
    SetRotation(m_degrees);
}

void AGSprite::UpdateVertices() {
    if (!m_vertexBuffer || m_vertexBuffer->PositionCount() < 4)
        return;
    const f32 w = f32(m_width), h = f32(m_height);
    AGVec3* p = m_vertexBuffer->m_positions.Data();
    p[0] = {0.0f, 0.0f, 0.0f};
    p[1] = {0.0f, h, 0.0f};
    p[2] = {w, 0.0f, 0.0f};
    p[3] = {w, h, 0.0f};
    // The dirty flags mark which vertex arrays changed since they were last consumed.
    m_positionDirty = 1;
    // Untextured buffers have no texture coordinates, so only positions are written for them.
    if (m_vertexBuffer->TexCoordCount() >= 4) {
        const f32 l = m_texRect[0], t = m_texRect[1], r = m_texRect[2], bottom = m_texRect[3];
        AGVec2* uv = m_vertexBuffer->m_texCoords.Data();
        uv[0] = {l, t};
        uv[1] = {l, bottom};
        uv[2] = {r, t};
        uv[3] = {r, bottom};
        m_texCoordDirty = 1;
    }
}

void AGSprite::ApplyColor() {
    if (!m_vertexBuffer)
        return;
    for (u32& c : m_vertexBuffer->m_colors)
        c = m_color;
    m_colorDirty = 1;
}

void AGSprite::SetTextureRect(f32 left, f32 top, f32 right, f32 bottom) {
    // Only stores the rectangle; UpdateVertices must run before the quad shows it.
    m_texRect[0] = left;
    m_texRect[1] = top;
    m_texRect[2] = right;
    m_texRect[3] = bottom;
}

void AGSprite::Update() {
    // Rotation comes first, so the quad turns about its own (0, 0) corner before local scale and
    // translation, then the parent.
    Matrix world = MatrixMultiply(m_rotation, m_local);
    if (m_parent)
        world = MatrixMultiply(world, *m_parent);
    m_world = AGSnappedScreenWorld(world);
    if (m_material)
        m_material->UpdateControllers();
}

void AGSprite::Prepare() {
    AGGiveBackRunTimeVertexBuffer(m_vertexBuffer, m_ownsVertexBuffer);
    m_vertexBuffer = nullptr;
    m_ownsVertexBuffer = false;
    AGGiveBackResource(TypeKey::Material, m_material);
    m_material = nullptr;
    // Clears the render attribute's material now that it has been given back.
    SetPartMaterial();
}

void AGSprite::GetPosition(AGVec3& out) const {
    out = TranslationOf(m_local);
}

void AGSprite::SetPosition(const AGVec2& position) {
    SetTranslation(m_local, position);
}

void AGSprite::SetScale(const AGVec2& scale) {
    // Writes only the diagonal of the local matrix, keeping its translation.
    m_local.m[0] = scale.x;
    m_local.m[5] = scale.y;
}

void AGSprite::SetRotation(f32 degrees) {
    m_degrees = degrees;
    m_rotation = MatrixRotationZ(degrees * kDegreesToRadians);
}

void AGSprite::SetPartMaterial() {
    if (m_attribute.PartCount() > 0)
        m_attribute.m_materials[0] = m_material;
}

void AGSprite::SetMaterial(const char* name) {
    AGGiveBackResource(TypeKey::Material, m_material);
    // The name is hashed with Crc32Hash to the material's id.
    m_material = AGTakeResource<AGMaterial>(TypeKey::Material, Crc32Hash(name), false);
    m_textured = m_material ? 1 : 0;
    SetPartMaterial();
    // A sprite built untextured has no texture coordinates; rebuilding the arrays adds them for
    // the new material.
    if (m_textured && m_vertexBuffer && m_vertexBuffer->TexCoordCount() < 4)
        BuildArrays();
}

void AGSprite::TakeMaterial(AGMaterial* material) {
    // Without this, the same material would be given back and then kept.
    if (material == m_material)
        return;
    AGGiveBackResource(TypeKey::Material, m_material);
    m_material = material;
    m_textured = m_material ? 1 : 0;
    SetPartMaterial();
    if (m_textured && m_vertexBuffer && m_vertexBuffer->TexCoordCount() < 4)
        BuildArrays();
}

void AGSprite::ClearMaterial() {
    AGGiveBackResource(TypeKey::Material, m_material);
    m_material = nullptr;
    m_textured = 0;
    // The vertex buffer keeps any texture coordinates it had.
    SetPartMaterial();
}
