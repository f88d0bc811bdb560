#include "gameservices/bridge/systems/CollisionSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/graphics/AGMesh.h"
#include "engine/graphics/AGModel.h"
#include "engine/graphics/AGSprite.h"
#include "gameservices/bridge/systems/CollisionObject.h"
#include "gameservices/bridge/systems/RenderingSystem.h"
#include "gameservices/entities/Character.h"
#include "gameservices/entities/Prop.h"
#include "gameservices/entities/Set.h"
#include "gameservices/entities/SetElement.h"
#include "tests/support/DrawingTestSupport.h"
#include "tests/support/LevelTestSetup.h"

using namespace GameServices;
using namespace GameServices::Bridge;
using namespace GameServices::Entities::VolatileDataKeys;
using V = std::vector<f32>;

namespace {

V P(const AGVec3& v) {
    return {v.x, v.y, v.z};
}
// Tested, hit, normal, penetration.
V R(const CollisionResult& r) {
    return {f32(r.m_DetailTested), f32(r.m_DetailHit), r.m_Normal.x,      r.m_Normal.y,
            r.m_Normal.z,          r.m_Penetration.x,  r.m_Penetration.y, r.m_Penetration.z};
}

// A collidable at a point, keeping what it hits.
struct Probe : ICollidable {
    void onCollision(CollisionResult* r) override {
        hits.push_back(r->m_Other);
        details.push_back({f32(r->m_DetailTested), f32(r->m_DetailHit), r->m_Normal.x, r->m_Normal.y, r->m_Normal.z});
    }
    AGVec3 GetCollidablePosition() const override { return position; }
    AGVec3 GetCollidableScale() const override { return {1, 1, 1}; }
    f32 GetCollidableRotationX() const override { return 0.0f; }
    f32 GetCollidableRotationY() const override { return 0.0f; }
    f32 GetCollidableRotationZ() const override { return 0.0f; }
    u32 GetCollidableId() const override { return id; }
    Entities::Depictors& GetCollidableDepictors() override { return depictors; }
    void GetCollidableTransform(f32 (&m)[16]) const override {
        Entities::ComposeRotationTranslation(m, 0, 0, 0, 1, position);
    }
    bool IsCollisionActive() const override { return active; }

    AGVec3 position;
    u32 id = 0;
    bool active = true;
    Entities::Depictors depictors;
    std::vector<Entities::Entity*> hits;
    std::vector<V> details;
};

// Models and sprites for the shapes.
class Collisions : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // ball: the six unit axis points; span: x 0..20, y 0..10 at z 0; tri: one triangle, from (10, 0).
        Add("ball", {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}, {});
        Add("span", {{0, 0, 0}, {20, 0, 0}, {0, 10, 0}, {20, 10, 0}}, {});
        Add("tri", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {1, 2, 0});
        // pair: "tri" and the same triangle 20 further along x, reached through a reversed remap.
        Add("pair", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {20, 0, 0}, {30, 0, 0}, {20, 10, 0}}, {5, 4, 3, 2, 1, 0},
            {5, 4, 3, 2, 1, 0});
        Add("empty", {}, {});
        package.Mount();
        LoadCapacities(dir, {{"FactoryRenderableModelData", 16},
                             {"FactoryCollisionData", 8},
                             {"FactoryCollisionObject", 8},
                             {"FactoryCollisionShapeRectangle", 4},
                             {"FactoryCollisionShapeModel", 1},
                             {"FactoryCollisionShapeBox", 2},
                             {"FactoryCollisionShapeCircle", 1},
                             {"FactoryCollisionShapeSphere", 10}});
        RenderingSystem::Startup();
        CollisionSystem::Startup();
    }
    void TearDown() override {
        set.Clear();
        CollisionSystem::Shutdown();
        EXPECT_EQ(ICollisionSystem::Get(), nullptr);
        const CollisionPools& pools = CollisionSystem::Pools();
        EXPECT_TRUE(!pools.data && !pools.objects && !pools.circles && !pools.spheres && !pools.rectangles &&
                    !pools.boxes && !pools.models);
        RenderingSystem::Shutdown();
        LevelFixture::TearDown();
    }
    void Add(const std::string& name, const std::vector<std::array<float, 3>>& positions,
             const std::vector<u16>& triangles, std::vector<u16> map = {}) {
        authoring::VertexBufferData vb;
        vb.positions = positions;
        for (u16 i = u16(map.size()); i < positions.size(); ++i)
            map.push_back(i);
        const authoring::MeshData mesh{
            .vertexMap = map, .colorIndex = map, .texCoordIndex = map, .triangles = triangles};
        const authoring::ModelData model{.vertexBufferId = authoring::NameId(name + ".vb"),
                                         .meshIds = {authoring::NameId(name + ".mesh")},
                                         .materialIds = {}};
        package.Writer()
            .Add(name + ".vb", 0, authoring::VertexBufferBytes(vb))
            .Add(name + ".mesh", 0, authoring::MeshBytes(mesh))
            .Add(name + ".mdl", 0, authoring::ModelBytes(model));
    }
    AGModel* Model(const std::string& name) { return package.Get<AGModel>(TypeKey::Model, name + ".mdl"); }
    template <typename S>
    std::unique_ptr<S> Make(const char* model, AGVec3 at, AGVec3 scale = {1, 1, 1}, f32 bscale = 1, f32 rotZ = 0) {
        auto shape = std::make_unique<S>();
        shape->BuildFromModel(Model(model), ShapePlacement{at, scale, 0, 0, rotZ}, bscale, AGVec3{});
        return shape;
    }
    std::unique_ptr<CollisionShape> Ball(i32 type, AGVec3 at) {
        if (type == kShapeCircle)
            return Make<CollisionShapeCircle>("ball", at);
        if (type == kShapeSphere)
            return Make<CollisionShapeSphere>("ball", at);
        if (type == kShapeRectangle)
            return Make<CollisionShapeRectangle>("ball", at);
        return Make<CollisionShapeBox>("ball", at);
    }

    drawtest::TestPackage package;
    Entities::Set set;
};

}  // namespace

