// Checks of the screens, the menu pages, the popups and the string table: every widget name
// the game binds resolves in its scope (the screen's layout, the page's root panel, the
// popup's layout) with the kind the game needs; the layouts' limits (visibility, colours,
// keyboard lengths); every string id a layout, a popup or the code names has text; every answer
// of the question bank's sources fits the match's boards uncut.
#include <algorithm>
#include <cstring>
#include <cctype>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/core/XmlReader.h"
#include "game/presentation/screens/QZ11DecadeSelector.h"
#include "game/presentation/screens/QZ11DifficultySelector.h"
#include "game/presentation/screens/QZ11MainMenuComposition.h"
#include "game/presentation/screens/ScreenGame.h"
#include "game/presentation/screens/ScreenLoad.h"
#include "game/presentation/screens/ScreenStartup.h"
#include "game/presentation/screens/ScreenTutorial.h"
#include "game/rules/QZ11Game.h"
#include "gameservices/bridge/LocalizationTables.h"
#include "gameservices/game/SavedGameManager.h"
#include "gameservices/game/TeamActionManager.h"
#include "gameservices/minigame/BaseGame.h"
#include "gameservices/widget/LayoutRecords.h"
#include "gameservices/widget/Popup.h"
#include "gameservices/widget/PopupRecords.h"
#include "gameservices/widget/ScreenManager.h"
#include "gameservices/widget/WidgetManager.h"
#include "gameshow/AwardsComposition.h"
#include "gameshow/BasicLookComposition.h"
#include "gameshow/CompositionManager.h"
#include "gameshow/ConnectionErrorComposition.h"
#include "gameshow/CreditsComposition.h"
#include "gameshow/GroupAwardsComposition.h"
#include "gameshow/KeyboardComposition.h"
#include "gameshow/MainMenuComposition.h"
#include "gameshow/MenuScreen.h"
#include "gameshow/NumberOfPlayerComposition.h"
#include "gameshow/OptionsComposition.h"
#include "gameshow/ProfilesComposition.h"
#include "gameshow/WardrobeComposition.h"
#include "questions/Question.h"
#include "questions/QuestionManager.h"
#include "tools/content/CheckLayout.h"
#include "tools/content/Checker.h"
#include "tools/content/InterfaceLayout.h"
#include "tools/content/LayoutDoc.h"
#include "tools/qbank/BankCompiler.h"
#include "tools/qbank/BankSource.h"

namespace content {

namespace {

namespace W = GameServices::Widget;
using Names = std::span<const char* const>;

// Popup messages cite this source path; the first five characters ("data/") are cut off when the
// file is read relative to the checker's data root (see CheckPopups and PopupLine), so the prefix
// must stay.
constexpr const char* kPopupSource = "data/content/popups.txt";
constexpr const char* kStringSource = "data/strings/english.txt";

// The element name of each layout kind (without the widget library's prefix), for messages;
// an entry the engine's element table disagrees with is not used (see KindName).
constexpr const char* kKindNames[] = {"Button",          "CheckBox",   "SliderButton", "SliderTrackBar", "Image",
                                      "Label",           "ScrollText", "Grid",         "SoftKeyboard",   "Emitter3D",
                                      "ResizableWindow", "Video",      "ViewPort3D",   "Compositor"};

// A name is given only when the engine's element table maps it back to the same number, either
// bare or with the library prefix. For example, type 4 gives "Image" only if LayoutTypeOf("Image")
// or LayoutTypeOf("GsWidgetLibrary:Image") is 4; otherwise, and for any number outside the table,
// it gives "widget of kind 4".
std::string KindName(i32 type) {
    // The range test keeps negative or too-large kinds from indexing past kKindNames.
    if (type >= 0 && type < i32(std::size(kKindNames))) {
        const std::string name = kKindNames[type];
        if (W::LayoutTypeOf(name.c_str()) == type || W::LayoutTypeOf(("GsWidgetLibrary:" + name).c_str()) == type)
            return name;
    }
    // This fallback keeps messages readable when a kind has no agreed name.
    return "widget of kind " + std::to_string(type);
}

// The layout kind a ScreenGame binding needs; kLayoutNone for any widget.
i32 NeededKind(QZ2011::ScreenGame::WidgetKind kind) {
    using Kind = QZ2011::ScreenGame::WidgetKind;
    // Plain has no case of its own and falls through to kLayoutNone, as does any other value.
    // CheckKind treats kLayoutNone as "accept any kind", so such bindings are only checked for
    // existence.
    switch (kind) {
    case Kind::Text:
        return W::kLayoutLabel;
    case Kind::Button:
        return W::kLayoutButton;
    case Kind::Keyboard:
        return W::kLayoutSoftKeyboard;
    case Kind::Window:
        return W::kLayoutResizableWindow;
    case Kind::Plain:
        break;
    }
    return W::kLayoutNone;
}

// Holds the state shared by every check: the layout documents read once per screen or popup
// layout, the menu page list, and the string table. Run fixes the order, because later steps read
// what earlier ones stored.
class ScreenChecks {
public:
    // m_layout is built with m_strings, which is safe only because m_strings is declared before
    // m_layout and is therefore constructed first.
    explicit ScreenChecks(Checker& checker) : m_checker(checker), m_strings(checker), m_layout(checker, m_strings) {}

