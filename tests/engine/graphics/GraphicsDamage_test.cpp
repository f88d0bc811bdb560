// Seeded random damage to every graphics file format: each load ends loaded or empty, without
// an out-of-bounds access (the sanitizer build checks) or a hang, and what loaded is safe to
// use.

#include "engine/core/AGController.h"
#include "engine/graphics/AGFont.h"
#include "engine/graphics/AGModelAnimation.h"
#include "engine/graphics/AGScene3D.h"
#include "engine/graphics/AGSkin.h"
#include "engine/graphics/AGTextureSlot.h"
#include "engine/graphics/AGVertexBuffer.h"
#include "engine/graphics/PCEmitter.h"
#include "engine/graphics/PCMaterial.h"
#include "engine/graphics/PCModel.h"
#include "engine/graphics/PCText.h"
#include "tests/support/DrawingTestSupport.h"
#include "tests/support/GraphicsTestBytes.h"
#include "tools/authoring/EmitterWriter.h"
#include "tools/authoring/FontBaker.h"
#include "tools/authoring/SceneWriter.h"

using authoring::NameId;

// Some damage to these formats is harmless: the readers do not reject every change. Vertex
// buffers, meshes, skins, skin animations and tracks have their own damage tests.
TEST(GraphicsDamage, ModelAnimations) {
    // A 30-frame animation at 30 frames a second, with three position keys, two rotation keys and
    // a single scale key; the test requires Damage to return more than zero.
    const std::string model = authoring::ModelAnimationBytes(
        30, 30, Track::Vec3().Key(0, {1, 2, 3}).Key(15, {4, 5, 6}).Key(29, {}),
        Track::Quat().Key(0, {0, 0, 0, 1}).Key(29, {0, 1, 0, 0}), Track::Vec3().Key(3, {1, 1, 1}));
    EXPECT_GT(Damage<AGModelAnimation>(model, 1,
                                       [](AGModelAnimation& a) {
                                           AGVec3 p;
                                           AGQuat q;
                                           // The times fall before the first key, on it, between
                                           // keys and past the last frame, so both clamping and
                                           // blending run on whatever tracks survived.
                                           for (f32 t : {-1.0f, 0.0f, 7.5f, 40.0f}) {
                                               a.m_position.Evaluate(t, p);
                                               a.m_rotation.Evaluate(t, q);
                                           }
                                           // Kept timing is usable; without it nothing is kept.
                                           EXPECT_GE(a.m_frameCount,
                                                     a.m_position.Empty() && a.m_rotation.Empty() ? 0.0f : 1.0f);
                                           // The frame rate is positive exactly when the frame
                                           // count is at least one, so timing is either whole or
                                           // dropped.
                                           EXPECT_EQ(a.m_frameRate > 0.0f, a.m_frameCount >= 1.0f);
                                       }),
              0);
    // Every truncation clears the timing and all three tracks.
    ExpectEveryCutEmpty<AGModelAnimation>(model, [](const AGModelAnimation& a) {
        return a.m_frameCount == 0.0f && a.m_frameRate == 0.0f && a.m_position.Empty() && a.m_rotation.Empty() &&
               a.m_scale.Empty();
    });
}

TEST(GraphicsDamage, ModelsScenesAndEmitters) {
    // The skeleton sample and a box, held so that damaged files that still name them find them
    // loaded; the resource manager deletes them at the end.
    drawtest::TestPackage held;
    authoring::AddTexturedBox(held.Writer(), authoring::TexturedBox{});
    authoring::AddSkeletonSample(held.Writer(), "rig");
    held.Mount();
    // Each of these resources is fetched once so that it stays loaded while damaged files refer to
    // it by name.
    for (auto [type, name] : {std::pair{TypeKey::VertexBuffer, "box.vb"},
                              {TypeKey::Mesh, "box.mesh"},
                              {TypeKey::Material, "box.mat"},
                              {TypeKey::Model, "box.mdl"},
                              {TypeKey::VertexBuffer, "rig.vb"},
                              {TypeKey::SkeletonPrsAnimation, "rig.idle"}})
        held.Get<AGResource>(type, name);
    auto* skin = held.Get<AGSkin>(TypeKey::Skeleton, "rig.skel");
    const std::string modelBytes = authoring::ModelBytes({.vertexBufferId = NameId("rig.vb"),
                                                          .meshIds = {NameId("box.mesh"), NameId("box.mesh")},
                                                          .materialIds = {NameId("box.mat")},
                                                          .attachBoneId = 2,
                                                          .animated = true});
    // The skin is set before Update so the attach bone is looked up in a real skeleton; the second
    // Update runs after the opacity change.
    Damage<PCModel>(modelBytes, 13, [skin, &modelBytes](PCModel& m) {
        m.SetSkin(skin);
        m.Update();
        m.SetOpacity(0.5f);
        m.Update();
        // Lists fit in the file; the model hangs on a bone the skin has.
        EXPECT_LE(m.MeshCount() + m.Materials().Count(), (modelBytes.size() + 3) / 4);
        EXPECT_LT(m.GetAttachBoneIndex(), i32(skin->BoneCount()));
    });

    const std::string sceneBytes =
        authoring::SceneBytes({.modelIds = {NameId("box.mdl"), NameId("box.mdl")},
                               .skinLinks = {{NameId("box.mdl"), NameId("rig.skel"), NameId("rig.idle")}},
                               .modelAnimationLinks = {{NameId("box.mdl"), NameId("rig.idle")}},
                               .lightIds = {NameId("none")}});
    // The same word bound applies to the scene's lists; every model that loaded is updated, and if
    // it has a skin its attach bone must lie inside that skin.
    Damage<AGScene3D>(sceneBytes, 14, [&sceneBytes](AGScene3D& s) {
        EXPECT_LE(s.ModelCount() + s.LightCount() + s.EmitterCount(), (sceneBytes.size() + 3) / 4);
        for (u32 i = 0; i < s.ModelCount(); ++i)
            if (AGModel* m = s.GetModel(i)) {
                m->Update();
                EXPECT_TRUE(!m->GetSkin() || m->GetAttachBoneIndex() < i32(m->GetSkin()->BoneCount()));
            }
    });

    // Bursts of 3, 2 and 1 particles at frames 0, 2 and 4, so the pool must absorb overlapping
    // particles that each live 3 frames.
    const authoring::EmitterData emitter{.startSpeed = 3,
                                         .emissionKind = 1,
                                         .endFrame = 6,
                                         .life = 3,
                                         .spinPeriod = 4,
                                         .burstFrames = {0, 2, 4},
                                         .burstCounts = {3, 2, 1}};
    PCCam camera;
    AGGraphicLayer layer;
    layer.SetCamera(&camera);
    Damage<PCEmitter>(authoring::EmitterBytes(emitter), 15, [&layer](PCEmitter& e) {
        AGController clock;
        AGBindAnimation(clock, 8, 30, 1);
        e.SetController(&clock);
        layer.AddRenderable(&e);
        // The times run forward and then jump back to frame 1, and live particles must still fit
        // in the pool afterwards.
        for (f32 frame : {0.0f, 2.1f, 4.2f, 7.0f, 1.0f}) {
            clock.SetTime(frame * clock.GetFrameDuration());
            layer.Update();
        }
        EXPECT_LE(e.LiveCount(), e.PoolSize());
        // The emitter is removed so that the layer keeps no pointer to it once it is destroyed.
        layer.RemoveRenderable(&e);
    });
}

