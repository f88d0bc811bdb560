/*
 * Checks a widget layout against the fonts and the design it must fit, and reports each problem
 * through the checker as an error at the widget's source line. Check runs four passes over a
 * document that reads: texts (missing glyphs, characters past the box, over-wide words, glyphs out
 * of the box), overlaps between visible widgets of one page, widgets outside the design size, and
 * widgets sticking out of a resizable frame's borders. Fonts load on first use from the packages
 * and are cached by widget font name in m_fonts, failed loads included. Every pass places widgets
 * by adding each margin to its parent's entry while walking doc.InOrder(), so a parent must come
 * before its children or its offset reads as zero.
 */
#include "tools/content/CheckLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/AGMemBuffer.h"
#include "engine/graphics/AGFont.h"
#include "engine/graphics/AGPrscAnimation.h"
#include "engine/graphics/AGText.h"
#include "engine/graphics/AGVertexBuffer.h"
#include "game/presentation/screens/ScreenGame.h"
#include "gameservices/widget/PopupRecords.h"
#include "gameservices/widget/RenderingSystemWidget.h"
#include "gameservices/widget/WidgetManager.h"
#include "gameservices/widget/WidgetRenderData.h"
#include "tools/content/Checker.h"
#include "tools/content/LayoutDoc.h"

