#pragma once
// Pixel checks of a window shot (a PNG the replay hook saved) against the layout sources:
// where a widget lies and which picture it shows come from data/content/layouts, the
// picture's pixels from the texture the build packaged.
//
// A check is "<Screen>/<name>[/<name>...]=<kind>": the widget found by the names in turn
// (each searched below the one before, depth first; see FindWidgetBox for the in-game screen's
// moved panels), and
//   image  the pixel at the widget's centre is the centre of its ImageDefault picture, within
//          2 per colour channel (the picture is stretched over the widget's box);
//   ink    the widget's box holds drawn text: in its inner part (a fifth off each side, clear
//          of a frame drawn behind), at least kInkPixels pixels far from the most common colour.
// The check "noclear": no square of a few pixels shows the colour the device clears each frame to
// (black), where no geometry was drawn: the camera sees past the set.
// The check "nocut": no label the screen showed at the shot draws a text cut short with "..." (the
// board's fitting of a text too wide for its row), as the run's record beside the shot tells
// ("<shot>.png.texts", "<path>\t<text>" a line, written by the replay).
// A check "@<x>,<y>=<picture>" finds a picture drawn at its own size in the window with its top
// left at x, y of the 800 x 600 design scaled to the window (a pointer's tip where the mouse was
// moved): three in four of its inner pixels show their colour at their places.
#include <string>
#include <vector>

#include "platform/gfx/Image.h"

namespace content {

struct WidgetBox {
    int x = 0, y = 0, width = 0, height = 0;  // layout pixels, from the screen's top left
    std::string image;                        // ImageDefault, empty when none
};

// The widget of a check's path ("MenuScreen/compositionMainMenu/exitButton") in the layout
// sources under data; false with the reason when the screen or a name is not there. The in-game
// screen draws the panels the answer turns move (ScreenGame::kHudPlaces) beside the family in
// play: a path through one names the turn, "left:ScreenGame/AnswersBox/FreqLabel1" (the left
// family's) or "right:...", and is found at the turn's place.
bool FindWidgetBox(const std::string& data, const std::string& path, WidgetBox& box, int& screenWidth,
                   int& screenHeight, std::string& why);

// The paths of every place a widget is drawn at: both turns' for a path through a moved panel
// that names none, else the path itself.
std::vector<std::string> DrawnPaths(const std::string& path);

inline constexpr const char* kTurns[2] = {"left:", "right:"};

// Runs the checks on a shot; one line per failed check ("<check>: <reason>"), empty when all pass.
// built: the build's package folder, where the pictures' textures are read.
// shownTexts: the record beside the shot, null when there is none.
std::vector<std::string> ProbeShot(const std::string& data, const std::string& built, const platform::gfx::Image& shot,
                                   const std::vector<std::string>& checks, const std::string* shownTexts = nullptr);

inline constexpr const char* kNoClearColour = "noclear";
inline constexpr const char* kNoCutText = "nocut";

// Pixels of a text at least, for "ink".
inline constexpr int kInkPixels = 12;

}  // namespace content