TEST_F(Collisions, BoundaryPairsByCode) {
    const struct {
        i32 a, b;
        AGVec3 bAt;
        bool hit = false, reported = false;
    } rows[] = {{.a = kShapeSphere, .b = kShapeSphere, .bAt = {2, 0, 0}, .hit = true},           // just touching
                {.a = kShapeCircle, .b = kShapeSphere, .bAt = {0, 0, 50}, .hit = true},          // 1002 ignores height
                {.a = kShapeSphere, .b = kShapeCircle, .bAt = {0, 0, 0}, .reported = true},      // 2001
                {.a = kShapeRectangle, .b = kShapeBox, .bAt = {1.9f, -1.9f, 100}, .hit = true},  // z ignored
                {.a = kShapeSphere, .b = kShapeSphere, .bAt = {0, 1.5f, 1.5f}},
                {.a = kShapeBox, .b = kShapeBox, .bAt = {2, 2, 2}, .hit = true},
                {.a = kShapeCircle, .b = kShapeCircle, .bAt = {0, 2.1f, 0}},
                {.a = kShapeBox, .b = kShapeBox, .bAt = {0, 0, 2.1f}},
                {.a = kShapeSphere, .b = kShapeBox, .bAt = {0, 0, 0}},
                {.a = kShapeBox, .b = kShapeSphere, .bAt = {0, 0, 0}},
                {.a = kShapeBox, .b = kShapeRectangle, .bAt = {0, 2.1f, 0}}};
    for (const auto& r : rows) {
        log.Clear();
        EXPECT_EQ(TestBoundaryShapes(*Ball(r.a, {}), *Ball(r.b, r.bAt)), r.hit) << r.a << r.b;
        EXPECT_EQ(log.Contains("not implemented"), r.reported) << r.a << r.b;
    }
}

