// The scroll text, emitter and video renderables: their builders, the scroll step and the
// emitter state, and what their release gives back beyond the common lists.
#include <algorithm>

#include "engine/core/AGDirectory.h"
#include "engine/core/AGLog.h"
#include "engine/core/AGResourceManager.h"
#include "engine/core/AGVideoPlayer.h"
#include "engine/graphics/AGEmitter.h"
#include "engine/graphics/AGMaterial.h"
#include "engine/graphics/AGResourceHolds.h"
#include "engine/graphics/AGTextureSlot.h"
#include "gameservices/bridge/systems/VideoProcessingSystem.h"
#include "gameservices/entities/Set.h"
#include "gameservices/entities/VideoAsset.h"
#include "gameservices/game/GameFlowServices.h"
#include "gameservices/widget/RenderingSystemWidget.h"
#include "gameservices/widget/WidgetClasses.h"
#include "gameservices/widget/WidgetRenderData.h"

namespace GameServices::Widget {

using namespace Render;

namespace {

// Gives null when there is no current game, so callers must handle a missing level.
Entities::Set* RunningLevel() {
    KorvoGame::ICurrentGame* game = KorvoGame::ICurrentGame::Get();
    return game ? game->GetCurrentLevel() : nullptr;
}

// Gives null when no player object exists; callers then skip stopping the player and texture
// sharing.
AGVideoPlayerImpl* VideoPlayer() {
    AGVideoPlayer* player = AGVideoPlayer::Get();
    return player ? player->GetImpl() : nullptr;
}

// Looks the font up by the CRC32 of its file name, loading it if needed, and gives null without a
// font provider; both the normal and the special scroll fonts go through here.
AGFont* LoadSpecialFont(const TString<char>& name) {
    AGBaseProvider* provider = AGProviderOf(TypeKey::Font);
    if (!provider)
        return nullptr;
    const TString<char> file = RenderingSystemWidget::GetFontFileName(name);
    return GetOrLoadResourceAs<AGFont>(provider, Crc32Hash(file.c_str()));
}

// A widget that already holds a composite is reported, yet a new composite is still made and
// stored under the same key.
AGCompositeRenderable* NewComposite(Widget& widget) {
    if (CompositeOf(widget))
        AGReport("!!!!");
    auto* composite = new AGCompositeRenderable();
    widget.VolatileDatas.Set(Keys::kDATA_COMPOSITERENDERABLE, composite);
    return composite;
}

// Takes the renderable out of the composite and its layer.
void Detach(AGCompositeRenderable* composite, AGRenderable* renderable) {
    if (!composite || !renderable)
        return;
    if (AGGraphicLayer* layer = composite->GetLayer())
        layer->RemoveRenderable(renderable);
    composite->DetachRenderable(renderable);
}

// Ratio of the style size to the font's own size (header value 0): size 24 on a 48 font gives 0.5;
// a zero size or a missing font leaves scale 1.
f32 TextScale(const AGFont* font, u32 size) {
    const u32 fontSize = font ? font->GetHeaderValue(0) : 0;
    return size > 0 && fontSize > 0 ? f32(size) / f32(fontSize) : 1.0f;
}

// The font's line height at the style's size, whole pixels, at least the widget's minimum.
f32 LineHeight(const AGFont* font, u32 size, f32 minimum) {
    // Truncation to whole pixels happens after scaling: line height 50 at scale 0.5 gives 25, and
    // a widget minimum of 30 raises it to 30.
    const f32 height = f32(u32(f32(font ? font->GetLineHeight() : 0) * TextScale(font, size)));
    return std::max(height, minimum);
}

// The index of the line's first '_', or -1.
i32 Underscore(const TString<char>& line) {
    // Only the first '_' counts, so "A_B_C" splits at index 1.
    for (u32 i = 0; i < line.Length(); ++i)
        if (line[i] == '_')
            return i32(i);
    return -1;
}

// A special line: the widget names a special font and the line holds a '_'.
bool IsSpecial(const ScrollText& widget, const TString<char>& line) {
    return !widget.m_SpecialStyle.m_FontName.IsEmpty() && Underscore(line) >= 0;
}

// What a line shows: the part after its first '_' when special, else all of it.
TString<char> ShownPart(const TString<char>& line, bool special) {
    if (!special)
        return line;
    // "Title_Hello" shows "Hello"; a trailing '_' leaves an empty line.
    return line.SubString(u32(Underscore(line) + 1));
}

// The first special font in the list (after the main font), loaded and appended when none is.
AGFont* SpecialFont(ScrollText& widget) {
    FontList* fonts = widget.VolatileDatas.GetFonts();
    if (!fonts)
        return nullptr;
    // The builder appends one special font per special line, so any entry at index 1 is reused
    // rather than reloading.
    if (fonts->size() > 1)
        return (*fonts)[1];
    fonts->push_back(LoadSpecialFont(widget.m_SpecialStyle.m_FontName));
    return fonts->back();
}

// Pairs a member text with its position after this step's move, so the second pass can place lines
// against a bottom computed from all of them.
struct TextLine {
    AGText* text;
    AGVec3 position;
};

// Advances the scroll by one update: every live line moves up by m_Speed, and a line that crosses
// above y=0 is refilled with the next entry and placed under the lowest line. When the entries run
// out, crossing lines are blanked and marked finished, and the end event fires once all are
// finished.
void ScrollStep(ScrollText& widget, AGCompositeRenderable& composite) {
    const u32 count = composite.MemberCount();
    const FontList* fonts = widget.VolatileDatas.GetFonts();
    AGFont* mainFont = At(fonts, 0);
    // Height follows the style a member last took, so it must be read after m_LineSpecial is
    // updated for that member.
    auto height = [&](u32 i) {
        const bool special = i < widget.m_LineSpecial.size() && widget.m_LineSpecial[i];
        const AGText* text = static_cast<const AGText*>(composite.GetMember(i));
        const TextStyle& style = special ? widget.m_SpecialStyle : widget.m_NormalStyle;
        return LineHeight(text ? text->GetFont() : mainFont, style.m_Size, widget.m_LineHeight);
    };
    // On the first step every built line is blanked and hidden, so entries are shown from index 0
    // as lines are recycled, not as laid out by the builder.
    if (!widget.m_ScrollStarted) {
        for (u32 i = 0; i < count; ++i) {
            auto* text = static_cast<AGText*>(composite.GetMember(i));
            Relayout(text, " ");
            SetShown(text, false, widget.Visible);
        }
        widget.m_ScrollStarted = true;
        widget.m_NextLine = 0;
        widget.m_FinishedLines = 0;
        widget.m_LineFinished.assign(count, 0);
        // resize, not assign, keeps the flags the builder set for the shown lines.
        widget.m_LineSpecial.resize(count, 0);
    }
    std::vector<TextLine> lines(count);
    f32 bottom = 0.0f;
    for (u32 i = 0; i < count; ++i) {
        lines[i].text = static_cast<AGText*>(composite.GetMember(i));
        if (!lines[i].text || widget.m_LineFinished[i])
            continue;
        lines[i].text->GetPosition(lines[i].position);
        lines[i].position.y -= widget.m_Speed;
        // bottom is where the next recycled line goes: the lowest edge among unfinished lines
        // after the move, or 0 when none is live.
        bottom = std::max(bottom, lines[i].position.y + height(i));
    }
    for (u32 i = 0; i < count; ++i) {
        AGText* text = lines[i].text;
        if (!text || widget.m_LineFinished[i])
            continue;
        AGVec3& at = lines[i].position;
        // With speed 2 a line at y=1 moves to -1 and is recycled this step; one at y=3 moves to 1
        // and stays.
        if (at.y < 0.0f) {
            if (widget.m_NextLine < widget.m_Lines.size()) {
                const TString<char>& entry = widget.m_Lines[widget.m_NextLine++];
                const bool special = IsSpecial(widget, entry);
                const TextStyle& style = special ? widget.m_SpecialStyle : widget.m_NormalStyle;
                AGFont* font = special ? SpecialFont(widget) : mainFont;
                widget.m_LineSpecial[i] = special ? 1 : 0;
                text->SetFont(font);
                const f32 scale = TextScale(font, style.m_Size);
                text->SetScale(AGVec2{scale, scale});
                text->SetSpaceWidth(style.m_SpaceWidth);
                Relayout(text, ShownPart(entry, special));
                SetRenderableColor(style.m_Color.c_str(), text);
                SetShown(text, true, widget.Visible);
                // Advancing bottom stacks several lines recycled in the same step one under
                // another instead of at one spot.
                at.y = bottom;
                bottom += height(i);
            } else {
                Relayout(text, " ");
                SetShown(text, false, widget.Visible);
                // A finished line is parked at the bottom and skipped from now on, so it never
                // counts toward bottom again.
                at.y = bottom;
                widget.m_LineFinished[i] = 1;
                // The count reaches MemberCount only once, so the event fires a single time per
                // run.
                if (++widget.m_FinishedLines == count)
                    widget.m_ScrollEnded.Fire();
            }
        }
        text->SetPosition(AGVec2{at.x, at.y});
    }
}

// Copies the widget's position, force, pause and stop settings to the emitter on each update;
// nothing happens before an emitter was built.
void EmitterState(Emitter3D& widget) {
    auto* emitter = widget.VolatileDatas.GetAs<AGEmitter>(Keys::kDATA_EMITTER3D);
    if (!emitter)
        return;
    emitter->SetPosition(AGVec3{widget.m_X, widget.m_Y, 0.0f});
    const AGVec3& a = widget.m_ForceDirection1;
    const AGVec3& b = widget.m_ForceDirection2;
    // Exact zero on both vectors means no forces were given, leaving the emitter's own directions
    // as they are.
    const bool zero = a.x == 0.0f && a.y == 0.0f && a.z == 0.0f && b.x == 0.0f && b.y == 0.0f && b.z == 0.0f;
    if (!zero)
        emitter->SetForceDirections(a, b);
    emitter->SetFrozen(widget.m_Paused != 0);
    // A running emitter gets Start() again on each update unless the widget is stopped.
    if (widget.m_Stopped)
        emitter->SetRunning(false);
    else
        emitter->Start();
}

}  // namespace

// Lays out one text per line from the top of the widget and keeps only those whose bottom edge
// fits inside its height; the composite's member count becomes the number of shown lines.
void RenderingSystemWidget::BuildScrollText(Widget& widget) {
    auto& scroll = static_cast<ScrollText&>(widget);
    AGCompositeRenderable* composite = NewComposite(widget);
    const size_t count = scroll.m_Lines.size();
    auto* texts = new TextList();
    // Sized to all entries, though fewer texts may be created or shown.
    texts->assign(count, nullptr);
    widget.VolatileDatas.Set(Keys::kDATA_TEXTS, texts);
    auto* fonts = new FontList();
    widget.VolatileDatas.Set(Keys::kDATA_FONTS, fonts);
    fonts->push_back(LoadSpecialFont(scroll.m_NormalStyle.m_FontName));

    // Stays -1 unless ParseRenderType sets it from the widget's render type.
    i32 type = -1;
    ParseRenderType(widget.m_RenderType, type);
    const TextStyle& normal = scroll.m_NormalStyle;
    scroll.m_LineSpecial.assign(count, 0);
    f32 total = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const bool special = IsSpecial(scroll, scroll.m_Lines[i]);
        const TextStyle& style = special ? scroll.m_SpecialStyle : normal;
        AGFont* font = (*fonts)[0];
        if (special) {
            font = LoadSpecialFont(scroll.m_SpecialStyle.m_FontName);
            fonts->push_back(font);
        }
        // Alignment and character offset always come from the normal style; size, spacing and
        // color follow the line's own style.
        CreateWidgetText((*texts)[i], font, widget.m_Width, widget.m_Height, normal.m_VerticalAlignment,
                         normal.m_HorizontalAlignment, ShownPart(scroll.m_Lines[i], special), style.m_Size,
                         style.m_SpaceWidth, normal.m_OffsetBetweenCharacter, style.m_Color, type);
        AGText* text = (*texts)[i];
        if (!text)
            break;
        text->SetPosition(AGVec2{0.0f, total});
        total += LineHeight(font, style.m_Size, scroll.m_LineHeight);
        // With height 100 and line height 30, lines at 0, 30 and 60 fit; the fourth brings total
        // to 120 and stops the loop before it is added.
        if (total >= widget.m_Height)
            break;
        // The member count here equals i, since every earlier line was added, so the flag lands on
        // the line's own index.
        scroll.m_LineSpecial[composite->MemberCount()] = special ? 1 : 0;
        composite->AddRenderable(text);
    }
    scroll.m_ShownLines = composite->MemberCount();
    // Makes the first ScrollStep blank the lines and reset its counters.
    scroll.m_ScrollStarted = false;
    composite->SetPosition(AGVec3{widget.m_X, widget.m_Y, 0.0f});
    composite->SetOpacity(widget.m_Opacity);
    composite->SetVisible(widget.Visible);
}

