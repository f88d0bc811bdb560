#include "engine/graphics/PCSprite.h"

#include <functional>

#include "engine/graphics/AGVertexBuffer.h"
#include "engine/graphics/PCDeviceLock.h"
#include "engine/graphics/PCTexture.h"
#include "tests/support/DrawingTestSupport.h"
#include "tests/support/FragmentQuery.h"
#include "tests/support/GraphicsTestBytes.h"
#include "tests/support/LogCapture.h"

namespace {

// Texel (x, y) of the 256 x 128 test image: red = x, green = 2y, blue 0x80.
u32 GridTexel(u32 x, u32 y) {
    return 0xFF000080u | (x << 16) | ((2 * y) << 8);
}

class SpriteTest : public drawtest::DrawingFixture {
protected:
    static constexpr u32 kPanel = 0xFF2040A0u;
    void SetUp() override {
        DrawingFixture::SetUp();
        std::vector<u32> grid;
        for (u32 y = 0; y < 128; ++y)
            for (u32 x = 0; x < 256; ++x)
                grid.push_back(GridTexel(x, y));
        authoring::PackageWriter writer;
        drawtest::AddMaterial(writer, "grid", {"grid.png"});
        drawtest::AddMaterial(writer, "missing", {"missing.png"});
        drawtest::AddMaterial(writer, "dim", {"dim.png"});
        drawtest::AddMaterial(writer, "panel", {"panel.png"});
        // 64 x 32, opaque but for column 40 at half alpha.
        std::vector<u32> panel(64 * 32, kPanel);
        for (u32 y = 0; y < 32; ++y)
            panel[y * 64 + 40] = 0x80000000u | (kPanel & 0xFFFFFFu);
        writer.Add("panel.png", TypeKey::Texture, authoring::PngBytes(panel, 64, 32))
            .Add("panel.spt", TypeKey::Sprite, authoring::SpriteBytes(2, 64, 32, "panel.mat"));
        writer.Add("grid.png", TypeKey::Texture, authoring::PngBytes(grid, 256, 128))
            .Add("dim.png", TypeKey::Texture, drawtest::SolidPng(8, 8, 0x70000000u))
            .Add("dim.spt", TypeKey::Sprite, authoring::SpriteBytes(2, 8, 8, "dim.mat"))
            .Add("grid.spt", TypeKey::Sprite, authoring::SpriteBytes(2, 10, 10, "grid.mat"))
            .Add("lost.spt", TypeKey::Sprite, authoring::SpriteBytes(2, 10, 10, "missing.mat"))
            .Add("plain.spt", TypeKey::Sprite, authoring::SpriteBytes(0, 20, 10, ""));
        Mount(writer);
    }
    // Sprite "<name>.spt", given back at the end, placed at `at`, of the colour given unless 0.
    PCSprite* Sprite(const std::string& name, AGVec2 at, u32 argb = 0) {
        PCSprite* s = Get<PCSprite>(TypeKey::Sprite, name + ".spt");
        m_sprites.push_back(s);
        s->SetPosition(at);
        if (argb)
            s->SetColor(argb);
        return s;
    }
};

using TextureTest = drawtest::DrawingFixture;

// The fragments the frame shades, where GL counts them; -1 where it does not.
double FrameFragments(const std::function<void()>& frame) {
    const double fragments = FragmentsOf(frame);
    if (fragments < 0)
        frame();
    return fragments;
}

}  // namespace

