/*
 * Tests how entity classes answer IsA for each type id, and how ClearComponents treats shared
 * depictors and maps flagged m_Keep. It also checks that behaviours added to an entity receive its
 * updates, and how activating or locking a team member changes its prop's opacity, visibility and
 * highlight through the global renderable updater. A second test checks that each rotation helper
 * writes all sixteen matrix elements.
 */
#include "gameservices/entities/Entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "gameservices/entities/AudioAsset.h"
#include "gameservices/entities/Camera.h"
#include "gameservices/entities/Character.h"
#include "gameservices/entities/EntityMatrix.h"
#include "gameservices/entities/Light.h"
#include "gameservices/entities/Prop.h"
#include "gameservices/entities/PropRenderHooks.h"
#include "gameservices/entities/Set.h"
#include "gameservices/entities/SetElement.h"
#include "gameservices/entities/Team.h"
#include "gameservices/entities/TypeIds.h"
#include "gameservices/entities/VideoAsset.h"
#include "tests/support/PoolSetup.h"

using namespace GameServices::Entities;

namespace {

// (class, its IsA, the ids it answers yes to)
using Row = std::tuple<const char*, bool (*)(u32), std::set<u32>>;

// A default-constructed T answers the question, so every row of the table can hold the same plain
// function pointer type whatever its class.
template <typename T>
bool Ask(u32 id) {
    return T().IsA(id);
}

// The test reads this counter after ClearComponents to tell how many counted depictors are still
// alive.
int g_liveDepictors = 0;
using CountedDepictor = Counted<Depictor, g_liveDepictors>;

// Records every milliseconds value passed to Update, in call order.
struct Ticking : Behavior {
    void Update(u32 milliseconds) override { ticks.push_back(milliseconds); }
    void Reset() override {}
    std::vector<u32> ticks;
};

// Records every SetHighlight argument, so the test can check the order of highlight changes, or
// that none happened.
struct StageProp : Prop, IPropHighlight {
    void SetHighlight(bool highlighted) override { highlights.push_back(highlighted); }
    std::vector<bool> highlights;
};

// Records the prop's opacity at each refresh, which shows what the prop looked like when the
// updater was called.
struct Refreshes : IPropRenderableUpdater {
    void UpdatePropRenderable(Prop& prop) override { opacities.push_back(prop.GetOpacity()); }
    std::vector<f32> opacities;
};

}  // namespace

