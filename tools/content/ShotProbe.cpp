/*
 * Checks a window shot's pixels against what the layout sources and packaged textures say should
 * be drawn there. ProbeShot reads each check string in turn and picks its handler by form: the
 * whole-shot "noclear" and "nocut" checks, a picture placed at a design point, or a widget path
 * ending in "=image" or "=ink". A widget path goes to FindWidgetBox. It walks the screen's layout
 * from the flow, or rebuilds a popup's XAML, adding up margins along the way and shifting panels
 * that the answer turns move. The resulting box in layout pixels is then scaled to the shot's size
 * before any pixels are compared. Failures are gathered as text, one per failed check, and the run
 * does not stop at the first.
 */
#include "tools/content/ShotProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "game/presentation/screens/ScreenGame.h"
#include "tools/content/InterfaceArt.h"
#include "tools/content/InterfaceLayout.h"
#include "tools/content/SystemText.h"

namespace content {

namespace {

// Per-channel difference allowed at a stretched picture's centre, where the bilinear sample should
// match the shot almost exactly; the four outer points use kPointTolerance instead.
constexpr int kTolerance = 2;
// A picture's inner pixel drawn at its own size, filtered where the scale is not whole.
constexpr int kInnerTolerance = 24;
// Off the centre a gradient's colour moves more with the filtering of a scaled picture.
constexpr int kPointTolerance = 12;
// A channel this far from the background marks a text pixel.
constexpr int kInkContrast = 48;

// Linear scan of the widget's attribute pairs; the first pair with the key wins, and null means
// the attribute is absent.
const std::string* Attribute(const LayoutWidget& widget, const char* key) {
    for (const auto& [name, value] : widget.attributes)
        if (name == key)
            return &value;
    return nullptr;
}

// A missing attribute and text that atoi cannot read both give 0, which ProbeShot later rejects as
// a widget with no size.
int AttributeNumber(const LayoutWidget& widget, const char* key) {
    const std::string* value = Attribute(widget, key);
    return value ? std::atoi(value->c_str()) : 0;
}

// The Margin's left and top.
void Offset(const LayoutWidget& widget, int& x, int& y) {
    // Only the first two comma fields of Margin are used, so "10,20,0,0" gives 10, 20; a Margin
    // with fewer than two fields leaves 0, 0.
    x = y = 0;
    if (const std::string* margin = Attribute(widget, "Margin")) {
        const std::vector<std::string> parts = SplitFields(*margin, ',');
        if (parts.size() >= 2) {
            x = std::atoi(parts[0].c_str());
            y = std::atoi(parts[1].c_str());
        }
    }
}

// Depth first below widgets, the first widget of that name; its position added to x, y.
const LayoutWidget* Find(const std::vector<LayoutWidget>& widgets, const std::string& name, int& x, int& y) {
    // Each level adds its own Margin to the running position, so a match's position is the sum of
    // its ancestors' margins and its own. x and y change only when a match is found, because a
    // failed child search works on the copies cx, cy.
    for (const LayoutWidget& widget : widgets) {
        int dx = 0, dy = 0;
        Offset(widget, dx, dy);
        if (widget.name == name) {
            x += dx;
            y += dy;
            return &widget;
        }
        int cx = x + dx, cy = y + dy;
        if (const LayoutWidget* found = Find(widget.children, name, cx, cy)) {
            x = cx;
            y = cy;
            return found;
        }
    }
    return nullptr;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Drops the alpha byte; ClearColourBlock and the ink histogram mask it off the same way with
// 0xFFFFFF.
Rgb RgbOf(uint32_t argb) {
    return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}

std::string Text(const Rgb& c) {
    std::ostringstream out;
    out << c.r << "," << c.g << "," << c.b;
    return out.str();
}

// Largest single-channel difference, not a sum: 10,20,30 against 12,25,30 gives 5, so each
// tolerance bounds every channel separately.
int Distance(const Rgb& a, const Rgb& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The packaged texture of a picture, from whichever package folder holds it.
bool ReadPicture(const std::string& built, const std::string& image, platform::gfx::Image& picture, std::string& why) {
    // Looks for the texture's entry name in each direct subfolder of built and decodes the first
    // regular file found. A folder that cannot be listed turns the iterator into an end iterator
    // through the error code, which leads to the no-package reason.
    const std::string entry = EntryName(ImageFilesOf(image).texture);
    std::error_code error;
    for (const auto& folder : std::filesystem::directory_iterator(built, error)) {
        const std::filesystem::path path = folder.path() / entry;
        if (!folder.is_directory() || !std::filesystem::is_regular_file(path))
            continue;
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return platform::gfx::DecodePng(bytes.data(), bytes.size(), picture, why);
    }
    why = "no package in " + built + " holds " + entry;
    return false;
}

// The picture's colour at a point of its box (fractions of its width and height), as a
// stretched texture is sampled there (bilinear); false where it is not opaque.
bool SampleColour(const platform::gfx::Image& picture, double u, double v, Rgb& colour) {
    // Texel centres sit at half-pixel positions, so the sample point is shifted by half a pixel
    // and clamped at 0. For a 4-pixel-wide picture and u = 0.5, fx = 1.5, x0 = 1 and ax = 0.5,
    // which blends columns 1 and 2 equally.
    const double fx = std::max(0.0, picture.width * u - 0.5), fy = std::max(0.0, picture.height * v - 0.5);
    const uint32_t x0 = uint32_t(std::floor(fx)), y0 = uint32_t(std::floor(fy));
    const double ax = fx - x0, ay = fy - y0;
    double r = 0, g = 0, b = 0;
    for (uint32_t j = 0; j < 2; ++j)
        for (uint32_t i = 0; i < 2; ++i) {
            // A neighbour past the last row or column repeats the edge pixel, as clamped texture
            // sampling does.
            const uint32_t px = std::min(x0 + i, picture.width - 1), py = std::min(y0 + j, picture.height - 1);
            const uint32_t argb = picture.pixels[size_t(py) * picture.width + px];
            // If any of the four taps is not fully opaque, the point is unusable rather than
            // blended with transparent colour; CheckPicturePoints then skips it.
            if ((argb >> 24) != 0xFF)
                return false;
            const double weight = (i ? ax : 1 - ax) * (j ? ay : 1 - ay);
            const Rgb c = RgbOf(argb);
            r += weight * c.r;
            g += weight * c.g;
            b += weight * c.b;
        }
    colour = {int(std::lround(r)), int(std::lround(g)), int(std::lround(b))};
    return true;
}

// "@<x>,<y>=<picture>": the picture drawn at its own size in the window, its top left at x, y of
// the design scaled to the window (a pointer's tip). Its inner pixels (opaque, the 3 x 3 around
// them alike) must show in the shot at their places, within kInnerTolerance, three in four of
// them at least.
std::string CheckPictureAt(const std::string& built, const platform::gfx::Image& shot, const std::string& check,
                           double sx, double sy) {
    const size_t comma = check.find(','), equals = check.rfind('=');
    platform::gfx::Image picture;
    std::string why;
    // The picture name follows the last '=', and that '=' must come after the comma between x and
    // y.
    if (comma == std::string::npos || equals == std::string::npos || equals < comma)
        return "expected @<x>,<y>=<picture>";
    // Offset 1 skips the leading '@', and atoi stops at the comma, so "@100,50=..." gives x 100
    // and y 50.
    const int x = std::atoi(check.c_str() + 1), y = std::atoi(check.c_str() + comma + 1);
    if (!ReadPicture(built, check.substr(equals + 1), picture, why))
        return why;
    const auto pixel = [&](int u, int v) { return picture.pixels[size_t(v) * picture.width + size_t(u)]; };
    int inner = 0, shown = 0;
    // The loops leave out the outermost row and column so every 3 x 3 neighbourhood stays inside
    // the picture; a picture under 3 pixels wide or tall has no inner pixels.
    for (int v = 1; v + 1 < int(picture.height); ++v)
        for (int u = 1; u + 1 < int(picture.width); ++u) {
            // An inner pixel is opaque and equal to all eight neighbours, so edge, anti-aliased
            // and translucent pixels, whose shown colour depends on what lies behind, are never
            // compared.
            bool alike = (pixel(u, v) >> 24) == 0xFF;
            for (int j = -1; j <= 1 && alike; ++j)
                for (int i = -1; i <= 1 && alike; ++i)
                    alike = pixel(u + i, v + j) == pixel(u, v);
            if (!alike)
                continue;
            ++inner;
            // Only the top left is scaled from the design to the window, because the picture is
            // drawn at its own size and u, v are added unscaled. At a 1600 x 1200 shot, "@100,50"
            // puts u = 0 at column 200.
            const int px = int(x * sx) + u, py = int(y * sy) + v;
            if (px >= 0 && py >= 0 && px < int(shot.width) && py < int(shot.height) &&
                Distance(RgbOf(shot.pixels[size_t(py) * shot.width + size_t(px)]), RgbOf(pixel(u, v))) <=
                    kInnerTolerance)
                ++shown;
        }
    if (inner == 0)
        return "the picture has no inner pixels";
    // Integer form of shown / inner >= 3/4: 40 inner pixels need 30 shown. Pixels that land
    // outside the shot count as not shown.
    return shown * 4 >= inner * 3 ? ""
                                  : std::to_string(shown) + " of its " + std::to_string(inner) + " inner pixels show";
}

// "image": the picture stretched over the box shows at its centre and at four points between
// the centre and the sides (a label's text or the pointer may cover two of them).
std::string CheckPicturePoints(const platform::gfx::Image& picture, const platform::gfx::Image& shot,
                               const WidgetBox& box, double sx, double sy) {
    // The centre, points 30% of the height above and below it, and points 35% of the width to
    // either side.
    const double points[5][2] = {{0.5, 0.5}, {0.5, 0.2}, {0.5, 0.8}, {0.15, 0.5}, {0.85, 0.5}};
    int opaque = 0, shown = 0;
    std::string first;
    for (const auto& [u, v] : points) {
        Rgb want;
        if (!SampleColour(picture, u, v, want))
            continue;
        ++opaque;
        // The point's place in layout pixels is scaled to shot pixels and truncated.
        const int x = int((box.x + box.width * u) * sx), y = int((box.y + box.height * v) * sy);
        // A point past the right or bottom edge gets an impossible colour, so its distance exceeds
        // any tolerance and it counts as not shown.
        const Rgb got = x < int(shot.width) && y < int(shot.height)
                            ? RgbOf(shot.pixels[size_t(y) * shot.width + size_t(x)])
                            : Rgb{-999, -999, -999};
        // Only the exact centre uses the tight kTolerance; the other four allow kPointTolerance.
        // Only the first miss is described in the message.
        if (Distance(got, want) <= (u == 0.5 && v == 0.5 ? kTolerance : kPointTolerance))
            ++shown;
        else if (first.empty())
            first = "at " + std::to_string(u).substr(0, 4) + "," + std::to_string(v).substr(0, 4) + " the shot shows " +
                    Text(got) + ", " + box.image + " has " + Text(want);
    }
    if (opaque == 0)
        return box.image + ": the picture is not opaque where it is checked";
    // Three shown points pass when at least three are opaque. With fewer opaque points, all of
    // them must show, so 2 opaque needs 2.
    return shown >= std::min(3, opaque)
               ? ""
               : std::to_string(shown) + " of " + std::to_string(opaque) + " points show it; " + first;
}

// "Popup/<layout>/<widget>": the widget of a popup layout of content/popups.txt, placed as the
// build lays it out.
bool FindPopupWidget(const std::string& data, const std::vector<std::string>& names, WidgetBox& box, std::string& why) {
    const SourceFile source(data, "content/popups.txt");
    for (const SourceLine& line : source.Lines()) {
        const std::vector<std::string>& f = line.fields;
        // Only a three-part path "Popup/<layout>/<widget>" can match, and the line's layout field
        // is compared with the middle name plus ".xaml".
        if (names.size() != 3 || f.size() < 2 || f[0] != "layout" || f[1] != names[1] + ".xaml")
            continue;
        PopupLayout layout{f[1], {}, {}, {}};
        // Fields prefixed "button:" are buttons and all others are messages. A field without a ':'
        // is kept whole, because find gives npos and npos + 1 wraps to 0.
        for (size_t i = 2; i < f.size(); ++i)
            (f[i].starts_with("button:") ? layout.buttons : layout.messages).push_back(f[i].substr(f[i].find(':') + 1));
        // The layout is rebuilt as XAML by PopupLayoutXaml, and the widget is found by searching
        // that text for its Name attribute with spaces around it; only the rest of that line is
        // read for its attributes.
        const std::string xaml = PopupLayoutXaml(layout);
        const size_t at = xaml.find(" Name=\"" + names[2] + "\" ");
        // A matching layout without the widget ends the search and reports the same reason as a
        // missing layout.
        if (at == std::string::npos)
            break;
        const std::string widget = xaml.substr(at, xaml.find('\n', at) - at);
        auto value = [&](const std::string& key) {
            // The value starts key.size() + 3 characters past the match, skipping the leading
            // space, '=' and opening quote, and ends at the next quote. For ` Width="120"` it
            // starts 8 characters in. An absent key gives an empty string, which atoi turns into
            // 0.
            const size_t from = widget.find(" " + key + "=\"");
            return from == std::string::npos
                       ? std::string()
                       : widget.substr(from + key.size() + 3,
                                       widget.find('"', from + key.size() + 3) - from - key.size() - 3);
        };
        const std::vector<std::string> margin = SplitFields(value("Margin"), ',');
        box.x = margin.size() >= 2 ? std::atoi(margin[0].c_str()) : 0;
        box.y = margin.size() >= 2 ? std::atoi(margin[1].c_str()) : 0;
        box.width = std::atoi(value("Width").c_str());
        box.height = std::atoi(value("Height").c_str());
        box.image = value("ImageDefault");
        return true;
    }
    why = "no popup layout \"" + (names.size() > 1 ? names[1] : std::string()) + "\" with that widget";
    return false;
}

// The panel of the in-game screen that the answer turns move, named first in a path below the
// screen; null for any other path.
const QZ2011::ScreenGame::HudPlace* MovedPanel(const std::vector<std::string>& names) {
    // Only a path of at least two names under ScreenGame can name a moved panel; its second name
    // is matched against each entry of kHudPlaces.
    if (names.size() < 2 || names[0] != "ScreenGame")
        return nullptr;
    for (const auto& place : QZ2011::ScreenGame::kHudPlaces)
        if (names[1] == place.panel)
            return &place;
    return nullptr;
}

// The turn a path names ("left:" or "right:" before it), taken off it: 0, 1, or -1 when none.
int TakeTurn(std::string& path) {
    // Returns the index into kTurns (0 for "left:", 1 for "right:") after erasing that prefix; the
    // path is unchanged when neither prefix starts it.
    for (int side = 0; side < 2; ++side)
        if (path.starts_with(kTurns[side])) {
            path.erase(0, std::string(kTurns[side]).size());
            return side;
        }
    return -1;
}

}  // namespace

// A path that already names a turn, or one not through a moved panel, is drawn at one place. A
// bare path through a moved panel becomes its "left:" and "right:" forms, both of which
// FindWidgetBox accepts.
std::vector<std::string> DrawnPaths(const std::string& path) {
    std::string bare = path;
    if (TakeTurn(bare) >= 0 || !MovedPanel(SplitFields(bare, '/')))
        return {path};
    return {kTurns[0] + bare, kTurns[1] + bare};
}

bool FindWidgetBox(const std::string& data, const std::string& named, WidgetBox& box, int& screenWidth,
                   int& screenHeight, std::string& why) {
    std::string path = named;
    const int turn = TakeTurn(path);
    const std::vector<std::string> names = SplitFields(path, '/');
    const QZ2011::ScreenGame::HudPlace* moved = MovedPanel(names);
    // The two rules mirror each other: a moved panel needs a turn because it has no single place,
    // and a turn anywhere else is an error.
    if (moved && turn < 0) {
        why = std::string("the screen draws ") + moved->panel +
              " beside the family in play, never at its layout place: name the turn (" + kTurns[0] + " or " +
              kTurns[1] + " before the path)";
        return false;
    }
    if (turn >= 0 && !moved) {
        why = std::string("only ScreenGame's panels moved by the answer turns take ") + kTurns[turn];
        return false;
    }
    // Popups are placed on the 800 x 600 design, not on a flow layout, so their screen size is set
    // here.
    if (!names.empty() && names[0] == "Popup") {
        screenWidth = 800;
        screenHeight = 600;
        return FindPopupWidget(data, names, box, why);
    }
    Output out(data, {});
    const SourceFile flowSource(data, "content/layouts/flow.txt");
    // The first flow screen whose name is the path's first name is used. Each later name is
    // searched below the widget found before it.
    for (const FlowScreen& screen : ReadFlow(flowSource, out)) {
        if (names.empty() || screen.name != names[0])
            continue;
        const Layout layout = ReadLayout(SourceFile(data, LayoutSourcePath(screen)), out);
        const std::vector<LayoutWidget>* below = &layout.widgets;
        const LayoutWidget* widget = nullptr;
        int x = 0, y = 0;
        // Find keeps adding margins to x, y level by level, so after the last name they hold the
        // widget's position from the screen's top left.
        for (size_t i = 1; i < names.size(); ++i) {
            widget = Find(*below, names[i], x, y);
            if (!widget) {
                why = "no widget \"" + names[i] + "\" in " + (i == 1 ? names[0] : names[i - 1]);
                return false;
            }
            below = &widget->children;
        }
        // A path that names only the screen leaves widget null.
        if (!widget) {
            why = "no widget named";
            return false;
        }
        if (moved) {
            // The whole path moves with the panel from its layout place to the turn's.
            int panelX = 0, panelY = 0;
            // Subtracting the panel's layout position and adding the turn's place keeps the
            // widget's offset within the panel. A child at 310,420 of a panel at 300,400 moves to
            // 30,470 for a turn place of x 20, y 450.
            Find(layout.widgets, names[1], panelX, panelY);
            x += int(moved->x[turn]) - panelX;
            y += int(moved->y) - panelY;
        }
        box.x = x;
        box.y = y;
        box.width = AttributeNumber(*widget, "Width");
        box.height = AttributeNumber(*widget, "Height");
        const std::string* image = Attribute(*widget, "ImageDefault");
        box.image = image ? *image : "";
        // The layout's own size is returned so ProbeShot can scale this box to the shot.
        screenWidth = layout.width;
        screenHeight = layout.height;
        return true;
    }
    why = "no screen \"" + (names.empty() ? std::string() : names[0]) + "\" in the flow";
    return false;
}

// The first square of kClearBlock pixels wholly in the colour the device clears every frame to
// (black): where nothing was drawn. Empty when there is none.
std::string ClearColourBlock(const platform::gfx::Image& shot) {
    // Blocks sit on an 8-pixel grid and are scanned row by row, so the one reported is the
    // topmost, then the leftmost. Partial blocks at the right and bottom edges are never examined,
    // and alpha is ignored.
    constexpr uint32_t kClearBlock = 8, kFrameClear = 0x000000u;
    for (uint32_t y = 0; y + kClearBlock <= shot.height; y += kClearBlock)
        for (uint32_t x = 0; x + kClearBlock <= shot.width; x += kClearBlock) {
            bool all = true;
            for (uint32_t dy = 0; dy < kClearBlock && all; ++dy)
                for (uint32_t dx = 0; dx < kClearBlock && all; ++dx)
                    all = (shot.pixels[size_t(y + dy) * shot.width + x + dx] & 0xFFFFFFu) == kFrameClear;
            if (all)
                return "the clear colour shows at " + std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

// Each label of the record whose text ends in the cut's "...", as "<path> shows \"<text>\"".
std::vector<std::string> CutTexts(const std::string& shownTexts) {
    std::vector<std::string> cut;
    std::istringstream in(shownTexts);
    for (std::string line; std::getline(in, line);) {
        // Each record line is "<path>\t<text>"; a line without a tab is skipped even when it ends
        // in "...".
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && line.ends_with("..."))
            cut.push_back(line.substr(0, tab) + " shows \"" + line.substr(tab + 1) + "\"");
    }
    return cut;
}

std::vector<std::string> ProbeShot(const std::string& data, const std::string& built, const platform::gfx::Image& shot,
                                   const std::vector<std::string>& checks, const std::string* shownTexts) {
    std::vector<std::string> failures;
    for (const std::string& check : checks) {
        // The kind is the text after the last '=': for "MenuScreen/a/b=ink" it is "ink", and the
        // path is everything before it.
        const size_t equals = check.rfind('=');
        const std::string kind = equals == std::string::npos ? "" : check.substr(equals + 1);
        auto fail = [&](const std::string& why) { failures.push_back(check + ": " + why); };
        // Whole-shot checks are matched exactly first, then the "@" form; only after both is a
        // check read as a widget path with a kind.
        if (check == kNoClearColour) {
            if (const std::string where = ClearColourBlock(shot); !where.empty())
                fail(where);
            continue;
        }
        if (check == kNoCutText) {
            // Without a record, the check fails once and no texts are examined.
            if (!shownTexts)
                fail("no record of the texts shown beside the shot");
            for (const std::string& text : shownTexts ? CutTexts(*shownTexts) : std::vector<std::string>{})
                fail(text);
            continue;
        }
        if (check.starts_with("@")) {
            // A placed picture's x, y are on the 800 x 600 design, so they are scaled by the
            // shot's size over that design rather than over a layout's size.
            const double sx = shot.width / 800.0, sy = shot.height / 600.0;
            if (const std::string why = CheckPictureAt(built, shot, check, sx, sy); !why.empty())
                fail(why);
            continue;
        }
        if (kind != "image" && kind != "ink") {
            fail("expected <Screen>/<widget>=image|ink");
            continue;
        }
        WidgetBox box;
        int screenWidth = 0, screenHeight = 0;
        std::string why;
        if (!FindWidgetBox(data, check.substr(0, equals), box, screenWidth, screenHeight, why)) {
            fail(why);
            continue;
        }
        // A zero Width or Height (missing or unreadable) would make an empty box, and a zero
        // screen size would divide by zero below.
        if (screenWidth <= 0 || screenHeight <= 0 || box.width <= 0 || box.height <= 0 || shot.pixels.empty()) {
            fail("the screen or the widget has no size");
            continue;
        }
        // Layout pixels to shot pixels.
        const double sx = double(shot.width) / screenWidth, sy = double(shot.height) / screenHeight;
        // Box edges are truncated to whole shot pixels and clipped at the shot's right and bottom.
        // A box that starts left of or above the shot, or is empty after clipping, fails.
        const int left = int(box.x * sx), top = int(box.y * sy);
        const int right = std::min(int((box.x + box.width) * sx), int(shot.width));
        const int bottom = std::min(int((box.y + box.height) * sy), int(shot.height));
        if (left < 0 || top < 0 || left >= right || top >= bottom) {
            fail("the widget lies outside the shot");
            continue;
        }
        // The image kind needs the widget's ImageDefault and its texture in a package; it then
        // compares the stretched picture's sampled colours at five points of the box.
        if (kind == "image") {
            platform::gfx::Image picture;
            if (box.image.empty()) {
                fail("the widget has no ImageDefault");
            } else if (!ReadPicture(built, box.image, picture, why)) {
                fail(box.image + ": " + why);
            } else if (const std::string missed = CheckPicturePoints(picture, shot, box, sx, sy); !missed.empty()) {
                fail(missed);
            }
            continue;
        }
        // The inner part of the box, where a centred text lies and a frame drawn behind does not.
        const int insetX = (right - left) / 5, insetY = (bottom - top) / 5;
        // Histogram of RGB colours over the inner part. The most frequent colour is taken as the
        // background; on a tie the smallest colour value wins, since max_element keeps the first
        // largest in map order.
        std::map<uint32_t, int> counts;
        for (int y = top + insetY; y < bottom - insetY; ++y)
            for (int x = left + insetX; x < right - insetX; ++x)
                ++counts[shot.pixels[size_t(y) * shot.width + size_t(x)] & 0xFFFFFFu];
        const Rgb background = RgbOf(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                         return a.second < b.second;
                                     })->first);
        // Every pixel whose colour differs from the background by more than kInkContrast in some
        // channel counts as ink, wherever it lies in the inner part; at least kInkPixels of them
        // are needed.
        int ink = 0;
        for (const auto& [colour, count] : counts)
            if (Distance(RgbOf(colour), background) > kInkContrast)
                ink += count;
        if (ink < kInkPixels)
            fail(std::to_string(ink) + " pixels stand out from the background " + Text(background) + ", text needs " +
                 std::to_string(kInkPixels));
    }
    return failures;
}

}  // namespace content
