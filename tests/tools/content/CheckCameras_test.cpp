// The show cameras' check on a changed copy of the sample content: each planted camera is refused
// at its line of the cameras source, with what the player would see.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/content/DamagedContent.h"

namespace {

struct Planted {
    const char *from, *to, *camera, *fault;
};

// Each on a camera of its own (a camera is told once, at its first fault).
const Planted kPlanted[] = {
    // The face-off shot turned off the other family's player.
    {"show cam_faceoff       90   675  220 -150     0  100 -150   38",
     "show cam_faceoff       90   675  220 -150     0  100   60   24", "cam_faceoff",
     "): the head of the other family's face-off player (the face-off) is out of the window"},
    // The family shots of old: a close-up of the family where the board stands in play, and one
    // under the other family's name tag.
    {"show cam_left_family   90   100  200  800   145  150  -60   38",
     "show cam_left_family   90   140  180  300   430  120  -60   38", "cam_left_family",
     "): the head of player one's family's member 1 on its podium (player one's family on its podiums) lies under "
     "ScreenGame's AnswersBox (beside the family in play)"},
    {"show cam_right_family  90  -100  200  800  -145  150  -60   38",
     "show cam_right_family  90  -140  180  300  -430  120  -60   38", "cam_right_family",
     "): the head of the other family's member 1 on its podium (the other family on its podiums) lies under "
     "ScreenGame's leftAvatar/leftAvatarTag"},
    // The wide shot from among player one's family on its podiums (the play or pass shot of old).
    {"show cam_wide          90     0  260  980", "show cam_wide          90   430  200  -60", "cam_wide",
     "): inside player one's family's member 2 on its podium"},
    // The crowd shot from inside the crowd's first seats.
    {"show cam_crowd         90     0  300  200", "show cam_crowd         90  -375   40  520", "cam_crowd",
     "): inside the prop \"crowd_01\""},
    // The board shot of old: the host's head cut by the window's bottom edge.
    {"show cam_board         90     0  420  180     0  220 -600   34     0  420  180     0  220 -600   34",
     "show cam_board         90     0  260  180     0  230 -600   40     0  260  180     0  230 -600   40", "cam_board",
     "): the head of the host (player one's family on its podiums) is partly in the window"},
    // The host's close-up of old: player one's face-off player drawn into the host.
    {"show cam_host          90   180  170  210     0  158  -80   38   165  170  195",
     "show cam_host          90    60  170  260     0  150  -80   34    30  170  220", "cam_host",
     "): the heads of player one's face-off player and the host (the face-off) overlap in a close-up"},
    // Fast money's shot tipped up over the walls.
    {"show cam_fastmoney     90     0  200  420     0  110  100",
     "show cam_fastmoney     90     0  200  420     0 1500  100", "cam_fastmoney",
     "): the set leaves the clear colour at the window's top left corner"},
};

TEST(CheckCameras, EachPlantedViewIsRefusedAtItsLine) {
    DamagedContent content;
    for (const Planted& planted : kPlanted)
        content.Replace("content/cameras.txt", planted.from, planted.to);
    std::vector<std::string> errors = content.Check({});
    std::erase_if(errors, [](const std::string& error) { return !error.starts_with("data/content/cameras.txt:"); });
    ASSERT_EQ(errors.size(), std::size(kPlanted)) << ::testing::PrintToString(errors);
    for (const Planted& planted : kPlanted)
        EXPECT_EQ(std::ranges::count_if(errors,
                                        [&](const std::string& error) {
                                            return error.find(std::string("(Global3D/") + planted.camera +
                                                              ".cam): error: camera \"" + planted.camera + "\"") !=
                                                       std::string::npos &&
                                                   error.ends_with(planted.fault);
                                        }),
                  1)
            << planted.camera << "\n"
            << ::testing::PrintToString(errors);
}

}  // namespace

// The boxes the match draws over the board shot: the computer's answer over a score screen, its
// decision over the bottom edge of the board where the turns draw it (clear of its layout place,
// 6 higher), and the board over the round's points where they stood of old.
TEST(CheckCameras, BoxesOverTheBoardAreRefused) {
    DamagedContent content;
    content.Replace("content/layouts/screengame.txt", "grid AIBox 200 450", "grid AIBox 180 24");
    content.Replace("content/layouts/screengame.txt", "grid AIDecidePanel 250 460", "grid AIDecidePanel 250 332");
    content.Replace("content/stage.txt", "screen_digit_center    ScoreBoard screen_digits.mdl    0 408",
                    "screen_digit_center    ScoreBoard screen_digits.mdl    0 340");
    std::vector<std::string> errors = content.Check({});
    std::erase_if(errors, [](const std::string& error) { return error.find("ScreenGame") == std::string::npos; });
    const std::string board =
        "data/content/cameras.txt:22 (Global3D/cam_board.cam): error: camera \"cam_board\" "
        "(cut to by \"right_answer_round\", which shows the board): ";
    EXPECT_EQ(errors, (std::vector<std::string>{
                          board + "screen_digits_left lies under ScreenGame's AIBox",
                          board + "screen_digit_center lies under ScreenGame's AnswersBox",
                          "data/content/layouts/screengame.txt: error: ScreenGame: AIDecidePanel covers AnswersBox"}));
}