TEST_F(SpriteTest, SpritesWithoutAUsableTextureKeepTheirSizeAndDrawTheirColour) {
    LogCapture log;
    PCSprite* textured = Sprite("grid", {0, 0});
    PCSprite* plain = Sprite("plain", {40, 30}, 0xFF00C000u);
    PCSprite* lost = Sprite("lost", {100, 100}, 0xFF0000C0u);
    // A sprite takes its texture's size; one whose texture did not load keeps the file's.
    EXPECT_EQ((std::vector<u32>{textured->GetHeight(), lost->GetWidth(), plain->GetWidth(),
                                plain->GetVertexBuffer()->TexCoordCount()}),
              (std::vector<u32>{128, 10, 20, 0}));
    EXPECT_TRUE(log.Contains("no image data"));
    // Drawn after a textured sprite, the plain one shows its colour, not the texture.
    Show(*textured, 1);
    Show(*plain, 2);
    Show(*lost, 3);
    Frame();
    // Each covers exactly the pixels of its place: the plain one 40 to 59 across, from row 30 down.
    EXPECT_TRUE(Pixel(40, 30) == 0xFF00C000u && Pixel(59, 30) == 0xFF00C000u && Pixel(60, 30) != 0xFF00C000u &&
                Pixel(39, 30) != 0xFF00C000u && Pixel(40, 29) != 0xFF00C000u && Pixel(105, 105) == 0xFF0000C0u);
    // The textured one at the window's corner: each texel on its pixel, from the first row and column.
    EXPECT_EQ((std::vector<u32>{Pixel(0, 0), Pixel(25, 17)}), (std::vector<u32>{GridTexel(0, 0), GridTexel(25, 17)}));
    // Opacity replaces the alpha and keeps the colour: half green over texel (40, 30) below.
    plain->SetOpacity(0.5f);
    EXPECT_EQ(plain->GetVertexBuffer()->m_colors.Data()[3], 0x7F00C000u);
    Frame();
    EXPECT_TRUE(gfxtest::ColorNear(Pixel(41, 31), 0xFF147E40u, 2)) << std::hex << Pixel(41, 31);
    Dev().SetTextureStageState(0, platform::gfx::StageState::ColorArg1, platform::gfx::TextureArg::Texture);
    plain->Draw();  // opaque: with depth writes, unblended, coloured by its vertices
    EXPECT_EQ(std::tuple(Dev().GetRenderState(platform::gfx::RenderState::ZWriteEnable),
                         Dev().GetRenderState(platform::gfx::RenderState::AlphaBlendEnable),
                         Dev().GetTextureStageState(0, platform::gfx::StageState::ColorArg1)),
              std::tuple(1u, 0u, u32(platform::gfx::TextureArg::Diffuse)));
    EXPECT_EQ(Pixel(41, 31) & 0xFFFFFFu, 0x00C000u);
    plain->SetBlendMode(4);  // a mode of no states of its own draws blended
    plain->Draw();
    EXPECT_EQ(Dev().GetRenderState(platform::gfx::RenderState::AlphaBlendEnable), 1u);
    textured->Draw();  // binds the texture the plain one took off
    EXPECT_NE(Dev().GetTexture(0), nullptr);

    plain->SetScale({2.0f, 3.0f});
    EXPECT_TRUE(plain->GetLocal().m[0] == 2.0f && plain->GetLocal().m[5] == 3.0f);
    // A material set later brings texture coordinates, and clearing it gives it back.
    AGBaseProvider* materials = m_package->Provider(TypeKey::Material);
    const u32 held = materials->InstanceCount(authoring::NameId("grid.mat"));
    plain->SetMaterial("grid.mat");
    EXPECT_EQ(plain->GetVertexBuffer()->TexCoordCount(), 4u);
    EXPECT_EQ(materials->InstanceCount(authoring::NameId("grid.mat")), held + 1);
    plain->ClearMaterial();
    EXPECT_EQ(materials->InstanceCount(authoring::NameId("grid.mat")), held);
    // A copy takes the texture rectangle set on its original, and a vertex buffer of the provider.
    textured->SetTextureRect(0.25f, 0.5f, 0.75f, 0.875f);
    const u32 buffers = m_package->Provider(TypeKey::VertexBuffer)->InstanceCount(0);
    {
        PCSprite copy(*textured);
        EXPECT_EQ(m_package->Provider(TypeKey::VertexBuffer)->InstanceCount(0), buffers + 1);
        const AGVec2* uv = copy.GetVertexBuffer()->m_texCoords.Data();
        EXPECT_EQ((std::vector<f32>{uv[0].x, uv[0].y, uv[3].x, uv[3].y}),
                  (std::vector<f32>{0.25f, 0.5f, 0.75f, 0.875f}));
        copy.Prepare();  // gives its buffer back at once, and only once
        EXPECT_EQ(m_package->Provider(TypeKey::VertexBuffer)->InstanceCount(0), buffers);
    }
    EXPECT_EQ(m_package->Provider(TypeKey::VertexBuffer)->InstanceCount(0), buffers) << "the copy's buffer given back";
    // The original's quad keeps its coordinates through a change of material.
    textured->SetMaterial("grid.mat");
    EXPECT_EQ(textured->GetVertexBuffer()->m_texCoords.Data()[3].x, 1.0f);
    PCSprite().UpdateVertices();  // no vertex buffer: no quad to place
}