TEST(GraphicsDamage, MaterialsSlotsSpritesAndFonts) {
    const std::string materialBytes = authoring::MaterialBytes(
        {.alpha = Track::Float().Key(0, {1}).Key(10, {0.5f}).Key(20, {0}), .slots = {"a", "b", "c"}});
    Damage<PCMaterial>(materialBytes, 11, [&materialBytes](PCMaterial& m) {
        // The slot ids follow 44 bytes at least (header, colours, power, an empty track).
        EXPECT_LE(m.SlotCount(), (materialBytes.size() + 3 - 44) / 4);
        u32 w = 0, h = 0;
        // The slot names a, b and c match no texture in any mounted package, so no size is found.
        EXPECT_FALSE(m.GetLargestTextureSize(w, h));  // no slot names a texture that exists
        m.Update();
        m.BindTextures();
    });
    const authoring::TextureSlotData slot{{"a", "b", "c"},
                                          authoring::SlotController{30, 1.0f, 30.0f},
                                          Track::UV()
                                              .Interpolation(Track::StepId())
                                              .UVKey(0, 0, 1, 1, 0, 0, 0)
                                              .UVKey(10, 1, 2, 2, 0.5f, 0.5f, 3)
                                              .UVKey(20, 2, 1, 1, 0, 0, 0)};
    // Four steps of 250 ms each cover one second, which is 30 frames at 30 a second, passing all
    // three stepped keys at frames 0, 10 and 20.
    Damage<AGTextureSlot>(authoring::TextureSlotBytes(slot), 12, [](AGTextureSlot& s) {
        for (int i = 0; i < 4; ++i) {
            if (AGController* c = s.GetController())
                c->UpdateBy(250.0f);
            s.Update(0);
        }
        // If a texture is shown, its frame must index inside the slot's texture list.
        EXPECT_TRUE(s.GetCurrentTexture() == nullptr || s.GetCurrentFrame() < s.TextureCount());
    });
    // The sprite names no material, so damage may only take a material away or leave things as
    // they are.
    Damage<PCSprite>(authoring::SpriteBytes(2, 64, 32, ""), 13, [](PCSprite& s) {
        s.Update();
        s.Draw();
        // A quad or nothing; textured only with a material.
        EXPECT_TRUE(!s.GetVertexBuffer() || s.GetVertexBuffer()->PositionCount() == 4);
        EXPECT_EQ(s.IsTextured(), s.GetMaterial() != nullptr);
    });
    authoring::FontData font;
    font.name = "damaged", font.lineHeight = 12, font.textureWidth = font.textureHeight = 128;
    // 256 glyphs cover the byte range and four more have codes above 0x2000, so the table holds
    // codes beyond a single byte.
    for (u32 c = 0; c < 260; ++c)
        font.glyphs.push_back(
            {.code = c < 256 ? c : 0x2000 + c, .x = c % 128, .y = c / 2, .width = 8, .height = 10, .yOffset = -2});
    Damage<AGFont>(authoring::FontBytes(font), 15, [](AGFont& f) {
        AGText text;
        text.SetFont(&f);
        text.SetBox(0, 0, 100, 60);
        text.Layout("Hello, wide \xE2\x80\xA2 world of text\nand a second line", true);
        // Each placed glyph adds two primitives, and the text never places more glyphs than it
        // holds.
        EXPECT_EQ(text.PrimitiveCount(), 2 * text.PlacedGlyphCount());
        EXPECT_LE(text.PlacedGlyphCount(), text.GlyphCount());
    });
}
