/*
 * Builds widget trees from XML layout files. BuildPanel reads a "UserControl" layout into an
 * sWindow, creates a root Panel sized to the layout's design size, and passes each sWidget record
 * to a Create* method chosen by type. Leaf widgets go through BeginLeaf (name, visibility,
 * behavior reset, position, size), then their own attributes, then EndLeaf (background, opacity,
 * draw order, attaching). m_Counter hands out rising draw orders. m_BuildStack stops a layout from
 * including itself, and m_Depth bounds the nesting through grids and compositors. Helpers turn
 * comma-separated text into positions, margins and alignments.
 */
#include "gameservices/widget/WidgetManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/AGArray.h"
#include "engine/core/AGLog.h"
#include "engine/core/NumberText.h"
#include "engine/core/SplitString.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/PCCam.h"
#include "gameservices/bridge/FileSystem.h"
#include "gameservices/widget/RenderingSystemWidget.h"
#include "gameservices/widget/SoftKeyboard.h"
#include "gameservices/widget/WidgetBehavior.h"
#include "gameservices/widget/WidgetClasses.h"

namespace GameServices::Widget {

namespace {

// The comma-separated pieces; an empty text has none.
void Split(const TString<char>& text, AGArray<TString<char>>& pieces, const char* what) {
    SplitString(text, pieces, ",", 0);
    // More than four pieces is only reported; callers still read the leading ones.
    if (pieces.Count() > 4)
        AGReport("failed to extract the %s", what);
}

f32 Number(const AGArray<TString<char>>& pieces, u32 index) {
    // A missing piece reads as 0, so "5" parsed as a position gives 5,0.
    return index < pieces.Count() ? ParseFloat(pieces[index].c_str()) : 0.0f;
}

i32 Alignment(const TString<char>& word, const char* first, const char* third) {
    if (word == first)
        return 0;
    if (word == "Center")
        return 1;
    if (word == third)
        return 2;
    if (word == "Stretch")
        return 3;
    // The first word gives 0, "Center" 1, the third word 2 and "Stretch" 3; any other word,
    // including an empty one, falls back to 1.
    return 1;
}

// Panels nested deeper than this in one build (nested layouts included) are not built.
constexpr u32 kMaxBuildDepth = kMaxWidgetDepth + 32;

using Asset = TString<char>;

Asset AssetName(const LayoutValues& values, const char* name) {
    // Only the lower-cased file name of the attribute's path is kept.
    return WidgetManager::GetAssetFileName(values.Text(name));
}

AGVec2 Pair(const LayoutValues& values, const char* name) {
    return WidgetManager::ParsePosition(values.Text(name));
}

// A pair of fractions of a widget's size; one outside 0..1 (a size in pixels, say) is reported
// and clamped, so that no piece is drawn larger than the widget.
AGVec2 Fractions(const LayoutValues& values, const char* name, const TString<char>& widget) {
    const AGVec2 pair = Pair(values, name);
    // For example, "0.5,40" becomes 0.5,1 and "-2,0.3" becomes 0,0.3. NaN also becomes 0, and
    // since NaN never compares equal to itself it is reported.
    const auto unit = [](f32 value) { return value >= 0.0f ? std::min(value, 1.0f) : 0.0f; };
    const AGVec2 clamped{unit(pair.x), unit(pair.y)};
    if (!(clamped.x == pair.x && clamped.y == pair.y))
        AGReport("%s: %s \"%s\" is no pair of fractions from 0 to 1; taken as %g,%g", widget.c_str(), name,
                 values.Text(name).c_str(), double(clamped.x), double(clamped.y));
    return clamped;
}

// A text size given as a float, truncated; negative or absurd sizes become 0 and 4096.
u32 TextSize(const LayoutValues& values, const char* name) {
    const f32 size = values.Float(name);
    // This test also turns NaN into 0; a size of 12.9 gives 12 and 5000 gives 4096.
    if (!(size > 0.0f))
        return 0;
    return size > 4096.0f ? 4096u : static_cast<u32>(size);
}

f32 Number(const LayoutValues& values, const char* name) {
    // Unlike Number on pieces, this reads one whole attribute's text.
    return ParseFloat(values.Text(name).c_str());
}

// The pictures named by the attributes, in order.
template <size_t N>
void ReadImages(const LayoutValues& values, const char* const (&names)[N], TString<char> (&images)[N]) {
    // N comes from both arrays, so the attribute list and the image array must have the same
    // length at compile time.
    for (size_t i = 0; i < N; ++i)
        images[i] = AssetName(values, names[i]);
}

// The track and thumb boxes and the value range of both sliders.
void ReadSlider(const LayoutValues& values, SliderWidget& slider) {
    // An ImageBox takes the size first and the position second.
    slider.m_Track = ImageBox{Pair(values, "ImageTrackSize"), Pair(values, "ImageTrackPosition")};
    slider.m_Thumb = ImageBox{Pair(values, "ImageThumbSize"), Pair(values, "ImageThumbPosition")};
    slider.m_Minimum = Number(values, "SliderMinimum");
    slider.m_Maximum = Number(values, "SliderMaximum");
    slider.m_Value = Number(values, "SliderValue");
    slider.m_Step = Number(values, "SliderGranularity");
}

// The text block of buttons, labels and check boxes; a scroll text's has no effect.
void ReadTextStyle(const LayoutValues& values, TextStyle& style, bool effect = true) {
    style.m_Text = values.Text("Text");
    style.m_VerticalAlignment = WidgetManager::ParseVerticalAlignment(values.Text("TextVerticalAlignment"));
    style.m_HorizontalAlignment = WidgetManager::ParseHorizontalAlignment(values.Text("TextHorizontalAlignment"));
    style.m_Color = values.Text("TextColor");
    style.m_Size = values.UInt("TextSize");
    style.m_SpaceWidth = values.UInt("TextSpaceWidth");
    style.m_OffsetBetweenCharacter = values.Int("TextOffsetBetweenCharacter");
    style.m_FontName = values.Text("TextFontName");
    // A scroll text stops here and keeps its effect fields as they were.
    if (!effect)
        return;
    style.m_Effect = AssetName(values, "TextEffect");
    style.m_EffectColor = values.Text("TextEffectColor");
    style.m_EffectOffset = Pair(values, "TextEffectOffset");
}

void ScreenSize(f32& width, f32& height) {
    u32 w = 0;
    u32 h = 0;
    PCCam::GetScreenSize(w, h);
    width = static_cast<f32>(w);
    height = static_cast<f32>(h);
}

}  // namespace

WidgetManager& WidgetManager::Instance() {
    // Created on the first call and shared by every later one.
    static WidgetManager s_manager;
    return s_manager;
}

bool WidgetManager::ReadLayout(const TString<char>& layoutName, sWindow& window) {
    const TString<char> path = Bridge::FileSystem::GetFilePath(Bridge::FILE_SCREEN_XML, layoutName);
    Utilities::XmlReader reader;
    // On failure the name is reported and false is returned; BuildPanel ignores the result.
    if (reader.ReadFile(path.c_str(), window, "UserControl"))
        return true;
    AGReport("Can not read the layout file: %s", layoutName.c_str());
    return false;
}

Panel* WidgetManager::BuildPanel(Panel* parent, const TString<char>& layoutName, bool resetCounter) {
    // An empty name is only reported, and the build goes on.
    if (layoutName.IsEmpty())
        AGReport(
            "Check the name you pass for your screen, when you call the "
            "GameServices::Widget::BaseScreen constructor. The name of this window is "
            "incorect.");
    TString<char> key = layoutName;
    // The key is lower-cased so that a layout is caught including itself whatever the case of its
    // name.
    key.ToLower();
    bool refused = false;
    // Every layout on the stack is still being built along the current path, so a match means the
    // layout includes itself.
    for (const TString<char>& building : m_BuildStack)
        refused = refused || building == key;
    if (refused)
        AGReport("Layout %s is already being built: it is not nested again", layoutName.c_str());
    else if (m_Depth >= kMaxBuildDepth)
        AGReport("Layouts nested deeper than %u panels: %s is not built", kMaxBuildDepth, layoutName.c_str());
    sWindow window;
    // A refused or too-deep layout is not read. A panel is still built from the unread window and
    // returned, so callers always get a panel.
    if (!refused && m_Depth < kMaxBuildDepth)
        ReadLayout(layoutName, window);
    // Root builds reset the counter; compositors pass false, so draw orders keep rising through
    // nested layouts.
    if (resetCounter)
        m_Counter = 0;

    auto* panel = new Panel();
    panel->SetPositionXY(0.0f, 0.0f);
    const f32 layoutW = static_cast<f32>(window.m_Width);
    const f32 layoutH = static_cast<f32>(window.m_Height);
    f32 screenW = 0.0f;
    f32 screenH = 0.0f;
    ScreenSize(screenW, screenH);
    // A layout without a design size is not scaled.
    const f32 ratioX = layoutW > 0.0f ? screenW / layoutW : 1.0f;
    const f32 ratioY = layoutH > 0.0f ? screenH / layoutH : 1.0f;
    // A nested panel inherits its parent's ratios instead of using its own design size.
    panel->m_RatioX = parent ? parent->m_RatioX : ratioX;
    panel->m_RatioY = parent ? parent->m_RatioY : ratioY;
    panel->SetWidth(layoutW);
    panel->SetHeight(layoutH);
    panel->Name = window.m_Name;
    panel->SetVisible(true);
    // The pre-increment gives the first panel after a reset draw order 1.
    panel->m_DrawOrder = ++m_Counter;

    // Pushed before the children and popped after, so the stack holds exactly the layouts now
    // being built.
    m_BuildStack.push_back(key);
    ++m_Depth;
    CreateChildren(panel, window.m_Widgets);
    --m_Depth;
    m_BuildStack.pop_back();

    // Only a root is centred and scaled; a 1280-wide layout on a 1920-wide screen is placed at x
    // 320.
    if (!parent) {
        const f32 x = layoutW > 0.0f ? -(layoutW - screenW) * 0.5f : 0.0f;
        const f32 y = layoutH > 0.0f ? -(layoutH - screenH) * 0.5f : 0.0f;
        panel->SetPositionXY(x, y);
        panel->SetScale(AGVec2{ratioX, ratioY});
    }
    return panel;
}

void WidgetManager::CreateChildren(Panel* panel, Utilities::SerializableVector<sWidget>& records) {
    for (sWidget& record : records)
        CreateWidget(panel, record);
}

void WidgetManager::CreateWidget(Panel* parent, sWidget& record) {
    // Records of any type not listed are skipped without a report.
    switch (record.m_Type) {
    case kLayoutButton:
        CreateButton(parent, record);
        break;
    case kLayoutCheckBox:
        CreateCheckBox(parent, record);
        break;
    case kLayoutSliderButton:
        CreateSliderButton(parent, record);
        break;
    case kLayoutSliderTrackBar:
        CreateSliderTrackBar(parent, record);
        break;
    case kLayoutImage:
        CreateImage(parent, record);
        break;
    case kLayoutLabel:
        CreateLabel(parent, record);
        break;
    case kLayoutScrollText:
        CreateScrollText(parent, record);
        break;
    case kLayoutGrid:
        CreateGrid(parent, record);
        break;
    case kLayoutSoftKeyboard:
        CreateSoftKeyboard(parent, record);
        break;
    case kLayoutEmitter3D:
        CreateEmitter3D(parent, record);
        break;
    case kLayoutResizableWindow:
        CreateResizableWindow(parent, record);
        break;
    case kLayoutVideo:
        CreateVideo(parent, record);
        break;
    case kLayoutViewPort3D:
        CreateViewPort3D(parent, record);
        break;
    case kLayoutCompositor:
        CreateCompositor(parent, record);
        break;
    default:
        break;
    }
}

void WidgetManager::Attach(Widget& widget, Panel* parent) {
    // With a null parent the widget is left unattached.
    if (parent)
        parent->AddChild(&widget);
}

// A nonzero sizeDigit turns on the zero-size reports and is printed as their first character; '1'
// is used for buttons, for example.
void WidgetManager::BeginLeaf(Widget& widget, Panel* parent, const sWidget& record, char sizeDigit) {
    widget.Name = record.m_Name;
    widget.SetVisible(record.m_Visibility == "Visible");
    widget.m_Enabled = record.m_Enabled ? 1 : 0;
    // Puts any installed behavior back to idle before the widget is laid out.
    if (WidgetBehavior* behavior = widget.GetBehavior())
        behavior->Reset();
    if (parent) {
        // Ratios come from the parent before position and size are set.
        widget.m_RatioX = parent->m_RatioX;
        widget.m_RatioY = parent->m_RatioY;
    }
    // Only the first two numbers of the margin, left and top, give the position.
    widget.SetPosition(ParsePosition(record.m_Margin));
    widget.SetWidth(static_cast<f32>(record.m_Width));
    widget.SetHeight(static_cast<f32>(record.m_Height));
    if (sizeDigit == 0)
        return;
    if (record.m_Width == 0)
        AGReport("%cresize your widget width or set a value for the width in the xaml file", sizeDigit);
    if (record.m_Height == 0)
        AGReport("%cresize your widget height or set a value for the height in the xaml file", sizeDigit);
}

void WidgetManager::EndLeaf(Widget& widget, Panel* parent, const sWidget& record) {
    widget.m_Background = record.m_Background;
    widget.SetOpacity(record.m_Opacity);
    // The draw order is given only after the leaf's own attributes; the widget is attached last,
    // fully configured.
    widget.m_DrawOrder = ++m_Counter;
    widget.m_RenderType = record.m_RenderType;
    RenderingSystemWidget::UpdateText(widget);
    Attach(widget, parent);
}

void WidgetManager::CreateButton(Panel* parent, sWidget& record) {
    auto* button = new Button();
    BeginLeaf(*button, parent, record, '1');
    // The raw state is set on the behavior directly, without its transitions: 0 when enabled, 3
    // when disabled.
    button->m_ButtonBehavior.m_State = button->m_Enabled ? 0 : 3;
    RenderingSystemWidget::UpdateBehaviorState(*button);
    const LayoutValues& v = record.m_Values;
    // In the order of Button::ImageState.
    const char* const images[4] = {"ImageDefault", "ImagePressed", "ImageHover", "ImageDisabled"};
    ReadImages(v, images, button->m_Images);
    button->m_TextStyle.m_StringId = record.m_StringId;
    ReadTextStyle(v, button->m_TextStyle);
    EndLeaf(*button, parent, record);
}

void WidgetManager::CreateCheckBox(Panel* parent, sWidget& record) {
    auto* box = new CheckBox();
    BeginLeaf(*box, parent, record, '2');
    const LayoutValues& v = record.m_Values;
    // This is the order of the check box's images, unchecked looks first and checked looks second.
    const char* const images[6] = {"ImageDefault",      "ImageHover",      "ImagePressed",
                                   "ImageCheckDefault", "ImageCheckHover", "ImageCheckPressed"};
    ReadImages(v, images, box->m_Images);
    box->m_Check = ImageBox{Pair(v, "ImageCheckSize"), Pair(v, "ImageCheckPosition")};
    box->m_TextOffset = v.UInt("TextOffset");
    box->m_TextStyle.m_StringId = record.m_StringId;
    ReadTextStyle(v, box->m_TextStyle);
    // Every check box starts unchecked.
    box->m_Checked = 0;
    box->m_CheckBehavior.m_State = 0;
    RenderingSystemWidget::UpdateBehaviorState(*box);
    EndLeaf(*box, parent, record);
}

void WidgetManager::CreateSliderButton(Panel* parent, sWidget& record) {
    auto* slider = new SliderButton();
    BeginLeaf(*slider, parent, record, '3');
    RenderingSystemWidget::UpdateBehaviorState(*slider);
    const LayoutValues& v = record.m_Values;
    // Left and right entries alternate, which BoxOf follows: even indices below 8 are left and odd
    // ones right, 8 and 9 are the track, and 10 and 11 the thumb.
    const char* const images[SliderButton::kImageCount] = {
        "ImageButtonLeftDefault", "ImageButtonRightDefault", "ImageButtonLeftHover",    "ImageButtonRightHover",
        "ImageButtonLeftPressed", "ImageButtonRightPressed", "ImageButtonLeftDisabled", "ImageButtonRightDisabled",
        "ImageTrackDefault",      "ImageTrackDisabled",      "ImageThumbDefault",       "ImageThumbDisabled"};
    ReadImages(v, images, slider->m_Images);
    slider->m_Left = ImageBox{Pair(v, "ImageButtonLeftSize"), Pair(v, "ImageButtonLeftPosition")};
    slider->m_Right = ImageBox{Pair(v, "ImageButtonRightSize"), Pair(v, "ImageButtonRightPosition")};
    // This overwrites the SliderButton constructor's default step of 0.1 with SliderGranularity.
    ReadSlider(v, *slider);
    EndLeaf(*slider, parent, record);
}

void WidgetManager::CreateSliderTrackBar(Panel* parent, sWidget& record) {
    auto* slider = new SliderTrackBar();
    BeginLeaf(*slider, parent, record, '4');
    // The raw track-bar state is 2 when enabled and 4 when disabled.
    slider->m_TrackBehavior.m_State = slider->m_Enabled ? 2 : 4;
    RenderingSystemWidget::UpdateBehaviorState(*slider);
    const LayoutValues& v = record.m_Values;
    const char* const images[SliderTrackBar::kImageCount] = {
        "ImageTrackDefault", "ImageTrackDisabled", "ImageThumbDefault", "ImageThumbHover", "ImageThumbDisabled"};
    ReadImages(v, images, slider->m_Images);
    ReadSlider(v, *slider);
    EndLeaf(*slider, parent, record);
}

void WidgetManager::CreateImage(Panel* parent, sWidget& record) {
    auto* image = new Image();
    BeginLeaf(*image, parent, record, 0);
    const TString<char> name = AssetName(record.m_Values, "ImageDefault");
    // An empty attribute leaves the image unset, since GetAssetFileName returns an empty path
    // unchanged.
    if (!name.IsEmpty())
        image->SetImage(name);
    EndLeaf(*image, parent, record);
}

void WidgetManager::CreateLabel(Panel* parent, sWidget& record) {
    auto* label = new Label();
    BeginLeaf(*label, parent, record, 0);
    label->m_TextStyle.m_StringId = record.m_StringId;
    ReadTextStyle(record.m_Values, label->m_TextStyle);
    EndLeaf(*label, parent, record);
}

void WidgetManager::CreateScrollText(Panel* parent, sWidget& record) {
    auto* text = new ScrollText();
    BeginLeaf(*text, parent, record, 0);
    const LayoutValues& v = record.m_Values;
    // The string id is set before SetText, so localized text takes priority over the Text
    // attribute.
    text->m_StringId = record.m_StringId;
    ReadTextStyle(v, text->m_NormalStyle, false);
    text->m_SpecialStyle.m_Color = v.Text("SpecialTextColor");
    text->m_SpecialStyle.m_Size = v.UInt("SpecialTextSize");
    text->m_SpecialStyle.m_SpaceWidth = v.UInt("SpecialTextSpaceWidth");
    text->m_SpecialStyle.m_FontName = v.Text("SpecialTextFontName");
    text->m_LineHeight = static_cast<f32>(v.UInt("HeightSpace"));
    text->m_Speed = v.Float("Speed");
    // An empty source leaves the widget with no lines.
    text->SetText(v.Text("Text"));
    EndLeaf(*text, parent, record);
}

void WidgetManager::CreateSoftKeyboard(Panel* parent, sWidget& record) {
    auto* keys = new SoftKeyboard();
    BeginLeaf(*keys, parent, record, '8');
    const LayoutValues& v = record.m_Values;
    keys->m_KeyImages[0] = AssetName(v, "ImageKeyDefault");
    keys->m_KeyImages[1] = AssetName(v, "ImageKeyHover");
    keys->m_KeyImages[2] = AssetName(v, "ImageKeyPressed");
    keys->m_KeySize = Pair(v, "ImageKeySize");
    keys->m_KeySpacing = v.Float("SpaceBetweenKey");
    // Exactly three row positions and three key counts are appended, in row order.
    for (const char* row : {"Row1Position", "Row2Position", "Row3Position"})
        keys->m_RowPositions.push_back(Pair(v, row));
    for (const char* row : {"NumberKeyRow1", "NumberKeyRow2", "NumberKeyRow3"})
        keys->m_RowKeys.push_back(v.UInt(row));
    keys->m_AbcdeChars = v.Text("TextCharABCDE");
    keys->m_QwertyChars = v.Text("TextCharQWERTY");
    // The float key size is truncated to an integer.
    keys->m_TextKeySize = static_cast<i32>(v.Float("TextKeySize"));
    keys->m_SpecialImages[0] = AssetName(v, "ImageSpecialDefault");
    keys->m_SpecialImages[1] = AssetName(v, "ImageSpecialHover");
    keys->m_SpecialImages[2] = AssetName(v, "ImageSpecialPressed");
    keys->m_TextSpecialQwerty = v.Text("TextSpecialQWERTY");
    keys->m_TextSpecialAbcde = v.Text("TextSpecialABCDE");
    keys->m_TextSpecial12345 = v.Text("TextSpecial12345");
    keys->m_TextSpecialSizeQwerty = TextSize(v, "TextSpecialSizeQWERTY");
    keys->m_TextSpecialSize12345 = TextSize(v, "TextSpecialSize12345");
    keys->m_SpecialQwerty = ImageBox{Pair(v, "ImageSpecialSizeQWERTY"), Pair(v, "ImageSpecialPositionQWERTY")};
    keys->m_Special12345 = ImageBox{Pair(v, "ImageSpecialSize12345"), Pair(v, "ImageSpecialPosition12345")};
    keys->m_BackSpaceIcon = AssetName(v, "ImageTextBackSpace");
    keys->m_BackSpace = ImageBox{Pair(v, "ImageBackSpaceSize"), Pair(v, "ImageBackSpacePosition")};
    keys->m_SpaceImages[0] = AssetName(v, "ImageSpaceDefault");
    keys->m_SpaceImages[1] = AssetName(v, "ImageSpaceHover");
    keys->m_SpaceImages[2] = AssetName(v, "ImageSpacePressed");
    keys->m_SpaceText = v.Text("TextSpaceBar");
    keys->m_SpaceStringId = v.Text("StringIdSpaceBar");
    keys->m_TextSpaceSize = v.Float("TextSpaceSize");
    keys->m_Space = ImageBox{Pair(v, "ImageSpaceSize"), Pair(v, "ImageSpacePosition")};
    keys->m_EntryImage = AssetName(v, "ImageEntryDefault");
    keys->m_Entry = ImageBox{Pair(v, "ImageEntrySize"), Pair(v, "ImageEntryPosition")};
    keys->m_MaxEntryTextChar = v.UInt("MaxEntryTextChar");
    keys->m_TextStyle.m_VerticalAlignment = ParseVerticalAlignment(v.Text("TextVerticalAlignment"));
    keys->m_TextStyle.m_HorizontalAlignment = ParseHorizontalAlignment(v.Text("TextHorizontalAlignment"));
    keys->m_EntryText = v.Text("Text");
    keys->m_TextEntrySize = v.Float("TextEntrySize");
    keys->m_TextStyle.m_Color = v.Text("TextColor");
    keys->m_TextStyle.m_FontName = v.Text("TextFontName");
    EndLeaf(*keys, parent, record);
}

void WidgetManager::CreateEmitter3D(Panel* parent, sWidget& record) {
    auto* emitter = new Emitter3D();
    BeginLeaf(*emitter, parent, record, '5');
    emitter->m_EmitterSource = record.m_Values.Text("EmitterSource");
    EndLeaf(*emitter, parent, record);
}

void WidgetManager::CreateResizableWindow(Panel* parent, sWidget& record) {
    auto* window = new ResizableWindow();
    BeginLeaf(*window, parent, record, '6');
    // In the order of ResizableWindow::m_Parts, which the renderer's sprite indices follow.
    static const char* const kParts[9] = {"ImageCenterDefault",      "ImageTopLeftDefault",  "ImageBottomLeftDefault",
                                          "ImageBottomRightDefault", "ImageTopRightDefault", "ImageTopDefault",
                                          "ImageLeftDefault",        "ImageBottomDefault",   "ImageRightDefault"};
    // Each of the nine parts is read into m_Parts in the order of kParts.
    for (u32 i = 0; i < 9; ++i)
        window->m_Parts[i] = AssetName(record.m_Values, kParts[i]);
    window->m_CenterSize = Fractions(record.m_Values, "ImageCenterSize", record.m_Name);
    window->m_BorderSize = Fractions(record.m_Values, "ImageBorderSize", record.m_Name);
    EndLeaf(*window, parent, record);
}

void WidgetManager::CreateVideo(Panel* parent, sWidget& record) {
    auto* video = new Video();
    BeginLeaf(*video, parent, record, '7');
    video->m_VideoName = record.m_Values.Text("VideoAssetName");
    video->m_DefaultImage = AssetName(record.m_Values, "ImageDefault");
    EndLeaf(*video, parent, record);
}

void WidgetManager::PlacePanel(Panel& panel, Panel* parent, const sWidget& record) {
    // Panels keep all four margins, and only left and top give the position.
    const Margin margin = ParseMargin(record.m_Margin);
    panel.m_MarginLeft = margin.m_Left;
    panel.m_MarginTop = margin.m_Top;
    panel.m_MarginRight = margin.m_Right;
    panel.m_MarginBottom = margin.m_Bottom;
    panel.Name = record.m_Name;
    if (parent) {
        panel.m_RatioX = parent->m_RatioX;
        panel.m_RatioY = parent->m_RatioY;
    }
    panel.SetPositionXY(margin.m_Left, margin.m_Top);
    panel.SetWidth(static_cast<f32>(record.m_Width));
    panel.SetHeight(static_cast<f32>(record.m_Height));
}

void WidgetManager::CreateGrid(Panel* parent, sWidget& record) {
    auto* panel = new Panel();
    PlacePanel(*panel, parent, record);
    panel->m_Background = record.m_Background;
    panel->SetOpacity(record.m_Opacity);
    panel->SetVisible(record.m_Visibility == "Visible");
    panel->m_DrawOrder = ++m_Counter;
    Attach(*panel, parent);
    // Past the depth limit the grid itself is still built and attached; only its children are
    // skipped.
    if (m_Depth >= kMaxBuildDepth) {
        AGReport("Layouts nested deeper than %u panels: the content of %s is not built", kMaxBuildDepth,
                 record.m_Name.c_str());
        return;
    }
    ++m_Depth;
    CreateChildren(panel, record.m_Children);
    --m_Depth;
}

void WidgetManager::CreateViewPort3D(Panel* parent, sWidget& record) {
    auto* viewport = new ViewPort3D();
    PlacePanel(*viewport, parent, record);
    viewport->SetVisible(record.m_Visibility == "Visible");
    // A viewport takes no background or opacity.
    viewport->m_ComponentLevel = record.m_Values.Text("ComponentLevelName");
    viewport->m_DrawOrder = ++m_Counter;
    Attach(*viewport, parent);
}

void WidgetManager::CreateCompositor(Panel* parent, sWidget& record) {
    const Margin margin = ParseMargin(record.m_Margin);
    // The source is reduced to a lower-cased file name. The nested layout is built with the
    // counter kept, and since the parent is set it is neither centred nor scaled.
    const TString<char> source = GetAssetFileName(record.m_Values.Text("Source"));
    Panel* panel = BuildPanel(parent, source, false);
    // The outer record's margin, size, name and visibility override what BuildPanel set from the
    // nested layout.
    panel->m_MarginLeft = margin.m_Left;
    panel->m_MarginTop = margin.m_Top;
    panel->m_MarginRight = margin.m_Right;
    panel->m_MarginBottom = margin.m_Bottom;
    panel->SetPositionXY(margin.m_Left, margin.m_Top);
    panel->SetWidth(static_cast<f32>(record.m_Width));
    panel->SetHeight(static_cast<f32>(record.m_Height));
    panel->Name = record.m_Name;
    panel->m_Resizable = record.m_Resizable ? 1 : 0;
    panel->SetVisible(record.m_Visibility == "Visible");
    // The draw order stays the one BuildPanel assigned; only attaching remains.
    Attach(*panel, parent);
}

i32 WidgetManager::ParseVerticalAlignment(const TString<char>& word) {
    return Alignment(word, "Top", "Bottom");
}

i32 WidgetManager::ParseHorizontalAlignment(const TString<char>& word) {
    return Alignment(word, "Left", "Right");
}

AGVec2 WidgetManager::ParsePosition(const TString<char>& text) {
    AGArray<TString<char>> pieces;
    Split(text, pieces, "position");
    // For example, "10,20" gives 10,20 and an empty text gives 0,0.
    return AGVec2{Number(pieces, 0), Number(pieces, 1)};
}

Margin WidgetManager::ParseMargin(const TString<char>& text) {
    AGArray<TString<char>> pieces;
    Split(text, pieces, "margin");
    // Numbers are taken as left, top, right and bottom; "5,6" gives 5,6,0,0.
    return Margin{Number(pieces, 0), Number(pieces, 1), Number(pieces, 2), Number(pieces, 3)};
}

TString<char> WidgetManager::GetAssetFileName(const TString<char>& path) {
    const char* text = path.c_str();
    for (char separator : {'/', '\\'}) {
        // The scan runs from the end and stops before index 0; "Textures/Menu/Play.PNG" becomes
        // "play.png".
        for (u32 i = path.Length(); i-- > 1;) {
            if (text[i] != separator)
                continue;
            TString<char> name(text + i + 1, path.Length() - i - 1);
            name.ToLower();
            return name;
        }
    }
    // A path without a separator past its first character is returned as it is, case included.
    return path;
}

}  // namespace GameServices::Widget