// A boundary hit decides and the detail only describes it.
TEST_F(Collisions, ABoundaryHitDecides) {
    // Boundaries of radius 3 (boundary scale 3), details of radius 1.
    // Tested: detail tested, detail hit.
    const struct {
        f32 bx;
        bool bDetail, hit;
        V tested;
    } scaled[] = {
        {4, true, true, {1, 0}}, {1.5f, true, true, {1, 1}}, {7, true, false, {0, 0}}, {4, false, true, {0, 0}}};
    for (const auto& r : scaled) {
        CollisionObject a, b;
        a.BuildFromModel(kShapeSphere, kShapeSphere, Model("ball"), ShapePlacement{}, 3.0f, AGVec3{});
        b.BuildFromModel(kShapeSphere, r.bDetail ? kShapeSphere : kShapeNone, Model("ball"),
                         ShapePlacement{{r.bx, 0, 0}}, 3.0f, AGVec3{});
        CollisionResult result;
        EXPECT_EQ(CollisionObject::Collide(a, b, result), r.hit) << r.bx;
        EXPECT_EQ((V{f32(result.m_DetailTested), f32(result.m_DetailHit)}), r.tested) << r.bx;
    }
    CollisionObject ball, none;
    ball.BuildFromModel(kShapeSphere, kShapeNone, Model("ball"), ShapePlacement{}, 1.0f, AGVec3{});
    CollisionResult result;
    log.Clear();
    EXPECT_FALSE(CollisionObject::Collide(ball, none, result) || CollisionObject::Collide(none, ball, result));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>(2, "All the CollisionObject must have a boundary collision shape !!!")));
}

TEST_F(Collisions, DetailShapesMeet) {
    // A unit sphere at a against one at (0, 0, 1), then against the triangle (0,0) (10,0)
    // (0,10) in z = 0, whose edges and corners count as inside.
    CollisionShapeModel tri, pair;
    tri.SetModel(Model("tri"));
    pair.SetModel(Model("pair"));
    const V miss{1, 0, 0, 0, 0, 0, 0, 0}, face{1, 1, 0, 0, -1, 0, 0, 0};
    const struct {
        AGVec3 a;
        const CollisionShape* b;
        V result;
    } pairs[] = {{{0, 0, 1}, nullptr, {1, 1, 0, 0, 0, 0, 0, 0}},
                 {{1.5f, 0, 1}, nullptr, {1, 1, 1, 0, 0, 0.5f, 0, 0}},
                 {{2.5f, 0, 1}, nullptr, miss},
                 {{5, 5, 0.5f}, &tri, face},
                 {{0, 0, -1}, &tri, face},
                 {{5, 5, 1.5f}, &tri, miss},
                 {{6, 6, 0}, &tri, miss},
                 {{-0.5f, 2, 0}, &tri, miss},
                 {{2, -0.5f, 0}, &tri, miss},
                 {{25, 2, 0.5f}, &pair, face},
                 {{5, 2, 0.5f}, &pair, face},
                 {{15, 2, 0.5f}, &pair, miss}};
    for (const auto& p : pairs) {
        CollisionResult r;
        auto other = Make<CollisionShapeSphere>("ball", {0, 0, 1});
        EXPECT_EQ(TestDetailShapes(*Ball(kShapeSphere, p.a), p.b ? *p.b : *other, r), p.result[1] == 1);
        EXPECT_EQ(R(r), p.result) << p.a.x << p.a.y;
    }
}

// The triangle follows the shape's transform: raised by 5, or turned a quarter about z
// (x, y) -> (-y, x).
TEST_F(Collisions, ATriangleFollowsItsShapesTransform) {
    Entities::Matrix44 raised, turned;
    Entities::ComposeRotationTranslation(raised, 0, 0, 0, 1, AGVec3{0, 0, 5});
    Entities::ComposeRotationTranslation(turned, 0, 0, 90, Entities::Prop::kDegreesToRadians, AGVec3{});
    const struct {
        const Entities::Matrix44* transform;
        AGVec3 at;
        bool hit;
    } moved[] = {{&raised, {5, 5, 5.5f}, true},
                 {&raised, {5, 5, 0.5f}, false},
                 {&turned, {-2, 7, 0}, true},
                 {&turned, {5, 5, 0.5f}, false}};
    for (const auto& m : moved) {
        CollisionShapeModel shape;
        shape.SetModel(Model("tri"));
        shape.SetTransform(*m.transform);
        CollisionResult r;
        EXPECT_EQ(TestDetailShapes(*Ball(kShapeSphere, m.at), shape, r), m.hit) << m.at.x << " " << m.at.y;
    }
}