    // The order matters. Screen() fills m_docs as each screen is checked, and CheckMenu fills
    // m_menuPages, before the loop that passes both on to m_layout.Check. Popups come last and use
    // their own layout cache.
    void Run() {
        const std::map<std::string, std::string> layouts = ReadFlow();
        QZ2011::ScreenGame screenGame;
        // The binding contract comes from a live ScreenGame object, so it matches what the game
        // itself would bind.
        const auto contract = screenGame.WidgetContract();

        // A null result means the screen is missing from the flow or its layout did not read. The
        // error has already been reported, so the binding and viewport checks are skipped.
        if (const LayoutDoc* doc = Screen(layouts, QZ2011::ScreenGame::kName)) {
            for (const auto& binding : contract)
                if (const W::sWidget* widget = Bound(*doc, QZ2011::ScreenGame::kName, binding.name.c_str()))
                    CheckKind(*doc, *widget, QZ2011::ScreenGame::kName, NeededKind(binding.kind));
            CheckViewports(*doc);
        }
        CheckScreen(layouts, QZ2011::ScreenTutorial::kName, QZ2011::ScreenTutorial::kWidgets);
        CheckScreen(layouts, QZ2011::ScreenLoad::kName, QZ2011::ScreenLoad::kWidgets);
        CheckScreen(layouts, QZ2011::ScreenStartup::kName, QZ2011::ScreenStartup::kWidgets);
        // Menu pages are gathered here, before the loop below, because the menu layout's
        // m_layout.Check needs m_menuPages.
        const size_t menuWidgets = CheckMenu(layouts);
        // m_docs also holds documents that failed to read, because Screen() stores a document
        // before reading it. CheckLimits returns early for those.
        for (const auto& [screen, doc] : m_docs) {
            CheckLimits(doc);
            const bool menu = screen == GameShow::MenuScreen::kLayoutName;
            // Only the menu layout gets the page list. The play-or-pass frame/inset pair is passed
            // for every layout.
            m_layout.Check(doc, menu ? m_menuPages : std::vector<LayoutPage>{}, RuntimeTexts(screen, doc),
                           {{QZ2011::ScreenGame::kPlayOrPassFrame, QZ2011::ScreenGame::kPlayOrPassInset}});
            // Bank answers are measured against the match screen's board widgets, so they are
            // checked only for that layout.
            if (screen == QZ2011::ScreenGame::kName)
                CheckBankAnswers(doc);
        }
        const size_t popups = CheckPopups();
        // This string id is used only by code, not by any layout or popup, so no layout or popup
        // check would catch its absence.
        if (!m_strings.Has(GameServices::KorvoGame::TeamActionManager::kControllerTextId))
            m_checker.Error({kStringSource, 0}, "",
                            "string id \"" +
                                std::string(GameServices::KorvoGame::TeamActionManager::kControllerTextId) +
                                "\" has no text");

        // The counts come from the contract and tables, not from what was found. They are reported
        // even when a layout is missing.
        m_checker.Count("ScreenGame widgets", contract.size());
        m_checker.Count("menu widgets", menuWidgets);
        m_checker.Count("tutorial widgets", std::size(QZ2011::ScreenTutorial::kWidgets));
        m_checker.Count("loading widgets", std::size(QZ2011::ScreenLoad::kWidgets));
        m_checker.Count("start-up widgets", std::size(QZ2011::ScreenStartup::kWidgets));
        m_checker.Count("popups", popups);
        m_checker.Count("laid-out texts", m_layout.Texts());
    }

private:
    // The navigation file: each screen's layout file; a layout no package holds is told here.
    std::map<std::string, std::string> ReadFlow() {
        // Maps each screen's display name to its layout file. An empty map, returned on any
        // failure, makes every later Screen() lookup report its screen as missing from the flow.
        std::map<std::string, std::string> layouts;
        const char* file = W::ScreenManager::kNavigationFile;
        // A null result means no package holds the navigation file; nothing further can be read.
        const PackageEntry* entry = m_checker.Use(file);
        if (!entry) {
            m_checker.Error({"data/content/layouts/flow.txt", 0}, "", "\"" + std::string(file) + "\" is in no package");
            return layouts;
        }
        W::sSketchFlow flow;
        GameServices::Utilities::XmlReader reader;
        // The XML is read with "Data" as its root element; a parse failure also leaves the map
        // empty.
        if (!reader.ReadFile(m_checker.PathOf(*entry).c_str(), flow, "Data")) {
            m_checker.Error(entry->from, entry->Label(), "\"" + std::string(file) + "\" does not parse");
            return layouts;
        }
        for (const W::sSketchFlowScreen& screen : flow.m_Screens) {
            const std::string layout = screen.m_FileName.c_str();
            // Keyed by display name, so a later screen with the same display name replaces the
            // earlier one's layout.
            layouts[screen.m_DisplayName.c_str()] = layout;
            // The mapping is kept even when no package holds the layout, so the screen's own
            // checks still run and report their results.
            if (!m_checker.Find(layout))
                m_checker.Error(RecordLine(m_checker, entry->from, 0, screen.m_DisplayName.c_str()), entry->Label(),
                                "screen \"" + std::string(screen.m_DisplayName.c_str()) + "\" names layout \"" +
                                    layout + "\", which no package holds");
        }
        return layouts;
    }

