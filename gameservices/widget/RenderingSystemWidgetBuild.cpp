// The renderable builders: the tree walk and one builder per widget kind.
#include <algorithm>
#include <cmath>

#include "engine/core/AGDirectory.h"
#include "engine/core/AGLog.h"
#include "engine/core/AGResourceManager.h"
#include "engine/graphics/AGResourceHolds.h"
#include "gameservices/bridge/LocalizationTables.h"
#include "gameservices/widget/RenderingSystemWidget.h"
#include "gameservices/widget/SoftKeyboard.h"
#include "gameservices/widget/WidgetClasses.h"
#include "gameservices/widget/WidgetRenderData.h"

namespace GameServices::Widget {

using namespace Render;

namespace {

// A new instance of the sprite file, or null when no mounted package holds it.
AGSprite* NewSprite(const TString<char>& fileName) {
    // The file name is hashed with CRC32 to get the resource id. No instance is created unless the
    // sprite provider exists and a mounted package holds that id.
    const u32 id = Crc32Hash(fileName.c_str());
    AGBaseProvider* provider = AGProviderOf(TypeKey::Sprite);
    if (!provider || !AGDirectory::FindHolder(id))
        return nullptr;
    AGResource* made = CreateResourceInstance(provider, id, 0, false);
    // Without the graphics start-up the provider makes placeholders that are no sprites.
    auto* sprite = dynamic_cast<AGSprite*>(made);
    // A non-sprite result is handed back to the provider, so the caller gets null, the same as for
    // a missing file.
    if (made && !sprite)
        provider->Release(made);
    return sprite;
}

// A negative type means the widget's word was empty or unknown, and it leaves the renderable
// unchanged. On a sprite, types up to AGSprite::kBlendAdditive also become its blend mode. Any
// type also becomes the render type of the first attribute part, when there is one.
void ApplyRenderType(AGRenderable* r, i32 type) {
    if (!r || type < 0)
        return;
    if (r->GetRenderableType() == AGRenderable::kSprite && type <= i32(AGSprite::kBlendAdditive))
        static_cast<AGSprite*>(r)->SetBlendMode(u32(type));
    if (r->m_attribute.PartCount() > 0)
        r->m_attribute.m_renderTypes[0] = u32(type);
}

// Gives -1 for an empty or unknown word: ParseRenderType does not write the type on an unknown
// word, so the initial -1 stays.
i32 RenderTypeOf(const Widget& widget) {
    i32 type = -1;
    RenderingSystemWidget::ParseRenderType(widget.m_RenderType, type);
    return type;
}

// A widget that already holds a composite is only reported, and the new composite replaces it in
// kDATA_COMPOSITERENDERABLE. The builders then add members in the index order that the header's
// contracts list, and the hooks rely on that order.
AGCompositeRenderable* BeginComposite(Widget& widget) {
    if (CompositeOf(widget))
        AGReport("!!!!");
    auto* composite = new AGCompositeRenderable();
    widget.VolatileDatas.Set(Keys::kDATA_COMPOSITERENDERABLE, composite);
    return composite;
}

// Called after every member is added. It uses the widget's local position and its own m_Opacity,
// not the effective one.
void FinishComposite(Widget& widget, AGCompositeRenderable& composite) {
    composite.SetPosition(AGVec3{widget.m_X, widget.m_Y, 0.0f});
    composite.SetOpacity(widget.m_Opacity);
    composite.SetVisible(widget.Visible);
}

// The list starts as count null slots, stored under the key, so the builders can fill entries by
// index.
template <typename List>
List* NewList(Widget& widget, u32 key, size_t count) {
    auto* list = new List();
    list->assign(count, nullptr);
    widget.VolatileDatas.Set(key, list);
    return list;
}

// Fills slot index with the image's sprite in the box. The widget's render-type word and its draw
// order (used as the sort key) come along.
void MakeSprite(SpriteList& sprites, u32 index, const TString<char>& image, const ImageBox& box, const Widget& widget) {
    RenderingSystemWidget::CreateWidgetSprite(sprites[index], image, box.m_Size,
                                              AGVec3{box.m_Position.x, box.m_Position.y, 0.0f}, widget.m_RenderType,
                                              widget.m_DrawOrder);
}

// Returns null without a font provider. Otherwise it loads the font, or reuses it, by the hash of
// its file name, and an empty name falls back to GetFontFileName's default.
AGFont* LoadFont(const TString<char>& fontName) {
    AGBaseProvider* provider = AGProviderOf(TypeKey::Font);
    if (!provider)
        return nullptr;
    const TString<char> file = RenderingSystemWidget::GetFontFileName(fontName);
    return GetOrLoadResourceAs<AGFont>(provider, Crc32Hash(file.c_str()));
}

// Shows the localized string of the style's id, or the style's literal text when there is none.
TString<char> ShownText(const TextStyle& style) {
    return Bridge::GetLocalizedTextOr(style.m_StringId, style.m_Text);
}

// The effect text (text 1) first, so that the main text (text 0) draws over it.
void BuildTexts(Widget& widget, const TextStyle& style, AGCompositeRenderable& composite, bool effect,
                const AGVec2& mainOffset) {
    // With an effect there are two texts: slot 1 holds the effect and slot 0 the main text.
    const size_t count = effect ? 2 : 1;
    TextList* texts = NewList<TextList>(widget, Keys::kDATA_TEXTS, count);
    FontList* fonts = NewList<FontList>(widget, Keys::kDATA_FONTS, count);
    const TString<char> text = ShownText(style);
    const i32 type = RenderTypeOf(widget);
    // Each text's font is stored at the same index as the text. Both texts share the widget's box
    // and the style's size and alignment; only the font, colour and offset differ. A text that
    // fails to create stays null and is not added to the composite.
    auto make = [&](u32 index, const TString<char>& font, const TString<char>& color, const AGVec2& at) {
        (*fonts)[index] = LoadFont(font);
        RenderingSystemWidget::CreateWidgetText((*texts)[index], (*fonts)[index], widget.m_Width, widget.m_Height,
                                                style.m_VerticalAlignment, style.m_HorizontalAlignment, text,
                                                style.m_Size, style.m_SpaceWidth, style.m_OffsetBetweenCharacter, color,
                                                type);
        if (AGText* made = (*texts)[index]) {
            made->SetPosition(at);
            composite.AddRenderable(made);
        }
    };
    if (effect)
        make(1, style.m_Effect, style.m_EffectColor, style.m_EffectOffset);
    make(0, style.m_FontName, style.m_Color, mainOffset);
}

}  // namespace

// Example: "Menu.Bg.PNG" gives "menu.spt" with firstDot and "menu.bg.spt" without it. ".png" gives
// ".png.spt" either way, because both scans skip index 0.
TString<char> RenderingSystemWidget::GetSpriteFileName(const TString<char>& image, bool firstDot) {
    const char* text = image.c_str();
    u32 end = image.Length();
    if (firstDot) {
        for (u32 i = 1; i < image.Length(); ++i)
            if (text[i] == '.') {
                end = i;
                break;
            }
    } else {
        // Counts down from Length-1 to 1, so the first match is the last '.' after the first
        // character.
        for (u32 i = image.Length(); i-- > 1;)
            if (text[i] == '.') {
                end = i;
                break;
            }
    }
    TString<char> name(text, end);
    name += ".spt";
    name.ToLower();
    return name;
}

void RenderingSystemWidget::CreateWidgetSprite(AGSprite*& slot, const TString<char>& image, const AGVec2& size,
                                               const AGVec3& position, const TString<char>& renderType, u32 depth) {
    // Always uses the last-dot rule; only BuildImage uses the first-dot one.
    const TString<char> file = RenderingSystemWidget::GetSpriteFileName(image, false);
    // The old sprite is given back before the new one is made, so the slot never holds two. On a
    // missing file it ends as null.
    GiveBack(TypeKey::Sprite, slot);
    slot = NewSprite(file);
    if (!slot)
        return;
    // The size is rounded to whole pixels, and the vertices are rebuilt after the size is set, so
    // the drawn quad matches it.
    slot->SetSize(Pixels(size.x), Pixels(size.y));
    slot->UpdateVertices();
    slot->SetPosition(AGVec2{position.x, position.y});
    slot->SetFlags(kLookFlags);
    slot->m_sortKey = f32(depth);
    // An empty or unknown word leaves the sprite's own render type.
    i32 type = -1;
    if (ParseRenderType(renderType, type))
        ApplyRenderType(slot, type);
}

void RenderingSystemWidget::CreateWidgetText(AGText*& slot, AGFont* font, f32 boxWidth, f32 boxHeight, u32 vAlign,
                                             u32 hAlign, const TString<char>& text, u32 size, u32 spaceWidth,
                                             i32 charOffset, const TString<char>& color, i32 renderType) {
    // Like CreateWidgetSprite, the slot's previous text is given back first.
    GiveBack(TypeKey::Text, slot);
    slot = Bridge::RenderingSystem::CreateResourceAs<AGText>(TypeKey::Text);
    if (!slot)
        return;
    slot->SetFont(font);
    slot->SetBox(0.0f, 0.0f, boxWidth, boxHeight);
    // Example: size 24 with a font header value of 16 gives scale 1.5. Size 0, or a missing font,
    // gives 1.
    const u32 fontSize = font ? font->GetHeaderValue(0) : 0;
    const f32 scale = size > 0 && fontSize > 0 ? f32(size) / f32(fontSize) : 1.0f;
    slot->SetScale(AGVec2{scale, scale});
    slot->SetAlignment(hAlign, vAlign);
    slot->SetSpaceWidth(spaceWidth);
    slot->SetLetterSpacing(charOffset);
    // Font, box, scale, alignment and spacing are all set before Layout, so the layout uses them.
    // Colour and flags come after.
    slot->Layout(text);
    SetRenderableColor(color.c_str(), slot);
    slot->SetFlags(kLookFlags);
    ApplyRenderType(slot, renderType);
}

void RenderingSystemWidget::BuildWidgetTree(Panel& panel) {
    // A panel that already has a layer is reported, and that layer is deleted before the new one
    // of the panel's size is made at its position.
    if (AGGraphicLayer* old = LayerOf(panel)) {
        AGReport("!!!!");
        DeleteLayer(old);
    }
    panel.VolatileDatas.Set(
        Keys::kDATA_LAYER, NewLayer(Pixels(panel.m_Width), Pixels(panel.m_Height), AGVec3{panel.m_X, panel.m_Y, 0.0f}));

    using Builder = void (*)(Widget&);
    // Each child is checked with IsA in table order and the first match builds it. A widget that
    // is several of these kinds is built by the earliest entry.
    static const std::pair<u32, Builder> kBuilders[] = {
        {TypeIds::Button, BuildButton},
        {TypeIds::Image, BuildImage},
        {TypeIds::CheckBox, BuildCheckBox},
        {TypeIds::SliderButton, BuildSliderButton},
        {TypeIds::SliderTrackBar, BuildSliderTrackBar},
        {TypeIds::Label, BuildLabel},
        {TypeIds::ScrollText, BuildScrollText},
        {TypeIds::Emitter3D, BuildEmitter3D},
        {TypeIds::ResizableWindow, BuildResizableWindow},
        {TypeIds::Video, BuildVideo},
        {TypeIds::SoftKeyboard, BuildSoftKeyboard},
        {TypeIds::ViewPort3D, BuildViewPort3D},
    };
    // The loop runs over a copy, so changes to m_Children made while building do not disturb it.
    const std::vector<Widget*> children = panel.m_Children;
    for (Widget* child : children) {
        bool built = false;
        for (const auto& [type, build] : kBuilders)
            if (child->IsA(type)) {
                build(*child);
                built = true;
                break;
            }
        // A matched child is done. An unmatched child that is not a Panel gets no renderables.
        // Panels recurse.
        if (built || !child->IsA(TypeIds::Panel))
            continue;
        auto& inner = *static_cast<Panel*>(child);
        // A resizable panel whose only child is a Panel stretches that content to its own size and
        // scales the grandchildren. Example: content 200x100 inside 400x100 gives ratio (2, 1), so
        // a child at x 10 with width 50 becomes x 20 with width 100.
        if (inner.m_Resizable && inner.m_Children.size() == 1 && inner.m_Children[0]->IsA(TypeIds::Panel)) {
            auto& content = *static_cast<Panel*>(inner.m_Children[0]);
            const f32 w0 = content.m_Width;
            const f32 h0 = content.m_Height;
            content.SetWidth(inner.m_Width);
            content.SetHeight(inner.m_Height);
            // A content panel without a size is not stretched.
            ScaleChildren(content,
                          AGVec2{w0 != 0.0f ? inner.m_Width / w0 : 1.0f, h0 != 0.0f ? inner.m_Height / h0 : 1.0f});
        }
        // Every nested Panel gets its own layer through this recursion.
        BuildWidgetTree(inner);
    }
}

// Builds no lists and no composite when the name is empty or the file is missing, so every hook
// then does nothing for this image.
void RenderingSystemWidget::BuildImage(Widget& widget) {
    auto& image = static_cast<Image&>(widget);
    if (image.m_ImageName.Length() == 0) {
        AGReport("no sprite is explicitely specified in image definition! Check your .xaml file.");
        return;
    }
    // Images cut the name at the first '.', unlike every other kind.
    AGSprite* sprite = NewSprite(RenderingSystemWidget::GetSpriteFileName(image.m_ImageName, true));
    if (!sprite) {
        AGReport("This sprite doesn't exist!");
        return;
    }
    // The sprite sits at the composite's origin at the widget's size. The composite carries the
    // widget's position.
    sprite->SetPosition(AGVec2{0.0f, 0.0f});
    sprite->SetFlags(kLookFlags);
    ApplyRenderType(sprite, RenderTypeOf(widget));
    sprite->SetSize(Pixels(widget.m_Width), Pixels(widget.m_Height));
    sprite->UpdateVertices();
    AGCompositeRenderable* composite = BeginComposite(widget);
    composite->AddRenderable(sprite);
    FinishComposite(widget, *composite);
}

void RenderingSystemWidget::BuildLabel(Widget& widget) {
    auto& label = static_cast<Label&>(widget);
    AGCompositeRenderable* composite = BeginComposite(widget);
    // A Label gets an effect text only when the effect font name is longer than one character.
    // Button and CheckBox need just one character.
    BuildTexts(widget, label.m_TextStyle, *composite, label.m_TextStyle.m_Effect.Length() > 1, AGVec2{0.0f, 0.0f});
    FinishComposite(widget, *composite);
}

void RenderingSystemWidget::BuildButton(Widget& widget) {
    auto& button = static_cast<Button&>(widget);
    AGCompositeRenderable* composite = BeginComposite(widget);
    // Four state sprites at the widget's size. Only sprite 0 (default) joins the composite;
    // UpdateBehaviorState swaps the member to the current state's sprite.
    SpriteList* sprites = NewList<SpriteList>(widget, Keys::kDATA_SPRITES, 4);
    const ImageBox box{AGVec2{widget.m_Width, widget.m_Height}, AGVec2{0.0f, 0.0f}};
    for (u32 i = 0; i < 4; ++i)
        MakeSprite(*sprites, i, button.m_Images[i], box, widget);
    composite->AddRenderable((*sprites)[0]);
    BuildTexts(widget, button.m_TextStyle, *composite, button.m_TextStyle.m_Effect.Length() > 0, AGVec2{0.0f, 0.0f});
    FinishComposite(widget, *composite);
}

void RenderingSystemWidget::BuildCheckBox(Widget& widget) {
    auto& box = static_cast<CheckBox&>(widget);
    AGCompositeRenderable* composite = BeginComposite(widget);
    // Six sprites, all in the m_Check box: 0-2 are the box looks and 3-5 the mark looks.
    SpriteList* sprites = NewList<SpriteList>(widget, Keys::kDATA_SPRITES, 6);
    for (u32 i = 0; i < 6; ++i)
        MakeSprite(*sprites, i, box.m_Images[i], box.m_Check, widget);
    composite->AddRenderable((*sprites)[0]);
    composite->AddRenderable((*sprites)[3]);
    // A new check box shows unchecked.
    SetShown((*sprites)[3], false, false);
    // The texts are moved right by m_TextOffset so that they clear the box.
    BuildTexts(widget, box.m_TextStyle, *composite, box.m_TextStyle.m_Effect.Length() > 0,
               AGVec2{f32(box.m_TextOffset), 0.0f});
    // Unlike FinishComposite, visibility is set only when the widget is hidden.
    composite->SetPosition(AGVec3{widget.m_X, widget.m_Y, 0.0f});
    composite->SetOpacity(widget.m_Opacity);
    if (!widget.Visible)
        composite->SetVisible(false);
}

void RenderingSystemWidget::BuildSliderButton(Widget& widget) {
    auto& slider = static_cast<SliderButton&>(widget);
    AGCompositeRenderable* composite = BeginComposite(widget);
    // Each sprite gets its own box from BoxOf(i). Only 0, 1, 8 and 10 join the composite; the rest
    // are swapped in by state.
    SpriteList* sprites = NewList<SpriteList>(widget, Keys::kDATA_SPRITES, SliderButton::kImageCount);
    for (u32 i = 0; i < SliderButton::kImageCount; ++i)
        MakeSprite(*sprites, i, slider.m_Images[i], slider.BoxOf(i), widget);
    for (u32 i : {0u, 1u, 8u, 10u})
        composite->AddRenderable((*sprites)[i]);
    FinishComposite(widget, *composite);
}

void RenderingSystemWidget::BuildSliderTrackBar(Widget& widget) {
    auto& bar = static_cast<SliderTrackBar&>(widget);
    AGCompositeRenderable* composite = BeginComposite(widget);
    SpriteList* sprites = NewList<SpriteList>(widget, Keys::kDATA_SPRITES, SliderTrackBar::kImageCount);
    for (u32 i = 0; i < SliderTrackBar::kImageCount; ++i)
        MakeSprite(*sprites, i, bar.m_Images[i], i < 2 ? bar.m_Track : bar.m_Thumb, widget);
    composite->AddRenderable((*sprites)[0]);
    composite->AddRenderable((*sprites)[2]);
    FinishComposite(widget, *composite);
}

void RenderingSystemWidget::BuildResizableWindow(Widget& widget) {
    auto& window = static_cast<ResizableWindow&>(widget);
    AGCompositeRenderable* composite = BeginComposite(widget);
    SpriteList* sprites = NewList<SpriteList>(widget, Keys::kDATA_SPRITES, 9);
    for (u32 i = 0; i < 9; ++i) {
        // The sprites are made with an empty box, and LayoutResizableWindow below sizes and places
        // them.
        MakeSprite(*sprites, i, window.m_Parts[i], ImageBox{}, widget);
        composite->AddRenderable((*sprites)[i]);
    }
    LayoutResizableWindow(window, widget.m_Width, widget.m_Height);
    FinishComposite(widget, *composite);
}

void RenderingSystemWidget::LayoutResizableWindow(ResizableWindow& window, f32 width, f32 height) {
    const SpriteList* sprites = window.VolatileDatas.GetSprites();
    // Example: width 300, border 0.1 and centre 0.8 give bw 30 and cw 240, so the corners are 30
    // wide at x 0 and 270. The drawn width is 2*bw+cw, so fractions that do not sum to 1 leave
    // gaps or overlaps.
    const f32 cw = std::trunc(window.m_CenterSize.x * width);
    const f32 ch = std::trunc(window.m_CenterSize.y * height);
    const f32 bw = std::trunc(window.m_BorderSize.x * width);
    const f32 bh = std::trunc(window.m_BorderSize.y * height);
    // Size and place of each piece: centre, four corners, four edges.
    const f32 pieces[9][4] = {
        {cw, ch, bw, bh},           {bw, bh, 0.0f, 0.0f},    {bw, bh, 0.0f, bh + ch},
        {bw, bh, bw + cw, bh + ch}, {bw, bh, bw + cw, 0.0f}, {cw, bh, bw, 0.0f},
        {bw, ch, 0.0f, bh},         {cw, bh, bw, bh + ch},   {bw, ch, bw + cw, bh},
    };
    const i32 type = RenderTypeOf(window);
    for (u32 i = 0; i < 9; ++i) {
        // A piece whose sprite failed to load is skipped, and the others are still laid out.
        AGSprite* sprite = At(sprites, i);
        if (!sprite)
            continue;
        sprite->SetSize(Pixels(pieces[i][0]), Pixels(pieces[i][1]));
        sprite->UpdateVertices();
        sprite->SetPosition(AGVec2{pieces[i][2], pieces[i][3]});
        ApplyRenderType(sprite, type);
    }
}

void RenderingSystemWidget::BuildSoftKeyboard(Widget& widget) {
    auto& keyboard = static_cast<SoftKeyboard&>(widget);
    const TextStyle& style = keyboard.m_TextStyle;
    AGCompositeRenderable* composite = BeginComposite(widget);
    // All three lists start empty and grow in key order. Key k's looks land at sprites 3k to 3k+2
    // and its text at k, the layout that Keys3 in the hooks reads back.
    SpriteList* sprites = NewList<SpriteList>(widget, Keys::kDATA_SPRITES, 0);
    TextList* texts = NewList<TextList>(widget, Keys::kDATA_TEXTS, 0);
    FontList* fonts = NewList<FontList>(widget, Keys::kDATA_FONTS, 0);
    AGFont* font = LoadFont(style.m_FontName);
    fonts->push_back(font);
    const i32 type = RenderTypeOf(widget);
    const f32 sx = WindowXScale();
    const f32 sy = WindowYScale();

    // Three look sprites at the box, the normal one drawn; then the key's record.
    auto looks = [&](const TString<char>* images, const ImageBox& box) {
        for (u32 look = 0; look < 3; ++look) {
            // The slot is pushed first, so MakeSprite can fill it by its index.
            sprites->push_back(nullptr);
            MakeSprite(*sprites, u32(sprites->size() - 1), images[look], box, widget);
        }
        // Of the three looks just pushed, only look 0 (normal) is drawn; RefreshKey swaps in the
        // others.
        composite->AddRenderable((*sprites)[sprites->size() - 3]);
    };
    auto label = [&](const TString<char>& text, const ImageBox& box, u32 size, u32 vAlign, u32 hAlign) {
        texts->push_back(nullptr);
        AGText*& slot = texts->back();
        // Every key text shares the one font, with space width 6 and letter spacing 0, so the font
        // list holds only that font.
        CreateWidgetText(slot, font, box.m_Size.x, box.m_Size.y, vAlign, hAlign, text, size, 6, 0, style.m_Color, type);
        if (slot) {
            slot->SetPosition(box.m_Position);
            composite->AddRenderable(slot);
        }
    };
    // Hit boxes are scaled to the device. maxX and maxY receive the scaled size, not the far
    // corner. Example: a box at x 100, 40 wide, under x scale 1.5 gives x 150 and maxX 60.
    auto record = [&](const ImageBox& box, u32 value) {
        SoftKey key;
        key.x = box.m_Position.x * sx;
        key.y = box.m_Position.y * sy;
        key.maxX = box.m_Size.x * sx;
        key.maxY = box.m_Size.y * sy;
        key.value = value;
        return key;
    };

    // The records are cleared so that a rebuild does not append a second set.
    keyboard.m_Letters.clear();
    keyboard.m_Specials.clear();
    // Rows beyond the shorter of the two lists are ignored.
    const size_t rows = std::min(keyboard.m_RowPositions.size(), keyboard.m_RowKeys.size());
    u32 index = 0;
    for (size_t r = 0; r < rows; ++r) {
        f32 x = keyboard.m_RowPositions[r].x;
        const f32 y = keyboard.m_RowPositions[r].y;
        // index runs on across rows, so letter key i shows character i of m_QwertyChars.
        for (u32 k = 0; k < keyboard.m_RowKeys[r]; ++k, ++index) {
            const ImageBox box{keyboard.m_KeySize, AGVec2{x, y}};
            looks(keyboard.m_KeyImages, box);
            // Keys past the end of the letters have no label.
            const TString<char>& chars = keyboard.m_QwertyChars;
            const TString<char> letter =
                index < chars.Length() ? TString<char>(chars.c_str() + index, 1) : TString<char>();
            // A negative key text size is clamped to 0, which CreateWidgetText treats as scale 1.
            label(letter, box, u32(std::max(0, keyboard.m_TextKeySize)), 1, 1);
            keyboard.m_Letters.push_back(record(box, 0));
            // Example: x 10 with key width 40.5 and spacing 4 puts the next key at 54.
            x = std::trunc(x + keyboard.m_KeySize.x + keyboard.m_KeySpacing);
        }
    }
    // The specials follow in fixed order with values 0-3: layout toggle, digits, space, backspace.
    // Keys3 finds them at letters+0 to letters+3.
    looks(keyboard.m_SpecialImages, keyboard.m_SpecialQwerty);
    label(keyboard.m_TextSpecialAbcde, keyboard.m_SpecialQwerty, keyboard.m_TextSpecialSizeQwerty, 1, 1);
    keyboard.m_Specials.push_back(record(keyboard.m_SpecialQwerty, 0));
    looks(keyboard.m_SpecialImages, keyboard.m_Special12345);
    label(keyboard.m_TextSpecial12345, keyboard.m_Special12345, keyboard.m_TextSpecialSize12345, 1, 1);
    keyboard.m_Specials.push_back(record(keyboard.m_Special12345, 1));
    looks(keyboard.m_SpaceImages, keyboard.m_Space);
    label(Bridge::GetLocalizedTextOr(keyboard.m_SpaceStringId, keyboard.m_SpaceText), keyboard.m_Space,
          Pixels(keyboard.m_TextSpaceSize), 1, 1);
    keyboard.m_Specials.push_back(record(keyboard.m_Space, 2));
    looks(keyboard.m_SpecialImages, keyboard.m_BackSpace);
    // Backspace takes an icon sprite instead of a text. That puts one extra sprite after its looks
    // and makes the entry field's text follow the space text directly.
    sprites->push_back(nullptr);
    MakeSprite(*sprites, u32(sprites->size() - 1), keyboard.m_BackSpaceIcon, keyboard.m_BackSpace, widget);
    composite->AddRenderable(sprites->back());
    keyboard.m_Specials.push_back(record(keyboard.m_BackSpace, 3));
    sprites->push_back(nullptr);
    MakeSprite(*sprites, u32(sprites->size() - 1), keyboard.m_EntryImage, keyboard.m_Entry, widget);
    composite->AddRenderable(sprites->back());
    // The typed text keeps clear of the field's rounded border on either side.
    constexpr f32 kEntryMargin = 12.0f;
    // Example: a field 200 wide gets a margin of 12 and an inner width of 176. One 40 wide gets a
    // quarter, 10, and an inner width of 20.
    const f32 margin = std::min(kEntryMargin, 0.25f * keyboard.m_Entry.m_Size.x);
    const ImageBox inner{AGVec2{keyboard.m_Entry.m_Size.x - 2.0f * margin, keyboard.m_Entry.m_Size.y},
                         AGVec2{keyboard.m_Entry.m_Position.x + margin, keyboard.m_Entry.m_Position.y}};
    // Unlike the keys, which are centred with (1, 1), the entry text follows the style's
    // alignment.
    label(keyboard.m_EntryText, inner, Pixels(keyboard.m_TextEntrySize), style.m_VerticalAlignment,
          style.m_HorizontalAlignment);
    FinishComposite(widget, *composite);
}

}  // namespace GameServices::Widget
