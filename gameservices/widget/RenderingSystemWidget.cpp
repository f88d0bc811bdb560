/*
 * Builds, attaches, updates and tears down the graphic layers of widget trees owned by Sets,
 * Screens and Popups. Initialize gives the owner a layer the size of the device and builds a layer
 * for each root panel that lacks one. AttachLayer hangs panel layers and widget composites under
 * the owner's layer, and screen and popup layers under the shared layer. UpdateTransforms
 * recomputes each widget's world matrix, opacity, visibility and clip rectangle from its parent
 * chain. Cleanup and ReleaseLayer give renderables back and delete layers. Each layer or composite
 * lives in its entity's VolatileDatas, and Initialize must come before AttachLayer.
 */
#include "gameservices/widget/RenderingSystemWidget.h"

#include <cmath>

#include "engine/core/AGLog.h"
#include "engine/graphics/PCGraphicDevice.h"
#include "gameservices/entities/Set.h"
#include "gameservices/game/GameFlowServices.h"
#include "gameservices/widget/Popup.h"
#include "gameservices/widget/Screen.h"
#include "gameservices/widget/WidgetClasses.h"
#include "gameservices/widget/WidgetRenderData.h"
#include "platform/gfx/GfxMath.h"

namespace GameServices::Widget {

using namespace Render;
using Bridge::RenderingSystem;
using platform::gfx::Matrix;

namespace {

// Order keys of an owner's layer under the shared layer; a popup's key is larger than a screen's.
constexpr u32 kScreenKey = 1;
constexpr u32 kPopupKey = 2;

// Without a device the layer is 0 by 0.
AGGraphicLayer* NewDeviceLayer() {
    const PCGraphicDevice* device = PCGraphicDevice::Get();
    return NewLayer(device ? device->GetWidth() : 0, device ? device->GetHeight() : 0, AGVec3{});
}

Entities::Set* CurrentLevel() {
    KorvoGame::ICurrentGame* game = KorvoGame::ICurrentGame::Get();
    return game ? game->GetCurrentLevel() : nullptr;
}

// The 3D layer of the level component a viewport shows, or null.
AGGraphicLayer* ViewportLevelLayer(const ViewPort3D& viewport) {
    Entities::Set* level = CurrentLevel();
    const Entities::Entity* component = level ? level->FindComponentLevel(viewport.m_ComponentLevel) : nullptr;
    return component ? component->VolatileDatas.GetAs<AGGraphicLayer>(Keys::kENGINE_DATA_LAYER_3D) : nullptr;
}

// Does nothing when the layer already hangs under this parent. When it hangs elsewhere, that
// parent is re-sorted before the layer is added here.
void AddChild(AGGraphicLayer* parent, AGGraphicLayer* child) {
    if (child->GetParent() == parent)
        return;
    if (AGGraphicLayer* old = child->GetParent())
        old->SortRenderables();
    parent->AddChildLayer(child);
}

// Walks a copy of the child list. A child without a layer or composite is skipped.
void AttachTree(Panel& panel, AGGraphicLayer* layer) {
    const std::vector<Widget*> children = panel.m_Children;
    for (Widget* child : children) {
        // Checked before Panel because a ViewPort3D is also a Panel, which ReleaseTree relies on
        // too. Taking the Panel branch would recurse into it instead of nesting the level's 3D
        // layer.
        if (child->IsA(TypeIds::ViewPort3D)) {
            AGGraphicLayer* view = LayerOf(*child);
            if (!view)
                continue;
            // The level's 3D layer takes the viewport's size and camera and is nested inside the
            // viewport's layer.
            if (AGGraphicLayer* level = ViewportLevelLayer(*static_cast<ViewPort3D*>(child))) {
                level->SetSize(Pixels(child->m_Width), Pixels(child->m_Height));
                level->SetCamera(view->GetCamera());
                AddChild(view, level);
            }
            view->SetOrderKey(child->m_DrawOrder);
            AddChild(layer, view);
        } else if (child->IsA(TypeIds::Panel)) {
            AGGraphicLayer* own = LayerOf(*child);
            if (!own)
                continue;
            own->SetOrderKey(child->m_DrawOrder);
            AddChild(layer, own);
            AttachTree(*static_cast<Panel*>(child), own);
            // Set after the subtree is attached.
            own->SetOpacity(child->m_Opacity);
        } else if (AGCompositeRenderable* composite = CompositeOf(*child)) {
            composite->SetDepth(f32(child->m_DrawOrder));
            composite->AddToLayer(layer);
        }
    }
}

// Takes every renderable of the widget out of its layer and composite before giving it back:
// the composite's destruction prepares every member it still holds.
void ReleaseWidget(Widget& widget) {
    // Special resources go first. For an Image, composite member 0 is a sprite given back on its
    // own before the lists.
    RenderingSystemWidget::ReleaseSpecial(widget);
    AGCompositeRenderable* composite = CompositeOf(widget);
    AGGraphicLayer* layer = composite ? composite->GetLayer() : nullptr;
    auto drop = [&](AGRenderable* r) {
        if (layer)
            layer->RemoveRenderable(r);
        if (composite)
            composite->DetachRenderable(r);
    };
    if (widget.IsA(TypeIds::Image) && composite) {
        if (AGRenderable* member = composite->GetMember(0)) {
            drop(member);
            GiveBack(TypeKey::Sprite, static_cast<AGSprite*>(member));
        }
    }
    // Each non-null item leaves its layer and composite before being given back, then the list
    // itself is deleted.
    auto release = [&](auto* list, u32 type) {
        if (!list)
            return;
        for (auto* item : *list)
            if (item) {
                drop(item);
                GiveBack(type, item);
            }
        delete list;
    };
    release(widget.VolatileDatas.GetSprites(), TypeKey::Sprite);
    release(widget.VolatileDatas.GetTexts(), TypeKey::Text);
    if (auto* fonts = widget.VolatileDatas.GetFonts()) {
        for (AGFont* font : *fonts)
            GiveBack(TypeKey::Font, font);
        delete fonts;
    }
    delete composite;
    // Removing the keys makes later lookups see no renderables, so releasing twice finds nothing
    // to free.
    for (u32 key : {Keys::kDATA_SPRITES, Keys::kDATA_TEXTS, Keys::kDATA_FONTS, Keys::kDATA_COMPOSITERENDERABLE})
        widget.VolatileDatas.Remove(key);
}

// Walks a copy of the children; each child's animation is released before its renderables.
void ReleaseTree(Panel& panel, AGGraphicLayer* layer) {
    const std::vector<Widget*> children = panel.m_Children;
    for (Widget* child : children) {
        if (child->m_Animation)
            child->ReleaseAnimation();
        if (child->IsA(TypeIds::Panel)) {
            AGGraphicLayer* own = LayerOf(*child);
            if (!own) {
                AGReport("Widget doesnt have the volatile data kWIDGET_DATA_LAYER_2D!");
                continue;
            }
            if (layer)
                layer->RemoveChildLayer(own);
            // The viewport's child layers belong to the level, so they are only detached before
            // the viewport layer itself is deleted.
            if (child->IsA(TypeIds::ViewPort3D)) {
                while (own->ChildCount() > 0)
                    own->RemoveChildLayer(own->GetChild(0));
                delete own;  // its camera is the level's
            } else {
                ReleaseTree(*static_cast<Panel*>(child), own);
                DeleteLayer(own);
            }
            child->VolatileDatas.Remove(Keys::kDATA_LAYER);
        } else {
            ReleaseWidget(*child);
        }
    }
}

// The root layer is detached from its parent first, then its tree is emptied and the layer
// deleted.
void ReleaseRoot(Panel* root) {
    if (!root)
        return;
    AGGraphicLayer* layer = LayerOf(*root);
    if (layer && layer->GetParent())
        layer->GetParent()->RemoveChildLayer(layer);
    ReleaseTree(*root, layer);
    DeleteLayer(layer);
    root->VolatileDatas.Remove(Keys::kDATA_LAYER);
}

// Builds only when the root has no layer yet, so repeated initialisation does not build twice.
void BuildRoot(Panel* root) {
    if (root && !LayerOf(*root))
        RenderingSystemWidget::BuildWidgetTree(*root);
}

AGGraphicLayer* InitializeOwner(Entities::Entity& owner) {
    AGGraphicLayer* layer = NewDeviceLayer();
    owner.VolatileDatas.Set(Keys::kDATA_LAYER, layer);
    return layer;
}

// Requires Initialize, which made the owner's layer. The root's layer goes under the owner's with
// its tree, and the owner's under the shared layer with the given key.
void AttachOwner(Entities::Entity& owner, Panel* root, u32 key) {
    AGGraphicLayer* layer = LayerOf(owner);
    if (!layer) {
        AGReport("The Screen dont have a AGGraphicLayer! Please call RenderingSystemWidget::Initialize.");
        return;
    }
    if (AGGraphicLayer* rootLayer = root ? LayerOf(*root) : nullptr) {
        AddChild(layer, rootLayer);
        AttachTree(*root, rootLayer);
    }
    layer->SetOrderKey(key);
    AddChild(RenderingSystem::GetSharedGraphicLayer(), layer);
}

void ReleaseOwnerLayer(Entities::Entity& owner) {
    DeleteLayer(LayerOf(owner));
    owner.VolatileDatas.Remove(Keys::kDATA_LAYER);
}

// A screen's or popup's layer and tree; the previous ones go first.
template <typename Owner>
void InitializeDrawn(Owner& owner, Panel* root) {
    // A leftover layer is reported, then its tree is cleaned and its layer deleted before a fresh
    // one is made.
    if (LayerOf(owner)) {
        AGReport("call RenderingSystem::Cleanup(..) before!");
        RenderingSystemWidget::Cleanup(&owner);
        RenderingSystemWidget::ReleaseLayer(&owner);
    }
    InitializeOwner(owner);
    BuildRoot(root);
}

// Null for a null entity or one that is not a Panel.
Panel* RootOf(Entities::Entity* widget) {
    return widget && widget->IsA(TypeIds::Panel) ? static_cast<Panel*>(widget) : nullptr;
}

}  // namespace

// 1 when there is no device, so sizes then pass through unscaled; WindowYScale works the same way.
f32 RenderingSystemWidget::WindowXScale() {
    const PCGraphicDevice* device = PCGraphicDevice::Get();
    return device ? device->GetXScale() : 1.0f;
}

f32 RenderingSystemWidget::WindowYScale() {
    const PCGraphicDevice* device = PCGraphicDevice::Get();
    return device ? device->GetYScale() : 1.0f;
}

// A leftover layer is reported and cleaned up first. The new layer's camera is added to the Set's
// engine providers, whose list is created on first use.
void RenderingSystemWidget::Initialize(Entities::Set* set) {
    if (!set)
        return;
    if (LayerOf(*set)) {
        AGReport("call RenderingSystem::Cleanup(..) before!");
        Cleanup(set);
    }
    AGGraphicLayer* layer = InitializeOwner(*set);
    auto* providers = set->VolatileDatas.GetEngineProviders();
    if (!providers) {
        providers = new Bridge::EngineProviders();
        set->VolatileDatas.Set(Keys::kENGINE_PROVIDERS, providers);
    }
    if (layer->GetCamera())
        providers->push_back(layer->GetCamera());
    for (Entities::Entity* widget : set->m_Widgets)
        BuildRoot(RootOf(widget));
}

void RenderingSystemWidget::Initialize(Screen* screen) {
    if (screen)
        InitializeDrawn(*screen, screen->m_RootPanel);
}

void RenderingSystemWidget::Initialize(Popup* popup) {
    if (popup)
        InitializeDrawn(*popup, popup->m_Panel);
}

void RenderingSystemWidget::AttachLayer(Entities::Set* set) {
    AGGraphicLayer* layer = set ? LayerOf(*set) : nullptr;
    if (!layer) {
        AGReport("The Set dont have a AGGraphicLayer! Please call RenderingSystemWidget::Initialize.");
        return;
    }
    // Entities without a layer are skipped; only Panel roots have their trees attached.
    for (Entities::Entity* widget : set->m_Widgets) {
        AGGraphicLayer* own = widget ? LayerOf(*widget) : nullptr;
        if (!own)
            continue;
        AddChild(layer, own);
        if (Panel* root = RootOf(widget))
            AttachTree(*root, own);
    }
}

void RenderingSystemWidget::AttachLayer(Screen* screen) {
    if (screen)
        AttachOwner(*screen, screen->m_RootPanel, kScreenKey);
}

void RenderingSystemWidget::AttachLayer(Popup* popup) {
    if (popup)
        AttachOwner(*popup, popup->m_Panel, kPopupKey);
}

// The Set's own camera is among its engine providers, which the level renderer gives back.
void RenderingSystemWidget::Cleanup(Entities::Set* set) {
    // Roots are released, and the Set's layer is detached and deleted with plain delete; its
    // camera is left to the providers. The key is removed even when no layer existed.
    if (!set)
        return;
    if (AGGraphicLayer* layer = LayerOf(*set)) {
        for (Entities::Entity* widget : set->m_Widgets)
            if (Panel* root = RootOf(widget))
                ReleaseRoot(root);
        if (layer->GetParent())
            layer->GetParent()->RemoveChildLayer(layer);
        delete layer;
    }
    set->VolatileDatas.Remove(Keys::kDATA_LAYER);
}

// Releases the tree and the owner's layer together, so a later ReleaseLayer on the same screen
// finds no layer and does nothing.
void RenderingSystemWidget::Cleanup(Screen* screen) {
    if (!screen || !LayerOf(*screen))
        return;
    ReleaseRoot(screen->m_RootPanel);
    ReleaseOwnerLayer(*screen);
}

void RenderingSystemWidget::ReleaseLayer(Screen* screen) {
    if (screen && LayerOf(*screen))
        ReleaseOwnerLayer(*screen);
}

// The popup's layer stays under the shared layer until ReleaseLayer, without a camera it
// draws nothing.
void RenderingSystemWidget::Cleanup(Popup* popup) {
    // Keeps the popup's layer and gives back only its camera.
    AGGraphicLayer* layer = popup ? LayerOf(*popup) : nullptr;
    if (!layer)
        return;
    ReleaseRoot(popup->m_Panel);
    GiveBack(TypeKey::Camera, layer->GetCamera());
    layer->SetCamera(nullptr);
}

void RenderingSystemWidget::ReleaseLayer(Popup* popup) {
    if (popup && LayerOf(*popup))
        ReleaseOwnerLayer(*popup);
}

// Rotates by the negated angle and copies only the upper-left 3×3 block, so m keeps its
// translation in m[12] and m[13] and its last column.
void RenderingSystemWidget::MatrixRotationAxis(const AGVec3& axis, Matrix& m, f32 angle) {
    const Matrix r = platform::gfx::MatrixRotationAxis(platform::gfx::Vec3{axis.x, axis.y, axis.z}, -angle);
    for (u32 row = 0; row < 3; ++row)
        for (u32 col = 0; col < 3; ++col)
            m.m[row * 4 + col] = r.m[row * 4 + col];
}

namespace {

// Translation sits in m[12] and m[13], the fourth row, so MatrixMultiply(a, b) applies a first,
// then b.
Matrix Translation(f32 x, f32 y) {
    Matrix m = platform::gfx::MatrixIdentity();
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

// About the centre of the unscaled box: scale, rotate, then move to the animated position.
// Without `animated`, the widget at rest: its animation's offsets left out.
Matrix LocalTransform(const Widget& w, bool animated = true) {
    // For a 100×40 widget, cx = 50 and cy = 20. The box is shifted by (-50, -20), scaled, rotated,
    // then moved by (50 + m_X + m_AnimX, 20 + m_Y + m_AnimY). With no scale or rotation, that
    // leaves a plain move by (m_X + m_AnimX, m_Y + m_AnimY).
    const f32 cx = 0.5f * w.m_Width;
    const f32 cy = 0.5f * w.m_Height;
    // a = 0 drops the animated offset and rotation, and the animated scales are replaced by 1.
    const f32 a = animated ? 1.0f : 0.0f;
    Matrix scale = platform::gfx::MatrixIdentity();
    scale.m[0] = w.m_ScaleX * (animated ? w.m_AnimScaleX : 1.0f);
    scale.m[5] = w.m_ScaleY * (animated ? w.m_AnimScaleY : 1.0f);
    Matrix rotation = platform::gfx::MatrixIdentity();
    RenderingSystemWidget::MatrixRotationAxis(AGVec3{0.0f, 0.0f, 1.0f}, rotation,
                                              w.m_Hit.rotation + a * w.m_AnimRotation);
    Matrix m = platform::gfx::MatrixMultiply(Translation(-cx, -cy), scale);
    m = platform::gfx::MatrixMultiply(m, rotation);
    return platform::gfx::MatrixMultiply(m, Translation(cx + w.m_X + a * w.m_AnimX, cy + w.m_Y + a * w.m_AnimY));
}

// world = local(W) x local(parent) x ...; false when the widget or an ancestor is hidden.
bool ChainTransform(const Widget& widget, Matrix& world, f32& opacity) {
    // The widget's own transform is applied first, then each ancestor's.
    world = platform::gfx::MatrixIdentity();
    opacity = 1.0f;
    for (const Widget* n = &widget; n; n = n->m_Parent) {
        world = platform::gfx::MatrixMultiply(world, LocalTransform(*n));
        // Top colour byte over 255, times the widget's opacity. Alpha 128 with opacity 0.5 gives
        // 128 × 0.003921569 × 0.5 ≈ 0.251.
        opacity *= f32(n->m_AnimColor >> 24) * 0.003921569f * n->m_Opacity;
        // Checked after the multiply, so on false the world and opacity cover only the chain up to
        // the hidden node.
        if (!n->Visible)
            return false;
    }
    return true;
}

// Sets Visible only for the UpdateVisibility call, then restores it. A widget hidden by an
// ancestor thus keeps its own flag true and shows again when the ancestor does.
void ApplyVisibility(Widget& widget, bool visible) {
    const bool shown = widget.Visible;
    widget.Visible = visible;
    RenderingSystemWidget::UpdateVisibility(widget);
    widget.Visible = shown;
}

void UpdatePanelTransform(Panel& panel) {
    AGGraphicLayer* layer = LayerOf(panel);
    if (!layer)
        return;
    // A hidden panel is only disabled, and its clip rectangle keeps its last value.
    if (!panel.Visible) {
        layer->SetEnabled(false);
        return;
    }
    Matrix world;
    f32 opacity = 1.0f;
    const bool visible = ChainTransform(panel, world, opacity);
    // The clip is in window pixels: the panel's size under every scale of its chain (the root's
    // fit to the window included), not its own scale alone.
    f32 rect[4] = {std::trunc(world.m[12]), std::trunc(world.m[13]), panel.m_Width * std::hypot(world.m[0], world.m[1]),
                   panel.m_Height * std::hypot(world.m[4], world.m[5])};
    for (u32 i = 0; i < 4; ++i)
        panel.m_ClipRect[i] = rect[i];
    // Intersects with each ancestor's clip rectangle in turn. With x 50 and width 100 (right edge
    // 150) inside a parent at x 0 and width 120, the result is x 50 and width 70. No overlap
    // clamps to 0. This relies on ancestors having been updated first in this pass.
    for (const Widget* up = panel.m_Parent; up; up = up->m_Parent) {
        if (!up->IsA(TypeIds::Panel))
            AGReport("panel's parent must be another panel.");
        const f32 right = std::min(rect[0] + rect[2], up->m_ClipRect[0] + up->m_ClipRect[2]);
        const f32 bottom = std::min(rect[1] + rect[3], up->m_ClipRect[1] + up->m_ClipRect[3]);
        rect[0] = std::max(rect[0], up->m_ClipRect[0]);
        rect[1] = std::max(rect[1], up->m_ClipRect[1]);
        rect[2] = std::max(0.0f, right - rect[0]);
        rect[3] = std::max(0.0f, bottom - rect[1]);
    }
    layer->SetPosition(AGVec3{rect[0], rect[1], 0.0f});
    layer->SetSize(Pixels(rect[2]), Pixels(rect[3]));
    layer->SetEnabled(visible);
}

// Widgets without a composite are skipped. A hidden widget is only hidden, and its transform and
// screen rectangle keep their last values.
void UpdateWidgetTransform(Widget& widget) {
    AGCompositeRenderable* composite = CompositeOf(widget);
    if (!composite)
        return;
    if (!widget.Visible) {
        ApplyVisibility(widget, false);
        return;
    }
    Matrix world;
    f32 opacity = 1.0f;
    const bool visible = ChainTransform(widget, world, opacity);
    // The window's pieces are laid out at their drawn size, so its world keeps only the
    // translation and scale is not applied twice.
    if (widget.IsA(TypeIds::ResizableWindow)) {
        RenderingSystemWidget::LayoutResizableWindowDrawn(static_cast<ResizableWindow&>(widget));
        world = Translation(world.m[12], world.m[13]);
    }
    ApplyVisibility(widget, visible);
    widget.m_EffectiveOpacity = opacity;
    composite->SetOpacity(opacity);
    composite->Transform() = world;
    widget.m_ScreenRect[0] = world.m[12];
    widget.m_ScreenRect[1] = world.m[13];
    // Sizes come from the diagonal terms: width 100 under a chain scale of 2 gives 200.
    widget.m_ScreenRect[2] = widget.m_Width * world.m[0];
    widget.m_ScreenRect[3] = widget.m_Height * world.m[5];
    widget.m_TransformComputed = 1;
}

}  // namespace

// Each panel is updated before its children, so every ancestor's clip rectangle is current when a
// child panel is clipped against it.
void RenderingSystemWidget::UpdateTransforms(Panel& panel) {
    UpdatePanelTransform(panel);
    for (Widget* child : panel.m_Children) {
        if (child->IsA(TypeIds::Panel))
            UpdateTransforms(*static_cast<Panel*>(child));
        else
            UpdateWidgetTransform(*child);
    }
}

void RenderingSystemWidget::LayoutResizableWindowDrawn(ResizableWindow& window) {
    Matrix world;
    f32 opacity = 1.0f;
    ChainTransform(window, world, opacity);
    // Drawn size is the widget size times the chain's diagonal scale terms.
    LayoutResizableWindow(window, window.m_Width * world.m[0], window.m_Height * world.m[5]);
}

// The rest pose: animation offsets are left out and visibility is not checked.
platform::gfx::Matrix RenderingSystemWidget::WorldTransform(const Widget& widget) {
    Matrix world = platform::gfx::MatrixIdentity();
    for (const Widget* n = &widget; n; n = n->m_Parent)
        world = platform::gfx::MatrixMultiply(world, LocalTransform(*n, false));
    return world;
}

void RenderingSystemWidget::ApplyPrscAnimation(Widget& widget, u32 dt) {
    // Skips widgets without an animation and those whose timing could not be bound.
    if (!widget.m_Animation || !widget.m_Ready)
        return;
    widget.m_Control.UpdateBy(static_cast<f32>(dt));
    widget.SampleTracks();
}

}  // namespace GameServices::Widget