    // The layout document of a screen the game loads; null (told) when the flow lacks it.
    const LayoutDoc* Screen(const std::map<std::string, std::string>& layouts, const std::string& screen) {
        // A screen absent from the flow gets a null result and a reported error.
        const auto found = layouts.find(screen);
        if (found == layouts.end()) {
            m_checker.Error({"data/content/layouts/flow.txt", 0}, "",
                            "screen \"" + screen + "\" is not in \"" + W::ScreenManager::kNavigationFile + "\"");
            return nullptr;
        }
        // try_emplace reuses an existing document, so a screen checked twice is read once. The
        // document stays in m_docs even when reading fails, and std::map keeps the returned
        // pointer valid as more screens are added.
        const LayoutDoc& doc = m_docs.try_emplace(screen, m_checker, found->second).first->second;
        // Read() decides whether callers see the document; an unreadable one yields null.
        return doc.Read() ? &doc : nullptr;
    }

    // Reports a missing name against the layout file as a whole, because there is no widget whose
    // line could be cited. Returns the widget, or null.
    const W::sWidget* Bound(const LayoutDoc& doc, const std::string& screen, const std::string& name) {
        const W::sWidget* widget = doc.Find(name);
        if (!widget)
            m_checker.Error(doc.Entry()->from, doc.Entry()->Label(),
                            "screen \"" + screen + "\" binds \"" + name + "\", which its layout does not hold");
        return widget;
    }

    // kLayoutNone disables the check. For example, a Label where a Button is needed gives "\"X\"
    // is a Label; <owner> needs a Button", as long as KindName resolves both names.
    void CheckKind(const LayoutDoc& doc, const W::sWidget& widget, const std::string& owner, i32 kind) {
        if (kind != W::kLayoutNone && widget.m_Type != kind)
            m_checker.Error(doc.From(widget), doc.Entry()->Label(),
                            "\"" + std::string(widget.m_Name.c_str()) + "\" is a " + KindName(widget.m_Type) + "; " +
                                owner + " needs a " + KindName(kind));
    }

    // The viewports the screen shows as components: 3D viewports of the match level's face
    // component levels, left then right.
    void CheckViewports(const LayoutDoc& doc) {
        const std::string screen = QZ2011::ScreenGame::kName;
        // The same index picks both the viewport name and the face in kFaces[side][0], so
        // kViewports and kFaces must list left and right in the same order.
        for (size_t side = 0; side < std::size(QZ2011::ScreenGame::kViewports); ++side) {
            const std::string name = QZ2011::ScreenGame::kViewports[side];
            const W::sWidget* widget = doc.Find(name);
            if (!widget) {
                m_checker.Error(
                    doc.Entry()->from, doc.Entry()->Label(),
                    "screen \"" + screen + "\" shows the viewport \"" + name + "\", which its layout does not hold");
                continue;
            }
            // A widget of the wrong kind is reported through CheckKind and gets no level check,
            // because its ComponentLevelName would mean nothing.
            if (widget->m_Type != W::kLayoutViewPort3D) {
                CheckKind(doc, *widget, screen, W::kLayoutViewPort3D);
                continue;
            }
            // The level name is read from the widget's ComponentLevelName value and must equal the
            // match's face level for that side exactly.
            const std::string level = widget->m_Values.Text("ComponentLevelName").c_str();
            const char* face = QZ2011::QZ11Game::kFaces[side][0];
            if (level != face)
                m_checker.Error(doc.From(*widget), doc.Entry()->Label(),
                                "viewport \"" + name + "\" shows the component level \"" + level +
                                    "\"; the match loads \"" + face + "\" there");
        }
    }

    // Plain screens are checked only for the existence of each name anywhere in the layout, with
    // no kind check and no scope.
    void CheckScreen(const std::map<std::string, std::string>& layouts, const char* screen, Names names) {
        if (const LayoutDoc* doc = Screen(layouts, screen))
            for (const char* name : names)
                Bound(*doc, screen, name);
    }