TEST(EntityTest, IsAFollowsTheTableClearComponentsKeepsSharedAndKeptPartsAndMembersDrawTheirPropSeeThrough) {
    namespace id = TypeIds;
    // Every class is asked about each of these ids, so a wrong yes fails just as a missing one
    // does.
    const std::vector<u32> all = {id::Entity,         id::Set,        id::ComponentLevel, id::SetElement, id::Floor,
                                  id::Prop,           id::Character,  id::Camera,         id::Light,      id::Team,
                                  id::BaseTeamMember, id::AudioAsset, id::VideoAsset,     id::Attribute};
    // For example Floor must answer yes to SetElement and Floor and no to Entity, while Prop
    // answers yes to Entity and Prop.
    const std::vector<Row> table = {{"Entity", Ask<Entity>, {id::Entity}},
                                    {"Set", Ask<Set>, {id::Set}},
                                    {"ComponentLevel", Ask<ComponentLevel>, {id::Set, id::ComponentLevel}},
                                    {"SetElement", Ask<SetElement>, {id::SetElement}},
                                    {"Floor", Ask<Floor>, {id::SetElement, id::Floor}},
                                    {"Prop", Ask<Prop>, {id::Entity, id::Prop}},
                                    {"Character", Ask<Character>, {id::Entity, id::Character}},
                                    {"Camera", Ask<Camera>, {id::Entity, id::Camera}},
                                    {"Light", Ask<Light>, {id::Light}},
                                    {"Team", Ask<Team>, {id::Team}},
                                    {"BaseTeamMember", Ask<BaseTeamMember>, {id::BaseTeamMember}},
                                    {"AudioAsset", Ask<AudioAsset>, {id::AudioAsset}},
                                    {"VideoAsset", Ask<VideoAsset>, {id::VideoAsset}},
                                    {"Attribute", Ask<Attribute>, {id::Attribute}}};
    // A std::set holds an id at most once, so count is 1 exactly for the expected ids; the message
    // names the class and the id.
    for (const auto& [name, isA, yes] : table)
        for (u32 typeId : all)
            EXPECT_EQ(isA(typeId), yes.count(typeId) == 1) << name << " asked " << typeId;

    Entity entity;
    CountedDepictor shared;
    // Marked shared and living on the stack, it must not be deleted; the heap depictor under key 2
    // must be.
    shared.m_Shared = 1;
    entity.Depictors.m_Map[1] = &shared;
    entity.Depictors.m_Map[2] = new CountedDepictor;
    entity.Attributes.m_Map[3] = new Attribute();
    // With m_Keep set, the attribute map survives ClearComponents, so one attribute is expected
    // afterwards.
    entity.Attributes.m_Keep = 1;
    entity.ClearComponents();
    // The shared depictor is only dropped from the map.
    EXPECT_TRUE(g_liveDepictors == 1 && entity.Depictors.m_Map.empty() && entity.Attributes.m_Map.size() == 1u);

    // The keep flags are swapped, so now the attributes go and the re-added shared depictor stays.
    entity.Attributes.m_Keep = 0;
    entity.Depictors.m_Keep = 1;
    entity.Depictors.m_Map[1] = &shared;
    entity.ClearComponents();
    EXPECT_TRUE(entity.Attributes.m_Map.empty() && entity.Depictors.m_Map.size() == 1u);

    // The behaviours (not owned) are updated with the entity.
    Ticking ticking;
    entity.Behaviors.Add(&ticking);
    entity.Behaviors.Update(16);
    EXPECT_EQ(ticking.ticks, std::vector<u32>{16});

    // Activating or locking a member draws its prop see-through and refreshes it; activating also
    // takes the highlight off, locking hides the prop (its cursor). Without a prop only the flag changes.
    Refreshes refreshes;
    // A global hook; it is set back to null at the end so later tests do not record into this
    // object.
    SetPropRenderableUpdater(&refreshes);
    // Each pass uses SetActive with the m_Highlight flag, or SetLocked with the m_Locked flag.
    for (bool lock : {false, true}) {
        StageProp prop;
        prop.SetVisible(true);
        BaseTeamMember member;
        auto set = [&](bool on) { lock ? member.SetLocked(on) : member.SetActive(on); };
        auto flag = [&] { return lock ? member.m_Locked : member.m_Highlight; };
        set(true);
        EXPECT_EQ(flag(), 1) << lock;
        // The prop is attached only after the first call, and the list is emptied, so only
        // refreshes made with a prop are counted.
        member.m_Entity = &prop;
        refreshes.opacities.clear();
        set(true);
        // On: opacity 0.4, and the prop is hidden only when locked.
        EXPECT_TRUE(prop.GetOpacity() == 0.4f && prop.Visible == !lock) << lock;
        set(false);
        EXPECT_TRUE(flag() == 0 && prop.Visible && prop.GetOpacity() == 1.0f) << lock;
        // Activating removes the highlight and deactivating restores it; locking never touches it.
        EXPECT_EQ(prop.highlights, lock ? std::vector<bool>{} : (std::vector<bool>{false, true}));
        // Exactly one refresh per change: 0.4 when turned on, then 1.0 when turned off.
        EXPECT_EQ(refreshes.opacities, (std::vector<f32>{0.4f, 1.0f})) << lock;
    }
    SetPropRenderableUpdater(nullptr);
}

TEST(EntityMatrixTest, RotationHelpersFillAllSixteenElements) {
    // The angle is 0.3 radians; c and s are computed with the same calls the expected rows use.
    const f32 a = 0.3f, c = std::cos(a), s = std::sin(a);
    // Expected elements in storage order; for X, c sits at indices 5 and 10, s at 6, and -s at 9.
    const std::pair<void (*)(Matrix44&, f32), std::vector<f32>> helpers[] = {
        {MatrixRotationX, {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}},
        {MatrixRotationY, {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}},
        {MatrixRotationZ, {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    for (const auto& [helper, expected] : helpers) {
        Matrix44 m;
        helper(m, a);
        // All sixteen elements are compared, zeros and the final 1 included, so a helper that
        // leaves any element unwritten fails.
        EXPECT_EQ(std::vector<f32>(m, m + 16), expected);
    }
}