// An empty source leaves an empty composite; otherwise an instance is only created when the
// directory holds the hashed source.
void RenderingSystemWidget::BuildEmitter3D(Widget& widget) {
    auto& owner = static_cast<Emitter3D&>(widget);
    AGCompositeRenderable* composite = NewComposite(widget);
    if (owner.m_EmitterSource.Length() > 0) {
        const u32 id = Crc32Hash(owner.m_EmitterSource.c_str());
        AGBaseProvider* provider = AGProviderOf(TypeKey::Emitter3D);
        AGResource* made =
            provider && AGDirectory::FindHolder(id) ? CreateResourceInstance(provider, id, 0, false) : nullptr;
        // Without the graphics start-up the provider makes placeholders that are no emitters.
        auto* emitter = dynamic_cast<AGEmitter*>(made);
        if (made && !emitter)
            provider->ReleaseInstance(made);
        if (!emitter) {
            AGReport("This emitter3D doesn't exist!");
            // This return leaves the composite without position or visibility set.
            return;
        }
        widget.VolatileDatas.Set(Keys::kDATA_EMITTER3D, emitter);
        emitter->SetFlags(kLookFlags);
        composite->AddRenderable(emitter);
        emitter->SetPosition(AGVec3{widget.m_X, widget.m_Y, 0.0f});
        // The emitter starts with emission state 0 until EmitterState runs it.
        emitter->SetEmissionState(0);
    }
    composite->SetPosition(AGVec3{widget.m_X, widget.m_Y, 0.0f});
    composite->SetVisible(widget.Visible);
}

