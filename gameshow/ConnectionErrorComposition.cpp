/*
 * Binds the connection-error page to its cancel button and text widget under its root panel. A
 * cancel click, when the page accepts input, plays the click sound and hides the page through
 * OnActivate(false). Initialize ends by calling OnScreenEnter. Uninitialize unhooks the click
 * delegate before it forgets both widgets, so when the destructor calls it again on an
 * uninitialized page, nothing is removed twice.
 */
#include "gameshow/ConnectionErrorComposition.h"

#include "engine/core/AGLog.h"
#include "gameservices/widget/Widget.h"

namespace GameShow {

using GameServices::Widget::Panel;
using GameServices::Widget::Widget;

ConnectionErrorComposition::~ConnectionErrorComposition() {
    ConnectionErrorComposition::Uninitialize();
}

void ConnectionErrorComposition::Initialize(Panel* screenPanel, const TString<char>& name) {
    FindRootPanel(screenPanel, name);
    // A root that is missing or is not a panel leaves both widgets null, so each one is reported
    // below.
    auto* root = m_RootPanel && m_RootPanel->IsA(GameServices::Widget::TypeIds::Panel)
                     ? static_cast<Panel*>(m_RootPanel)
                     : nullptr;
    m_CancelButton = root ? Widget::FindChild(kWidgets[0], root) : nullptr;
    m_Text = root ? Widget::FindChild(kWidgets[1], root) : nullptr;
    if (!m_CancelButton)
        AGReport("can not find cancelButton");
    if (!m_Text)
        AGReport("can not find text");
    if (m_CancelButton)
        m_CancelButton->AddEventDelegate(GameServices::Widget::kEventClick, &m_CancelDelegate);
    OnScreenEnter();
}

void ConnectionErrorComposition::Uninitialize() {
    CompositionBase::Uninitialize();
    if (m_CancelButton)
        m_CancelButton->RemoveEventDelegate(GameServices::Widget::kEventClick, &m_CancelDelegate);
    m_CancelButton = nullptr;
    m_Text = nullptr;
}

void ConnectionErrorComposition::OnCancelClick() {
    if (!AcceptsInput())
        return;
    PlayButtonSound();
    // Hides the page; the manager is not asked for another page.
    OnActivate(false);
}

}  // namespace GameShow
