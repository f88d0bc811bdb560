/*
 * Answers a replay's questions against the live widget tree. IsShown splits a slash path, takes
 * its root from the top popup or the current screen, and looks up each later name under the widget
 * found before it. It then checks that the widget takes input and that neither it nor any parent
 * is hidden or playing a one-shot animation. ShownTexts walks the current screen's visible tree
 * and collects each label's text. Both use the given screen manager, or the game's instance when
 * none was given.
 */
#include "gameservices/widget/WidgetReplayScreen.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "gameservices/bridge/LocalizationTables.h"
#include "gameservices/widget/Popup.h"
#include "gameservices/widget/Screen.h"
#include "gameservices/widget/ScreenManager.h"
#include "gameservices/widget/Widget.h"
#include "gameservices/widget/WidgetClasses.h"

namespace GameServices::Widget {

namespace {

// A layout file's name without its folders and extension, lower case.
std::string LayoutStem(const char* file) {
    std::string name = file;
    // With no separator, find_last_of gives npos and npos + 1 wraps to 0, so the whole name is
    // kept; "ui/InGameMenu.xml" becomes "InGameMenu.xml".
    name = name.substr(name.find_last_of("/\\") + 1);
    // Cuts at the first dot, so "InGameMenu.xml" becomes "InGameMenu" and then "ingamemenu"; a
    // name without a dot is kept whole.
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Moving: a one-shot animation still plays on it (a loop never settles, so it does not count).
bool Moving(const Widget& widget) {
    // A widget with no animation, or one not yet ready, counts as settled.
    if (!widget.m_Animation || !widget.m_Ready)
        return false;
    const u32 mode = widget.m_Control.GetMode();
    return mode == AGController::kOnce || mode == AGController::kOnceReverse || mode == AGController::kOnceThenReverse;
}

// The visible labels at and below the widget, by their paths below `path`.
void CollectTexts(const Widget& widget, const std::string& path,
                  std::vector<std::pair<std::string, std::string>>& out) {
    // A hidden widget drops its whole subtree, so a label under a hidden panel is never listed.
    if (!widget.Visible)
        return;
    if (widget.IsA(TypeIds::Label)) {
        const TextStyle& style = static_cast<const Label&>(widget).m_TextStyle;
        // The path runs from the screen name down to the label, for example "Main/TopPanel/Title".
        out.emplace_back(path, Bridge::GetLocalizedTextOr(style.m_StringId, style.m_Text).c_str());
    }
    if (widget.IsA(TypeIds::Panel))
        for (const Widget* child : static_cast<const Panel&>(widget).m_Children)
            if (child)
                CollectTexts(*child, path + "/" + child->Name.c_str(), out);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> WidgetReplayScreen::ShownTexts() const {
    std::vector<std::pair<std::string, std::string>> texts;
    const ScreenManager& screens = m_Screens ? *m_Screens : ScreenManager::Instance();
    // An unloaded screen, or one with no root panel, gives an empty list.
    if (const Screen* screen = screens.GetCurrentScreen(); screen && screen->IsLoaded() && screen->m_RootPanel)
        CollectTexts(*screen->m_RootPanel, screen->m_ScreenName.c_str(), texts);
    return texts;
}

bool WidgetReplayScreen::IsShown(const std::string& path) const {
    std::vector<std::string> names;
    std::istringstream in(path);
    // "Main/Start" splits into {"Main", "Start"}; two slashes in a row give an empty name, which
    // no child lookup is expected to match.
    for (std::string name; std::getline(in, name, '/');)
        names.push_back(name);
    // At least a root name and one widget name are needed, so a path naming only the screen is
    // never shown.
    if (names.size() < 2)
        return false;
    const ScreenManager& screens = m_Screens ? *m_Screens : ScreenManager::Instance();
    Panel* root = nullptr;
    size_t first = 1;
    if (names[0] == "Popup") {
        const Popup* popup = screens.GetTopPopup();
        // A popup path needs three names. Its layout is compared by stem, so
        // "Popup/InGameMenu/Resume" matches a popup built from "ui/ingamemenu.xml".
        if (!popup || !popup->m_Loaded || popup->m_InputLocked || names.size() < 3 ||
            LayoutStem(popup->m_Layout.c_str()) != LayoutStem(names[1].c_str()))
            return false;
        root = popup->m_Panel;
        // The widget names begin after "Popup" and the layout.
        first = 2;
    } else {
        const Screen* screen = screens.GetCurrentScreen();
        // A pending screen switch makes the current screen not count, even when its name matches.
        if (!screen || !screen->IsLoaded() || screens.IsScreenChangePending() ||
            screen->m_ScreenName != names[0].c_str())
            return false;
        root = screen->m_RootPanel;
    }
    Widget* widget = root;
    // A name that is not found, or a widget that is not a panel partway down the path, ends the
    // walk with null.
    for (size_t i = first; i < names.size() && widget; ++i)
        widget =
            widget->IsA(TypeIds::Panel) ? Widget::FindChild(names[i].c_str(), static_cast<Panel*>(widget)) : nullptr;
    // A null root also fails here.
    if (!widget || !widget->m_Enabled || widget->m_InputLocked || !widget->IsOpaqueForInput())
        return false;
    // Walks from the widget itself up its m_Parent chain, so any hidden or sliding ancestor hides
    // it.
    for (const Widget* up = widget; up; up = up->m_Parent)
        if (!up->Visible || Moving(*up))
            return false;
    return true;
}

}  // namespace GameServices::Widget