    // The pages' root panels and the names each page looks up under its own; the names the
    // manager finds under the screen's root. The count is of all of them.
    size_t CheckMenu(const std::map<std::string, std::string>& layouts) {
        using namespace GameShow;
        using QZ2011::QZ11DecadeSelector;
        using QZ2011::QZ11DifficultySelector;
        // Each page's panel name, with the names that page looks up under its own root panel.
        const struct {
            const char* page;
            Names names;
        } pages[] = {
            {CompositionManager::kMainMenu, MainMenuComposition::kWidgets},
            {BasicLookComposition::kName, BasicLookComposition::kWidgets},
            {ConnectionErrorComposition::kName, ConnectionErrorComposition::kWidgets},
            {KeyboardComposition::kName, KeyboardComposition::kWidgets},
            {OptionsComposition::kName, OptionsComposition::kWidgets},
            {ProfilesComposition::kName, ProfilesComposition::kWidgets},
            {NumberOfPlayerComposition::kName, NumberOfPlayerComposition::kWidgets},
            {CreditsComposition::kName, CreditsComposition::kWidgets},
            {AwardsComposition::kName, AwardsComposition::kWidgets},
            {GroupAwardsComposition::kName, GroupAwardsComposition::kWidgets},
            {CompositionManager::kWardrobe, WardrobeComposition::kWidgets},
            {QZ11DecadeSelector::kName, QZ11DecadeSelector::kWidgets},
            {QZ11DifficultySelector::kName, QZ11DifficultySelector::kWidgets},
        };
        // Widgets the pages take as a kind of their own.
        const struct {
            // Some pages need a particular kind for some of their widgets. They are picked by
            // index into each page's kWidgets, so reordering those arrays moves the check onto
            // another widget.
            const char* page;
            const char* name;
            i32 kind;
        } kinds[] = {
            {KeyboardComposition::kName, KeyboardComposition::kWidgets[0], W::kLayoutSoftKeyboard},
            {CreditsComposition::kName, CreditsComposition::kWidgets[1], W::kLayoutScrollText},
            {OptionsComposition::kName, OptionsComposition::kWidgets[4], W::kLayoutSliderTrackBar},
            {OptionsComposition::kName, OptionsComposition::kWidgets[5], W::kLayoutSliderTrackBar},
            {OptionsComposition::kName, OptionsComposition::kWidgets[6], W::kLayoutSliderTrackBar},
        };
        // The count is shared widgets plus, per page, one root panel and its names. For example, 4
        // shared widgets and 13 pages with 5 names each give 4 + 13 × 6 = 82. The count is
        // computed before the layout is read, so it is reported even without one.
        size_t count = std::size(CompositionManager::kSharedWidgets);
        // The profile bar (name tag and wardrobe button) is moved out of sight by the look and
        // name pages, the wardrobe button by the wardrobe itself.
        const char* const wardrobe = CompositionManager::kSharedWidgets[2];
        // Entries 2 and 3 of the shared list are taken to be the wardrobe button and the name tag,
        // so their order in kSharedWidgets must not change.
        const char* const tag = CompositionManager::kSharedWidgets[3];
        // m_menuPages is filled before the layout is read, so the menu document's later
        // m_layout.Check gets the pages even if some root panels are missing.
        for (const auto& page : pages) {
            count += 1 + page.names.size();
            const std::string name = page.page;
            const bool bar = name == BasicLookComposition::kName || name == KeyboardComposition::kName;
            // The look and keyboard pages hide both bar widgets, the wardrobe page hides only its
            // button, and every other page hides nothing.
            m_menuPages.push_back({name, bar ? std::vector<std::string>{wardrobe, tag}
                                         : name == CompositionManager::kWardrobe ? std::vector<std::string>{wardrobe}
                                                                                 : std::vector<std::string>{}});
        }
        // Without a menu layout, only the table-based count is returned.
        const LayoutDoc* doc = Screen(layouts, MenuScreen::kLayoutName);
        if (!doc)
            return count;
        const std::string screen = MenuScreen::kLayoutName;
        // Shared widgets are looked up across the whole layout, not under any page root.
        for (const char* name : CompositionManager::kSharedWidgets)
            Bound(*doc, screen, name);
        for (const auto& page : pages) {
            // The root panel is found by the page's name anywhere in the layout; a missing root
            // skips all of that page's names.
            const W::sWidget* root = doc->Find(page.page);
            if (!root) {
                m_checker.Error(doc->Entry()->from, doc->Entry()->Label(),
                                "page \"" + std::string(page.page) + "\" has no root panel in " + screen);
                continue;
            }
            for (const char* name : page.names) {
                // The lookup is scoped to the root panel, so a widget with the same name on
                // another page does not count.
                const W::sWidget* widget = doc->Find(name, root);
                if (!widget) {
                    m_checker.Error(doc->Entry()->from, doc->Entry()->Label(),
                                    "page \"" + std::string(page.page) + "\" looks up \"" + name +
                                        "\", which its root panel does not hold");
                    continue;
                }
                // Only the entries of the kinds table that belong to this page and widget add a
                // kind check.
                for (const auto& kind : kinds)
                    if (kind.page == page.page && std::string(kind.name) == name)
                        CheckKind(*doc, *widget, page.page, kind.kind);
            }
        }
        return count;
    }

    // The question bank's questions as the match shows them: each whole, a special one in its
    // own font.
    void BankQuestions(std::vector<std::string>& questions, std::vector<std::string>& special) {
        using QZ2011::ScreenGame;
        // Each newline in list.txt counts as one question file, named "0.bin", "1.bin" and so on.
        // For example, three newlines read 0.bin to 2.bin, never more than kMaxQuestions.
        const PackageEntry* list = m_checker.Find("list.txt");
        if (!list)
            return;  // the sound checks tell it
        const std::string names = m_checker.Read(*list);
        const size_t count = size_t(std::count(names.begin(), names.end(), '\n'));
        for (size_t n = 0; n < count && n < QZ2011::QuestionManager::kMaxQuestions; ++n) {
            const PackageEntry* file = m_checker.Find(std::to_string(n) + ".bin");
            const std::string bytes = file ? m_checker.Read(*file) : std::string();
            QZ2011::Question question;
            // A missing file, bytes that fail Parse, or a question with no text is skipped without
            // a message.
            if (!file || !question.Parse(bytes.data(), u32(bytes.size())) || !question.Text())
                continue;
            // A question counts as special when its id equals one of kSpecialIds; a question
            // without an id is never special.
            const bool isSpecial = std::find_if(std::begin(ScreenGame::kSpecialIds), std::end(ScreenGame::kSpecialIds),
                                                [&](const char* id) {
                                                    return question.Id() && std::strcmp(id, question.Id()) == 0;
                                                }) != std::end(ScreenGame::kSpecialIds);
            (isSpecial ? special : questions).push_back(question.Text());
        }
    }

