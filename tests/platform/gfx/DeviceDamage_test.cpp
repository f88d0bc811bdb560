// A frame's operations as the digest records them (what each draws with, where it may land),
// the damage between two frames, and draws and clears limited by a frame clip.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

#include "platform/gfx/Device.h"
#include "tests/support/GfxTestSupport.h"

using namespace gfxtest;
using ::testing::FieldsAre;

class DeviceDamageTest : public DeviceTest {
protected:
    // A quad in perspective, turned by angle about y, seen from eyeZ (negative: in front).
    void Perspective(float angle, float eyeZ) {
        Dev().SetTransform(TransformType::Projection, MatrixPerspectiveFovLH(0.9f, 4.0f / 3.0f, 0.2f, 40.0f));
        Dev().SetTransform(TransformType::View, MatrixLookAtLH({0.3f, 0.2f, eyeZ}, {0, 0, 0}, {0, 1, 0}));
        Dev().SetTransform(TransformType::World, MatrixRotationAxis({0, 1, 0}, angle));
        Mesh mesh(Dev(), {{-1, -0.6f, 0}, {1, -0.6f, 0}, {-1, 0.6f, 0}, {1, 0.6f, 0}},
                  std::vector<uint32_t>(4, 0xFFFFFFFF), {});
        mesh.Bind(Dev());
        Dev().DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
    }
    // The one operation the digest records for what draw does.
    template <typename Draw>
    DigestOp Digested(Draw draw) {
        Dev().BeginDigest();
        draw();
        Dev().EndDigest();
        EXPECT_EQ(Dev().DigestOps().size(), 1u);
        return Dev().DigestOps().empty() ? DigestOp{} : Dev().DigestOps()[0];
    }
    // The bound the digest records for the perspective quad.
    Rect DigestedBound(float angle, float eyeZ) {
        return Digested([&] { Perspective(angle, eyeZ); }).bounds;
    }
};

// The bound holds every pixel the draw covers, with at most a few pixels to spare on each side,
// however the quad is turned; a vertex behind the eye leaves it the whole reachable window.
TEST_F(DeviceDamageTest, ADrawsBoundHoldsItsPixelsTightly) {
    for (float angle : {0.0f, 0.5f, 0.8f, -0.9f}) {
        const Rect bound = DigestedBound(angle, -3.0f);
        Dev().Clear(kClearTarget, 0xFF000000, 1.0f, 0);
        Perspective(angle, -3.0f);
        const std::vector<uint32_t> pixels = ReadPixels(Dev(), {0, 0, int32_t(kWidth), int32_t(kHeight)});
        ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight);
        int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
        for (int y = 0; y < int(kHeight); ++y)
            for (int x = 0; x < int(kWidth); ++x)
                if (pixels[size_t(y) * kWidth + x] != 0xFF000000u)
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        ASSERT_GE(x1, 0) << "the quad is drawn at " << angle;
        EXPECT_TRUE(bound.left <= x0 && bound.top <= y0 && bound.right > x1 && bound.bottom > y1) << angle;
        EXPECT_TRUE(x0 - bound.left <= 4 && y0 - bound.top <= 4 && bound.right - x1 <= 6 && bound.bottom - y1 <= 6)
            << "loose at " << angle << ": " << bound.left << "," << bound.top << "," << bound.right << ","
            << bound.bottom << " drawn " << x0 << "," << y0 << "," << x1 << "," << y1;
    }
    EXPECT_THAT(DigestedBound(1.2f, 0.5f), FieldsAre(0, 0, int32_t(kWidth), int32_t(kHeight))) << "behind the eye";
    Dev().SetScissorRect({5, 6, 20, 30});
    Dev().SetRenderState(RenderState::ScissorTestEnable, 1u);
    EXPECT_THAT(DigestedBound(1.2f, 0.5f), FieldsAre(5, 6, 20, 30)) << "within the scissor";
}

// A clear's record tells apart each value it clears to, and its bound is its viewport within the
// back buffer.
TEST_F(DeviceDamageTest, AClearsRecordHoldsItsValuesAndPlace) {
    auto record = [this](uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
        return Digested([&] { Dev().Clear(flags, argb, z, stencil); });
    };
    const uint64_t base = record(kClearTarget | kClearZBuffer | kClearStencil, 0xFF000000, 1.0f, 0).hash;
    EXPECT_NE(record(kClearTarget | kClearZBuffer | kClearStencil, 0xFF000001, 1.0f, 0).hash, base);
    EXPECT_NE(record(kClearTarget | kClearZBuffer | kClearStencil, 0xFF000000, 0.5f, 0).hash, base);
    EXPECT_NE(record(kClearTarget | kClearZBuffer | kClearStencil, 0xFF000000, 1.0f, 1).hash, base);
    EXPECT_NE(record(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0).hash, base);
    Dev().SetViewport({40, 30, 100, 100, 0, 1});
    EXPECT_THAT(record(kClearTarget, 0, 1.0f, 0).bounds, FieldsAre(40, 30, int32_t(kWidth), int32_t(kHeight)));
}