// Entries beyond the remap table, or remap values beyond the vertices, are skipped, also where
// the storage past the table's end would make a triangle.
TEST_F(Collisions, BadRemapEntriesAreSkipped) {
    CollisionShapeModel tri;
    tri.SetModel(Model("tri"));
    AGOwnedBuffer<u16>* lists = Model("tri")->GetMesh(0)->m_lists;
    u16 longer[] = {0, 1, 2, 2};
    lists[AGMesh::kVertexMap].Borrow(longer, 3);
    CollisionResult skipped;
    lists[AGMesh::kTriangles][1] = 3;
    EXPECT_FALSE(TestDetailShapes(*Ball(kShapeSphere, {5, 5, 0}), tri, skipped));
    lists[AGMesh::kTriangles][1] = 2;
    lists[AGMesh::kVertexMap][2] = 3;
    EXPECT_FALSE(TestDetailShapes(*Ball(kShapeSphere, {5, 5, 0}), tri, skipped));
    CollisionResult untouched;
    EXPECT_FALSE(TestDetailShapes(*Ball(kShapeCircle, {}), *Ball(kShapeCircle, {}), untouched));
    EXPECT_EQ(R(untouched), (V(8, 0.0f)));
    EXPECT_TRUE(log.Contains("Shape combination collision not implemented yet !!!"));
}

// Flat axes are widened to 10 units; a circle stays in z = 0.
TEST_F(Collisions, SpritesAndFlatModelsGiveBounds) {
    EXPECT_EQ(P(Make<CollisionShapeCircle>("span", {1, 2, 7})->GetWorldCenter()), (V{11, 7, 0}));
    AGSprite sprite;
    sprite.SetSize(8, 4);
    sprite.SetPosition(AGVec2{12, 0});  // placed near its entity by the renderer
    CollisionShapeRectangle card;
    ASSERT_TRUE(card.BuildFromSprite(&sprite, ShapePlacement{{10, 0, 0}}, 1.0f, 1.0f, 2.0f));
    EXPECT_EQ(std::pair(P(card.GetLocalMin()), P(card.GetWorldCenter())), std::pair(V{2, 0, -5}, V{17, 4, 0}));
    // The boundary scale grows a sprite's shape.
    CollisionShapeRectangle doubled;
    doubled.BuildFromSprite(&sprite, ShapePlacement{{10, 0, 0}}, 2.0f, 0.0f, 0.0f);
    EXPECT_EQ(P(doubled.GetLocalMax()), (V{20, 8, 10}));
    CollisionObject noSprite;
    noSprite.BuildFromSprite(kShapeRectangle, kShapeNone, nullptr, ShapePlacement{}, 1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(!noSprite.GetBoundary() && CollisionSystem::Pools().rectangles->GetUsedCount() == 0u);
    // A rectangle lies in z = 0 whatever its offset.
    CollisionShapeRectangle raised;
    raised.BuildFromModel(Model("span"), ShapePlacement{}, 1.0f, AGVec3{0, 0, 3});
    EXPECT_EQ(P(raised.GetWorldCenter()), (V{10, 5, 0}));
}

// The world centre holds the scale once, on the build frame and after.
TEST_F(Collisions, BuildsHoldTheScaleOnce) {
    const std::unique_ptr<CollisionShape> shapes[] = {Make<CollisionShapeRectangle>("span", {100, 0, 0}, {2, 2, 2}),
                                                      Make<CollisionShapeBox>("span", {100, 0, 0}, {2, 2, 2})};
    const V halves[] = {{20, 10, 0}, {20, 10, 10}};
    for (int i = 0; i < 2; ++i) {
        const auto& shape = static_cast<const CollisionShapeBounds&>(*shapes[i]);
        EXPECT_EQ(P(shape.GetWorldCenter()), (V{120, 10, 0}));
        shapes[i]->Update(ShapePlacement{{100, 0, 0}, {2, 2, 2}});
        EXPECT_EQ(std::pair(P(shape.GetWorldCenter()), P(shape.GetHalfExtents())), std::pair(V{120, 10, 0}, halves[i]));
    }
    // The boundary scale grows the radius and bounds; only the rectangle's centre follows.
    EXPECT_EQ(Make<CollisionShapeSphere>("ball", {}, {1, 3, 2}, 2)->GetWorldRadius(), 6.0f);
    EXPECT_EQ(P(Make<CollisionShapeRectangle>("span", {}, {1, 1, 1}, 2)->GetLocalCenter()), (V{20, 10, 0}));
    EXPECT_EQ(P(Make<CollisionShapeBox>("span", {}, {1, 1, 1}, 2)->GetLocalCenter()), (V{10, 5, 0}));
}

TEST_F(Collisions, TurnsAtBuildTimeStay) {
    // Turned at build time, about x (x, y, z) -> (x, -z, y), then y -> (z, y, -x), then z ->
    // (-y, x, z); later updates move the shape and keep the turn. A rectangle stays in z = 0.
    const struct {
        bool box;
        f32 x, y = 0, z = 0;
        V centre, half;
    } turns[] = {{.box = true, .x = 90, .centre = {11, 0, 5}, .half = {10, 5, 5}},
                 {.box = true, .x = 0, .y = 90, .centre = {1, 5, -10}, .half = {5, 5, 10}},
                 {.box = true, .x = 0, .z = 90, .centre = {-4, 10, 0}, .half = {5, 10, 5}},
                 {.box = true, .x = 90, .y = 90, .centre = {6, 0, -10}, .half = {5, 5, 10}},
                 {.box = false, .x = 90, .centre = {11, 0, 0}, .half = {10, 5, 0}}};
    for (const auto& t : turns) {
        std::unique_ptr<CollisionShapeBounds> turned(t.box ? static_cast<CollisionShapeBounds*>(new CollisionShapeBox)
                                                           : new CollisionShapeRectangle);
        turned->BuildFromModel(Model("span"), ShapePlacement{{}, {1, 1, 1}, t.x, t.y, t.z}, 1.0f, AGVec3{});
        turned->Update(ShapePlacement{{1, 0, 0}});
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(P(turned->GetWorldCenter())[axis], t.centre[axis], 1e-3f) << t.x << t.y << t.z << axis;
            EXPECT_NEAR(P(turned->GetHalfExtents())[axis], t.half[axis], 1e-3f) << t.x << t.y << t.z << axis;
        }
    }
    // At 45 degrees every corner counts: x spans -10 / sqrt 2 .. 20 / sqrt 2.
    EXPECT_NEAR(Make<CollisionShapeBox>("span", {}, {1, 1, 1}, 1, 45)->GetHalfExtents().x, 15.0f / std::sqrt(2.0f),
                1e-3f);
    // Offsets move a built shape's centre, not its radius or bounds.
    CollisionShapeSphere shifted;
    shifted.BuildFromModel(Model("ball"), ShapePlacement{{10, 0, 0}}, 1.0f, AGVec3{1, 2, 3});
    EXPECT_EQ(std::pair(P(shifted.GetWorldCenter()), shifted.GetWorldRadius()), std::pair(V{11, 2, 3}, 1.0f));
}