    // The bank's answers, told at their source lines: each display text, upper-cased as the
    // boards show it, uncut on the side and centre board rows it can take and, as a player
    // types it, in a fast-money column; what the computer family types (a right answer up to
    // its slash, the top answer whole, a wrong answer) in its answer box.
    void CheckBankAnswers(const LayoutDoc& doc) {
        using QZ2011::ScreenGame;
        // Faults in the sources go into diagnostics, which this check does not report; only the
        // answers that were read are measured.
        qbank::Bank bank;
        qbank::Diagnostics diagnostics;  // qbank tells the faults of the sources
        qbank::ReadBankSources(m_checker.DataRoot() + "/questions", bank, diagnostics);
        // Turns an absolute source path back into a data-relative one. For a root R,
        // "R/questions/a.txt" becomes "data/questions/a.txt". Paths outside R are kept as they
        // are.
        const auto from = [&](const qbank::SourcePlace& place) {
            std::string file = place.file;
            if (file.starts_with(m_checker.DataRoot()))
                file = "data" + file.substr(m_checker.DataRoot().size());
            return SourceRef{file, place.line};
        };
        // Returns whether the text fits the named widget. The loops below use the result to stop
        // after the first failure.
        const auto fits = [&](const std::string& widget, const std::string& shown, const SourceRef& at) {
            return m_layout.CheckSourceText(doc, widget, shown, "the display text", at, true);
        };
        size_t answers = 0;
        for (const qbank::BankQuestion& question : bank.questions) {
            // The answer's index i decides which board rows it may occupy, through BoardRowOf.
            for (u32 i = 0; i < question.answers.size(); ++i) {
                const qbank::BankAnswer& answer = question.answers[i];
                const SourceRef at = from(answer.place);
                TString<char> upper(answer.text.c_str());
                upper.ToUpper();
                ++answers;
                // For each board, both the unshifted and the shifted rows are tried. A negative
                // row means that placement does not exist. Row 0 maps to "AnswerLabel1". The break
                // leaves only the shifted loop, so each board reports at most one cut answer.
                for (const char* board : {"AnswerLabel", "CenterAnswerLabel"})
                    for (const bool shifted : {false, true})
                        if (const i32 row = ScreenGame::BoardRowOf(i, shifted);
                            row >= 0 && !fits(board + std::to_string(row + 1), upper.c_str(), at))
                            break;
                // Fast-money columns get the text as typed, not upper-cased, and each slot
                // 1..kFastMoneyRows is tried until the first failure, so there is at most one
                // report per answer.
                for (u32 slot = 1; slot <= ScreenGame::kFastMoneyRows; ++slot)
                    if (!fits("AnswerLabelFM" + std::to_string(slot), answer.text, at))
                        break;
                // The computer's typed form is checked in the answer box for every answer.
                const std::string typed = qbank::FirstForm(answer.text);
                m_layout.CheckSourceText(doc, "AIAnswer", typed, "the computer's answer", at, false);
                // The top answer (index 0) is also typed whole, so its full text is measured too
                // when it differs from the first form.
                if (i == 0 && typed != answer.text)
                    m_layout.CheckSourceText(doc, "AIAnswer", answer.text, "the computer's answer", at, false);
            }
            // The loop is bounded by both lists, so a wrong answer without a recorded place is
            // skipped rather than indexed out of range.
            for (size_t w = 0; w < question.wrong.size() && w < question.wrongPlaces.size(); ++w)
                m_layout.CheckSourceText(doc, "AIAnswer", question.wrong[w], "the computer's answer",
                                         from(question.wrongPlaces[w]), false);
        }
        m_checker.Count("bank answers", answers);
    }

