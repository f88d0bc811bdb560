/*
 * Setters for position, rotations in degrees, collidability and scale. Each stores its value and
 * returns a reference, and ComposeWorldMatrix turns the stored rotations and a given position into
 * a rotation-plus-translation matrix.
 */
#include "gameservices/entities/PlacedEntity.h"

namespace GameServices::Entities {

const AGVec3& PlacedEntity::SetPosition(const AGVec3& position) {
    m_Position = position;
    // This returns the argument, not the member, so the reference is only valid while the caller's
    // argument lives; the rotation and collidable setters below do the same.
    return position;
}

const f32& PlacedEntity::SetRotationX(const f32& degrees) {
    m_RotationX = degrees;
    return degrees;
}

const f32& PlacedEntity::SetRotationY(const f32& degrees) {
    m_RotationY = degrees;
    return degrees;
}

const f32& PlacedEntity::SetRotationZ(const f32& degrees) {
    m_RotationZ = degrees;
    return degrees;
}

const bool& PlacedEntity::SetCollidable(const bool& collidable) {
    m_Collidable = collidable;
    return collidable;
}

// The caller passes the degree factor, so each kind can use its own, such as
// SetElement::kDegreesToRadians; the position comes from the argument, not from m_Position.
void PlacedEntity::ComposeWorldMatrix(Matrix44& m, f32 degreesToRadians, const AGVec3& position) const {
    ComposeRotationTranslation(m, GetRotationX(), GetRotationY(), GetRotationZ(), degreesToRadians, position);
}

const AGVec3& ScaledEntity::SetScale(const AGVec3& scale) {
    m_Scale = scale;
    return scale;
}

const AGVec3& ScaledEntity::SetScale(const f32& x, const f32& y, const f32& z) {
    m_Scale = {x, y, z};
    // This returns the member, since the arguments are separate floats rather than a vector.
    return m_Scale;
}

const AGVec3& ScaledEntity::SetScale(const f32& uniform) {
    m_Scale = {uniform, uniform, uniform};
    return m_Scale;
}

}  // namespace GameServices::Entities