// A shape given back to its pool and taken again builds as a new one (one circle, two boxes).
TEST_F(Collisions, APooledShapeBuildsAsNew) {
    CollisionObject wide, other, again;
    wide.BuildFromModel(kShapeCircle, kShapeBox, Model("span"), ShapePlacement{}, 3.0f, AGVec3{});
    other.BuildFromModel(kShapeBox, kShapeNone, Model("ball"), ShapePlacement{}, 1.0f, AGVec3{});
    const CollisionShape* reused = wide.GetDetail();
    wide.ReleaseShapes();
    again.BuildFromModel(kShapeCircle, kShapeBox, Model("ball"), ShapePlacement{}, 1.0f, AGVec3{});
    ASSERT_EQ(again.GetDetail(), reused);
    const auto* circle = static_cast<const CollisionShapeRound*>(again.GetBoundary());
    EXPECT_EQ((V{circle->GetWorldRadius(), circle->GetLocalCenter().x, circle->GetLocalCenter().y}), (V{1, 0, 0}));
    EXPECT_EQ(P(static_cast<const CollisionShapeBounds*>(reused)->GetHalfExtents()), (V{1, 1, 1}));
    // The radius is the farthest vertex's distance.
    EXPECT_FLOAT_EQ(Make<CollisionShapeSphere>("span", {})->GetWorldRadius(), std::sqrt(500.0f));
}

// Exact words only; anything else is reported with the text and is None.
TEST_F(Collisions, ShapeTypesAreExactWords) {
    const std::pair<const char*, i32> words[] = {{"None", 0}, {"Circle", 1}, {"Sphere", 2}, {"Rectangle", 3},
                                                 {"Box", 4},  {"Model", 5},  {"box", 0},    {"", 0}};
    for (const auto& [word, type] : words) {
        log.Clear();
        EXPECT_EQ(ParseShapeType(word), type) << word;
        EXPECT_EQ(log.Lines().size(), type == 0 && std::string(word) != "None" ? 1u : 0u) << word;
    }
}