    // What the code puts into a screen's widgets: points and totals of the match, the player's
    // score (formatted by the game), award progress, the typed player name, and the titles and
    // descriptions of the award groups and awards.
    std::vector<RuntimeText> RuntimeTexts(const std::string& screen, const LayoutDoc& doc) {
        // Each entry gives a widget name or prefix, the characters or texts the code can put
        // there, a description for messages, an optional page and an optional font.
        const std::string digits = "0123456789";
        if (screen == QZ2011::ScreenGame::kName) {
            std::vector<RuntimeText> texts = {
                {"FreqLabel", digits, "points", {}, ""},
                {"CenterFreqLabel", digits, "points", {}, ""},
                {"FreqLabelFM", digits, "points", {}, ""},
                {"FMTotal", digits, "a total", {}, ""},
                {"QuestionLabel", "", "the question", {}, "", QZ2011::ScreenGame::kQuestionFont},
                {"QuestionLabel", "", "the question", {}, "", QZ2011::ScreenGame::kSpecialQuestionFont}};
            // Entries 4 and 5 are the two QuestionLabel fonts; normal questions fill the first and
            // special ones the second.
            BankQuestions(texts[4].texts, texts[5].texts);
            return texts;
        }
        // Screens other than the match and the menu receive no runtime text.
        if (screen != GameShow::MenuScreen::kLayoutName)
            return {};
        using GameShow::CompositionManager;
        // Both score formats of a ten-digit number are joined, so the set covers every character
        // either format can produce.
        const std::string score = std::string(CompositionManager::FormatScore(1234567890u, true).c_str()) +
                                  CompositionManager::FormatScore(1234567890u, false).c_str();
        // A typed name can hold digits and every key of both keyboard layouts, as read from the
        // soft keyboard's values; without that widget, only digits are covered.
        std::string name = digits;
        if (const W::sWidget* keys = doc.Find(GameShow::KeyboardComposition::kWidgets[0]))
            name += std::string(keys->m_Values.Text("TextCharQWERTY").c_str()) +
                    keys->m_Values.Text("TextCharABCDE").c_str();
        std::vector<RuntimeText> texts = {{CompositionManager::kSharedWidgets[1], score, "a score", {}, ""},
                                          {"progressLabel", digits + "/", "award progress", {}, ""},
                                          {CompositionManager::kSharedWidgets[0], name, "a typed name", {}, ""}};
        GameShow::sAwardList awards;
        const PackageEntry* file = m_checker.Find(GameShow::AwardsComposition::kAwardsFile);
        GameServices::Utilities::XmlReader reader;
        // A missing or unreadable awards file leaves only the score, progress and name entries.
        if (!file || !reader.ReadFile(m_checker.PathOf(*file).c_str(), awards, "root"))
            return texts;  // the character checks tell it
        RuntimeText groups{"group", "", "the group title", {}, GameShow::AwardsComposition::kName};
        RuntimeText titles{"awardName", "", "the award title", {}, GameShow::GroupAwardsComposition::kName};
        RuntimeText descriptions{
            "awardDescription", "", "the description", {}, GameShow::GroupAwardsComposition::kName};
        // Group titles go to the awards page; award titles and descriptions go to the group awards
        // page.
        for (const GameShow::sMetaAward& group : awards.MetaAwards) {
            groups.texts.push_back(group.Title.c_str());
            for (const GameShow::sAward& award : group.Awards) {
                titles.texts.push_back(award.Title.c_str());
                descriptions.texts.push_back(award.Description.c_str());
            }
        }
        // Group titles are shown a second time, under the "title" prefix on the group awards page,
        // so they are measured there as well.
        RuntimeText heading = groups;
        heading.prefix = "title";
        heading.page = GameShow::GroupAwardsComposition::kName;
        texts.insert(texts.end(), {groups, heading, titles, descriptions});
        return texts;
    }

    // What every widget of a layout must satisfy.
    void CheckLimits(const LayoutDoc& doc) {
        // Unread documents have already been reported where they were read, so there is nothing to
        // walk.
        if (!doc.Read())
            return;
        const std::string label = doc.Entry()->Label();
        doc.ForEach([&](const W::sWidget& widget) {
            const std::string name = widget.m_Name.c_str();
            const SourceRef from = doc.From(widget);
            const std::string visibility = widget.m_Visibility.c_str();
            // Any other value, including a different letter case, is reported, because only the
            // exact string "Visible" shows the widget.
            if (visibility != "Visible" && visibility != "Hidden" && visibility != "Collapsed")
                m_checker.Error(from, label,
                                "\"" + name + "\" has Visibility \"" + visibility +
                                    "\"; the game shows a widget only for exactly \"Visible\"");
            // A value of 0, whether unset or written as 0, is reported.
            if (widget.m_Type == W::kLayoutSoftKeyboard && widget.m_Values.UInt("MaxEntryTextChar") == 0)
                m_checker.Error(from, label, "soft keyboard \"" + name + "\" sets no MaxEntryTextChar");
            if (widget.m_Type == W::kLayoutResizableWindow)
                for (const char* key : {"ImageCenterSize", "ImageBorderSize"}) {
                    // The negated range test also catches NaN, which fails every comparison. For
                    // example, "0.5,1.2" fails because 1.2 is above 1.
                    const AGVec2 size = W::WidgetManager::ParsePosition(widget.m_Values.Text(key));
                    if (!(size.x >= 0.0f && size.x <= 1.0f && size.y >= 0.0f && size.y <= 1.0f))
                        m_checker.Error(from, label,
                                        "\"" + name + "\" has " + key + " \"" + widget.m_Values.Text(key).c_str() +
                                            "\"; both values must be fractions of the window's size, "
                                            "from 0 to 1");
                }
            // Background is always checked; values whose key ends in "Color" are checked only when
            // set.
            std::vector<std::pair<std::string, std::string>> colours = {{"Background", widget.m_Background.c_str()}};
            for (const auto& [key, value] : widget.m_Values.m_Texts)
                if (key.ends_with("Color") && !value.IsEmpty())
                    colours.emplace_back(key, value.c_str());
            for (const auto& [key, value] : colours)
                if (!IsColour(value))
                    m_checker.Error(from, label,
                                    "\"" + name + "\" has " + key + " \"" + value + "\", which is no colour");
            // The widget's own string id is always checked, together with every value whose key
            // starts with "StringId".
            std::vector<std::string> ids = {widget.m_StringId.c_str()};
            for (const auto& [key, value] : widget.m_Values.m_Texts)
                if (key.starts_with("StringId"))
                    ids.push_back(value.c_str());
            for (const std::string& id : ids)
                if (!m_strings.Has(id))
                    m_checker.Error(from, label, "\"" + name + "\" names string id \"" + id + "\", which has no text");
        });
    }