// Streams with no device to make them on fail and hold nothing.
namespace {
bool HoldsStreams(const PCQuadStreams& s) {
    return s.Positions() || s.Colors() || s.TexCoords() || s.Indices();
}
}  // namespace

// Streams made again without texture coordinates hold none; for no vertices, none at all.
TEST_F(TextureTest, QuadStreamsHoldOnlyWhatTheyAreMadeFor) {
    PCQuadStreams streams;
    ASSERT_TRUE(streams.Create(4, true, 12) && streams.Create(4, false, 12));
    EXPECT_EQ(streams.TexCoords(), nullptr);
    EXPECT_TRUE(!streams.Create(0, true, 12) && !HoldsStreams(streams));
}

TEST(PCQuadStreams, WithoutADeviceNoneAreMade) {
    ASSERT_EQ(PCCurrentDevice(), nullptr);
    PCQuadStreams streams;
    EXPECT_TRUE(!streams.Create(4, true, 12) && !HoldsStreams(streams));
}

TEST_F(TextureTest, PixelsGoOutAsRgbaAndComeBackAsArgbAndAddressModesReachTheStageBound) {
    using namespace platform::gfx;
    Loaded<PCTexture> texture(authoring::PngBytes({0x80102030u, 0xFF405060u}, 2, 1));
    u32 rgba[2] = {};
    ASSERT_TRUE(texture.ReadPixels(rgba));
    EXPECT_EQ(std::vector<u32>(rgba, rgba + 2), (std::vector<u32>{0x10203080u, 0x405060FFu}));
    const u32 written[2] = {0x11223344u, 0xAABBCCDDu};
    ASSERT_TRUE(texture.WritePixels(written));
    LockedRect locked{};
    ASSERT_TRUE(texture.GetDeviceTexture()->LockRect(locked, true));
    EXPECT_EQ(static_cast<const u32*>(locked.bits)[1], 0xDDAABBCCu);
    texture.GetDeviceTexture()->UnlockRect();
    // Loaded textures are dynamic on an extended context only.
    EXPECT_EQ(texture.GetDeviceTexture()->GetUsage(), 0u);
    PCContextManager::Get()->Set9Ex(true);
    Loaded<PCTexture> dynamic(authoring::PngBytes({0xFF000000u}, 1, 1));
    PCContextManager::Get()->Set9Ex(false);
    EXPECT_EQ(dynamic.GetDeviceTexture()->GetUsage(), u32(kUsageDynamic));

    texture.SetAddressMode(0, PCTexture::kClamp);
    texture.SetAddressMode(1, PCTexture::kMirror);
    texture.SetAddressMode(1, 3);  // not a mode: ignored
    // Nor is an axis past V: the texture beside this one keeps its own state, and its pixels.
    std::vector<PCTexture> pair(2);
    for (PCTexture& t : pair)
        LoadBytes<PCTexture>(t, authoring::PngBytes({0xFF405060u}, 1, 1));
    for (u32 axis : {2u, 3u})
        pair[0].SetAddressMode(axis, PCTexture::kMirror);
    pair[1].Bind(2);
    EXPECT_EQ(Dev().GetSamplerState(2, SamplerState::AddressU), u32(TextureAddress::Wrap));
    EXPECT_TRUE(pair[1].ReadPixels(rgba) && rgba[0] == 0x405060FFu &&
                Dev().GetTexture(2) == pair[1].GetDeviceTexture());
    texture.Bind(3);
    EXPECT_EQ(Dev().GetSamplerState(3, SamplerState::AddressU), u32(TextureAddress::Clamp));
    EXPECT_EQ(Dev().GetSamplerState(3, SamplerState::AddressV), u32(TextureAddress::Mirror));
    EXPECT_EQ(Dev().GetTexture(3), texture.GetDeviceTexture());

    // A clone has its own pixels; the source stays unlocked.
    PCTexture clone(texture);
    u32 cloned[2] = {};
    EXPECT_TRUE(clone.ReadPixels(cloned) && cloned[1] == written[1]);
    const u32 other[2] = {1, 2};
    ASSERT_TRUE(clone.WritePixels(other));
    EXPECT_TRUE(texture.ReadPixels(rgba) && rgba[0] == written[0]);

    // A file that does not decode leaves a texture without pixels or size, which binds as none.
    LogCapture log;
    Loaded<PCTexture> broken("not a png");
    EXPECT_TRUE(!broken.ReadPixels(rgba) && !broken.WritePixels(written) && log.Lines().size() == 1u);
    EXPECT_EQ(broken.GetWidth() + broken.GetHeight(), 0u);
    broken.Bind(3);
    EXPECT_EQ(Dev().GetTexture(3), nullptr);
    // A dynamic texture takes the size asked for.
    ASSERT_TRUE(broken.CreateDynamicTexture(4, 3));
    EXPECT_TRUE(broken.GetWidth() == 4 && broken.GetHeight() == 3);
}

