/*
 * Checks that vertex buffers and meshes load from bytes written by the authoring tools, that
 * streams or lists which disagree with each other are refused with a log line, and that every
 * truncated file loads nothing. Quad gives four positions, colours and texture coordinates, and
 * SkinnedQuad adds a normal per vertex and five influences in two groups. Each test damages one
 * field of these descriptions, loads the bytes, and reads the result back through counts, flags
 * and captured log lines.
 */
#include "engine/graphics/AGVertexBuffer.h"

#include "engine/graphics/AGMesh.h"
#include "tests/support/GraphicsTestBytes.h"
#include "tools/authoring/ModelWriter.h"
#include "tools/authoring/VertexBufferWriter.h"

using authoring::MeshData;

namespace {

// The colours differ only in their low byte, so reading the wrong entry gives a value the
// expectations can tell apart.
authoring::VertexBufferData Quad() {
    return {.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
            .colors = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u},
            .texCoords = {{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
}

authoring::VertexBufferData SkinnedQuad() {
    authoring::VertexBufferData d = Quad();
    d.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // The group sizes 3 and 2 add up to the five entries in each influence list, and every vertex
    // index is below the four positions; each damaged case below breaks just one of these two
    // rules.
    d.influenceCounts = {3, 2};
    d.influenceVertices = {0, 1, 2, 2, 3};
    d.influenceWeights = {1, 1, 0.5f, 0.5f, 1};
    return d;
}

}  // namespace

TEST(AGVertexBuffer, LoadsEveryStreamWithItsOwnCount) {
    AGVertexBuffer vb, copy;
    LoadBytes(vb, authoring::VertexBufferBytes(Quad()));
    // Quad has neither normals nor influences, so the buffer loads unskinned with a normal count
    // of zero.
    EXPECT_TRUE(vb.NormalCount() == 0u && !vb.IsSkinned());
    // The identity fields are set after loading, so the check below shows that CopyFrom carries
    // them across as well as the streams.
    vb.SetNameId(7), vb.SetDirectoryId(9), vb.SetIsBase(true), vb.SetFlag(5);
    copy.CopyFrom(vb);  // the copy takes the resource's identity too
    EXPECT_EQ(std::make_tuple(copy.NameId(), copy.DirectoryId(), copy.IsBase(), copy.Flag()),
              std::make_tuple(7u, 9u, true, u8(5)));
    for (const AGVertexBuffer* b : {&vb, &copy})
        EXPECT_TRUE(b->m_positions[3].x == 1.0f && b->m_colors[2] == 0xFF000003u && b->m_texCoords[1].x == 1.0f);
}

TEST(AGVertexBuffer, InfluencesThatDoNotMatchLoadUnskinnedAndCutFilesLoadNothing) {
    // The odd counts leave the sections unaligned.
    Loaded<AGVertexBuffer> vb(authoring::VertexBufferBytes(SkinnedQuad()));
    // Entry 4 is the last influence, naming vertex 3; weight 2 is the 0.5 in the first group.
    ASSERT_EQ(vb.InfluenceCount(), 5u);
    EXPECT_EQ(std::make_tuple(vb.m_influenceVertices[4], vb.m_influenceWeights[2], vb.HasSkinNormals()),
              std::make_tuple(3u, 0.5f, true));
    // Loading a null buffer of length zero resets the buffer: the sum of the bone, influence and
    // position counts must be zero.
    vb.Load(nullptr, 0, false, false);  // loading nothing leaves no bone behind
    EXPECT_EQ(vb.BoneCount() + vb.InfluenceCount() + vb.PositionCount(), 0u);
    authoring::VertexBufferData counts = SkinnedQuad();
    // 3 + 3 = 6 asks for one influence more than the five stored.
    counts.influenceCounts = {3, 3};  // sums to 6 of 5 influences
    authoring::VertexBufferData index = SkinnedQuad();
    index.influenceVertices[1] = 4;  // beyond the 4 positions
    for (const auto& data : {counts, index}) {
        LogCapture log;
        // Each damaged file still yields its four positions, but with no skinning, no bones and
        // exactly one log line.
        Loaded<AGVertexBuffer> bad(authoring::VertexBufferBytes(data));
        EXPECT_EQ(std::make_tuple(bad.IsSkinned(), bad.BoneCount(), bad.PositionCount(), log.Lines().size()),
                  std::make_tuple(false, 0u, 4u, size_t(1)));
    }
    // Skinning without a normal per vertex keeps positions only.
    authoring::VertexBufferData noNormals = SkinnedQuad();
    // Three normals for four positions, so the skin keeps positions and drops its normals.
    noNormals.normals.pop_back();
    LoadBytes(vb, authoring::VertexBufferBytes(noNormals));
    EXPECT_TRUE(vb.IsSkinned() && !vb.HasSkinNormals());

    // Every truncation of the intact skinned bytes must leave no positions, colours or influences.
    ExpectEveryCutEmpty<AGVertexBuffer>(authoring::VertexBufferBytes(SkinnedQuad()), [](const AGVertexBuffer& b) {
        return b.PositionCount() + b.ColorCount() + b.InfluenceCount() == 0;
    });
}

TEST(AGMesh, ListsThatDisagreeRejectTheMeshWithALogLine) {
    struct Case {
        const char* name;
        void (*damage)(MeshData&);
    };
    // For the count case, 13 triangles would need 39 list entries, more than the list holds.
    const Case cases[] = {{"triangle entry beyond the vertices", [](MeshData& m) { m.triangles[4] = 24; }},
                          {"triangle count beyond the list", [](MeshData& m) { m.triangleCount = 13; }},
                          {"colour list shorter than the vertices", [](MeshData& m) { m.colorIndex.pop_back(); }},
                          {"texture list longer than the vertices", [](MeshData& m) { m.texCoordIndex.push_back(0); }}};
    for (const Case& c : cases) {
        MeshData data = authoring::BoxMesh();
        c.damage(data);
        LogCapture log;
        Loaded<AGMesh> mesh(authoring::MeshBytes(data));
        // A refused mesh is empty, its triangle count is zero, and the captured log mentions the
        // rejection.
        EXPECT_TRUE(mesh.Empty() && mesh.m_triangleCount == 0u) << c.name;
        EXPECT_TRUE(log.Contains("rejected")) << c.name;
    }
    // Truncated box bytes leave the triangle and colour index lists empty as well.
    ExpectEveryCutEmpty<AGMesh>(authoring::MeshBytes(authoring::BoxMesh()), [](const AGMesh& m) {
        return m.Empty() && m.m_lists[AGMesh::kTriangles].Empty() && m.m_lists[AGMesh::kColorIndex].Empty();
    });
}

TEST(AGMesh, RenderTypeZeroConsumesTheTextureCountButNotItsData) {
    // With render type zero the texture-coordinate index list stays empty, yet the triangle list
    // still reads as 36 entries, which is 12 triangles of three. So the reader skipped the texture
    // count and kept its place in the file.
    Loaded<AGMesh> mesh(authoring::MeshBytes(authoring::BoxMesh(1, 0, 4)));
    ASSERT_FALSE(mesh.Empty());
    EXPECT_TRUE(mesh.m_lists[AGMesh::kTexCoordIndex].Empty());
    EXPECT_EQ((std::vector<u32>{mesh.m_lists[AGMesh::kTriangles].Count(), mesh.m_lists[AGMesh::kTriangles][2],
                                mesh.m_triangleCount}),
              (std::vector<u32>{36, 3, 12}));
    // Clockwise faces are culled for the cull flag without the double-sided one.
    for (u32 flags : {0u, AGMesh::kDoubleSided, AGMesh::kCullBack, AGMesh::kCullBack | AGMesh::kDoubleSided}) {
        Loaded<AGMesh> flagged(authoring::MeshBytes(authoring::BoxMesh(1, 1, flags)));
        EXPECT_EQ(flagged.CullsBackFaces(), flags == AGMesh::kCullBack) << flags;
    }
}
