// The property hooks, the file names and render types, and the visual states of the widgets.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/AGLog.h"
#include "engine/core/AGResourceManager.h"
#include "engine/graphics/AGResourceHolds.h"
#include "gameservices/bridge/FileSystem.h"
#include "gameservices/bridge/LocalizationTables.h"
#include "gameservices/entities/Set.h"
#include "gameservices/game/GameFlowServices.h"
#include "gameservices/widget/RenderingSystemWidget.h"
#include "gameservices/widget/SoftKeyboard.h"
#include "gameservices/widget/WidgetClasses.h"
#include "gameservices/widget/WidgetRenderData.h"

namespace GameServices::Widget {

using namespace Render;

namespace {

// Only Label, Button and CheckBox have a TextStyle here. Other kinds get null and take the other
// paths in UpdateText and GetTextWidth.
const TextStyle* StyleOf(Widget& widget) {
    if (widget.IsA(TypeIds::Label))
        return &static_cast<Label&>(widget).m_TextStyle;
    if (widget.IsA(TypeIds::Button))
        return &static_cast<Button&>(widget).m_TextStyle;
    if (widget.IsA(TypeIds::CheckBox))
        return &static_cast<CheckBox&>(widget).m_TextStyle;
    return nullptr;
}

// The text up to its last '.' (whole without one), lower-cased, + the extension.
TString<char> WithExtension(const TString<char>& name, const char* extension) {
    // Unlike GetSpriteFileName, a '.' at index 0 counts here. Example: "Arial.TTF" with ".fon"
    // gives "arial.fon".
    u32 end = name.Length();
    for (u32 i = name.Length(); i-- > 0;)
        if (name.c_str()[i] == '.') {
            end = i;
            break;
        }
    TString<char> file(name.c_str(), end);
    file += extension;
    file.ToLower();
    return file;
}

AGFont* LoadFontNamed(const TString<char>& name) {
    AGBaseProvider* provider = AGProviderOf(TypeKey::Font);
    if (!provider)
        return nullptr;
    const TString<char> file = RenderingSystemWidget::GetFontFileName(name);
    return GetOrLoadResourceAs<AGFont>(provider, Crc32Hash(file.c_str()));
}

// Lays text i out again with the font; the font entry of that text is replaced and the one it
// held given back, so refreshes never pile fonts up.
void RefreshText(Widget& widget, u32 index, const TextStyle& style, const TString<char>& fontName,
                 const TString<char>& color, i32 type) {
    // Does nothing for a missing text or font list. A font list shorter than index is grown with
    // nulls first.
    AGText* text = At(widget.VolatileDatas.GetTexts(), index);
    FontList* fonts = widget.VolatileDatas.GetFonts();
    if (!text || !fonts)
        return;
    if (fonts->size() <= index)
        fonts->resize(index + 1, nullptr);
    // The new font is fetched before the old entry is given back, at the end of the function.
    AGFont* font = LoadFontNamed(fontName);
    AGFont* old = (*fonts)[index];
    (*fonts)[index] = font;
    const u32 fontSize = font ? font->GetHeaderValue(0) : 0;
    // Same scale rule as CreateWidgetText: the style size over the font's header value, or 1 when
    // either is 0.
    const f32 scale = style.m_Size > 0 && fontSize > 0 ? f32(style.m_Size) / f32(fontSize) : 1.0f;
    text->SetScale(AGVec2{scale, scale});
    text->SetBox(0.0f, 0.0f, widget.m_Width, widget.m_Height);
    text->SetFont(font);
    Relayout(text, Bridge::GetLocalizedTextOr(style.m_StringId, style.m_Text));
    SetRenderableColor(color.c_str(), text);
    // A type of -1 keeps the text's current render type.
    if (type >= 0 && text->m_attribute.PartCount() > 0)
        text->m_attribute.m_renderTypes[0] = u32(type);
    GiveBack(TypeKey::Font, old);
}

i32 RenderTypeOfWidget(const Widget& widget) {
    i32 type = -1;
    RenderingSystemWidget::ParseRenderType(widget.m_RenderType, type);
    return type;
}

AGGraphicLayer* ViewportLevelLayer(Widget& viewport) {
    // Follows the current game to its level, then to the component level the viewport names, then
    // to that component's 3D layer. A missing link at any step gives null.
    KorvoGame::ICurrentGame* game = KorvoGame::ICurrentGame::Get();
    Entities::Set* level = game ? game->GetCurrentLevel() : nullptr;
    const Entities::Entity* component =
        level ? level->FindComponentLevel(static_cast<ViewPort3D&>(viewport).m_ComponentLevel) : nullptr;
    return component ? component->VolatileDatas.GetAs<AGGraphicLayer>(Keys::kENGINE_DATA_LAYER_3D) : nullptr;
}

// Soft keyboard keys: letters 0..n-1, then the two layout keys, space and backspace, each with
// three look sprites and one text (backspace an icon); the entry field's sprite and text follow.
struct Keys3 {
    SoftKeyboard& keyboard;
    SpriteList* sprites;
    TextList* texts;
    // The number of letter records made by BuildSoftKeyboard, which is also the index of the first
    // special key.
    u32 letters;