TEST_F(Collisions, ObjectsBuildTheShapesTheirTypesAskFor) {
    // Each refusal is reported and builds nothing, a refused boundary no detail either; otherwise
    // the shapes asked for are built. A null model stands for the sprite.
    const struct {
        i32 boundary, detail;
        const char* model;
        size_t reports;
    } rows[] = {{kShapeCircle, kShapeNone, "ball", 0},
                {kShapeSphere, kShapeSphere, "ball", 0},
                {kShapeRectangle, kShapeBox, "ball", 0},
                {kShapeBox, kShapeModel, "ball", 0},
                {kShapeNone, kShapeCircle, "ball", 2},
                {kShapeModel, kShapeRectangle, "ball", 2},
                {9, 6, "ball", 1},
                {kShapeRectangle, kShapeModel, "", 2},
                {kShapeSphere, kShapeBox, "empty", 2},
                {kShapeRectangle, kShapeNone, nullptr, 0},
                {kShapeCircle, kShapeSphere, nullptr, 2},
                {kShapeSphere, kShapeCircle, nullptr, 2},
                {kShapeBox, kShapeBox, nullptr, 2},
                {kShapeModel, kShapeModel, nullptr, 2},
                {kShapeNone, kShapeRectangle, nullptr, 2},
                {7, 6, nullptr, 1}};
    AGSprite sprite;
    sprite.SetSize(8, 4);
    CollisionPools& pools = CollisionSystem::Pools();
    Model("ball");
    Model("empty");
    for (const auto& r : rows) {
        log.Clear();
        CollisionObject object;
        if (r.model)
            object.BuildFromModel(r.boundary, r.detail, *r.model ? Model(r.model) : nullptr, ShapePlacement{}, 1.0f,
                                  AGVec3{});
        else
            object.BuildFromSprite(r.boundary, r.detail, &sprite, ShapePlacement{}, 1.0f, 0.0f, 0.0f);
        SCOPED_TRACE(std::to_string(r.boundary) + "/" + std::to_string(r.detail) + (r.model ? r.model : "sprite"));
        EXPECT_EQ(object.GetBoundaryType() * 10 + object.GetDetailType(), r.boundary * 10 + r.detail);
        EXPECT_EQ(object.GetBoundary() ? object.GetBoundary()->GetType() : -1, r.reports ? -1 : r.boundary);
        EXPECT_EQ(object.GetDetail() ? object.GetDetail()->GetType() : -1,
                  r.reports || r.detail == kShapeNone ? -1 : r.detail);
        EXPECT_EQ(log.Lines().size(), r.reports);
        object.ReleaseShapes();
        EXPECT_EQ(pools.circles->GetUsedCount() + pools.spheres->GetUsedCount() + pools.rectangles->GetUsedCount() +
                      pools.boxes->GetUsedCount() + pools.models->GetUsedCount(),
                  0u);
    }
    // Both shapes follow the entity; the detail keeps boundary scale 1 and no offset.
    CollisionObject object;
    object.BuildFromModel(kShapeSphere, kShapeBox, Model("ball"), ShapePlacement{}, 3.0f, AGVec3{0, 0, 4});
    object.Update(ShapePlacement{{10, 0, 0}});
    EXPECT_EQ(P(object.GetBoundary()->GetWorldCenter()), (V{10, 0, 4}));
    EXPECT_EQ(P(object.GetDetail()->GetWorldCenter()), (V{10, 0, 0}));
    EXPECT_EQ(P(static_cast<CollisionShapeBounds*>(object.GetDetail())->GetHalfExtents()), (V{1, 1, 1}));
}