TEST_F(SpriteTest, AWindowDimDrawsAsTheShadeOfWhatLiesBeneath) {
    // Under the dim a picture from the window's corner, over it a green box; the dim, placed at
    // 0, leaves out the window's first row and column (a picture lands a pixel on), which keep
    // the picture as it is.
    PCSprite* grid = Sprite("grid", {-1, -1});
    PCSprite* plain = Sprite("plain", {40, 30}, 0xFF00C000u);
    PCSprite* dim = Sprite("dim", {0, 0});
    dim->SetSize(kWidth, kHeight);
    dim->UpdateVertices();
    dim->SetOpacity(0.6f);
    Show(*grid, 1);
    Show(*dim, 2);
    Show(*plain, 3);
    const platform::gfx::Rect window{0, 0, i32(kWidth), i32(kHeight)};
    m_layer.Update();
    const double drawnFragments = FrameFragments([this] { Frame(); });
    const std::vector<u32> drawn = gfxtest::ReadPixels(Dev(), window);
    dim->SetFlags(AGRenderable::kDim);
    m_device.InvalidateFrame();
    const double shadedFragments = FrameFragments([this] { Frame(); });
    const std::vector<u32> shaded = gfxtest::ReadPixels(Dev(), window);
    ASSERT_EQ(shaded.size(), drawn.size());
    size_t unlike = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        unlike += !gfxtest::ColorNear(shaded[i], drawn[i], 1);
    EXPECT_EQ(unlike, 0u) << "first row " << std::hex << drawn[1] << " / " << shaded[1] << ", inside "
                          << drawn[kWidth + 1] << " / " << shaded[kWidth + 1];
    EXPECT_EQ(Dev().GetRenderState(platform::gfx::RenderState::Shade), 0u);
    // The dim's pass over the whole window is not drawn (where GL counts fragments).
    EXPECT_TRUE(drawnFragments < 0 || shadedFragments <= drawnFragments - 0.9 * kWidth * kHeight) << shadedFragments;
}