    // An ARGB colour as the widget code reads it: "#" or "0x", then one to eight hex digits.
    static bool IsColour(const std::string& text) {
        size_t at = text.starts_with("#") ? 1 : text.starts_with("0x") || text.starts_with("0X") ? 2 : 0;
        const size_t digits = text.size() - at;
        return digits >= 1 && digits <= 8 && std::all_of(text.begin() + at, text.end(), [](char c) {
                   return std::isxdigit(static_cast<unsigned char>(c)) != 0;
               });
    }

    // The two popups files: priorities, limits, layouts, option buttons and message labels,
    // string ids; then every popup and option button the game names. The count is of the
    // popups the game names that a file describes.
    size_t CheckPopups() {
        // Each popup name is mapped to its parsed record and the package entry it came from, for
        // the game-named checks below.
        struct Described {
            const W::sPopupInfo* info;
            const PackageEntry* entry;
        };
        // A popup defined in both files keeps the second file's record.
        std::map<std::string, Described> described;
        // The parsed files are kept alive until the end, because the record pointers in described
        // point into them. unique_ptr keeps each sPopups at a fixed address when the vector grows.
        std::vector<std::unique_ptr<W::sPopups>> files;
        // The popup source is read relative to the data root, without "data/", so that PopupLine
        // can cite the lines of popup records.
        const SourceFile source(m_checker.DataRoot(), std::string(kPopupSource).substr(5));
        for (const char* file : {W::ScreenManager::kPopupsFile, GameShow::CompositionManager::kPopupsFile}) {
            const PackageEntry* entry = m_checker.Use(file);
            if (!entry) {
                m_checker.Error({kPopupSource, 0}, "", "popups file \"" + std::string(file) + "\" is in no package");
                continue;
            }
            auto popups = std::make_unique<W::sPopups>();
            GameServices::Utilities::XmlReader reader;
            if (!reader.ReadFile(m_checker.PathOf(*entry).c_str(), *popups, "Root")) {
                m_checker.Error(entry->from, entry->Label(),
                                "popups file \"" + std::string(file) + "\" does not parse");
                continue;
            }
            // A file with more popups than kPopupPoolSize is reported, but its popups are still
            // checked.
            if (popups->m_Popups.size() > W::ScreenManager::kPopupPoolSize)
                m_checker.Error(entry->from, entry->Label(),
                                std::to_string(popups->m_Popups.size()) + " popups, more than the " +
                                    std::to_string(W::ScreenManager::kPopupPoolSize) + " the game keeps");
            for (const W::sPopupInfo& info : popups->m_Popups) {
                described[info.m_Name.c_str()] = {&info, entry};
                CheckPopup(info, *entry, PopupLine(source, info.m_Name.c_str()));
            }
            files.push_back(std::move(popups));
        }
        // The popups and buttons the game names.
        using GameServices::KorvoGame::SavedGameManager;
        using GameServices::KorvoGame::TeamActionManager;
        // An empty button means the game shows the popup but answers none of its options by name.
        std::vector<std::pair<std::string, std::string>> named = {
            {GameServices::MiniGame::BaseGame::kPausePopup, ""},
            {SavedGameManager::kDataCorruption, SavedGameManager::kButton01},
            {SavedGameManager::kDataCorruption, SavedGameManager::kButton02},
            {SavedGameManager::kWriteError, SavedGameManager::kButton01},
            {TeamActionManager::kControllerPopup, ""},
            {GameShow::QZ11MainMenuComposition::kWaitPopup, GameShow::QZ11MainMenuComposition::kWaitBackButton},
            {GameShow::NumberOfPlayerComposition::kWaitPopup, ""},
            {GameShow::MainMenuComposition::kQuitPopup, ""},
            {GameShow::ProfilesComposition::kDeletePopup, ""},
            {GameShow::KeyboardComposition::kNameTakenPopup, ""},
        };
        // The menu's own popup and button pairs are appended to the fixed list.
        for (const auto& row : GameShow::CompositionManager::kPopupButtons)
            named.emplace_back(row.popup, row.button);
        std::set<std::string> found;
        std::set<std::string> missing;
        for (const auto& [popup, button] : named) {
            const auto it = described.find(popup);
            if (it == described.end()) {
                // The missing set reports each undescribed popup once, even when several rows name
                // it.
                if (missing.insert(popup).second)
                    m_checker.Error({kPopupSource, 0}, "",
                                    "the game shows popup \"" + popup + "\", which no popups file describes");
                continue;
            }
            // found is a set, so a popup named in several rows is counted once in the returned
            // count.
            found.insert(popup);
            const auto& options = it->second.info->m_Options;
            // Each named button must match one of the popup's option names exactly.
            if (!button.empty() && std::none_of(options.begin(), options.end(), [&](const W::sPopupOptions& option) {
                    return option.m_Name == button.c_str();
                }))
                m_checker.Error(PopupLine(source, popup), it->second.entry->Label(),
                                "popup \"" + popup + "\" has no option \"" + button + "\", which the game answers");
        }
        return found.size();
    }