// Unit spheres: set element e at (0, 1, 0); props a (0, 0, 0), b (1.5, 0, 0), c (10, 0, 0), own (the
// probe's own id), and three that are never tested: inactive, not collidable, undescribed; dot, of a
// 3D viewport, gets no object. A character keeps a record that was not issued by the system. The
// probe is a unit sphere, registered by each test.
class CollisionLevel : public Collisions {
protected:
    void SetUp() override {
        Collisions::SetUp();
        ball.m_RenderableKind = RenderableModelData::kModel, sphere.m_BoundaryShape = "Sphere";
        for (const auto& row : entities) {
            row.entity->Name = row.name;
            row.entity->SetPosition(row.at);
            row.entity->SetCollidable(true);
            row.entity->VolatileDatas.Set(kRENDERABLE_MODEL_DATA, &ball);
            row.entity->VolatileDatas.Set(kENGINE_DATA_MODEL, Model("ball"));
            if (row.described) {
                CollisionSystem::SetCollisionData(*row.entity, sphere);
                CollisionSystem::SetCollisionData(*row.entity, sphere);  // the same record again
            }
        }
        inactive.Activate = false;
        plain.SetCollidable(false);
        EXPECT_EQ(pools.data->GetUsedCount(), 6u);
        view.m_LoadingMode = Entities::ComponentLevel::kLoadIn3DViewport;
        view.m_Props = {&dot};
        set.m_ComponentLevels = {&view};
        set.m_SetElements = {&e};
        set.m_Props = {&a, &b, &c, &own, &inactive, &plain, &bare};
        dad.VolatileDatas.Set(kCOLLISION_DATA, &kept);
        set.m_Characters = {&dad};
        CollisionSystem::Initialize(&set);
        EXPECT_EQ(pools.objects->GetUsedCount(), 5u);
        probe.id = own.Id;
        probeObject.BuildFromModel(kShapeSphere, kShapeNone, Model("ball"), ShapePlacement{}, 1.0f, AGVec3{});
        probe.depictors.m_Map[kCOLLISION_OBJECT] = &probeObject;
    }
    void TearDown() override {
        CollisionSystem::Cleanup(&set);
        probeObject.ReleaseShapes();
        set.RemoveAll();  // the entities are the test's
        Collisions::TearDown();
    }
    // What the probe hits in an update.
    std::vector<Entities::Entity*> Hits() {
        probe.hits.clear();
        CollisionSystem::Update(&set);
        return probe.hits;
    }

    Entities::SetElement e;
    Entities::Prop a, b, c, own, inactive, plain, bare, dot, wall;  // wall: the model-detail test's
    RenderableModelData ball;
    CollisionData sphere, kept;
    const struct {
        Entities::PlacedEntity* entity;
        const char* name;
        AGVec3 at;
        bool described;
    } entities[9] = {{&e, "e", {0, 1, 0}, true},   {&a, "a", {0, 0, 0}, true},     {&b, "b", {1.5f, 0, 0}, true},
                     {&c, "c", {10, 0, 0}, true},  {&own, "own", {0, 0, 0}, true}, {&inactive, "inactive", {}, false},
                     {&plain, "plain", {}, false}, {&bare, "bare", {}, false},     {&dot, "dot", {}, true}};
    Entities::ComponentLevel view;
    Entities::Character dad{"Dad"};
    CollisionPools& pools = CollisionSystem::Pools();
    Probe probe;
    CollisionObject probeObject;
};

TEST_F(CollisionLevel, EachCollidableIsTestedAgainstTheLevel) {
    // Published to the game services; a second start keeps the pools.
    auto* objects = pools.objects;
    CollisionSystem::Startup();
    EXPECT_EQ(pools.objects, objects);
    ICollisionSystem::Get()->RegisterCollidable(&probe);
    log.Clear();
    EXPECT_EQ(Hits(), (std::vector<Entities::Entity*>{&e, &a, &b}));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "The Prop doesn't have a Collision info, call CollisionSystem::Initialize(..) before!bare"}));
    const struct {
        bool active;
        AGVec3 at;
        std::vector<Entities::Entity*> hits;
    } frames[] = {{false, {0, 0, 0}, {}}, {true, {10, 0.5f, 0}, {&c}}};
    for (const auto& f : frames) {
        probe.active = f.active, probe.position = f.at;
        EXPECT_EQ(Hits(), f.hits) << f.at.x;
    }
    ICollisionSystem::Get()->UnregisterCollidable(&probe);
    CollisionSystem::UnregisterCollidable(&probe);  // no longer there: nothing
}

// Level entities move during the first collidable's pass only, and not when it is skipped.
TEST_F(CollisionLevel, LevelEntitiesMoveInTheFirstPassOnly) {
    Probe first;
    first.active = false, first.depictors = probe.depictors;
    for (ICollidable* collidable : {&first, &probe})
        CollisionSystem::RegisterCollidable(collidable);
    probe.position = first.position = AGVec3{10, 0, 0};
    c.SetPosition(AGVec3{20, 0, 0});
    EXPECT_EQ(Hits(), (std::vector<Entities::Entity*>{&c}));
    first.active = true;
    EXPECT_TRUE(Hits().empty() && first.hits.empty());
    CollisionSystem::UnregisterCollidable(&first);
    CollisionSystem::UnregisterCollidable(&probe);
}