    explicit Keys3(SoftKeyboard& k)
        : keyboard(k),
          sprites(k.VolatileDatas.GetSprites()),
          texts(k.VolatileDatas.GetTexts()),
          letters(u32(k.m_Letters.size())) {}
    // Example with 26 letters: backspace is key 29 with looks at 87-89, its icon at 90 and the
    // entry sprite at 91. Keys from letters+4 on have no looks.
    AGSprite* Look(u32 key, u32 look) const { return key < letters + 4 ? At(sprites, 3 * key + look) : nullptr; }
    // Backspace has no text, so keys after it read one text slot lower. Key letters+4 (the entry
    // field) thus maps to text letters+3.
    AGText* Text(u32 key) const { return key == letters + 3 ? nullptr : At(texts, key < letters + 3 ? key : key - 1); }
    AGRenderable* Second(u32 key) const {
        if (key == letters + 3)
            return At(sprites, 3 * key + 3);
        return Text(key);
    }
    // The entry field's text.
    AGText* EntryText() const { return At(texts, letters + 3); }

    // Every look sprite and the text or icon are switched together, with the keyboard's own
    // visibility passed along.
    void Show(u32 key, bool shown) const {
        const bool visible = keyboard.Visible;
        for (u32 look = 0; look < 3; ++look)
            SetShown(Look(key, look), shown, visible);
        SetShown(Second(key), shown, visible);
    }
    void Label(u32 key, const TString<char>& text) const {
        if (AGText* t = Text(key)) {
            // Key labels are always re-centred before the new text is laid out.
            t->SetAlignment(1, 1);
            Relayout(t, text);
        }
    }
    // Letter i from the current order's characters; past their end, no label.
    void Relabel() const {
        const TString<char>& chars = keyboard.m_Qwerty ? keyboard.m_QwertyChars : keyboard.m_AbcdeChars;
        for (u32 i = 0; i < letters; ++i)
            Label(i, i < chars.Length() ? TString<char>(chars.c_str() + i, 1) : TString<char>());
    }
    // Shows or hides the letter keys from first to the last letter.
    void ShowFrom(u32 first, bool shown) const {
        for (u32 i = first; i < letters; ++i)
            Show(i, shown);
    }
};

// The number of leading letter keys relabelled '0' to '9' in digit mode.
constexpr u32 kDigitKeys = 10;

// Restores the digits key's label, shows the letters past the tenth again and gives back the
// current order's characters.
void LeaveDigits(const Keys3& keys) {
    SoftKeyboard& k = keys.keyboard;
    k.m_Digits = 0;
    keys.Label(keys.letters + 1, k.m_TextSpecial12345);
    keys.ShowFrom(kDigitKeys, true);
    keys.Relabel();
}

void ToggleKey(const Keys3& keys, u32 special) {
    SoftKeyboard& k = keys.keyboard;
    // The layout key leaves digit mode first, then flips the order. m_Qwerty and m_Abcde are
    // always set opposite, and the key's label names the order a further press would switch to.
    if (special == 0) {
        if (k.m_Digits)
            LeaveDigits(keys);
        k.m_Qwerty = k.m_Qwerty ? 0 : 1;
        k.m_Abcde = k.m_Qwerty ? 0 : 1;
        keys.Label(keys.letters, k.m_Qwerty ? k.m_TextSpecialAbcde : k.m_TextSpecialQwerty);
        keys.Relabel();
    } else if (special == 1 && !k.m_Digits) {
        k.m_Digits = 1;
        keys.Label(keys.letters + 1, k.m_Qwerty ? k.m_TextSpecialQwerty : k.m_TextSpecialAbcde);
        for (u32 i = 0; i < std::min(keys.letters, kDigitKeys); ++i) {
            const char digit = char('0' + i);
            keys.Label(i, TString<char>(&digit, 1));
        }
        keys.ShowFrom(kDigitKeys, false);
    } else if (special == 1) {
        LeaveDigits(keys);
    }
}

void KeyboardState(SoftKeyboard& keyboard) {
    WidgetSoftKeyboardBehavior& behavior = keyboard.m_KeyboardBehavior;
    const Keys3 keys(keyboard);
    // Without a press, only the hovered letter gets the hover look, and the texts are refreshed.
    if (!behavior.m_Pressed) {
        if (keyboard.m_HoveredLetter >= 0)
            RenderingSystemWidget::RefreshKey(keyboard, false, keyboard.m_HoveredLetter, 1);
        RenderingSystemWidget::UpdateText(keyboard);
        return;
    }
    // A press acts only on a hovered special key.
    if (!behavior.m_HoveredIsSpecial || keyboard.m_HoveredSpecial < 0)
        return;
    const u32 special = u32(keyboard.m_HoveredSpecial);
    RenderingSystemWidget::RefreshKey(keyboard, true, i32(special), 2);
    // A locked keyboard still shows the pressed look but toggles nothing. m_PressHandled makes a
    // press toggle once, however often this runs while it stays set.
    if (keyboard.m_InputLocked || behavior.m_PressHandled)
        return;
    behavior.m_PressHandled = 1;
    ToggleKey(keys, special);
}

// Sizes, places and shows the sprite of one state.
void ShowStateSprite(AGSprite* sprite, const ImageBox& box, i32 type) {
    if (!sprite)
        return;
    sprite->SetSize(Pixels(box.m_Size.x), Pixels(box.m_Size.y));
    sprite->UpdateVertices();
    sprite->SetPosition(box.m_Position);
    sprite->SetFlags(kLookFlags);
    // A type of -1 keeps the sprite's current render type.
    if (type >= 0 && sprite->m_attribute.PartCount() > 0)
        sprite->m_attribute.m_renderTypes[0] = u32(type);
}

void ButtonState(Button& button, AGCompositeRenderable& composite, const SpriteList* sprites) {
    const i32 type = RenderTypeOfWidget(button);
    const ImageBox box{AGVec2{button.m_Width, button.m_Height}, AGVec2{0.0f, 0.0f}};
    // All four sprites follow the current widget size, so whichever state is swapped in fits.
    for (u32 i = 0; i < 4; ++i)
        ShowStateSprite(At(sprites, i), box, type);
    // Locked input always shows the disabled sprite. A state without a sprite is reported and
    // falls back to default.
    u32 state = button.m_InputLocked ? u32(Button::kDisabled) : button.m_ButtonBehavior.m_VisualState;
    if (!At(sprites, state)) {
        AGReport("this behavior is not initialize in the Button");
        state = Button::kDefault;
    }
    // The member holding any of sprites 0-3 takes the state's sprite.
    Swap(composite, MemberOf(composite, sprites, 0, 4), At(sprites, state));
    RenderingSystemWidget::UpdateText(button);
}

void CheckBoxState(CheckBox& box, AGCompositeRenderable& composite, const SpriteList* sprites) {
    // State is clamped to 0-2. The box shows look state and the mark shows look state+3.
    const u32 state = std::min(box.m_CheckBehavior.m_VisualState, 2u);
    if (!At(sprites, state))
        AGReport("this behavior is not initialize in the Check Box");
    const i32 type = RenderTypeOfWidget(box);
    for (u32 i = 0; i < 6; ++i)
        ShowStateSprite(At(sprites, i), box.m_Check, type);
    const i32 mark = MemberOf(composite, sprites, 3, 3);
    Swap(composite, MemberOf(composite, sprites, 0, 3), At(sprites, state));
    Swap(composite, mark, At(sprites, state + 3));
    // UpdateVisibility then shows the mark only when the box is checked.
    RenderingSystemWidget::UpdateVisibility(box);
    RenderingSystemWidget::UpdateText(box);
}

void SliderButtonState(SliderButton& slider, AGCompositeRenderable& composite, const SpriteList* sprites) {
    // Disabled or locked sliders show 6, 7, 9 and 11.
    u32 shown[4] = {6, 7, 9, 11};
    if (slider.m_Enabled && !slider.m_InputLocked) {
        const u32 state = std::min(slider.m_SliderBehavior.m_VisualState, 5u);
        const u32 part = slider.m_SliderBehavior.m_Part;
        if (!At(sprites, state))
            AGReport("this behavior is not initialize in the SlidderButton");
        // The active part shows the clamped state's sprite. The other part keeps its normal
        // sprite, 0 on the left and 1 on the right.
        shown[0] = part == WidgetSliderButtonBehavior::kLeftPart ? state : 0;
        shown[1] = part == WidgetSliderButtonBehavior::kRightPart ? state : 1;
        shown[2] = 8;
        shown[3] = 10;
    }
    // The left pictures are the even ones below 8, the right ones the odd ones.
    auto family = [&](u32 odd) {
        for (u32 m = 0; m < composite.MemberCount(); ++m)
            for (u32 i = odd; i < 8; i += 2)
                if (composite.GetMember(m) && composite.GetMember(m) == At(sprites, i))
                    return i32(m);
        return -1;
    };
    const i32 places[4] = {family(0), family(1), MemberOf(composite, sprites, 8, 2),
                           MemberOf(composite, sprites, 10, 2)};
    for (u32 i = 0; i < 4; ++i)
        Swap(composite, places[i], At(sprites, shown[i]));
    // The thumb sits on the track at the value's share of the free length.
    const f32 range = slider.m_Maximum - slider.m_Minimum;
    // Example: min 0, max 100, value 25, track at x 10 that is 200 wide, thumb 20 wide gives x =
    // 10 + 0.25*180 = 55. An empty or reversed range puts the thumb at the track's start.
    const f32 share = range > 0.0f ? std::clamp((slider.m_Value - slider.m_Minimum) / range, 0.0f, 1.0f) : 0.0f;
    const AGVec2 at{slider.m_Track.m_Position.x + share * (slider.m_Track.m_Size.x - slider.m_Thumb.m_Size.x),
                    slider.m_Track.m_Position.y};
    // Both thumb sprites are moved, so a later swap shows either one in place.
    for (u32 i : {10u, 11u})
        if (AGSprite* thumb = At(sprites, i))
            thumb->SetPosition(at);
}

void TrackBarState(SliderTrackBar& bar, AGCompositeRenderable& composite, const SpriteList* sprites) {
    // The behaviour state is clamped to 2-3, the enabled thumb looks.
    const u32 state = std::clamp(bar.m_TrackBehavior.m_VisualState, 2u, 3u);
    if (!At(sprites, state))
        AGReport("this behavior is not initialize in the SlidderTrackBar");
    const bool enabled = bar.m_Enabled && !bar.m_InputLocked;
    const i32 track = MemberOf(composite, sprites, 0, 2);
    const i32 thumb = MemberOf(composite, sprites, 2, 3);
    // Enabled shows track 0 and the state's thumb. Otherwise it shows track 1 and thumb 4.
    Swap(composite, track, At(sprites, enabled ? 0 : 1));
    Swap(composite, thumb, At(sprites, enabled ? state : 4));
    // Here m_Value is a pixel offset along the track, not a share of a range.
    const AGVec2 at{bar.m_Track.m_Position.x + bar.m_Value, bar.m_Track.m_Position.y};
    for (u32 i = 2; i < 5; ++i)
        if (AGSprite* sprite = At(sprites, i))
            sprite->SetPosition(at);
}

}  // namespace

bool RenderingSystemWidget::ParseRenderType(const TString<char>& word, i32& type) {
    // Empty gives -1 without a report. An unknown word is reported and leaves type unwritten.
    if (word.Length() == 0) {
        type = -1;
        return false;
    }
    static const char* const kWords[] = {"onlycolor", "diffuse",      "diffusealpha",
                                         "additive",  "simplechrome", "morechrome"};
    TString<char> lower = word;
    lower.ToLower();
    // Matching ignores case, and the word's index in kWords is the type.
    for (i32 i = 0; i < 6; ++i)
        if (lower == kWords[i]) {
            type = i;
            return true;
        }
    AGReport("invalid render type %s", word.c_str());
    return false;
}

TString<char> RenderingSystemWidget::GetFontFileName(const TString<char>& name) {
    // An empty name falls back to "tahoma.fon".
    return name.Length() == 0 ? TString<char>("tahoma.fon") : WithExtension(name, ".fon");
}

TString<char> RenderingSystemWidget::GetTextureFileName(const TString<char>& name) {
    return WithExtension(name, ".png");
}

void RenderingSystemWidget::UpdateVisibility(Widget& widget) {
    const bool visible = widget.Visible;
    if (AGCompositeRenderable* composite = CompositeOf(widget)) {
        // A check box's mark shows only while it is checked, even when the box itself is visible.
        if (widget.IsA(TypeIds::CheckBox)) {
            const i32 mark = MemberOf(*composite, widget.VolatileDatas.GetSprites(), 3, 3);
            if (mark >= 0)
                SetShown(composite->GetMember(u32(mark)), static_cast<CheckBox&>(widget).m_Checked != 0, visible);
        }
        composite->SetVisible(visible);
        return;
    }
    // A widget without a composite is a Panel or ViewPort3D with a layer. A viewport also switches
    // its level component's 3D layer.
    if (AGGraphicLayer* layer = LayerOf(widget)) {
        layer->SetEnabled(visible);
        if (widget.IsA(TypeIds::ViewPort3D))
            if (AGGraphicLayer* level = ViewportLevelLayer(widget))
                level->SetEnabled(visible);
    }
}

// Every member, sprites and texts alike, gets the widget's colour.
void RenderingSystemWidget::UpdateColor(Widget& widget) {
    if (AGCompositeRenderable* composite = CompositeOf(widget))
        for (u32 i = 0; i < composite->MemberCount(); ++i)
            if (AGRenderable* member = composite->GetMember(i))
                member->SetColor(widget.m_Color);
}

void RenderingSystemWidget::UpdateScale(Widget& widget) {
    if (AGCompositeRenderable* composite = CompositeOf(widget)) {
        // Only the two diagonal scale entries of the composite's matrix are written. Its
        // translation and any rotation terms stay as they are.
        composite->Transform().m[0] = widget.m_ScaleX;
        composite->Transform().m[5] = widget.m_ScaleY;
    } else if (AGGraphicLayer* layer = LayerOf(widget)) {
        // Layers are resized instead. Example: width 200 with scale 1.5 gives 300 pixels.
        layer->SetSize(Pixels(widget.m_ScaleX * widget.m_Width), Pixels(widget.m_ScaleY * widget.m_Height));
    }
}

void RenderingSystemWidget::UpdatePosition(Widget& widget) {
    const AGVec3 at{widget.m_X, widget.m_Y, 0.0f};
    if (AGCompositeRenderable* composite = CompositeOf(widget)) {
        composite->SetPosition(at);
    } else if (AGGraphicLayer* layer = LayerOf(widget)) {
        // Each child of the layer is moved to the same position as the layer.
        layer->SetPosition(at);
        for (u32 i = 0; i < layer->ChildCount(); ++i)
            layer->GetChild(i)->SetPosition(at);
    }
}

void RenderingSystemWidget::UpdateSize(Widget& widget) {
    const u32 width = Pixels(widget.m_Width);
    const u32 height = Pixels(widget.m_Height);
    // Only the first sprite of a Button or Image is resized. A Button's other state sprites follow
    // on the next ButtonState; other composite kinds are left alone.
    if (widget.IsA(TypeIds::Button) || widget.IsA(TypeIds::Image)) {
        AGCompositeRenderable* composite = CompositeOf(widget);
        AGRenderable* first = composite ? composite->GetMember(0) : nullptr;
        if (first && first->GetRenderableType() == AGRenderable::kSprite) {
            auto* sprite = static_cast<AGSprite*>(first);
            sprite->SetSize(width, height);
            sprite->UpdateVertices();
        }
    } else if (widget.IsA(TypeIds::ViewPort3D)) {
        // A viewport built without its component's layer leaves that layer alone.
        if (AGGraphicLayer* layer = LayerOf(widget)) {
            layer->SetSize(width, height);
            if (AGGraphicLayer* level = ViewportLevelLayer(widget))
                level->SetSize(width, height);
        }
    }
}

void RenderingSystemWidget::UpdateOpacity(Widget& widget) {
    // A composite takes the chain's effective opacity, while a layer takes the widget's own
    // m_Opacity.
    if (AGCompositeRenderable* composite = CompositeOf(widget))
        composite->SetOpacity(widget.m_EffectiveOpacity);
    else if (AGGraphicLayer* layer = LayerOf(widget))
        layer->SetOpacity(widget.m_Opacity);
}

// Flags only the members present now; members swapped in later by state changes are not flagged
// here.
void RenderingSystemWidget::MarkDim(Widget& widget) {
    if (AGCompositeRenderable* composite = CompositeOf(widget))
        for (u32 i = 0; i < composite->MemberCount(); ++i)
            if (AGRenderable* member = composite->GetMember(i))
                member->SetFlags(AGRenderable::kDim);
}

void RenderingSystemWidget::UpdateText(Widget& widget) {
    // Does nothing before the widget is built.
    if (!CompositeOf(widget))
        return;
    const i32 type = RenderTypeOfWidget(widget);
    if (const TextStyle* style = StyleOf(widget)) {
        // The effect text is refreshed only when it exists, and is placed again at the effect
        // offset. The main text is refreshed last.
        if (At(widget.VolatileDatas.GetTexts(), 1)) {
            RefreshText(widget, 1, *style, style->m_Effect, style->m_EffectColor, type);
            if (AGText* effect = At(widget.VolatileDatas.GetTexts(), 1))
                effect->SetPosition(style->m_EffectOffset);
        }
        RefreshText(widget, 0, *style, style->m_FontName, style->m_Color, type);
        return;
    }
    if (!widget.IsA(TypeIds::SoftKeyboard))
        return;
    auto& keyboard = static_cast<SoftKeyboard&>(widget);
    const Keys3 keys(keyboard);
    // The entry field is relaid only while its text is shown.
    if (AGText* entry = keys.EntryText(); entry && entry->HasFlags(AGRenderable::kShown))
        Relayout(entry, keyboard.GetEnteredText());
    // Letter, layout and space texts are recoloured and get the render type, but they are not laid
    // out again.
    for (u32 key = 0; key < keys.letters + 3; ++key)
        if (AGText* text = keys.Text(key)) {
            SetRenderableColor(keyboard.m_TextStyle.m_Color.c_str(), text);
            if (type >= 0 && text->m_attribute.PartCount() > 0)
                text->m_attribute.m_renderTypes[0] = u32(type);
        }
}

void RenderingSystemWidget::SetSoftKeysVisible(u32 group, Widget& widget, bool visible) {
    if (!widget.IsA(TypeIds::SoftKeyboard) || !CompositeOf(widget))
        return;
    const Keys3 keys(static_cast<SoftKeyboard&>(widget));
    // Group 6 switches every letter key. Groups 0-2 switch letters+group. Groups 3-5 act only when
    // Look finds that key's first look sprite.
    if (group == 6)
        keys.ShowFrom(0, visible);
    else if (group < 3 || (group < 6 && keys.Look(keys.letters + group, 0)))
        keys.Show(keys.letters + group, visible);
}

void RenderingSystemWidget::SetImage(Widget& widget, const TString<char>& image) {
    AGCompositeRenderable* composite = CompositeOf(widget);
    AGRenderable* first = composite ? composite->GetMember(0) : nullptr;
    if (!first || first->GetRenderableType() != AGRenderable::kSprite)
        return;
    // Example: a path ending "Btn.tga" becomes "btn.png", and cutting the last four characters
    // gives "btn.mat". Only a first member that is a sprite is changed.
    TString<char> texture = GetTextureFileName(Bridge::FileSystem::GetFilePath(Bridge::FILE_WIDGET_DATA, image));
    TString<char> material(texture.c_str(), texture.Length() - 4);
    material += ".mat";
    static_cast<AGSprite*>(first)->SetMaterial(material.c_str());
}

namespace {

// Replaces sprite i of the widget's list; a drawn sprite is taken out of its composite and
// layer first and its place goes to the new one.
void ReloadSprite(Widget& widget, u32 index, const TString<char>& image, const ImageBox& box) {
    SpriteList* sprites = widget.VolatileDatas.GetSprites();
    AGCompositeRenderable* composite = CompositeOf(widget);
    if (!sprites || !composite || index >= sprites->size())
        return;
    AGSprite* old = (*sprites)[index];
    // A member is looked up only for an existing sprite, so a sprite that never loaded is just
    // created, not placed in the composite.
    const i32 member = old ? MemberOf(*composite, sprites, index, 1) : -1;
    // The old sprite's look flags carry over, so a hidden state sprite stays hidden after the
    // reload.
    const u32 flags = old ? old->m_flags & kLookFlags : 0;
    if (member >= 0) {
        if (AGGraphicLayer* layer = composite->GetLayer())
            layer->RemoveRenderable(old);
        composite->DetachRenderable(old);
    }
    RenderingSystemWidget::CreateWidgetSprite((*sprites)[index], image, box.m_Size,
                                              AGVec3{box.m_Position.x, box.m_Position.y, 0.0f}, widget.m_RenderType,
                                              widget.m_DrawOrder);
    if (member >= 0 && (*sprites)[index]) {
        (*sprites)[index]->ClearFlags(kLookFlags);
        (*sprites)[index]->SetFlags(flags);
        composite->ReplaceRenderable(u32(member), (*sprites)[index]);
    }
}

}  // namespace

void RenderingSystemWidget::LoadButtonImage(Button& button, u32 state) {
    // States above kDisabled are reported and ignored.
    if (state > Button::kDisabled) {
        AGReport("this behavior does not exist");
        return;
    }
    // The drawn sprite first takes the default image's material. After the state's sprite is
    // reloaded, UpdateBehaviorState swaps in the current state.
    SetImage(button, button.m_Images[Button::kDefault]);
    ReloadSprite(button, state, button.m_Images[state],
                 ImageBox{AGVec2{button.m_Width, button.m_Height}, AGVec2{0.0f, 0.0f}});
    UpdateBehaviorState(button);
}

void RenderingSystemWidget::LoadCheckBoxImage(CheckBox& box, u32 state, bool checked) {
    // States above 2 are ignored without a report.
    if (state > 2)
        return;
    // The checked look lives at state+3 in the list.
    const u32 index = checked ? state + 3 : state;
    ReloadSprite(box, index, box.m_Images[index], box.m_Check);
}

f32 RenderingSystemWidget::GetTextWidth(Widget& widget) {
    if (!CompositeOf(widget)) {
        AGReport("this widget has not been initialized");
        return 0.0f;
    }
    // Only the styled kinds have a main text to measure. Other kinds are reported and give 0.
    AGText* text = StyleOf(widget) ? At(widget.VolatileDatas.GetTexts(), 0) : nullptr;
    if (!text) {
        AGReport("this type of widget does not have text inside");
        return 0.0f;
    }
    return text->MeasureText(text->GetString());
}

void RenderingSystemWidget::ScaleChildren(Panel& panel, const AGVec2& ratio) {
    // Goes through the setters, so each child's own hooks run. Only direct children are scaled.
    for (Widget* child : panel.m_Children) {
        child->SetWidth(child->m_Width * ratio.x);
        child->SetHeight(child->m_Height * ratio.y);
        child->SetPositionXY(child->m_X * ratio.x, child->m_Y * ratio.y);
    }
}

void RenderingSystemWidget::UpdateBehaviorState(Widget& widget) {
    AGCompositeRenderable* composite = CompositeOf(widget);
    // Hidden or unbuilt widgets keep their current look.
    if (!widget.Visible || !composite)
        return;
    const SpriteList* sprites = widget.VolatileDatas.GetSprites();
    if (widget.IsA(TypeIds::Button)) {
        ButtonState(static_cast<Button&>(widget), *composite, sprites);
    } else if (widget.IsA(TypeIds::ResizableWindow)) {
        // A ResizableWindow is laid out again at its drawn size and all nine pieces are shown.
        LayoutResizableWindowDrawn(static_cast<ResizableWindow&>(widget));
        for (u32 i = 0; i < 9; ++i)
            SetShown(At(sprites, i), true, widget.Visible);
    } else if (widget.IsA(TypeIds::CheckBox)) {
        CheckBoxState(static_cast<CheckBox&>(widget), *composite, sprites);
    } else if (widget.IsA(TypeIds::SliderButton)) {
        SliderButtonState(static_cast<SliderButton&>(widget), *composite, sprites);
    } else if (widget.IsA(TypeIds::SliderTrackBar)) {
        TrackBarState(static_cast<SliderTrackBar&>(widget), *composite, sprites);
    } else if (widget.IsA(TypeIds::SoftKeyboard)) {
        KeyboardState(static_cast<SoftKeyboard&>(widget));
    } else {
        UpdateSpecialState(widget);
    }
}

AGRenderable* RenderingSystemWidget::GetRenderable(Widget& widget) {
    AGCompositeRenderable* composite = CompositeOf(widget);
    // The first member is the drawn sprite for Image, Button, CheckBox and the sliders, and the
    // first piece for a ResizableWindow.
    return composite ? composite->GetMember(0) : nullptr;
}

void RenderingSystemWidget::RefreshKey(Widget& widget, bool special, i32 index, u32 look) {
    AGCompositeRenderable* composite = CompositeOf(widget);
    // A negative index or a look above 2 is ignored.
    if (!composite || !widget.IsA(TypeIds::SoftKeyboard) || index < 0 || look > 2)
        return;
    const Keys3 keys(static_cast<SoftKeyboard&>(widget));
    const u32 key = special ? keys.letters + u32(index) : u32(index);
    // Specials run letters+0 to letters+3. Letter indexes at or past the letter count are ignored.
    if (key >= keys.letters + 4 || (!special && key >= keys.letters))
        return;
    // The member holding any of the key's three looks takes the requested one.
    Swap(*composite, MemberOf(*composite, keys.sprites, 3 * key, 3), keys.Look(key, look));
}

}  // namespace GameServices::Widget
