// The show cameras as the player sees them: every camera a sequence cuts to, all along its move,
// at both window sizes, against the people on the stage wherever the match places them (the host,
// both families on their podiums, the two posing families, the face-off pair) and the decade's
// set: no camera inside a figure or a prop, every head wholly in the window or wholly out of it,
// no two heads of one staging drawn into each other in a close-up, no head of a close-up under a
// box the match screen draws while a sequence that cuts to the camera plays, both face-off players
// wholly in the face-off's shots, and set geometry behind every pixel (none left to the clear
// colour).
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "game/presentation/screens/ScreenGame.h"
#include "game/rules/QZ11Game.h"
#include "gameshow/Sequence.h"
#include "tools/content/Checker.h"
#include "tools/content/ShotProbe.h"
#include "tools/content/StageSources.h"

namespace content {

namespace {

using QZ2011::QZ11Game;
using stage::Vec3;

constexpr float kPi = 3.14159265f;
// The match cameras' clipping planes (the level writer's).
constexpr float kNear = 10.0f, kFar = 5000.0f;
// A figure, feet at its place: a body of this radius and height (the tallest hair included); the
// head and hair a box about the neck's line.
constexpr float kBodyRadius = 25.0f, kBodyTop = 192.0f;
constexpr float kHeadHalf = 14.0f, kHeadBottom = 150.0f;
// The hips' offsets of the family poses (art/characters.txt, Pose1..8 "hips:px"), along the
// figure's own x, and the turn of a posing family (left, right).
constexpr float kPoseOffsets[4] = {-90.0f, -30.0f, 30.0f, 90.0f};
constexpr float kPoseTurn[2] = {-60.0f, 60.0f};
// A close-up: a camera that draws some head this share of the window's height or more.
constexpr float kCloseUpHead = 0.08f;
constexpr int kWindows[2][2] = {{800, 600}, {1024, 768}};
// Points along the camera's move, and rays along each edge of the window and across it.
constexpr int kMoveSteps = 8, kEdgeRays = 16, kInnerRays = 8;

Vec3 Add(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 Sub(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Scale(Vec3 a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Unit(Vec3 a) {
    const float length = std::sqrt(Dot(a, a));
    return length > 0 ? Scale(a, 1.0f / length) : a;
}
Vec3 Mix(Vec3 a, Vec3 b, float t) {
    return Add(a, Scale(Sub(b, a), t));
}

// An axis-aligned box.
struct Bounds {
    Vec3 low, high;
    bool Holds(Vec3 p, float margin) const {
        return p.x > low.x - margin && p.x < high.x + margin && p.y > low.y - margin && p.y < high.y + margin &&
               p.z > low.z - margin && p.z < high.z + margin;
    }
    // The distance along the ray to the box, or a negative number when the ray misses it.
    float Hit(Vec3 from, Vec3 direction) const {
        float near = 0.0f, far = kFar;
        const float o[3] = {from.x, from.y, from.z}, d[3] = {direction.x, direction.y, direction.z};
        const float lo[3] = {low.x, low.y, low.z}, hi[3] = {high.x, high.y, high.z};
        for (int c = 0; c < 3; ++c) {
            if (std::abs(d[c]) < 1e-6f) {
                if (o[c] < lo[c] || o[c] > hi[c])
                    return -1.0f;
                continue;
            }
            float a = (lo[c] - o[c]) / d[c], b = (hi[c] - o[c]) / d[c];
            if (a > b)
                std::swap(a, b);
            near = std::max(near, a);
            far = std::min(far, b);
            if (near > far)
                return -1.0f;
        }
        return near;
    }
};

// A named thing with bounds: a prop, or a piece of the set.
struct Solid {
    std::string name;
    Bounds bounds;
};

struct Figure {
    std::string name;
    Vec3 at;
    bool mustShow = false;  // its head wholly in the window
};
// The figures the match shows together, and the sequences during which it does (Stagings).
// kFaceOffPair: a face-off shot, which shows both players.
enum Stagings { kPodiums = 1, kPoseLeft = 2, kPoseRight = 4, kFaceOff = 8, kFaceOffPair = 16 };
struct Staging {
    std::string name;
    int during = 0;
    std::vector<Figure> figures;
};

// Who stands on the stage while a sequence plays: the posing family in the pose sequences, the
// face-off pair from the face-off's start to the answers at the buzz, both families on their
// podiums in every other one; the host in all.
int StagingsOf(const std::string& sequence) {
    if (sequence.starts_with("left_pose"))
        return kPoseLeft;
    if (sequence.starts_with("right_pose"))
        return kPoseRight;
    for (const char* shot : {"faceoff_round", "SuddenDeath", "host_number_answer"})
        if (sequence.starts_with(shot))
            return kFaceOff | kFaceOffPair;
    for (const char* faceOff :
         {"faceoff_round", "SuddenDeath", "buzz", "host_number_answer", "right_answer_faceoff", "wrong_answer_faceoff"})
        if (sequence.starts_with(faceOff))
            return kFaceOff;
    return kPodiums;
}

// A view at one point of a camera's move, in a window of a size.
struct Eye {
    Vec3 eye, forward, right, up;
    float tanY = 0, tanX = 0;
    int width = 0, height = 0;

    Eye(Vec3 from, Vec3 target, float fovDegrees, int w, int h) : eye(from), width(w), height(h) {
        // The engine's left-handed look-at with y up: +x of the world on the screen's left when looking down -z.
        forward = Unit(Sub(target, from));
        right = Unit(Cross({0, 1, 0}, forward));
        up = Cross(forward, right);
        tanY = std::tan(fovDegrees * kPi / 360.0f);
        tanX = tanY * float(w) / float(h);
    }
    // Window pixels of a point; false when it lies before the near plane.
    bool Project(Vec3 p, float& x, float& y) const {
        const Vec3 d = Sub(p, eye);
        const float depth = Dot(d, forward);
        if (depth < kNear)
            return false;
        x = (1.0f + Dot(d, right) / depth / tanX) * 0.5f * float(width);
        y = (1.0f - Dot(d, up) / depth / tanY) * 0.5f * float(height);
        return true;
    }
    // The ray through a window point (0..1 across, 0..1 down).
    Vec3 Ray(float u, float v) const {
        return Unit(Add(forward, Add(Scale(right, (2 * u - 1) * tanX), Scale(up, (1 - 2 * v) * tanY))));
    }
};

// Where a head lies: wholly out of the view (behind a side of it, the near plane one), wholly in
// (its box in window pixels: x0, y0, x1, y1), or partly.
enum class Seen { Out, In, Partly };
Seen HeadInWindow(const Eye& view, Vec3 feet, float rect[4]) {
    bool outside[5] = {true, true, true, true, true}, inside = true;
    rect[0] = rect[1] = 1e9f;
    rect[2] = rect[3] = -1e9f;
    for (int k = 0; k < 8; ++k) {
        const Vec3 corner =
            Add(feet, {k & 1 ? kHeadHalf : -kHeadHalf, k & 2 ? kBodyTop : kHeadBottom, k & 4 ? kHeadHalf : -kHeadHalf});
        const Vec3 d = Sub(corner, view.eye);
        const float depth = Dot(d, view.forward), x = Dot(d, view.right), y = Dot(d, view.up);
        const float margins[5] = {depth - kNear, depth * view.tanX - x, depth * view.tanX + x, depth * view.tanY - y,
                                  depth * view.tanY + y};
        for (int side = 0; side < 5; ++side) {
            outside[side] = outside[side] && margins[side] < 0;
            inside = inside && margins[side] >= 0;
        }
        float px = 0, py = 0;
        if (view.Project(corner, px, py)) {
            rect[0] = std::min(rect[0], px);
            rect[1] = std::min(rect[1], py);
            rect[2] = std::max(rect[2], px);
            rect[3] = std::max(rect[3], py);
        }
    }
    if (std::any_of(std::begin(outside), std::end(outside), [](bool all) { return all; }))
        return Seen::Out;
    return inside ? Seen::In : Seen::Partly;
}

// A box the match screen draws over the stage, in 800 x 600 layout pixels.
struct Box2D {
    std::string name;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The boxes a shown component draws (paths below ScreenGame); the families' name tags, up from
// the families' introductions on whatever plays.
struct ComponentBoxes {
    const char* component;
    std::vector<const char*> paths;
};
const ComponentBoxes kComponentBoxes[] = {
    {"Rounds",
     {"Banners/Round", "Banners/Round1", "Banners/Round2", "Banners/Round3", "Banners/Round4", "Banners/SuddenDeath"}},
    {"SpecialRounds", {"Banners/RoundDouble", "Banners/RoundTriple"}},
    {"RoundWon", {"Banners/RoundWonGlow"}},
    {"FamilyNameLeft", {"FamilyNameGlow"}},
    {"FamilyNameRight", {"FamilyNameGlow"}},
    {"left3DViewport", {"leftAvatar"}},
    {"right3DViewport", {"rightAvatar"}},
    {"SoftKeyboard", {"SoftKeyboard/TextEntryBox_BG", "SoftKeyboard/ConfirmButton"}},
    {"Question", {"QuestionPanel"}},
    {"AIDecide", {"AIDecidePanel"}},
    {"AIBox", {"AIBox"}},
    {"GameWon", {"Banners/YouWinText1", "Banners/YouWinText2"}},
    {"GameLost", {"Banners/YouLoseText"}},
    {"Retry", {"RetryBox"}},
};
const char* const kAlwaysShown[] = {"leftAvatar/leftAvatarTag", "rightAvatar/rightAvatarTag"};
// The sequences of a round in play, cut to a family: the board, the question and, once the timer
// runs, the timer (with the computer's answer box on its turn) stand beside that family.
const char* const kInPlay[] = {"otherTeamAnswer", "transition", "steal_fail", "round_won", "host_number_answer"};

std::string Where(Vec3 p) {
    return std::to_string(int(std::lround(p.x))) + " " + std::to_string(int(std::lround(p.y))) + " " +
           std::to_string(int(std::lround(p.z)));
}

class CameraCheck {
public:
    explicit CameraCheck(Checker& checker) : c(checker), m_out(checker.DataRoot(), {}) {
        m_sources = stage::ReadSources(m_out);
    }

    void Run() {
        // Each camera once, under the first sequence that cuts to it, with the stagings of all.
        std::vector<std::pair<std::string, std::string>> order;  // camera, first sequence
        std::map<std::string, int> during;
        for (const auto& [file, name] : QZ11Game::InGameSequences()) {
            const PackageEntry* entry = c.Find(file);
            GameShow::sSequence record;
            if (!entry || !c.ReadXml(*entry, "Sequence", record))
                continue;  // told by the sequence check
            std::vector<const GameShow::sAct*> acts = {&record.OnStart, &record.OnSkip, &record.OnEnd};
            for (const GameShow::sAct& act : record.Acts)
                acts.push_back(&act);
            std::string cut;
            bool board = false, timer = false;
            std::vector<std::string> shown;
            for (const GameShow::sAct* act : acts)
                for (const GameShow::sEvent& event : act->Events) {
                    board = board || (event.name == "ShowComponent" && event.parameter == kBoard);
                    timer = timer || (event.name == "Timer" && event.parameter == "Start");
                    if (event.name == "ShowComponent")
                        shown.push_back(event.parameter.c_str());
                    const std::string camera = event.target.c_str();
                    if (event.sequencer != "GameShowCameraSequencer")
                        continue;
                    if (!during.count(camera))
                        order.emplace_back(camera, name);
                    during[camera] |= StagingsOf(name);
                    cut = camera;
                }
            if (board && !cut.empty())
                m_boardCameras.insert(cut);
            if (!cut.empty())
                AddBoxes(m_boxes[cut], name, shown, timer);
        }
        size_t checked = 0;
        for (const auto& [camera, sequence] : order) {
            const auto show = std::find_if(m_sources.shows.begin(), m_sources.shows.end(),
                                           [&](const stage::ShowCamera& s) { return s.name == camera; });
            if (show == m_sources.shows.end())
                continue;  // told by the level check
            ++checked;
            for (const char* decade : stage::kDecades)
                if (!CheckCamera(*show, sequence, during[camera], decade))
                    break;
            if (m_boardCameras.count(camera))
                CheckBoardScores(*show, sequence);
        }
        c.Count("show cameras", checked);
        // The computer's decision is shown over the board: apart from it.
        content::WidgetBox decision, board;
        int width = 0, height = 0;
        std::string why;
        for (const std::string& drawn : content::DrawnPaths(std::string("ScreenGame/") + kBoard))
            if (FindWidgetBox(c.DataRoot(), std::string("ScreenGame/") + kDecision, decision, width, height, why) &&
                FindWidgetBox(c.DataRoot(), drawn, board, width, height, why) && decision.x < board.x + board.width &&
                board.x < decision.x + decision.width && decision.y < board.y + board.height &&
                board.y < decision.y + decision.height) {
                c.Error({kLayoutSource, 0}, "", std::string("ScreenGame: ") + kDecision + " covers " + kBoard);
                break;
            }
    }

private:
    // The boxes the match screen draws while the sequence plays: what it shows, the name tags, and
    // in a round in play what stands beside the family the sequence cuts to.
    void AddBoxes(std::vector<Box2D>& boxes, const std::string& sequence, const std::vector<std::string>& shown,
                  bool timer) {
        auto add = [&](const std::string& path, int side) {
            content::WidgetBox box;
            int width = 0, height = 0;
            std::string why;
            // A panel the turns move may be found only with the turn named, at its turn's place.
            bool atTurn = false;
            if (!FindWidgetBox(c.DataRoot(), "ScreenGame/" + path, box, width, height, why)) {
                atTurn = side >= 0 &&
                         FindWidgetBox(c.DataRoot(), std::string(side ? "right:" : "left:") + "ScreenGame/" + path, box,
                                       width, height, why);
                if (!atTurn) {
                    c.Error({kLayoutSource, 0}, "", "ScreenGame/" + path + ": " + why);
                    return;
                }
            }
            Box2D drawn{path, float(box.x), float(box.y), float(box.x + box.width), float(box.y + box.height)};
            for (const auto& place : QZ2011::ScreenGame::kHudPlaces)
                if (side >= 0 && path == place.panel) {
                    drawn.name += " (beside the family in play)";
                    if (!atTurn)
                        drawn = {drawn.name, place.x[side], place.y, place.x[side] + float(box.width),
                                 place.y + float(box.height)};
                }
            if (std::none_of(boxes.begin(), boxes.end(), [&](const Box2D& b) {
                    return b.name == drawn.name && b.x0 == drawn.x0 && b.y0 == drawn.y0;
                }))
                boxes.push_back(drawn);
        };
        // The tags take the families' names at their introductions, after the poses.
        if (!sequence.starts_with("left_pose") && !sequence.starts_with("right_pose"))
            for (const char* path : kAlwaysShown)
                add(path, -1);
        for (const ComponentBoxes& component : kComponentBoxes)
            if (std::find(shown.begin(), shown.end(), component.component) != shown.end())
                for (const char* path : component.paths)
                    add(path, -1);
        if (std::none_of(std::begin(kInPlay), std::end(kInPlay),
                         [&](const char* stem) { return sequence.starts_with(stem); }))
            return;
        std::string lower = sequence;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
        const int side = lower.find("left") != std::string::npos ? 0 : 1;
        add("QuestionPanel", -1);
        if (!sequence.starts_with("host_number_answer"))
            add(kBoard, side);
        if (timer)
            add("TimerPanel", side);
        if (timer && side == 1)
            add("AIBox", -1);
    }

    // The decade's set and props, and where the match stands its people.
    void Stage(const std::string& decade, std::vector<Solid>& solids, std::vector<Solid>& set,
               std::vector<Staging>& stagings) const {
        // A model's boxes where a prop puts it (a half turn mirrors them; a quarter turn is taken
        // loosely, each box as wide as deep).
        auto pieces = [&](const stage::ModelRow& model, Vec3 place, float turn) {
            std::vector<Bounds> boxes;
            const bool quarter = std::abs(std::remainder(turn, 180.0f)) > 1.0f;
            const bool half = !quarter && std::abs(std::remainder(turn, 360.0f)) > 1.0f;
            for (const stage::Box& box : model.boxes) {
                Vec3 size = Scale(box.size, 0.5f), centre = box.offset;
                if (quarter)
                    size = {std::max(size.x, size.z), size.y, std::max(size.x, size.z)};
                if (half)
                    centre = {-centre.x, centre.y, -centre.z};
                boxes.push_back({Add(place, Sub(centre, size)), Add(place, Add(centre, size))});
            }
            return boxes;
        };
        // The set element stands at the origin; each of its boxes covers the view on its own.
        if (const stage::ModelRow* model = m_sources.FindModel("stage@"))
            for (const Bounds& piece : pieces(*model, {}, 0)) {
                solids.push_back({"stage" + decade, piece});
                set.push_back({"stage" + decade, piece});
            }
        const auto props = m_sources.props.find(decade);
        std::map<std::string, Vec3> places;
        for (const stage::Prop& prop : props == m_sources.props.end() ? std::vector<stage::Prop>{} : props->second) {
            places[prop.name] = prop.position;
            std::string made;
            const stage::ModelRow* model = stage::ModelOfFile(m_sources, prop.model, made);
            if (!model)
                continue;
            for (const Bounds& piece : pieces(*model, prop.position, prop.rotationY)) {
                solids.push_back({prop.name, piece});
                if (!prop.hidden)
                    set.push_back({prop.name, piece});
            }
        }
        std::vector<Figure> host;
        for (const stage::Character& h : m_sources.hosts)
            host.push_back({"the host", h.position});
        auto staging = [&](const std::string& name, int during, std::vector<Figure> figures) {
            figures.insert(figures.end(), host.begin(), host.end());
            stagings.push_back({name, during, figures});
        };
        // The podiums.
        for (int side = 0; side < 2; ++side) {
            std::vector<Figure> family;
            for (int member = 1; member <= 4; ++member) {
                char marker[64];
                std::snprintf(marker, sizeof marker, QZ11Game::kPodiumFormats[side], member);
                if (const auto at = places.find(marker); at != places.end())
                    family.push_back({std::string(side ? "the other family's " : "player one's family's ") + "member " +
                                          std::to_string(member) + " on its podium",
                                      at->second});
            }
            staging(side ? "the other family on its podiums" : "player one's family on its podiums", kPodiums, family);
        }
        // The poses: each member's hips moved along its own x, turned with the family.
        for (int side = 0; side < 2; ++side) {
            const auto at = places.find(QZ11Game::kMarkers[1 + side]);
            if (at == places.end())
                continue;
            std::vector<Figure> family;
            const float turn = kPoseTurn[side] * kPi / 180.0f;
            for (const float offset : kPoseOffsets)
                family.push_back({std::string(side ? "the other" : "player one's") + " family posing, hips at " +
                                      std::to_string(int(offset)),
                                  Add(at->second, {offset * std::cos(turn), 0, -offset * std::sin(turn)})});
            staging(side ? "the other family's pose" : "player one's family's pose", side ? kPoseRight : kPoseLeft,
                    family);
        }
        std::vector<Figure> pair;
        for (int side = 0; side < 2; ++side) {
            const float* spot = QZ11Game::kFaceOffSpots[side];
            pair.push_back({side ? "the other family's face-off player" : "player one's face-off player",
                            {spot[0], spot[1], spot[2]}});
        }
        staging("the face-off", kFaceOff, pair);
    }

    // One camera in one decade's stage; false once it has told an error.
    bool CheckCamera(const stage::ShowCamera& show, const std::string& sequence, int during,
                     const std::string& decade) {
        std::vector<Solid> solids, set;
        std::vector<Staging> stagings;
        Stage(decade, solids, set, stagings);
        std::erase_if(stagings, [&](const Staging& staging) { return !(staging.during & during); });
        for (Staging& staging : stagings)
            for (Figure& figure : staging.figures)
                figure.mustShow = (during & kFaceOffPair) && (staging.during & kFaceOff) && figure.name != "the host";
        for (int step = 0; step <= kMoveSteps; ++step) {
            const float t = float(step) / kMoveSteps;
            const int frame = int(std::lround(t * float(std::max(show.frames - 1, 0))));
            const Vec3 eye = Mix(show.eye[0], show.eye[1], t), target = Mix(show.target[0], show.target[1], t);
            const float fov = show.fov[0] + (show.fov[1] - show.fov[0]) * t;
            const std::string at = "camera " + Quoted(show.name) + " (cut to by " + Quoted(sequence) + ", frame " +
                                   std::to_string(frame) + ", eye " + Where(eye) + ", " + decade + "s stage";
            for (const auto& [width, height] : kWindows) {
                const Eye view(eye, target, fov, width, height);
                const std::string in = at + ", " + std::to_string(width) + " x " + std::to_string(height) + "): ";
                if (const std::string fault = Fault(view, solids, set, stagings, m_boxes[show.name]); !fault.empty()) {
                    c.Error({"data/" + show.at.file, show.at.line}, "Global3D/" + show.name + ".cam", in + fault);
                    return false;
                }
            }
        }
        return true;
    }

    static std::string Fault(const Eye& view, const std::vector<Solid>& solids, const std::vector<Solid>& set,
                             const std::vector<Staging>& stagings, const std::vector<Box2D>& boxes) {
        for (const Solid& solid : solids)
            if (solid.bounds.Holds(view.eye, kNear))
                return "inside the prop " + Quoted(solid.name);
        for (const Staging& staging : stagings) {
            std::vector<std::pair<const Figure*, std::array<float, 4>>> heads;
            bool closeUp = false;
            for (const Figure& figure : staging.figures) {
                const Vec3 d = Sub(view.eye, figure.at);
                if (std::hypot(d.x, d.z) < kBodyRadius + kNear && d.y > -kNear && d.y < kBodyTop + kNear)
                    return "inside " + figure.name;
                std::array<float, 4> r{};
                const Seen seen = HeadInWindow(view, figure.at, r.data());
                if (seen == Seen::Out && figure.mustShow)
                    return "the head of " + figure.name + " (" + staging.name + ") is out of the window";
                if (seen == Seen::Out)
                    continue;
                if (seen == Seen::Partly)
                    return "the head of " + figure.name + " (" + staging.name + ") is partly in the window";
                closeUp = closeUp || r[3] - r[1] >= kCloseUpHead * float(view.height) || figure.mustShow;
                heads.push_back({&figure, r});
            }
            // The boxes scale with the window from the 800 x 600 layout.
            const float k = float(view.width) / 800.0f;
            for (size_t a = 0; closeUp && a < heads.size(); ++a)
                for (const Box2D& box : boxes) {
                    const auto& p = heads[a].second;
                    if (p[0] < box.x1 * k && box.x0 * k < p[2] && p[1] < box.y1 * k && box.y0 * k < p[3])
                        return "the head of " + heads[a].first->name + " (" + staging.name +
                               ") lies under ScreenGame's " + box.name;
                }
            for (size_t a = 0; closeUp && a < heads.size(); ++a)
                for (size_t b = a + 1; b < heads.size(); ++b) {
                    const auto& p = heads[a].second;
                    const auto& q = heads[b].second;
                    if (p[0] < q[2] && q[0] < p[2] && p[1] < q[3] && q[1] < p[3])
                        return "the heads of " + heads[a].first->name + " and " + heads[b].first->name + " (" +
                               staging.name + ") overlap in a close-up";
                }
        }
        for (int k = 0; k <= kEdgeRays; ++k) {
            const float s = float(k) / kEdgeRays;
            const float border[4][2] = {{s, 0}, {s, 1}, {0, s}, {1, s}};
            for (const auto& [u, v] : border)
                if (!Covered(view, set, u, v))
                    return "the set leaves the clear colour at the window's " + Side(u, v);
        }
        for (int i = 1; i < kInnerRays; ++i)
            for (int j = 1; j < kInnerRays; ++j)
                if (!Covered(view, set, float(i) / kInnerRays, float(j) / kInnerRays))
                    return "the set leaves the clear colour inside the window";
        return "";
    }

    static bool Covered(const Eye& view, const std::vector<Solid>& set, float u, float v) {
        const Vec3 ray = view.Ray(u, v);
        return std::any_of(set.begin(), set.end(), [&](const Solid& solid) {
            const float distance = solid.bounds.Hit(view.eye, ray);
            return distance >= 0 && distance * Dot(ray, view.forward) < kFar;
        });
    }

    static std::string Side(float u, float v) {
        const std::string row = v <= 0 ? "top" : v >= 1 ? "bottom" : "";
        const std::string column = u <= 0 ? "left" : u >= 1 ? "right" : "";
        return row.empty() ? column + " edge" : column.empty() ? row + " edge" : row + " " + column + " corner";
    }

    // The board's score screens (three digit faces, 94 x 44 about each prop's place) through a camera
    // of a sequence that shows the board: wholly in the window and clear of the boxes drawn over the
    // board shots (where either family's turn puts them), all along the move.
    void CheckBoardScores(const stage::ShowCamera& show, const std::string& sequence) {
        std::map<std::string, Vec3> places;
        const auto props = m_sources.props.find(stage::kDecades[0]);
        for (const stage::Prop& prop : props == m_sources.props.end() ? std::vector<stage::Prop>{} : props->second)
            places[prop.name] = prop.position;
        std::vector<std::pair<std::string, content::WidgetBox>> boxes;
        for (const char* name : kOverTheBoardShot)
            for (const std::string& drawn : content::DrawnPaths(std::string("ScreenGame/") + name)) {
                content::WidgetBox box;
                int width = 0, height = 0;
                std::string why;
                if (FindWidgetBox(c.DataRoot(), drawn, box, width, height, why))
                    boxes.emplace_back(name, box);
            }
        std::set<std::string> told;  // each screen once
        for (int step = 0; step <= kMoveSteps; ++step) {
            const float t = float(step) / kMoveSteps;
            const Eye view(Mix(show.eye[0], show.eye[1], t), Mix(show.target[0], show.target[1], t),
                           show.fov[0] + (show.fov[1] - show.fov[0]) * t, 800, 600);
            for (const char* name : {"screen_digits_left", "screen_digits_right", "screen_digit_center"}) {
                const auto at = places.find(name);
                float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                if (at == places.end() || !view.Project(Add(at->second, {47, 22, 0}), x0, y0) ||
                    !view.Project(Add(at->second, {-47, -22, 0}), x1, y1))
                    continue;
                const float r[4] = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
                std::string fault;
                if (r[0] < 0 || r[1] < 0 || r[2] > 800 || r[3] > 600)
                    fault = "is cut by the window's edge";
                for (const auto& [box, b] : boxes)
                    if (fault.empty() && r[0] < float(b.x + b.width) && float(b.x) < r[2] &&
                        r[1] < float(b.y + b.height) && float(b.y) < r[3])
                        fault = "lies under ScreenGame's " + box;
                if (!fault.empty() && told.insert(name).second)
                    c.Error({"data/" + show.at.file, show.at.line}, "Global3D/" + show.name + ".cam",
                            "camera " + Quoted(show.name) + " (cut to by " + Quoted(sequence) +
                                ", which shows the board): " + name + " " + fault);
            }
        }
    }

    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

    // The board panel, the computer's decision, and what the match draws over the board shots.
    static constexpr const char* kBoard = "AnswersBox";
    static constexpr const char* kDecision = "AIDecidePanel";
    // (The answer timer runs under the family and face-off shots: each sequence that cuts to the
    // board stops it first.)
    static constexpr const char* kOverTheBoardShot[2] = {"AnswersBox", "AIBox"};
    static constexpr const char* kLayoutSource = "data/content/layouts/screengame.txt";

    Checker& c;
    std::set<std::string> m_boardCameras;
    std::map<std::string, std::vector<Box2D>> m_boxes;  // by camera, of every sequence that cuts to it
    Output m_out;
    stage::Sources m_sources;
};

}  // namespace

void CheckCameras(Checker& checker) {
    CameraCheck(checker).Run();
}

}  // namespace content