// A sphere near the face of a model detail placed at its entity: the detail describes the contact.
TEST_F(CollisionLevel, AModelDetailDescribesTheContact) {
    wall.SetPosition(AGVec3{50, 0, 0});
    wall.SetCollidable(true);
    wall.VolatileDatas.Set(kRENDERABLE_MODEL_DATA, &ball);
    wall.VolatileDatas.Set(kENGINE_DATA_MODEL, Model("tri"));
    CollisionData faced = sphere;
    faced.m_EntityShape = "Model";
    CollisionSystem::SetCollisionData(wall, faced);
    set.m_Props.push_back(&wall);
    CollisionSystem::InitializeEntity(wall, ShapePlacement{});
    CollisionObject detailed;
    detailed.BuildFromModel(kShapeSphere, kShapeSphere, Model("ball"), ShapePlacement{}, 1.0f, AGVec3{});
    // The leaver goes in its callback: the pass goes on with the next one, the removal follows it.
    struct Leaver : Probe {
        void onCollision(CollisionResult* r) override {
            Probe::onCollision(r);
            CollisionSystem::UnregisterCollidable(this);
        }
    } leaver;
    Probe touching;
    leaver.position = touching.position = AGVec3{55, 2, 0.5f};
    for (Probe* p : {static_cast<Probe*>(&leaver), &touching}) {
        p->depictors.m_Map[kCOLLISION_OBJECT] = &detailed;
        CollisionSystem::RegisterCollidable(p);
    }
    CollisionSystem::Update(&set);
    CollisionSystem::Update(&set);
    EXPECT_EQ(leaver.hits, std::vector<Entities::Entity*>{&wall});
    EXPECT_EQ(touching.details, (std::vector<V>(2, {1, 1, 0, 0, -1})));
    // Without a detail the contact is the boundary's alone: nothing of the last detail stays.
    touching.depictors.m_Map[kCOLLISION_OBJECT] = &probeObject;
    CollisionSystem::Update(&set);
    EXPECT_EQ(touching.details.back(), (V{0, 0, 0, 0, 0}));
    CollisionSystem::UnregisterCollidable(&touching);
    detailed.ReleaseShapes();
}

TEST_F(CollisionLevel, ASecondInitialisationReusesTheObject) {
    CollisionSystem::InitializeEntity(a, ShapePlacement{});
    EXPECT_EQ(pools.objects->GetUsedCount(), 5u);
    // Without its engine object an entity is reported and gets none; other kinds are skipped.
    RenderableModelData sprite, light;
    sprite.m_RenderableKind = RenderableModelData::kSprite, light.m_RenderableKind = RenderableModelData::kOther;
    log.Clear();
    for (RenderableModelData* kind : {&ball, &sprite, &light}) {
        Entities::Prop hollow;
        hollow.VolatileDatas.Set(kRENDERABLE_MODEL_DATA, kind);
        hollow.VolatileDatas.Set(kCOLLISION_DATA, &kept);
        CollisionSystem::InitializeEntity(hollow, ShapePlacement{});
    }
    EXPECT_EQ(log.Lines(), (std::vector<std::string>(2,
                                                     "The Entity doesn't have a geometry, call "
                                                     "RenderingSystem::Initialize(..) before!")));
    EXPECT_EQ(pools.objects->GetUsedCount(), 5u);
}

// Every issued record back once and off its entity; other records stay.
TEST_F(CollisionLevel, CleanupGivesEveryIssuedRecordBack) {
    CollisionSystem::Cleanup(&set);
    EXPECT_EQ(pools.data->GetUsedCount() + pools.objects->GetUsedCount() + pools.spheres->GetUsedCount(), 1u);
    for (const auto& row : entities)
        EXPECT_EQ(row.entity->VolatileDatas.GetCollisionData(), nullptr) << row.name;
    EXPECT_EQ(dad.VolatileDatas.GetCollisionData(), &kept);
    CollisionSystem::Cleanup(&set);
    EXPECT_EQ(pools.data->GetUsedCount(), 0u);
}
