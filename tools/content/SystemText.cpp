/*
 * Reads a "KEY = text" string table and turns popup records into two kinds of XML: a page for each
 * layout, which places a panel, a title, a main text, the message labels and a row of buttons in
 * an 800 x 600 design, and one popups file that lists each popup's layout, title, text, priority,
 * options and messages with their English text. ReadStringTable fills both the ordered entries and
 * the key map. PopupsXml looks text up in that map and checks each popup against the layouts map,
 * so the table and the layouts must be read first. Problems go to Output while the XML is still
 * written.
 */
#include "tools/content/SystemText.h"

#include <fstream>

namespace content {

namespace {

// Drops spaces, tabs and carriage returns at both ends, and gives "" for a line with nothing else:
// "  Hi \r" becomes "Hi".
std::string TrimLine(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The 800 x 600 design the popups are laid out in, and the parts of their panel.
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 600;
constexpr int kPanelWidth = 580;
constexpr int kPad = 20;
constexpr int kTitleHeight = 50;
constexpr int kTextHeight = 70;
constexpr int kMessageHeight = 34;
constexpr int kButtonWidth = 260;
constexpr int kButtonHeight = 50;

// Margin carries only the left and top as x,y, so every widget is placed at an absolute point in
// the grid; the name is escaped, but the look attributes go in as they are.
std::string Widget(const char* kind, const std::string& name, int x, int y, int w, int h, const std::string& look) {
    return "    <GsWidgetLibrary:" + std::string(kind) + " Name=\"" + XmlText(name) + "\" Margin=\"" +
           std::to_string(x) + "," + std::to_string(y) + ",0,0\" Width=\"" + std::to_string(w) + "\" Height=\"" +
           std::to_string(h) + "\" " + look + "/>\n";
}

constexpr const char* kTitleLook =
    "TextFontName=\"tvx_bold_32.fon\" TextColor=\"#FFFFD040\" TextHorizontalAlignment=\"Center\" "
    "TextVerticalAlignment=\"Center\"";
constexpr const char* kTextLook =
    "TextFontName=\"tvx_sans_18.fon\" TextColor=\"#FFFFFFFF\" TextHorizontalAlignment=\"Center\" "
    "TextVerticalAlignment=\"Center\"";
constexpr const char* kButtonLook =
    "ImageDefault=\"button_default.png\" ImageHover=\"button_hover.png\" ImagePressed=\"button_pressed.png\" "
    "ImageDisabled=\"button_disabled.png\" TextFontName=\"tvx_sans_24.fon\" TextColor=\"#FF10204A\" "
    "TextHorizontalAlignment=\"Center\" TextVerticalAlignment=\"Center\"";

// A linear search, which is enough for the few buttons or labels that a layout lists.
bool Holds(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (n == name)
            return true;
    return false;
}

}  // namespace

StringTable ReadStringTable(const std::string& dataRoot, const std::string& relativePath, Output* report) {
    StringTable table;
    // In binary mode a trailing carriage return stays in each raw line, and TrimLine removes it
    // from the text; ok only records whether the file opened, so a missing file gives an empty
    // table and no report.
    std::ifstream in(dataRoot + "/" + relativePath, std::ios::binary);
    table.ok = bool(in);
    std::string raw;
    // Every physical line is counted from 1, including skipped ones, so a reported number is the
    // line in the source.
    for (int number = 1; std::getline(in, raw); ++number) {
        authoring::LocalizationEntries entries;
        std::string error;
        // Each line is parsed alone; a blank or comment line parses to no entries and is skipped
        // without a report.
        if (!authoring::ParseLocalizationSource(raw, entries, error)) {
            if (report)
                report->Error({relativePath, number}, "expected \"KEY = text\"");
            continue;
        }
        if (entries.empty())
            continue;
        const std::string key = entries[0].first;
        const std::string text = TrimLine(entries[0].second);
        // emplace keeps the first definition; a repeated key is reported and left out of entries
        // too, so entries and the map always hold the same keys.
        if (!table.text.emplace(key, text).second) {
            if (report)
                report->Error({relativePath, number}, "string id \"" + key + "\" is defined twice");
            continue;
        }
        table.entries.emplace_back(key, text);
    }
    return table;
}

// At most nine digits keeps the value at or below 999,999,999, so it fits in 32 bits and stoul
// cannot throw: "10" gives 10, while "", "-1", "1e3" and "1234567890" give 0.
uint32_t ParseCount(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return uint32_t(std::stoul(text));
}

std::string PopupLayoutXaml(const PopupLayout& layout) {
    const int messages = int(layout.messages.size());
    const int buttons = int(layout.buttons.size());
    // With 2 messages and 2 buttons: 20 + 50 + 70 + 2*34 + (20 + 50) + 20 = 298; without buttons
    // the padding and the button row are both dropped.
    const int height =
        kPad + kTitleHeight + kTextHeight + messages * kMessageHeight + (buttons ? kPad + kButtonHeight : 0) + kPad;
    // Centres the panel: left = (800 - 580) / 2 = 110, and for a height of 298, top = (600 - 298)
    // / 2 = 151.
    const int left = (kDesignWidth - kPanelWidth) / 2;
    const int top = (kDesignHeight - height) / 2;
    const int inner = kPanelWidth - 2 * kPad;
    std::string body = Widget("Image", "PopupBack", left, top, kPanelWidth, height, "ImageDefault=\"panel_popup.png\"");
    int y = top + kPad;
    body += Widget("Label", "Title", left + kPad, y, inner, kTitleHeight, kTitleLook);
    y += kTitleHeight;
    body += Widget("Label", "MainText", left + kPad, y, inner, kTextHeight, kTextLook);
    y += kTextHeight;
    for (const std::string& message : layout.messages) {
        body += Widget("Label", message, left + kPad, y, inner, kMessageHeight, kTextLook);
        y += kMessageHeight;
    }
    y += kPad;
    // The button row is centred on its own: with 2 buttons, row = 2*260 + 20 = 540 and x = 130;
    // with none the loop below writes nothing.
    const int row = buttons * kButtonWidth + (buttons - 1) * kPad;
    int x = (kDesignWidth - row) / 2;
    for (const std::string& button : layout.buttons) {
        body += Widget("Button", button, x, y, kButtonWidth, kButtonHeight, kButtonLook);
        x += kButtonWidth + kPad;
    }
    // The control's name is the file name up to its first dot ("popupconfirm.xaml" gives
    // "popupconfirm"), or the whole name when there is no dot.
    std::string name = layout.file.substr(0, layout.file.find('.'));
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<UserControl xmlns:x=\"urn:tallyvox:layout-x\" xmlns:GsWidgetLibrary=\"urn:tallyvox:widgets\"\n"
           "             x:Name=\"" +
           XmlText(name) +
           "\" Width=\"800\" Height=\"600\">\n"
           "  <Grid Name=\"PopupGrid\" Width=\"800\" Height=\"600\" Margin=\"0,0,0,0\">\n" +
           body + "  </Grid>\n</UserControl>\n";
}

std::string PopupsXml(const std::vector<const PopupRecord*>& popups, const std::map<std::string, PopupLayout>& layouts,
                      const StringTable& strings, Output& out) {
    // The English text of an id, written as the literal the game falls back on.
    auto text = [&](const std::string& id, const SourceRef& at) -> std::string {
        const auto found = strings.text.find(id);
        if (found != strings.text.end())
            return found->second;
        out.Error(at, "string id \"" + id + "\" has no text in the string table");
        return "";
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n  <Popups>\n";
    for (const PopupRecord* popup : popups) {
        // A priority of 0 is reported, but the popup is still written.
        if (popup->priority == 0)
            out.Error(popup->from, "popup \"" + popup->name + "\" has priority 0 and would never show");
        const auto layout = layouts.find(popup->layout);
        // Without a known layout, the option and message checks below are skipped and only this
        // one error is given.
        if (layout == layouts.end())
            out.Error(popup->from, "popup \"" + popup->name + "\" uses layout \"" + popup->layout +
                                       "\", which popups.txt does not describe");
        xml += "    <Popup>\n      <Layout>" + XmlText(popup->layout) + "</Layout>\n      <Name>" +
               XmlText(popup->name) + "</Name>\n      <Title StringId=\"" + XmlText(popup->titleId) + "\" Value=\"" +
               XmlText(text(popup->titleId, popup->from)) + "\"/>\n";
        // Text is optional, but the title is always looked up, so a popup without a title id gets
        // a missing-text report.
        if (!popup->textId.empty())
            xml += "      <Text StringId=\"" + XmlText(popup->textId) + "\" Value=\"" +
                   XmlText(text(popup->textId, popup->from)) + "\"/>\n";
        xml += "      <Priority>" + std::to_string(popup->priority) + "</Priority>\n";
        if (!popup->options.empty()) {
            xml += "      <Options>\n";
            for (const PopupEntry& option : popup->options) {
                // Each option must be one of the layout's buttons and each message one of its
                // labels; an entry that is not is reported, yet still written.
                if (layout != layouts.end() && !Holds(layout->second.buttons, option.name))
                    out.Error(option.from, "popup \"" + popup->name + "\" has option \"" + option.name +
                                               "\", which is no button of " + popup->layout);
                xml += "        <Option Name=\"" + XmlText(option.name) + "\" Text=\"" +
                       XmlText(text(option.stringId, option.from)) + "\" StringId=\"" + XmlText(option.stringId) +
                       "\" AutoClose=\"" + (option.autoClose ? "true" : "false") + "\"/>\n";
            }
            xml += "      </Options>\n";
        }
        if (!popup->messages.empty()) {
            xml += "      <Messages>\n";
            for (const PopupEntry& message : popup->messages) {
                if (layout != layouts.end() && !Holds(layout->second.messages, message.name))
                    out.Error(message.from, "popup \"" + popup->name + "\" has message \"" + message.name +
                                                "\", which is no label of " + popup->layout);
                xml += "        <Message Name=\"" + XmlText(message.name) + "\" Text=\"" +
                       XmlText(text(message.stringId, message.from)) + "\" StringId=\"" + XmlText(message.stringId) +
                       "\"/>\n";
            }
            xml += "      </Messages>\n";
        }
        xml += "    </Popup>\n";
    }
    return xml + "  </Popups>\n</Root>\n";
}

}  // namespace content