// A draw's record tells apart what it draws with: its primitives, the texture bound (not only
// its texels), the bytes of the vertices it reads from its first one, and an unbound stream;
// the digest pass leaves the bindings as it found them.
TEST_F(DeviceDamageTest, ADrawsRecordTellsApartWhatItDrawsWith) {
    Mesh mesh(Dev(), {{0, 0, 0}, {9, 0, 0}, {0, 9, 0}, {9, 9, 0}, {20, 20, 0}, {30, 20, 0}},
              std::vector<uint32_t>(6, 0xFFFFFFFF), {});
    Texture* one = Dev().CreateTexture(1, 1, 0, Format::A8R8G8B8);
    Texture* other = Dev().CreateTexture(1, 1, 0, Format::A8R8G8B8);
    auto record = [&](PrimitiveType type, uint32_t first, Texture* texture, bool colours = true) {
        mesh.Bind(Dev());
        if (!colours)
            Dev().SetStreamSource(2, nullptr, 0, 0);
        Dev().SetTexture(0, texture);
        return Digested([&] { Dev().DrawPrimitive(type, first, 2); }).hash;
    };
    const uint64_t base = record(PrimitiveType::TriangleStrip, 2, one);
    EXPECT_EQ(record(PrimitiveType::TriangleStrip, 2, one), base);
    EXPECT_NE(record(PrimitiveType::TriangleFan, 2, one), base);
    EXPECT_NE(record(PrimitiveType::TriangleStrip, 2, other), base);
    Dev().SetSamplerState(0, SamplerState::MagFilter, TextureFilter::Linear);
    EXPECT_NE(record(PrimitiveType::TriangleStrip, 2, one), base) << "the texture's filter";
    Dev().SetSamplerState(0, SamplerState::MagFilter, TextureFilter::Point);
    EXPECT_NE(record(PrimitiveType::TriangleStrip, 2, one, false), base);
    static_cast<float*>(mesh.Stream(0)->Lock(0, 0))[5 * 3] = 31.0f;  // the last vertex's x
    EXPECT_NE(record(PrimitiveType::TriangleStrip, 2, one), base);
    // What was bound before the pass draws after it, lit as before it: by the light's red ambient.
    Mesh red(Dev(), {{0, 0, 0}, {9, 0, 0}, {0, 9, 0}, {9, 9, 0}}, std::vector<uint32_t>(4, 0xFFFF0000), {});
    red.Bind(Dev());
    Dev().SetTexture(0, nullptr);
    Dev().SetRenderState(RenderState::Lighting, 1u);
    Dev().SetMaterial({{0, 0, 0, 1}, {1, 1, 1, 1}, {}, {}, 0});
    Dev().SetLight(0, {LightType::Directional, {}, {}, {1, 0, 0, 1}, {}, {0, 0, 1}, 0, 0, 1, 0, 0, 0, 0});
    Dev().LightEnable(0, true);
    Dev().BeginDigest();
    Dev().SetVertexDeclaration(nullptr);
    Dev().SetStreamSource(0, nullptr, 0, 0);
    Dev().SetStreamSource(2, nullptr, 0, 0);
    Dev().EndDigest();
    Dev().DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
    EXPECT_EQ(ReadPixel(Dev(), 4, 4), 0xFFFF0000u);
    one->Release();
    other->Release();
}

