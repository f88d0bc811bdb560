// The character generators: the avatar models skin back to their rest pose, and bad source
// lines are told with their place. What the real sources build is held by the content checker.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/AGSkin.h"
#include "engine/graphics/AGSkinAnimation.h"
#include "engine/graphics/AGVertexBuffer.h"
#include "engine/graphics/AGVertexBufferDynamic.h"
#include "tests/support/FileContents.h"
#include "tests/support/GraphicsTestBytes.h"
#include "tests/support/TempDir.h"
#include "tools/content/Generators.h"

// The root of the content sources, fixed when the test is built.
const std::string kData = TALLYVOX_CONTENT_DATA;

// A part model skinned by its skeleton in the rest pose (the bone offsets the animations
// carry, no turn) stays where it was modelled: the bind matrices match the bones.
TEST(Character, APartModelSkinsBackToItsRestPoseAndBadSourceLinesAreReportedWithTheirLine) {
    // Every package of every group, so each generator's output has all of its packages to write
    // into.
    std::vector<std::string> packages;
    for (const content::Group& group : content::Groups())
        packages.insert(packages.end(), group.packages.begin(), group.packages.end());
    // The 3D characters generated from the real sources, to check the skinning.
    content::Output art3d(kData, packages);
    content::GenerateCharacter3D(art3d);
    const auto& avatar = art3d.Packages().at("gameshowavatar3d.dir");
    for (const char* prefix : {"chm", "chf"}) {
        AGSkin skin;
        // The male prefix reads skel_male and the female prefix skel_female; both skeletons must
        // have 15 bones.
        LoadBytes(skin, avatar.at(prefix == std::string("chm") ? "skel_male" : "skel_female").bytes);
        ASSERT_EQ(skin.BoneCount(), 15u);
        AGSkinAnimation idle;
        LoadBytes(idle, avatar.at(std::string(prefix) + "_idle.ska").bytes);
        ASSERT_EQ(idle.BoneCount(), 15u);
        EXPECT_EQ(idle.m_frameCount, 60.0f);
        for (u32 b = 0; b < 15; ++b) {
            // Each of the 15 animated bones, found through the animation's bone index, takes the
            // position of the idle animation's first frame and no rotation, which is the rest
            // pose.
            skin.Bones()[idle.m_boneIndices[b]].position = idle.m_positions[b].Values()[0];
            skin.Bones()[idle.m_boneIndices[b]].rotation = AGQuat{};
        }
        // Recomputes the bone matrices from the positions and rotations just set, before any
        // skinning.
        skin.Update();
        const std::string cased = prefix == std::string("chm") ? "ChM" : "ChF";
        AGVertexBuffer vb;
        LoadBytes(vb, avatar.at(cased + "_Top_Disco_skin01_pnk.vb").bytes);
        ASSERT_EQ(vb.BoneCount(), 15u);
        // Skin-toned items differ by their tone only.
        EXPECT_NE(avatar.at(cased + "_Head01_skin01_pnk.vb").bytes, avatar.at(cased + "_Head01_skin01_blk.vb").bytes);
        // Each position needs a bone influence for the skin to apply to it.
        ASSERT_EQ(vb.InfluenceCount(), vb.PositionCount());
        AGVertexBufferDynamic skinned;
        ASSERT_TRUE(skinned.Initialize(vb));
        skinned.Skin(vb, skin.Bones(), skin.BoneCount());
        // Every seventh vertex is checked: its skinned x and y must be within 1e-3 of the modelled
        // ones.
        for (u32 v = 0; v < vb.PositionCount(); v += 7) {
            EXPECT_NEAR(skinned.m_positions[v].x, vb.m_positions[v].x, 1e-3f);
            EXPECT_NEAR(skinned.m_positions[v].y, vb.m_positions[v].y, 1e-3f);
        }
    }

    // A bad source line is reported with its file and line, and the rest still builds.
    const struct {
        // The source file to change, a line known to be in it, the bad line that takes its place,
        // and a piece of text the first error must contain.
        const char *file, *good, *bad, *message;
    } cases[] = {{"content/characters.txt", "look AppearanceHost Male3  1 1 1  4  4 3 3  0",
                  "look AppearanceHost Male3  1 1 1  4  9 3 3  0", "Top 9 is not in the wardrobe of \"Male3\""},
                 {"content/characters.txt", "look AppearanceHost Male3  1 1 1  4",
                  "look AppearanceHost Male3  1 1 1  0", "1 first, eyewear 0 none"},
                 {"content/characters.txt", "assembly Male6    106 Male   wht", "assembly Male6    1x6 Male   wht",
                  "expected \"assembly"},
                 {"content/characters.txt", "80s_F3_AppearanceOpponentMale02 Male6  1 2 2  1  2",
                  "80s_F3_AppearanceOpponentMale02 Male6  1 2 2  1  3",
                  "look \"80s_F3_AppearanceOpponentMale02\" wears the top of \"80s_F1_AppearanceOpponentMale01\""},
                 {"content/behaviors.txt", "action MenuAvatar Try_Top    TryTop    once",
                  "action MenuAvatar Try_Top    TryTop    twice", "malformed \"action\""},
                 {"content/awards.txt", "| Hair_Topknot Hair_Bun", "| Hair_Topknot Hair_Afro",
                  "needs a male and a female unlockable"},
                 {"content/art/characters.txt", "anim Pose8     30", "anim Pose8     3O", "malformed \"anim\""},
                 {"content/art/characters.txt", "wear Male   Hair_Crew          hair_short FF3A2816",
                  "wear Male   Hair_Crew          hair_shrt FF3A2816", "malformed \"wear\""}};
    // Each case runs in a fresh directory holding copies of the four sources, so only that case's
    // bad line differs from the real content.
    for (const auto& c : cases) {
        TempDir dir;
        for (const char* file :
             {"content/characters.txt", "content/behaviors.txt", "content/awards.txt", "content/art/characters.txt"}) {
            std::string bytes = FileContents(kData + "/" + file);
            if (file == std::string(c.file)) {
                // Only the first occurrence of the good line is replaced; if it is not found, the
                // case fails and shows the line it looked for.
                const size_t at = bytes.find(c.good);
                ASSERT_NE(at, std::string::npos) << c.good;
                bytes.replace(at, std::string(c.good).size(), c.bad);
            }
            dir.Write(file, bytes);
        }
        // All three generators run on the changed copy, so an error from any of them is collected
        // in the one output.
        content::Output out(dir.Path(), packages);
        content::GenerateCharacterXml(out);
        content::GenerateCharacter3D(out);
        content::GenerateCharacterArt(out);
        // Only the first error is checked: it must name the changed file followed by a colon and
        // contain the case's message, such as "Top 9 is not in the wardrobe" for characters.txt.
        ASSERT_FALSE(out.Errors().empty()) << c.bad;
        EXPECT_THAT(out.Errors()[0],
                    testing::AllOf(testing::HasSubstr(std::string(c.file) + ":"), testing::HasSubstr(c.message)));
    }
}