// A layer clears the depth buffer only where the frame may have written it since the last
// clear: a sprite's quad. A child layer away from the sprites above it draws without a pass
// over its rectangle; one over such a sprite clears, and draws over it.
TEST_F(SpriteTest, ALayerClearsDepthOnlyWhereTheSpritesBeforeItWroteDepth) {
    PCSprite* plain = Sprite("plain", {40, 30}, 0xFF00C000u);
    PCSprite* lost = Sprite("lost", {240, 130}, 0xFF0000C0u);
    Show(*plain, 1);
    AGGraphicLayer child;
    PCCam camera;
    ScreenLayer(child, camera, false);
    child.SetPosition({200, 100, 0});
    child.SetSize(100, 80);
    m_layer.AddChildLayer(&child);
    lost->SetFlags(AGRenderable::kActive | AGRenderable::kShown);
    child.AddRenderable(lost);
    m_layer.Update();
    const double apart = FrameFragments([this] { Frame(); });
    EXPECT_TRUE(Pixel(45, 35) == 0xFF00C000u && Pixel(245, 135) == 0xFF0000C0u && Pixel(235, 125) == drawtest::kBlack)
        << std::hex << Pixel(245, 135) << " " << Pixel(235, 125);
    // The two sprites (200 and 100 pixels), no clear of the child's 8000.
    EXPECT_TRUE(apart < 0 || apart < 2000.0) << apart;
    // Over the green sprite the child clears its rectangle first, and its sprite draws over it.
    child.SetPosition({30, 20, 0});
    lost->SetPosition({45, 25});
    m_layer.Update();
    m_device.InvalidateFrame();
    const double over = FrameFragments([this] { Frame(); });
    EXPECT_TRUE(Pixel(41, 31) == 0xFF00C000u && Pixel(45, 25) == 0xFF0000C0u) << std::hex << Pixel(45, 25);
    EXPECT_TRUE(over < 0 || over > 8000.0) << over;
    child.RemoveRenderable(lost);
    m_layer.RemoveChildLayer(&child);
}

// A fully transparent sprite is not drawn: the frame is the one drawn without it (where GL counts
// fragments, with as many).
TEST_F(SpriteTest, AFullyTransparentSpriteIsNotDrawn) {
    PCSprite* grid = Sprite("grid", {-1, -1});
    PCSprite* clear = Sprite("plain", {20, 20}, 0x00FFFFFFu);
    clear->SetScale({5.0f, 5.0f});
    Show(*grid, 1);
    Show(*clear, 2);
    const platform::gfx::Rect window{0, 0, i32(kWidth), i32(kHeight)};
    auto frame = [&](bool clearShown, double& fragments) {
        clearShown ? clear->SetFlags(AGRenderable::kActive) : clear->ClearFlags(AGRenderable::kActive);
        m_layer.Update();
        m_device.InvalidateFrame();
        fragments = FrameFragments([this] { Frame(); });
        return gfxtest::ReadPixels(Dev(), window);
    };
    double without = 0, with = 0;
    const std::vector<u32> drawn = frame(false, without);
    EXPECT_EQ(frame(true, with), drawn);
    EXPECT_TRUE(without < 0 || with == without) << without << " " << with;
    // Alone in a layer over the grid, it leaves the layer with nothing to draw: no clear of
    // depth over the layer's 20000 pixels either.
    AGGraphicLayer over;
    PCCam camera;
    ScreenLayer(over, camera, false);
    over.SetPosition({10, 10, 0});
    over.SetSize(200, 100);
    m_layer.RemoveRenderable(clear);
    over.AddRenderable(clear);
    m_layer.AddChildLayer(&over);
    double alone = 0;
    EXPECT_EQ(frame(true, alone), drawn);
    EXPECT_TRUE(without < 0 || alone == without) << without << " " << alone;
    over.RemoveRenderable(clear);
    m_layer.RemoveChildLayer(&over);
}