// Frames of one length compare operation by operation: each that differs in what it draws with
// or where it lands adds its place before and after. Frames of other lengths add the places of
// what lies between the runs of operations they start and end with.
TEST(FrameDamage, TheDifferingOperationsPlacesBeforeAndAfter) {
    const DigestOp clear{1, {0, 0, 64, 48}}, a{2, {10, 10, 20, 20}}, b{3, {30, 5, 40, 9}}, c{4, {2, 40, 6, 44}};
    EXPECT_THAT(FrameDamage({clear, a, b}, {clear, a, b}), FieldsAre(0, 0, 0, 0)) << "nothing differs";
    EXPECT_THAT(FrameDamage({clear, a, b}, {clear, {9, {12, 30, 14, 40}}, b}), FieldsAre(10, 10, 20, 40));
    EXPECT_THAT(FrameDamage({clear, a, b}, {clear, a, {3, {31, 5, 41, 9}}}), FieldsAre(30, 5, 41, 9)) << "b moved";
    EXPECT_THAT(FrameDamage({clear, a, b}, {clear, {7, {0, 0, 0, 0}}, b}), FieldsAre(10, 10, 20, 20));
    EXPECT_THAT(FrameDamage({clear, a, c, b}, {clear, {9, a.bounds}, c, {3, {31, 5, 41, 9}}}), FieldsAre(10, 5, 41, 20))
        << "c between them still";
    EXPECT_THAT(FrameDamage({clear, a, b, c}, {clear, b, c}), FieldsAre(10, 10, 20, 20)) << "a dropped";
    EXPECT_THAT(FrameDamage({clear, b, c}, {clear, a, b, c}), FieldsAre(10, 10, 20, 20)) << "a added";
    EXPECT_THAT(FrameDamage({clear, a, b}, {clear, a, b, c}), FieldsAre(2, 40, 6, 44)) << "c added last";
    EXPECT_THAT(FrameDamage({clear, a, c}, {clear, {9, a.bounds}, b, c}), FieldsAre(10, 5, 40, 20))
        << "a changed, b added";
}

// Under a frame clip a draw and a colour clear reach only the clip (within the draw's own
// scissor); depth is cleared beyond it, and the clip's end lifts the limit.
TEST_F(DeviceDamageTest, AFrameClipLimitsDrawsAndColourClears) {
    const Rect clip{10, 8, 30, 20};
    Dev().SetFrameClip(&clip);
    Dev().Clear(kClearTarget | kClearZBuffer, 0xFF0000FF, 0.25f, 0);
    EXPECT_EQ(std::tuple(ReadPixel(Dev(), 10, 8), ReadPixel(Dev(), 9, 8), ReadPixel(Dev(), 30, 19)),
              std::tuple(0xFF0000FFu, 0xFF000000u, 0xFF000000u));
    Quad(0, 0, int(kWidth), int(kHeight), 0xFFFF0000, 0.5f);
    EXPECT_EQ(std::pair(ReadPixel(Dev(), 29, 19), ReadPixel(Dev(), 29, 20)), std::pair(0xFFFF0000u, 0xFF000000u));
    Dev().SetScissorRect({0, 0, 15, 48});
    Dev().SetRenderState(RenderState::ScissorTestEnable, 1u);
    Quad(0, 0, int(kWidth), int(kHeight), 0xFF00FF00, 0.5f);
    EXPECT_EQ(std::tuple(ReadPixel(Dev(), 14, 10), ReadPixel(Dev(), 15, 10), ReadPixel(Dev(), 5, 10)),
              std::tuple(0xFF00FF00u, 0xFFFF0000u, 0xFF000000u));
    Dev().SetRenderState(RenderState::ScissorTestEnable, 0u);
    Dev().SetFrameClip(nullptr);
    // The depth clear reached past the clip: a quad at depth 0.5 fails the test everywhere.
    Dev().SetRenderState(RenderState::ZEnable, 1u);
    Quad(0, 0, int(kWidth), int(kHeight), 0xFFFFFFFF, 0.5f);
    EXPECT_EQ(std::tuple(ReadPixel(Dev(), 2, 2), ReadPixel(Dev(), 20, 10)), std::tuple(0xFF000000u, 0xFFFF0000u));
    Dev().SetRenderState(RenderState::ZEnable, 0u);
    Quad(0, 0, int(kWidth), int(kHeight), 0xFFFFFFFF, 0.5f);
    EXPECT_EQ(ReadPixel(Dev(), 60, 40), 0xFFFFFFFFu) << "no clip left";
    Dev().SetRenderState(RenderState::ScissorTestEnable, 1u);  // the device's own box again
    Quad(0, 0, int(kWidth), int(kHeight), 0xFF00FF00, 0.5f);
    EXPECT_EQ(std::pair(ReadPixel(Dev(), 2, 2), ReadPixel(Dev(), 20, 10)), std::pair(0xFF00FF00u, 0xFFFFFFFFu));
}

// The picture presented stays in the back buffer (the offscreen window keeps its buffer) until
// the back buffer is made again.
TEST_F(DeviceDamageTest, ThePictureKeptIsLostWithTheBackBuffer) {
    EXPECT_FALSE(Dev().KeepsBackBuffer()) << "nothing presented yet";
    Dev().Present();
    EXPECT_TRUE(Dev().KeepsBackBuffer());
    EXPECT_EQ(Dev().Reset({kWidth, kHeight}), Result::Ok);
    EXPECT_FALSE(Dev().KeepsBackBuffer());
    Dev().Present();
    EXPECT_TRUE(Dev().KeepsBackBuffer());
}