namespace content {

namespace W = GameServices::Widget;
using Widget = W::sWidget;

// One text as a widget lays it out: what it shows, with which font, at which size, in which box.
struct LayoutCheck::Text {
    // The text as laid out, after any string lookup or trimming.
    std::string shown;
    std::string what;  // how messages name it; the quoted text when empty
    std::string font;
    u32 size = 0;  // 0: the font's own size
    u32 spaceWidth = 6;
    i32 spacing = 0;
    u32 hAlign = AGText::kAlignCentre;
    u32 vAlign = AGText::kAlignCentre;
    // The box the laid-out text must stay inside; it starts at 0,0 of the layout.
    f32 width = 0.0f;
    f32 height = 0.0f;
};

namespace {

// Copies the widget's name into a std::string for building messages and comparing.
std::string Name(const Widget& widget) {
    return widget.m_Name.c_str();
}

// The text block of a button, label or check box as the widget builder reads it; a check
// box's text starts its offset right of the widget's edge and must end inside it.
LayoutCheck::Text StyleText(const Widget& widget, const std::string& shown) {
    // Alignment names are parsed by the widget manager into the AGText alignment constants, so
    // unknown names resolve as the manager resolves them.
    const W::LayoutValues& v = widget.m_Values;
    LayoutCheck::Text text;
    text.shown = shown;
    text.font = v.Text("TextFontName").c_str();
    text.size = v.UInt("TextSize");
    text.spaceWidth = v.UInt("TextSpaceWidth");
    text.spacing = v.Int("TextOffsetBetweenCharacter");
    text.hAlign = u32(W::WidgetManager::ParseHorizontalAlignment(v.Text("TextHorizontalAlignment")));
    text.vAlign = u32(W::WidgetManager::ParseVerticalAlignment(v.Text("TextVerticalAlignment")));
    text.width = f32(widget.m_Width);
    if (widget.m_Type == W::kLayoutCheckBox)
        text.width -= f32(v.UInt("TextOffset"));
    text.height = f32(widget.m_Height);
    return text;
}

// The name itself, or the name and a number.
bool Numbered(const std::string& name, const std::string& prefix) {
    // The tail after the prefix must be all digits, and an empty tail passes: with prefix
    // "Answer", "Answer" and "Answer12" match, while "AnswerA" and "Answers" do not.
    return name.starts_with(prefix) &&
           std::all_of(name.begin() + long(prefix.size()), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Codes below 256 are looked up directly by record index, and higher codes by scanning the records
// from index 256 for a matching code. A glyph with zero width and zero height counts as absent.
bool HasGlyph(const AGFont& font, u32 code) {
    const AGGlyph* glyph = nullptr;
    if (code < 256)
        glyph = font.GetRecord(code);
    else
        for (u32 i = 256; i < font.GlyphCount() && !glyph; ++i)
            if (font.GetRecord(i)->code == code)
                glyph = font.GetRecord(i);
    return glyph && (glyph->width > 0 || glyph->height > 0);
}

// Lays the text out as the widget builder does: the box, the size as a scale of the font's
// own size, the alignments, spacing. The scale.
f32 LayOut(AGFont& font, const LayoutCheck::Text& text, AGText& laid) {
    // Header value 0 is the font's own size, and the wanted size scales it: size 24 on a 32 px
    // font gives 0.75. A size of 0 or a font reporting 0 keeps a scale of 1.
    const u32 own = font.GetHeaderValue(0);
    const f32 scale = text.size > 0 && own > 0 ? f32(text.size) / f32(own) : 1.0f;
    laid.SetFont(&font);
    laid.SetBox(0.0f, 0.0f, text.width, text.height);
    laid.SetScale(AGVec2{scale, scale});
    laid.SetAlignment(text.hAlign, text.vAlign);
    laid.SetSpaceWidth(text.spaceWidth);
    laid.SetLetterSpacing(text.spacing);
    laid.Layout(AGString(text.shown.c_str()));
    return scale;
}

// Prints at least two upper-case hex digits: 0x41 gives "0x41", and 0x2026 gives "0x2026".
std::string Hex(u32 code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

// Each value is cut to an int toward zero, so 99.9 prints as 99.
std::string SizeText(f32 width, f32 height) {
    return std::to_string(int(width)) + " x " + std::to_string(int(height));
}

struct Rect {
    f32 x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    // The comparisons are strict, so boxes that only share an edge do not meet: (0,0,10,10) and
    // (10,0,5,5) fail at 10 < 10.
    bool Meets(const Rect& other) const {
        return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
    }
    std::string Text() const {
        return "(" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ", " + SizeText(w, h) + ")";
    }
};

// Pictures: what lies under them shows through nowhere, and they answer no input.
bool IsPicture(const Widget& widget) {
    // Images, resizable windows, 3D emitters and compositors are the pictures; the overlap check
    // lets these lie under other widgets.
    return widget.m_Type == W::kLayoutImage || widget.m_Type == W::kLayoutResizableWindow ||
           widget.m_Type == W::kLayoutEmitter3D || widget.m_Type == W::kLayoutCompositor;
}

}  // namespace

// Both references are kept, so the checker and the strings must outlive this object.
LayoutCheck::LayoutCheck(Checker& checker, const LoadedStrings& strings) : m_checker(checker), m_strings(strings) {}

LayoutCheck::~LayoutCheck() = default;

// The packaged font of a widget font name, as the widgets load it; null (told by the art
// checks) when no package holds it.
AGFont* LayoutCheck::Font(const std::string& key) {
    // The cache slot is made before loading, so a font that is not packaged, or that loads with no
    // glyphs, stays null and is not loaded again.
    auto [at, fresh] = m_fonts.try_emplace(key);
    if (!fresh)
        return at->second.get();
    const std::string file = W::RenderingSystemWidget::GetFontFileName(key.c_str()).c_str();
    const PackageEntry* entry = m_checker.Find(file);
    if (!entry)
        return nullptr;
    std::string bytes = m_checker.Read(*entry);
    AGMemBuffer buffer(bytes.data(), u32(bytes.size()));
    auto font = std::make_unique<AGFont>();
    font->Load(&buffer, 0, false, true);
    // A font with no glyphs is dropped, so callers never lay out text in an empty font.
    if (font->GlyphCount() > 0)
        at->second = std::move(font);
    return at->second.get();
}

// Runs nothing when the document does not read. The passes are independent and each reports its
// own errors.
void LayoutCheck::Check(const LayoutDoc& doc, const std::vector<LayoutPage>& pages,
                        const std::vector<RuntimeText>& runtime, const std::map<std::string, float>& insets) {
    if (!doc.Read())
        return;
    CheckTexts(doc, runtime);
    CheckOverlaps(doc, pages);
    CheckDesign(doc);
    CheckFrames(doc, insets);
}

// Checks the texts each widget can show, by widget type. Buttons, labels and check boxes check
// their own string and the runtime texts meant for them, scroll texts check glyphs per line, and
// soft keyboards check every key label and a full entry.
void LayoutCheck::CheckTexts(const LayoutDoc& doc, const std::vector<RuntimeText>& runtime) {
    const std::string label = doc.Entry()->Label();
    for (const Widget* widget : doc.InOrder()) {
        const std::string name = Name(*widget);
        const SourceRef from = doc.From(*widget);
        const W::LayoutValues& v = widget->m_Values;
        switch (widget->m_Type) {
        case W::kLayoutButton:
        case W::kLayoutLabel:
        case W::kLayoutCheckBox: {
            // The text resolved from the widget's string id, with the literal "Text" value passed
            // as the fallback.
            const std::string shown = m_strings.Shown(widget->m_StringId.c_str(), v.Text("Text").c_str());
            if (!shown.empty())
                CheckText(from, label, name, StyleText(*widget, shown), false);
            // A runtime text applies to widgets named by its prefix, optionally followed by
            // digits. When it names a page that the layout holds, it applies only to widgets below
            // that page; a page name the layout lacks puts no limit on it.
            for (const RuntimeText& text : runtime) {
                const LayoutDoc::Widget* page = text.page.empty() ? nullptr : doc.Find(text.page);
                if (!Numbered(name, text.prefix) || (page && !doc.Below(widget, page)))
                    continue;
                // The character set is checked only for glyphs, because it is never shown whole in
                // the box.
                if (!text.characters.empty()) {
                    Text chars = StyleText(*widget, text.characters);
                    chars.what = text.what + " (\"" + text.characters + "\")";
                    CheckText(from, label, name, chars, true);
                }
                for (const std::string& sample : text.texts) {
                    Text one = StyleText(*widget, sample);
                    // A runtime text may name its own font, which replaces the widget's.
                    if (!text.font.empty())
                        one.font = text.font;
                    one.what = text.what + " \"" + sample + "\"";
                    CheckText(from, label, name, one, false);
                }
            }
            break;
        }
        case W::kLayoutScrollText: {
            // Its lines, split at commas; a line with '_' is shown from after it in the special font.
            const std::string id = widget->m_StringId.c_str();
            // A string id takes precedence over the literal text; with an id whose text is empty,
            // there is nothing to check.
            const std::string all = id.empty() ? v.Text("Text").c_str() : m_strings.Shown(id, "");
            const std::string special = v.Text("SpecialTextFontName").c_str();
            for (const std::string& line : SplitFields(all, ',')) {
                Text text = StyleText(*widget, line);
                // With "x_Bonus", "Bonus" is checked in the special font. When no special font is
                // set, the whole line, '_' included, is checked in the widget font.
                if (const size_t mark = line.find('_'); mark != std::string::npos && !special.empty()) {
                    text.font = special;
                    text.shown = line.substr(mark + 1);
                }
                // Scroll text lines are checked only for glyphs, because the text scrolls and the
                // box does not limit it.
                CheckText(from, label, name, text, true);
            }
            break;
        }
        case W::kLayoutSoftKeyboard: {
            // The key labels, the toggle and space keys, and a full entry: the letters in key order.
            const std::string keys =
                std::string(v.Text("TextCharQWERTY").c_str()) + v.Text("TextCharABCDE").c_str() + "0123456789";
            // Builds a key's text: the size comes from the named float, clamped at 0, or from the
            // given pixels when no name is given, and the box comes from the named size pair.
            // Alignment stays at the centred defaults.
            const auto keyText = [&](const std::string& shown, const char* size, f32 pixels, const char* box) {
                Text text;
                text.shown = shown;
                text.font = v.Text("TextFontName").c_str();
                text.size = size ? u32(std::max(0.0f, v.Float(size))) : W::Render::Pixels(pixels);
                const AGVec2 at = W::WidgetManager::ParsePosition(v.Text(box));
                text.width = at.x;
                text.height = at.y;
                return text;
            };
            for (char key : keys)
                CheckText(from, label, name, keyText(std::string(1, key), "TextKeySize", 0, "ImageKeySize"), false);
            for (const char* special : {"TextSpecialQWERTY", "TextSpecialABCDE"})
                CheckText(from, label, name,
                          keyText(v.Text(special).c_str(), "TextSpecialSizeQWERTY", 0, "ImageSpecialSizeQWERTY"),
                          false);
            CheckText(from, label, name,
                      keyText(v.Text("TextSpecial12345").c_str(), "TextSpecialSize12345", 0, "ImageSpecialSize12345"),
                      false);
            const std::string space =
                m_strings.Shown(v.Text("StringIdSpaceBar").c_str(), v.Text("TextSpaceBar").c_str());
            CheckText(from, label, name, keyText(space, nullptr, v.Float("TextSpaceSize"), "ImageSpaceSize"), false);
            const u32 length = v.UInt("MaxEntryTextChar");
            // An empty key string would make the fill loop below run forever, and a zero length
            // has no entry to check.
            if (length == 0 || keys.empty())
                break;
            std::string full;
            // Repeats the keys and cuts them to the entry length: with keys "ABC" and length 7,
            // the entry is "ABCABCA".
            while (full.size() < length)
                full += keys;
            full.resize(length);
            Text entry = keyText(full, nullptr, v.Float("TextEntrySize"), "ImageEntrySize");
            entry.what = "a full entry \"" + full + "\"";
            // Unlike the key labels, the entry takes the widget's own alignment.
            entry.hAlign = u32(W::WidgetManager::ParseHorizontalAlignment(v.Text("TextHorizontalAlignment")));
            entry.vAlign = u32(W::WidgetManager::ParseVerticalAlignment(v.Text("TextVerticalAlignment")));
            CheckText(from, label, name, entry, false);
            break;
        }
        default:
            break;
        }
    }
}

// Checks a popup's title, main text, options and messages, each in the layout widget named for it,
// with that widget's style. A missing widget or an empty text is skipped. The "popup ..." name
// makes CheckText use it as is instead of quoting it.
void LayoutCheck::CheckPopup(const LayoutDoc& doc, const W::sPopupInfo& info, const SourceRef& from,
                             const std::string& label) {
    if (!doc.Read())
        return;
    const std::string popup = "popup \"" + std::string(info.m_Name.c_str()) + "\": ";
    const auto check = [&](const char* widgetName, const TString<char>& id, const TString<char>& literal) {
        const Widget* widget = doc.Find(widgetName);
        const std::string shown = m_strings.Shown(id.c_str(), literal.c_str());
        if (widget && !shown.empty())
            CheckText(from, label, popup + "\"" + widgetName + "\"", StyleText(*widget, shown), false);
    };
    check("Title", info.m_Title.m_StringId, info.m_Title.m_Value);
    check("MainText", info.m_Text.m_StringId, info.m_Text.m_Value);
    for (const W::sPopupOptions& option : info.m_Options)
        check(option.m_Name.c_str(), option.m_StringId, option.m_Text);
    for (const W::sPopupMessages& message : info.m_Messages)
        check(message.m_Name.c_str(), message.m_StringId, message.m_Text);
}

// Checks a text the game sets in a widget, and returns true when this call reports no new error. A
// missing widget or an unreadable document returns true. A fitted text tries each answer font in
// order and takes the first in which ScreenGame::AnswerFits accepts it.
bool LayoutCheck::CheckSourceText(const LayoutDoc& doc, const std::string& widgetName, const std::string& shown,
                                  const std::string& what, const SourceRef& from, bool fitted) {
    const Widget* widget = doc.Find(widgetName);
    if (!widget || !doc.Read())
        return true;
    const std::string label = doc.Entry()->Label();
    Text text = StyleText(*widget, shown);
    text.what = what + " \"" + shown + "\"";
    // The error count before checking; comparing against it tells whether this text added errors.
    const size_t errors = m_checker.Errors().size();
    if (!fitted) {
        CheckText(from, label, widgetName, text, false);
        return m_checker.Errors().size() == errors;
    }
    f32 width = 0.0f, line = 0.0f;
    for (const char* name : QZ2011::ScreenGame::kAnswerFonts) {
        AGFont* font = Font(name);
        // A missing answer font stops the check here, with no error from this method.
        if (!font)
            return true;  // the art checks tell it
        text.font = name;
        AGText laid;
        LayOut(*font, text, laid);
        width = laid.MeasureText(AGString(shown.c_str()));
        line = f32(font->GetLineHeight());
        if (QZ2011::ScreenGame::AnswerFits(line, width, text.width, text.height)) {
            // Once a font fits, only its glyphs are checked, because the fit test replaces the box
            // checks.
            CheckText(from, label, widgetName, text, true);  // its characters, in the font it shows in
            return m_checker.Errors().size() == errors;
        }
    }
    // No font fit. CheckText was not called, so the text is counted here, and the error uses the
    // last font tried and its measures.
    ++m_texts;
    const std::string size =
        line > text.height ? std::to_string(int(line)) + " px tall" : std::to_string(int(width + 0.5f)) + " px wide";
    m_checker.Error(from, label,
                    "\"" + widgetName + "\" would cut " + text.what + " with \"...\": in \"" + text.font +
                        "\", its smallest font, it is " + size + " for the " + SizeText(text.width, text.height) +
                        " row");
    return false;
}

// Lays the text out as the widget does (AGText, the packaged font, the size's scale) and
// tells characters the font lacks, then a text cut by its box: characters past the box's
// height, a word wider than the box (broken between characters) or a glyph out of the box.
void LayoutCheck::CheckText(const SourceRef& from, const std::string& label, const std::string& widget,
                            const Text& text, bool scrolls) {
    // Counted before the font lookup, so texts whose font is missing still count as checked.
    ++m_texts;
    AGFont* font = Font(text.font);
    if (!font)
        return;
    // Popup names come already quoted; other widget names get quotes. An explicit description
    // replaces the quoted text.
    const std::string shows = (widget.starts_with("popup ") ? widget : "\"" + widget + "\"") + " shows " +
                              (text.what.empty() ? "\"" + text.shown + "\"" : text.what);
    // A set reports each missing code once, in ascending order.
    std::set<u32> missing;
    for (u32 pos = 0; pos < text.shown.size();) {
        // DecodeCharacter moves pos past each character, since the loop has no step of its own.
        // Blanks and line breaks need no glyph.
        const u32 code = AGText::DecodeCharacter(text.shown.c_str(), u32(text.shown.size()), pos, false);
        if (code != ' ' && code != '\t' && code != '\n' && code != '\r' && !HasGlyph(*font, code))
            missing.insert(code);
    }
    if (!missing.empty()) {
        std::string codes;
        for (u32 code : missing)
            codes += (codes.empty() ? "" : ", ") + Hex(code);
        m_checker.Error(from, label, shows + "; its font \"" + text.font + "\" has no glyph for " + codes);
    }
    // Scrolling texts stop after the glyph check, because their box does not limit them.
    if (scrolls)
        return;
    AGText laid;
    const f32 scale = LayOut(*font, text, laid);
    const u32 own = font->GetHeaderValue(0);
    // Reports the requested size, or the font's own size when none is set.
    const std::string in = " in \"" + text.font + "\" at " + std::to_string(text.size ? text.size : own) + " px";
    const std::string box = SizeText(text.width, text.height) + " box";
    // Fewer placed glyphs than glyphs means the layout ran out of room in the box. Only this first
    // cut is reported.
    if (laid.PlacedGlyphCount() < laid.GlyphCount()) {
        m_checker.Error(from, label,
                        shows + in + ": only " + std::to_string(laid.PlacedGlyphCount()) + " of its " +
                            std::to_string(laid.GlyphCount()) + " characters fit the " + box);
        return;
    }
    // A word the layout breaks between characters.
    for (const std::string& word : SplitFields(text.shown, ' ')) {
        f32 width = 0.0f;
        for (size_t i = 0; i < word.size(); ++i)
            width += f32(font->GetGlyph(u8(word[i])).width) * scale + (i ? f32(text.spacing) * scale : 0.0f);
        if (word.size() > 1 && width >= text.width) {
            m_checker.Error(from, label, shows + in + ": the word \"" + word + "\" is wider than the " + box);
            return;
        }
    }
    // Each placed glyph has four vertices, capped at the buffer's count. Any vertex outside
    // 0..width by 0..height reports the text once.
    if (const AGVertexBuffer* quads = laid.GetVertexBuffer())
        for (u32 v = 0; v < 4 * laid.PlacedGlyphCount() && v < quads->PositionCount(); ++v) {
            const AGVec3& at = quads->m_positions[v];
            if (at.x < 0.0f || at.x > text.width || at.y < 0.0f || at.y > text.height) {
                m_checker.Error(from, label, shows + in + ": it runs out of the " + box);
                return;
            }
        }
}

// The parts a widget draws, each relative to its own origin. A soft keyboard gives its key rows
// and five special boxes, a label with text gives the bounds of its laid-out glyphs, and every
// other widget gives its whole box.
std::vector<std::array<f32, 4>> LayoutCheck::Drawn(const Widget& widget) {
    const W::LayoutValues& v = widget.m_Values;
    const std::vector<std::array<f32, 4>> box = {{0.0f, 0.0f, f32(widget.m_Width), f32(widget.m_Height)}};
    if (widget.m_Type == W::kLayoutSoftKeyboard) {
        const auto pair = [&](const char* name) { return W::WidgetManager::ParsePosition(v.Text(name)); };
        const AGVec2 key = pair("ImageKeySize");
        // Row width is the step times (keys - 1) plus one key: 10 keys of 40 px with a 4 px gap
        // give 44 × 9 + 40 = 436.
        const f32 step = key.x + v.Float("SpaceBetweenKey");
        std::vector<std::array<f32, 4>> boxes;
        for (int row = 1; row <= 3; ++row) {
            const u32 keys = v.UInt(("NumberKeyRow" + std::to_string(row)).c_str());
            const AGVec2 at = pair(("Row" + std::to_string(row) + "Position").c_str());
            // A row with no keys draws nothing, and skipping it also avoids keys - 1 wrapping
            // around in unsigned arithmetic.
            if (keys > 0)
                boxes.push_back({at.x, at.y, step * f32(keys - 1) + key.x, key.y});
        }
        static const char* const kBoxes[][2] = {{"ImageSpecialPositionQWERTY", "ImageSpecialSizeQWERTY"},
                                                {"ImageSpecialPosition12345", "ImageSpecialSize12345"},
                                                {"ImageBackSpacePosition", "ImageBackSpaceSize"},
                                                {"ImageSpacePosition", "ImageSpaceSize"},
                                                {"ImageEntryPosition", "ImageEntrySize"}};
        for (const auto& names : kBoxes) {
            const AGVec2 at = pair(names[0]), size = pair(names[1]);
            boxes.push_back({at.x, at.y, size.x, size.y});
        }
        return boxes;
    }
    if (widget.m_Type != W::kLayoutLabel)
        return box;
    const Text text = StyleText(widget, m_strings.Shown(widget.m_StringId.c_str(), v.Text("Text").c_str()));
    AGFont* font = text.shown.empty() ? nullptr : Font(text.font);
    if (!font)
        return box;  // a text the code sets may fill the box
    AGText laid;
    LayOut(*font, text, laid);
    const AGVertexBuffer* quads = laid.GetVertexBuffer();
    if (!quads || laid.PlacedGlyphCount() == 0)
        return box;
    // Sentinels that the first vertex replaces.
    f32 left = 1.0e9f, top = 1.0e9f, right = -1.0e9f, bottom = -1.0e9f;
    for (u32 i = 0; i < 4 * laid.PlacedGlyphCount() && i < quads->PositionCount(); ++i) {
        const AGVec3& at = quads->m_positions[i];
        left = std::min(left, at.x);
        top = std::min(top, at.y);
        right = std::max(right, at.x);
        bottom = std::max(bottom, at.y);
    }
    return {{left, top, right - left, bottom - top}};
}

// Pairs of visible widgets of one page, in draw order, whose drawn parts meet. Panels draw
// nothing of their own: their widgets are compared. Allowed: a widget and a panel holding it;
// two pictures; a picture and a widget drawn after it in the picture's own panel; a widget
// that declares itself (or a panel holding it) drawn over the other (or a panel holding it),
// or over everything before it ("over=*").
void LayoutCheck::CheckOverlaps(const LayoutDoc& doc, const std::vector<LayoutPage>& pages) {
    // The in-game screen draws the panels its answer turns move at either turn's place, never at
    // their layout places: its widgets are compared as each turn draws them.
    if (std::string(doc.Window().m_Name.c_str()) != "ScreenGame") {
        CheckOverlaps(doc, pages, -1);
        return;
    }
    for (int turn = 0; turn < 2; ++turn)
        CheckOverlaps(doc, pages, turn);
}

// One overlap pass. A turn of -1 places panels at their layout margins, and 0 or 1 places the
// panels named in kHudPlaces at that turn's x and the shared y.
void LayoutCheck::CheckOverlaps(const LayoutDoc& doc, const std::vector<LayoutPage>& pages, int turn) {
    const std::string label = doc.Entry()->Label();
    std::map<const Widget*, Rect> boxes, drawn;  // drawn: the bounds of what the widget draws
    std::map<const Widget*, std::vector<Rect>> parts;
    std::map<const Widget*, bool> visible;
    std::map<const Widget*, size_t> order;
    std::vector<std::pair<const Widget*, std::vector<const Widget*>>> roots;
    // Each page root is paired with the widgets the page moves out of sight; names the layout
    // lacks are dropped.
    for (const LayoutPage& page : pages)
        if (const Widget* root = doc.Find(page.root)) {
            roots.push_back({root, {}});
            for (const std::string& name : page.parked)
                if (const Widget* parked = doc.Find(name))
                    roots.back().second.push_back(parked);
        }
    // The first page whose root holds the widget, or null for a widget on no page.
    const auto pageOf = [&](const Widget* widget) -> const Widget* {
        for (const auto& [root, parked] : roots)
            if (doc.Below(widget, root))
                return root;
        return nullptr;
    };
    // A widget outside the pages that the page moves out of sight.
    const auto parkedOn = [&](const Widget* widget, const Widget* page) {
        for (const auto& [root, parked] : roots)
            if (root == page)
                for (const Widget* away : parked)
                    if (doc.Below(widget, away))
                        return true;
        return false;
    };
    std::vector<const Widget*> shown;
    std::set<const Widget*> moved;  // the panels the turn moves
    // A widget's box is its parent's box moved by its margin. Its parts are moved by that box and
    // joined into the ink bounds shown in messages.
    for (const Widget* widget : doc.InOrder()) {
        const Widget* parent = doc.Parent(*widget);
        AGVec2 at = W::WidgetManager::ParsePosition(widget->m_Margin);
        for (const auto& place : QZ2011::ScreenGame::kHudPlaces)
            if (turn >= 0 && Name(*widget) == place.panel && moved.insert(widget).second)
                at = AGVec2{place.x[turn], place.y};
        const Rect base = parent ? boxes[parent] : Rect{};
        boxes[widget] = Rect{base.x + at.x, base.y + at.y, f32(widget->m_Width), f32(widget->m_Height)};
        Rect& ink = drawn[widget];
        f32 right = 0.0f, bottom = 0.0f;
        ink.x = ink.y = 1.0e9f;
        for (const auto& [x, y, w, h] : Drawn(*widget)) {
            if (w <= 0.0f || h <= 0.0f)
                continue;
            parts[widget].push_back(Rect{boxes[widget].x + x, boxes[widget].y + y, w, h});
            ink.x = std::min(ink.x, parts[widget].back().x);
            ink.y = std::min(ink.y, parts[widget].back().y);
            right = std::max(right, parts[widget].back().x + w);
            bottom = std::max(bottom, parts[widget].back().y + h);
        }
        // A widget with no part of positive size gets zero ink and is left out of the shown list.
        ink.w = std::max(0.0f, right - ink.x);
        ink.h = std::max(0.0f, bottom - ink.y);
        // A widget counts as visible only if it and every ancestor are "Visible".
        visible[widget] = widget->m_Visibility == "Visible" && (!parent || visible[parent]);
        // The draw order index is the widget's position in InOrder.
        order.emplace(widget, order.size());
        if (visible[widget] && widget->m_Type != W::kLayoutGrid && ink.w > 0.0f && ink.h > 0.0f)
            shown.push_back(widget);
    }
    // Declarations name widgets of the layout drawn before the declaring one.
    const auto declared = [&](const Widget* over, const Widget* under) {
        // A declaration on the upper widget or any of its ancestors counts. "*" allows anything
        // below it; otherwise the lower widget must lie below the named one.
        for (const Widget* at = over; at; at = doc.Parent(*at))
            for (const std::string& name : doc.Over(*at))
                if (const Widget* target = doc.Find(name); name == "*" || (target && doc.Below(under, target)))
                    return true;
        return false;
    };
    // Declarations are validated on the -1 or 0 pass only, so the in-game screen reports them
    // once.
    for (const Widget* widget : turn <= 0 ? doc.InOrder() : std::vector<const Widget*>{})
        for (const std::string& name : doc.Over(*widget)) {
            // "*" is checked against the widget itself, so it never fails the draw order test.
            const Widget* target = name == "*" ? widget : doc.Find(name);
            if (!target)
                m_checker.Error(doc.From(*widget), label,
                                "\"" + Name(*widget) + "\" is declared drawn over \"" + name +
                                    "\", which the layout does not hold");
            else if (order[target] > order[widget])
                m_checker.Error(
                    doc.From(*widget), label,
                    "\"" + Name(*widget) + "\" is declared drawn over \"" + name + "\", which is drawn after it");
        }
    const auto meet = [&](const Widget* a, const Widget* b) {
        for (const Rect& one : parts[a])
            for (const Rect& other : parts[b])
                if (one.Meets(other))
                    return true;
        return false;
    };
    // i < j, so "under" is always drawn before "over".
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Widget* under = shown[i];
            const Widget* over = shown[j];
            const Widget* pageUnder = pageOf(under);
            const Widget* pageOver = pageOf(over);
            // Skipped: widgets on different pages, a widget off the pages that the other's page
            // parks out of sight, and pairs with no drawn parts that meet.
            if ((pageUnder && pageOver && pageUnder != pageOver) ||
                (!pageUnder && pageOver && parkedOn(under, pageOver)) ||
                (pageUnder && !pageOver && parkedOn(over, pageUnder)) || !meet(under, over))
                continue;
            // A picture lies under the widgets of its own panel drawn after it.
            if (IsPicture(*under) && (IsPicture(*over) || doc.Below(over, doc.Parent(*under))))
                continue;
            if (declared(over, under))
                continue;
            const Widget* page = pageUnder ? pageUnder : pageOver;
            const bool turns = std::ranges::any_of(
                moved, [&](const Widget* panel) { return doc.Below(under, panel) || doc.Below(over, panel); });
            // Told once: a pair the turns do not move is the same in both.
            if (turn == 1 && !turns)
                continue;
            m_checker.Error(doc.From(*over), label,
                            "\"" + Name(*over) + "\" " + drawn[over].Text() + " overlaps \"" + Name(*under) + "\" " +
                                drawn[under].Text() + (page ? " on page \"" + Name(*page) + "\"" : "") +
                                (turns ? std::string(turn ? " in the right" : " in the left") + " family's turn" : "") +
                                "; move one, or declare \"over=" + Name(*under) +
                                "\" if it is drawn over it on purpose");
        }
}

// Reports each widget whose box, at its layout margins, leaves the window's design size. A window
// with no size is skipped.
void LayoutCheck::CheckDesign(const LayoutDoc& doc) {
    const f32 width = f32(doc.Window().m_Width), height = f32(doc.Window().m_Height);
    if (width <= 0.0f || height <= 0.0f)
        return;
    std::map<const Widget*, AGVec2> at;
    for (const Widget* widget : doc.InOrder()) {
        const Widget* parent = doc.Parent(*widget);
        const AGVec2 own = W::WidgetManager::ParsePosition(widget->m_Margin);
        const AGVec2 base = parent ? at[parent] : AGVec2{0.0f, 0.0f};
        const Rect rect{base.x + own.x, base.y + own.y, f32(widget->m_Width), f32(widget->m_Height)};
        at[widget] = AGVec2{rect.x, rect.y};
        if (rect.x < 0.0f || rect.y < 0.0f || rect.x + rect.w > width || rect.y + rect.h > height)
            m_checker.Error(doc.From(*widget), doc.Entry()->Label(),
                            "\"" + Name(*widget) + "\" " + rect.Text() + " lies outside the " +
                                SizeText(width, height) + " design");
    }
    if (std::string(doc.Window().m_Name.c_str()) == "ScreenGame")
        CheckTimerSlides(doc, width, height);
}

// The answer timer slides in at each turn's place: no frame of the slide puts it outside the
// design (told at the animation's line).
void LayoutCheck::CheckTimerSlides(const LayoutDoc& doc, f32 width, f32 height) {
    using QZ2011::ScreenGame;
    // Both the TimerPanel widget and its kHudPlaces entry are needed for the slide check.
    const Widget* timer = doc.Find("TimerPanel");
    const auto place = std::find_if(std::begin(ScreenGame::kHudPlaces), std::end(ScreenGame::kHudPlaces),
                                    [](const auto& hud) { return std::string(hud.panel) == "TimerPanel"; });
    if (!timer || place == std::end(ScreenGame::kHudPlaces))
        return;
    for (int turn = 0; turn < 2; ++turn) {
        const std::string name = ScreenGame::kAnimations[ScreenGame::kTimerSlideIn[turn]];
        const PackageEntry* entry = m_checker.Use(name);
        if (!entry)
            continue;  // told by the 2D art's check
        const std::string bytes = m_checker.Read(*entry);
        AGMemBuffer b(bytes.data(), u32(bytes.size()));
        AGPrscAnimation slide;
        slide.Load(&b, 0, false, true);
        // Evaluates the position track at every whole frame from 0 to the frame count. A buffer
        // that fails to load stops the loop before any frame is evaluated.
        for (f32 frame = 0.0f; !b.Failed() && frame < slide.m_frameCount; frame += 1.0f) {
            AGVec2 offset{0.0f, 0.0f};
            slide.m_position.Evaluate(frame, offset);
            // Tracks hold y upwards.
            const Rect rect{place->x[turn] + offset.x, place->y - offset.y, f32(timer->m_Width), f32(timer->m_Height)};
            if (rect.x < 0.0f || rect.y < 0.0f || rect.x + rect.w > width || rect.y + rect.h > height) {
                m_checker.Error(entry->from, entry->Label(),
                                "\"" + name + "\" slides \"TimerPanel\" to " + rect.Text() + " at frame " +
                                    std::to_string(int(frame)) + (turn ? " in the right" : " in the left") +
                                    " family's turn, outside the " + SizeText(width, height) + " design");
                // Only the first frame outside the design is reported for each turn.
                break;
            }
        }
    }
}

// For each resizable window whose border size is a fraction in [0, 0.5), checks that later
// siblings meeting the frame lie inside its borders, moved in on each side by the inset configured
// for that frame.
void LayoutCheck::CheckFrames(const LayoutDoc& doc, const std::map<std::string, float>& insets) {
    std::map<const Widget*, Rect> boxes;
    for (const Widget* widget : doc.InOrder()) {
        const Widget* parent = doc.Parent(*widget);
        const AGVec2 own = W::WidgetManager::ParsePosition(widget->m_Margin);
        const Rect base = parent ? boxes[parent] : Rect{};
        boxes[widget] = Rect{base.x + own.x, base.y + own.y, f32(widget->m_Width), f32(widget->m_Height)};
    }
    const std::vector<const Widget*>& all = doc.InOrder();
    for (size_t i = 0; i < all.size(); ++i) {
        const Widget& frame = *all[i];
        const AGVec2 border = W::WidgetManager::ParsePosition(frame.m_Values.Text("ImageBorderSize"));
        if (frame.m_Type != W::kLayoutResizableWindow || border.x < 0.0f || border.x >= 0.5f || border.y < 0.0f ||
            border.y >= 0.5f)
            continue;  // a border that is no fraction is told by the screens' check
        const auto inset = insets.find(Name(frame));
        const f32 in = inset == insets.end() ? 0.0f : inset->second;
        const Rect& box = boxes[&frame];
        // Borders are truncated pixels plus the inset: a 200 × 100 box with border 0.1, 0.2 and
        // inset 4 gives bw = 20 + 4 and bh = 20 + 4, so the inner box is (x + 24, y + 24, 152,
        // 52).
        const f32 bw = std::trunc(border.x * box.w) + in, bh = std::trunc(border.y * box.h) + in;
        const Rect inner{box.x + bw, box.y + bh, box.w - 2.0f * bw, box.h - 2.0f * bh};
        // Only widgets after the frame in draw order that share its parent, are not grids, and
        // meet the frame's full box are checked.
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Widget& widget = *all[j];
            const Rect& at = boxes[&widget];
            if (doc.Parent(widget) != doc.Parent(frame) || widget.m_Type == W::kLayoutGrid || !at.Meets(box))
                continue;
            if (at.x < inner.x || at.y < inner.y || at.x + at.w > inner.x + inner.w ||
                at.y + at.h > inner.y + inner.h) {
                // The inset is mentioned only when it moves the borders, so messages for plain
                // frames stay short.
                const std::string inset = in > 0.0f ? " (inset by " + std::to_string(int(in)) + ")" : "";
                m_checker.Error(doc.From(widget), doc.Entry()->Label(),
                                "\"" + Name(widget) + "\" " + at.Text() + " sticks out of the frame \"" + Name(frame) +
                                    "\": inside its borders" + inset + " is " + inner.Text());
            }
        }
    }
}

}  // namespace content