// Finds the video asset in the running level by name, then either asks the processing system to
// play it or stops the player, and shows a sprite of the default image that draws the player's
// texture when one is available.
void RenderingSystemWidget::BuildVideo(Widget& widget) {
    auto& video = static_cast<Video&>(widget);
    Entities::Set* level = RunningLevel();
    Entities::VideoAsset* asset = level ? level->FindVideoAsset(video.m_VideoName) : nullptr;
    if (!asset) {
        AGReport("can not find the component Level name of this video");
        return;
    }
    AGVideoPlayerImpl* player = VideoPlayer();
    if (asset->m_IsPlaying) {
        Bridge::VideoProcessingSystem::PlayVideo(level, video.m_VideoName);
    } else {
        asset->m_IsPlaying = false;
        asset->m_IsFullScreen = false;
        if (player) {
            player->Stop();
            // The loop flag is only passed on once the player reports it is closed.
            if (player->GetState() == AGVideoPlayerImpl::kStateClosed)
                Bridge::VideoProcessingSystem::SetPlayerLoop(asset->m_IsLooped);
        }
    }
    AGCompositeRenderable* composite = NewComposite(widget);
    widget.VolatileDatas.Set(Keys::kDATA_VIDEOASSET, asset);

    auto* sprites = new SpriteList();
    sprites->assign(1, nullptr);
    widget.VolatileDatas.Set(Keys::kDATA_SPRITES, sprites);
    // A reference into the list, so CreateWidgetSprite's result is stored in the list itself.
    AGSprite*& sprite = (*sprites)[0];
    CreateWidgetSprite(sprite, video.m_DefaultImage, AGVec2{widget.m_Width, widget.m_Height}, AGVec3{},
                       widget.m_RenderType, widget.m_DrawOrder);
    if (!sprite) {
        AGReport("This sprite doesn't exist!");
        return;
    }
    composite->AddRenderable(sprite);

    // The slot borrows the player's texture, and the material goes to the sprite only when both
    // resources were made; otherwise each one made is given back.
    if (PCTexture* texture = player ? player->GetTexture() : nullptr) {
        auto* material = Bridge::RenderingSystem::CreateResourceAs<AGMaterial>(TypeKey::Material);
        auto* slot = Bridge::RenderingSystem::CreateResourceAs<AGTextureSlot>(TypeKey::TextureSlot);
        if (material && slot) {
            slot->BorrowTexture(texture);
            material->SetSingleSlot(slot);
            sprite->TakeMaterial(material);
        } else {
            GiveBack(TypeKey::TextureSlot, slot);
            GiveBack(TypeKey::Material, material);
        }
    }
    composite->SetPosition(AGVec3{widget.m_X, widget.m_Y, 0.0f});
    composite->SetOpacity(widget.m_Opacity);
    composite->SetVisible(widget.Visible);
}