    static SourceRef PopupLine(const SourceFile& source, const std::string& name) {
        for (const SourceLine& line : source.Lines())
            if (line.fields.size() > 2 && line.fields[0] == "popup" && line.fields[2] == name)
                return {kPopupSource, line.line};
        return {kPopupSource, 0};
    }
    // The line of a source whose field `field` is `name`; the source alone when none is.
    static SourceRef RecordLine(const Checker& checker, const SourceRef& source, size_t field,
                                const std::string& name) {
        // Only data-relative paths can be re-read here. For example,
        // "data/content/layouts/flow.txt" is opened as "content/layouts/flow.txt" under the data
        // root; any other path is returned unchanged.
        if (!source.file.starts_with("data/"))
            return source;
        const SourceFile file(checker.DataRoot(), source.file.substr(5));
        for (const SourceLine& line : file.Lines())
            if (line.fields.size() > field && line.fields[field] == name)
                return {source.file, line.line};
        return source;
    }

    // Checks one popup's string ids, its layout's existence and limits, and that its options, text
    // labels and messages exist in that layout with the right kinds.
    void CheckPopup(const W::sPopupInfo& info, const PackageEntry& entry, const SourceRef& from) {
        const std::string name = info.m_Name.c_str();
        const std::string label = entry.Label();
        // A priority of 0 is reported as a popup that never shows; the other checks still run.
        if (info.m_Priority == 0)
            m_checker.Error(from, label, "popup \"" + name + "\" has priority 0 and would never show");
        // The title, text, option and message ids are all checked against the string table.
        std::vector<std::string> ids = {info.m_Title.m_StringId.c_str(), info.m_Text.m_StringId.c_str()};
        for (const auto& option : info.m_Options)
            ids.push_back(option.m_StringId.c_str());
        for (const auto& message : info.m_Messages)
            ids.push_back(message.m_StringId.c_str());
        for (const std::string& id : ids)
            if (!m_strings.Has(id))
                m_checker.Error(from, label,
                                "popup \"" + name + "\" names string id \"" + id + "\", which has no text");
        const std::string layout = info.m_Layout.c_str();
        // Layout documents are cached by file name, so popups that share a layout read it once.
        const auto doc = m_popupLayouts.try_emplace(layout, m_checker, layout).first;
        // A null entry means no package holds the layout; nothing further about it can be checked.
        if (!doc->second.Entry()) {
            m_checker.Error(from, label,
                            "popup \"" + name + "\" uses layout \"" + layout + "\", which no package holds");
            return;
        }
        if (!doc->second.Read())
            return;
        // Limits and the general layout check run once per layout, even when several popups share
        // it; the popup-specific check below runs for every popup.
        if (m_limitsDone.insert(layout).second) {
            CheckLimits(doc->second);
            m_layout.Check(doc->second, {}, {});
        }
        m_layout.CheckPopup(doc->second, info, from, label);
        for (const auto& option : info.m_Options) {
            const W::sWidget* button = doc->second.Find(option.m_Name.c_str());
            // An option whose widget is missing or is not a button is reported as not being a
            // button of the layout.
            if (!button || button->m_Type != W::kLayoutButton)
                m_checker.Error(from, label,
                                "popup \"" + name + "\" has option \"" + option.m_Name.c_str() +
                                    "\", which is no button of " + layout);
        }
        for (const char* textLabel : W::Popup::kTextLabels) {
            const W::sWidget* text = doc->second.Find(textLabel);
            // A widget named in kTextLabels may be either a label or a button; a missing widget or
            // any other kind is reported.
            if (!text || (text->m_Type != W::kLayoutLabel && text->m_Type != W::kLayoutButton))
                m_checker.Error(
                    from, label,
                    "popup \"" + name + "\" uses layout \"" + layout + "\", which has no label \"" + textLabel + "\"");
        }
        for (const auto& message : info.m_Messages) {
            const W::sWidget* text = doc->second.Find(message.m_Name.c_str());
            // Message targets must be labels; buttons are not accepted here.
            if (!text || text->m_Type != W::kLayoutLabel)
                m_checker.Error(from, label,
                                "popup \"" + name + "\" has message \"" + message.m_Name.c_str() +
                                    "\", which is no label of " + layout);
        }
    }

    // The checker receives every error and count and supplies package lookups and file reads.
    Checker& m_checker;
    LoadedStrings m_strings;
    LayoutCheck m_layout;
    // Filled by CheckMenu and read in Run's loop for the menu layout only.
    std::vector<LayoutPage> m_menuPages;
    // Screen layouts keyed by screen name. std::map keeps element addresses stable, so pointers
    // returned by Screen() stay valid.
    std::map<std::string, LayoutDoc> m_docs;
    // Popup layouts keyed by file name, kept apart from the screen layouts.
    std::map<std::string, LayoutDoc> m_popupLayouts;
    // Names of popup layouts that have already had their limits and general layout checks.
    std::set<std::string> m_limitsDone;
};

}  // namespace

// Runs every screen, menu, popup and string check once, on a temporary that holds all the shared
// state.
void CheckScreens(Checker& checker) {
    ScreenChecks(checker).Run();
}

}  // namespace content
