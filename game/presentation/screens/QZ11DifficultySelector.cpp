/*
 * The difficulty page binds its buttons, images and the shared wardrobe button through the
 * MenuPage helpers. On showing, it sets the three family pictures from the context's decade. A
 * difficulty button stores the difficulty in the game context and then StartMatch runs. StartMatch
 * needs a current profile slot: it assigns that slot to player one and asks the game flow for the
 * decade's tutorial level. All state lives in the current QZ2011GameContext, so each method
 * fetches it again and handles its absence.
 */
#include "game/presentation/screens/QZ11DifficultySelector.h"

#include "game/QZ2011GameContext.h"
#include "game/presentation/screens/MenuPageSupport.h"
#include "gameservices/game/GameFlowManager.h"
#include "gameservices/game/LevelTransitionController.h"
#include "gameservices/widget/WidgetClasses.h"
#include "gameshow/PlayerProfileManager.h"

namespace QZ2011 {

namespace {

using GameServices::Widget::Widget;

// Indexed by decade, 0 for the 70s. These two-character texts end both the level name and the
// image name.
constexpr const char* kDecadeTexts[QZ11DifficultySelector::kDecadeCount] = {"70", "80", "90", "00"};
// Indexed by difficulty; used only in the start message.
constexpr const char* kDifficultyWords[] = {"EASY", "NORMAL", "HARD"};
// Indexed by difficulty, in the capitalisation the image file names use.
constexpr const char* kImageWords[QZ11DifficultySelector::kDifficultyCount] = {"Easy", "Normal", "Hard"};

// The decade's two-character text; null outside the four decades.
const char* DecadeText(u32 decade) {
    // Decade 2 gives "90". Any value from 4 upward, including the context's no-decade value, gives
    // null.
    return decade < std::size(kDecadeTexts) ? kDecadeTexts[decade] : nullptr;
}

}  // namespace

void QZ11DifficultySelector::Initialize(GameServices::Widget::Panel* screenPanel, const TString<char>& name) {
    // Only the first four widgets (three difficulties and back) get click listeners. The three
    // images are only found.
    MenuPage::BindSelector(*this, screenPanel, name, kWidgets, m_Widgets, m_Delegates, m_WardrobeButton,
                           m_WardrobeDelegate);
}

void QZ11DifficultySelector::Uninitialize() {
    MenuPage::UnbindSelector(*this, m_Widgets, m_Delegates, m_WardrobeButton, m_WardrobeDelegate);
}

// The images and the profile bar are set before the base shows the page, so it never appears with
// the previous decade's pictures. Hiding goes straight to the base.
void QZ11DifficultySelector::OnActivate(bool show) {
    if (show) {
        SetFamilyImages();
        MenuPage::PlaceProfileBar(GetManager(), false);
    }
    CompositionBase::OnActivate(show);
}

void QZ11DifficultySelector::SetFamilyImages() {
    const QZ2011GameContext* context = QZ2011GameContext::Current();
    // A missing context and an unknown decade are reported the same way, and the images keep
    // whatever they showed before.
    if (!context || !DecadeText(context->m_Decade)) {
        AGReport("Initialize difficulty without specify decade!!!");
        return;
    }
    // A widget of another kind under an image's name is left alone.
    for (u32 i = 0; i < kDifficultyCount; ++i)
        if (auto* image = dynamic_cast<GameServices::Widget::Image*>(m_Widgets[kImgEasy + i]))
            image->SetImage(FamilyImage(i, context->m_Decade));
}

// Difficulty 2 with decade 1 gives "Family_Big_Hard80.png".
TString<char> QZ11DifficultySelector::FamilyImage(u32 difficulty, u32 decade) {
    const char* text = DecadeText(decade);
    if (!text || difficulty >= kDifficultyCount)
        return TString<char>();
    return TString<char>("Family_Big_") + kImageWords[difficulty] + text + ".png";
}

// The difficulty is stored before StartMatch so that BuildStartMessage reads the new value.
// Without a context nothing is stored or started.
void QZ11DifficultySelector::ChooseDifficulty(u32 difficulty) {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    if (!context) {
        AGReport("QZ11DifficultySelector: no game to start a match in");
        return;
    }
    context->m_Difficulty = difficulty;
    StartMatch();
}

void QZ11DifficultySelector::StartMatch() {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    if (!context)
        return;
    // The profile manager's instance is used without a null check.
    GameShow::PlayerProfileManager* profiles = GameShow::PlayerProfileManager::Instance();
    // Every award, prize and banner of the match goes to player one's profile: no match
    // without one.
    const i32 slot = profiles->GetCurrentSlot();
    if (slot == -1) {
        AGReport("QZ11DifficultySelector: no current profile, the match is not started");
        return;
    }
    // Decade 1 asks for "QZ11_Tutorial_80". An unknown decade leaves the bare prefix.
    TString<char> level = kLevelPrefix;
    if (const char* decade = DecadeText(context->m_Decade))
        level += decade;
    AGReport("%s\n", BuildStartMessage().c_str());
    // Player one is assigned before the flow manager is looked up, so the assignment holds even
    // when no level is requested.
    profiles->AssignPlayer(0, slot);
    GameServices::KorvoGame::GameFlowManager* flow = context->GetGameFlowManager();
    // Without a level controller, the next level is requested with a null current level.
    GameServices::KorvoGame::LevelTransitionController* controller = flow ? flow->GetController() : nullptr;
    if (flow)
        flow->SetNextLevel(level, controller ? controller->GetCurrent() : nullptr, false);
}

// Decade 0 with difficulty 1 gives "RUNNING DECADE 70 WITH DIFFICULTY LEVEL NORMAL". An
// out-of-range difficulty leaves the message ending in "LEVEL ".
TString<char> QZ11DifficultySelector::BuildStartMessage() const {
    const QZ2011GameContext* context = QZ2011GameContext::Current();
    TString<char> message = "RUNNING DECADE ";
    if (const char* decade = context ? DecadeText(context->m_Decade) : nullptr)
        message += TString<char>(decade) + " ";
    message += "WITH DIFFICULTY LEVEL ";
    if (context && context->m_Difficulty < std::size(kDifficultyWords))
        message += kDifficultyWords[context->m_Difficulty];
    return message;
}

void QZ11DifficultySelector::onBackClicked() {
    if (!AcceptsInput())
        return;
    PlayButtonSound();
    // Goes back to the decade page, not to the main menu.
    GetManager().SetNextComposition(this, kDecadePage);
}

void QZ11DifficultySelector::onWardrobeClicked() {
    if (!AcceptsInput())
        return;
    PlayButtonSound();
    GameShow::CompositionManager& manager = GetManager();
    // The return page is set before the switch, so the wardrobe comes back to this page when it
    // closes.
    manager.m_ReturnComposition = kName;
    manager.SetNextComposition(this, GameShow::CompositionManager::kWardrobe);
}

}  // namespace QZ2011