// Without a composite, no widget was built, so there is nothing to update.
void RenderingSystemWidget::UpdateSpecialState(Widget& widget) {
    AGCompositeRenderable* composite = CompositeOf(widget);
    if (!composite)
        return;
    // Other widget types have no per-update state here.
    if (widget.IsA(TypeIds::Emitter3D))
        EmitterState(static_cast<Emitter3D&>(widget));
    else if (widget.IsA(TypeIds::ScrollText))
        ScrollStep(static_cast<ScrollText&>(widget), *composite);
}

// The common lists are released elsewhere; only the emitter and the video's hold on the player's
// texture need handling here.
void RenderingSystemWidget::ReleaseSpecial(Widget& widget) {
    AGCompositeRenderable* composite = CompositeOf(widget);
    if (widget.IsA(TypeIds::Emitter3D)) {
        if (auto* emitter = widget.VolatileDatas.GetAs<AGEmitter>(Keys::kDATA_EMITTER3D)) {
            // The emitter is taken out of its layer and composite before being given back, so
            // neither keeps a pointer to it.
            Detach(composite, emitter);
            GiveBack(TypeKey::Emitter3D, emitter);
        }
        // The key is removed even when no emitter was stored.
        widget.VolatileDatas.Remove(Keys::kDATA_EMITTER3D);
    } else if (widget.IsA(TypeIds::Video)) {
        // The player's texture is the player's: the material must not give it back.
        AGSprite* sprite = At(widget.VolatileDatas.GetSprites(), 0);
        AGMaterial* material = sprite ? sprite->GetMaterial() : nullptr;
        AGVideoPlayerImpl* player = VideoPlayer();
        // Every slot of the sprite's material forgets the texture, not just the first.
        if (material && player && player->GetTexture())
            for (u32 i = 0; i < material->SlotCount(); ++i)
                if (AGTextureSlot* slot = material->GetSlot(i))
                    slot->ForgetTexture(player->GetTexture());
        widget.VolatileDatas.Remove(Keys::kDATA_VIDEOASSET);
    }
}

}  // namespace GameServices::Widget