// A screen sprite that replaces its pixels keeps a stage drawn before it from shading there (its
// frame lays depth over them); wherever the stage shows through (a translucent texel, bilinear
// pairs reaching it when magnified, a colour under full alpha) the stage is drawn.
TEST_F(SpriteTest, OnlyWhatAnOpaqueSpriteReplacesHidesTheStage) {
    drawtest::Log log;
    drawtest::TestRenderable stage(&log, "stage");
    // Two units from the eye, which the screen frustum under perspective shows at half size.
    stage.Fill(-f32(kWidth) / 2, -f32(kHeight) / 2, 1.5f * kWidth, 1.5f * kHeight, 48.0f, 0xFFC00000u);
    AGGraphicLayer stageLayer;
    PCCam stageCamera;
    ScreenLayer(stageLayer, stageCamera, false);
    stageCamera.SetProjectionKind(PCCam::kPerspective);
    stageLayer.AddRenderable(&stage);
    m_device.RemoveLayer(&m_layer);
    m_device.AddLayer(&stageLayer);
    m_device.AddLayer(&m_layer);
    PCSprite* panel = Sprite("panel", {100, 50});
    Show(*panel, 1);
    auto frame = [&](u32 argb, f32 scale) {
        panel->SetColor(argb);
        panel->SetScale({scale, scale});
        m_layer.Update();
        m_device.InvalidateFrame();
        Frame();
        return Dev().DigestOps().size();
    };
    auto red = [this](int x, int y) { return (Pixel(x, y) >> 16) & 0xFF; };
    // Pixel x samples texel x - 100: the stage shows at texel 40 only, and beside the panel.
    const size_t opaque = frame(0xFFFFFFFFu, 1.0f);
    EXPECT_TRUE(Pixel(110, 60) == kPanel && Pixel(139, 80) == kPanel && red(140, 60) > 0x60 &&
                Pixel(99, 60) == 0xFFC00000u)
        << std::hex << Pixel(110, 60) << " " << Pixel(140, 60);
    // Three pixels a texel: pixel 219 mixes texel 39 with a third of texel 40.
    const size_t magnified = frame(0xFFFFFFFFu, 3.0f);
    EXPECT_TRUE(Pixel(215, 60) == kPanel && red(219, 60) > 0x30) << std::hex << Pixel(219, 60);
    // Three quarters opaque: the stage shows everywhere, and no depth is laid.
    const size_t translucent = frame(0xC0FFFFFFu, 1.0f);
    EXPECT_TRUE(red(110, 60) > 0x30) << std::hex << Pixel(110, 60);
    EXPECT_EQ(std::vector<size_t>({opaque, magnified}), std::vector<size_t>(2, translucent + 1));
    m_device.RemoveLayer(&stageLayer);
}

// A sprite given back (its device streams released) draws nothing while it is still in a layer.
TEST_F(SpriteTest, AGivenBackSpriteDrawsNothing) {
    PCSprite* plain = Sprite("plain", {0, 0}, 0xFF00C000u);
    Show(*plain);
    Frame();
    ASSERT_EQ(Pixel(5, 5), 0xFF00C000u);
    plain->Prepare();
    m_device.InvalidateFrame();
    Frame();
    EXPECT_NE(Pixel(5, 5), 0xFF00C000u);
}

// A material set on a plain sprite after it was made is drawn with its texture across the quad.
TEST_F(SpriteTest, AMaterialSetLaterIsDrawnTextured) {
    PCSprite* plain = Sprite("plain", {0, 0});
    Show(*plain);
    Frame();
    plain->SetMaterial("grid.mat");
    m_layer.Update();
    Frame();
    EXPECT_LT(Pixel(2, 5) >> 16 & 0xFF, Pixel(17, 5) >> 16 & 0xFF);  // red grows along the texture
}
