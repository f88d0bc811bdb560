// The pair tests between collision objects.
#include <cmath>

#include "engine/core/AGLog.h"
#include "engine/graphics/AGMesh.h"
#include "engine/graphics/AGModel.h"
#include "engine/graphics/AGVertexBuffer.h"
#include "gameservices/bridge/systems/CollisionObject.h"

namespace GameServices::Bridge {

namespace {

// Returns the component-wise difference a - b.
AGVec3 Sub(const AGVec3& a, const AGVec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
f32 Dot(const AGVec3& a, const AGVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
f32 Length(const AGVec3& a) {
    return std::sqrt(Dot(a, a));
}

// Called by both dispatchers for any type pair they do not list; the caller then returns false, so
// an unhandled pair reads as no contact.
void NotImplemented() {
    AGReport("Shape combination collision not implemented yet !!!");
}

// Unchecked downcasts: they are only correct because the dispatchers below call them for the type
// codes that go with each shape class.
const CollisionShapeRound& Round(const CollisionShape& s) {
    return static_cast<const CollisionShapeRound&>(s);
}
const CollisionShapeBounds& Bounds(const CollisionShape& s) {
    return static_cast<const CollisionShapeBounds&>(s);
}

// Touching counts; a NaN distance does not.
bool WithinRadii(const CollisionShape& a, const CollisionShape& b, bool ignoreZ) {
    // Compares the distance between world centres with the sum of world radii. With ignoreZ the
    // distance is measured in the XY plane. Example: centres (0,0,0) and (3,4,9) with radii 2 and
    // 3 give 5 in the plane, so they touch; the full distance, about 10.3, misses.
    AGVec3 d = Sub(Round(a).GetWorldCenter(), Round(b).GetWorldCenter());
    if (ignoreZ)
        d.z = 0.0f;
    return Round(a).GetWorldRadius() + Round(b).GetWorldRadius() >= Length(d);
}

// Axis-aligned box test: on each axis the gap between centres must not exceed the sum of the half
// extents. With withZ false, boxes that are apart only along z still overlap.
bool Overlap(const CollisionShape& a, const CollisionShape& b, bool withZ) {
    const AGVec3 ca = Bounds(a).GetWorldCenter(), cb = Bounds(b).GetWorldCenter();
    const AGVec3 ha = Bounds(a).GetHalfExtents(), hb = Bounds(b).GetHalfExtents();
    return std::fabs(cb.x - ca.x) <= ha.x + hb.x && std::fabs(cb.y - ca.y) <= ha.y + hb.y &&
           (!withZ || std::fabs(cb.z - ca.z) <= ha.z + hb.z);
}

// The normal points from b towards a, and the penetration is that unit normal scaled by the
// overlap depth. Example: a at origin with r 2 and b at (3,0,0) with r 2 give n (-3,0,0), length
// 3, depth 1, so the penetration is (-1,0,0).
bool SphereSphere(const CollisionShape& a, const CollisionShape& b, CollisionResult& result) {
    result.m_DetailTested = 1;
    const bool hit = WithinRadii(a, b, false);
    result.m_DetailHit = hit ? 1 : 0;
    if (!hit)
        return false;
    const AGVec3 n = Sub(a.GetWorldCenter(), b.GetWorldCenter());
    result.m_Normal = n;
    const f32 length = Length(n);
    // Coincident centres still count as a hit. m_Normal is left as the zero vector and
    // m_Penetration is not written.
    if (length == 0.0f)
        return true;
    const AGVec3 normal{n.x / length, n.y / length, n.z / length};
    const f32 depth = Round(a).GetWorldRadius() + Round(b).GetWorldRadius() - length;
    result.m_Normal = normal;
    result.m_Penetration = AGVec3{normal.x * depth, normal.y * depth, normal.z * depth};
    return true;
}

// The triangles of the model's first mesh; a triangle whose entries leave the remap table,
// or whose remap values leave the vertex positions, is skipped.
bool SphereModel(const CollisionShape& sphere, const CollisionShapeModel& shape, CollisionResult& result) {
    result.m_DetailTested = 1;
    const AGModel* model = shape.GetModel();
    const AGMesh* mesh = model ? model->GetMesh(0) : nullptr;
    const AGVertexBuffer* buffer = model ? model->GetVertexBuffer() : nullptr;
    // A missing model, mesh 0 or vertex buffer gives no hit, but m_DetailTested is already 1.
    if (!mesh || !buffer)
        return false;
    const AGOwnedBuffer<u16>& remap = mesh->m_lists[AGMesh::kVertexMap];
    const AGOwnedBuffer<u16>& triangles = mesh->m_lists[AGMesh::kTriangles];
    const AGOwnedBuffer<AGVec3>& positions = buffer->m_positions;
    const AGVec3 centre = sphere.GetWorldCenter();
    const f32 radius = Round(sphere).GetWorldRadius();
    // Reads the triangle list in steps of three; a trailing group of fewer than three entries is
    // ignored.
    for (u32 t = 0; t + 2 < triangles.Count(); t += 3) {
        AGVec3 p[3];
        bool valid = true;
        for (u32 k = 0; k < 3 && valid; ++k) {
            const u16 entry = triangles[t + k];
            // Two-level lookup: the triangle entry indexes the remap table, and the remap value
            // indexes the vertex positions. Both are bounds-checked before being read.
            valid = entry < remap.Count() && remap[entry] < positions.Count();
            if (valid)
                p[k] = TransformPoint(shape.GetTransform(), positions[remap[entry]]);
        }
        if (!valid)
            continue;
        const AGVec3 e1 = Sub(p[1], p[0]), e2 = Sub(p[2], p[0]);
        // This is the cross product e2 × e1, in world space. For (0,0,0),(1,0,0),(0,1,0) it gives
        // (0,0,-1).
        const AGVec3 n{e2.y * e1.z - e2.z * e1.y, e2.z * e1.x - e2.x * e1.z, e2.x * e1.y - e2.y * e1.x};
        const f32 nLength = Length(n);
        // Degenerate triangles are skipped. This also keeps det below nonzero, since det equals
        // the squared length of n.
        if (nLength == 0.0f)
            continue;
        const AGVec3 normal{n.x / nLength, n.y / nLength, n.z / nLength};
        const AGVec3 d = Sub(centre, p[0]);
        // Skips a triangle when the centre lies farther than the radius from its plane, on either
        // side.
        if (std::fabs(Dot(d, normal)) > radius)
            continue;
        // Solves for the barycentric coordinates (s1, s2) of the centre's projection on the plane.
        // Example: with e1 (1,0,0), e2 (0,1,0) and d (0.25,0.25,0.1), a=c=det=1, b=0, pp=q=0.25,
        // so s1=s2=0.25 and the point is inside.
        const f32 a = Dot(e1, e1), b = Dot(e1, e2), c = Dot(e2, e2), pp = Dot(d, e1), q = Dot(d, e2);
        const f32 det = a * c - b * b;
        const f32 s1 = (c * pp - b * q) / det, s2 = (a * q - b * pp) / det;
        // The first triangle that passes wins. m_DetailHit is written only here, so on a miss it
        // keeps whatever value it had before.
        if (s1 >= 0.0f && s1 <= 1.0f && s2 >= 0.0f && s1 + s2 <= 1.0f) {
            result.m_DetailHit = 1;
            result.m_Normal = normal;
            return true;
        }
    }
    return false;
}

}  // namespace

bool TestBoundaryShapes(const CollisionShape& first, const CollisionShape& second) {
    // Keys an ordered pair as first type × 1000 + second type, so 1002 and 2001 are different
    // cases. Types 1 and 2 are read as round shapes and 3 and 4 as bounds.
    switch (first.GetType() * 1000 + second.GetType()) {
    case 1001:
    case 2002:
        return WithinRadii(first, second, false);
    case 1002:
        return WithinRadii(first, second, true);
    case 3003:
    case 3004:
    case 4003:
        return Overlap(first, second, false);
    case 4004:
        return Overlap(first, second, true);
    case 2004:
    case 4002:
        return false;
    default:
        NotImplemented();
        return false;
    }
}

bool TestDetailShapes(const CollisionShape& first, const CollisionShape& second, CollisionResult& result) {
    // Same ordered key as the boundary dispatch. Type 5 on the second side is cast to a model
    // shape.
    switch (first.GetType() * 1000 + second.GetType()) {
    case 2002:
        return SphereSphere(first, second, result);
    case 2005:
        return SphereModel(first, static_cast<const CollisionShapeModel&>(second), result);
    default:
        NotImplemented();
        return false;
    }
}

// Both objects need a boundary shape. The boundary test gates everything else, and only a boundary
// hit can return true.
bool CollisionObject::Collide(const CollisionObject& a, const CollisionObject& b, CollisionResult& result) {
    if (!a.m_Boundary || !b.m_Boundary) {
        AGReport("All the CollisionObject must have a boundary collision shape !!!");
        return false;
    }
    if (!TestBoundaryShapes(*a.m_Boundary, *b.m_Boundary))
        return false;
    // Detail is tested only when both objects have a detail shape, and its return value is not
    // used. A caller reads the detail outcome from result, which is left untouched otherwise.
    if (a.m_Detail && b.m_Detail)
        TestDetailShapes(*a.m_Detail, *b.m_Detail, result);
    return true;
}

}  // namespace GameServices::Bridge
