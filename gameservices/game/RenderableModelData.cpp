/*
 * Fills in the animation fields of a renderable model record. Each public setter stores the file
 * or material it needs, then SetAnimation records the type, play mode and speed. RenderableKindOf
 * classifies a model file by its extension.
 */
#include "gameservices/game/RenderableModelData.h"

namespace GameServices::Bridge {

void RenderableModelData::SetSkinAnimation(const TString<char>& animationFileName,
                                           const MiniGame::BehaviorActionSkin& skin, u32 playMode, f32 speed) {
    m_AnimationFileName = animationFileName;
    m_Skin = skin;
    SetAnimation(kSkin, playMode, speed);
}

void RenderableModelData::SetModelAnimation(const TString<char>& animationFileName, u32 playMode, f32 speed) {
    m_AnimationFileName = animationFileName;
    // Only the animation file changes, and m_Skin keeps whatever an earlier skin animation stored.
    SetAnimation(kModelAnimation, playMode, speed);
}

void RenderableModelData::SetTextureAnimation(const TString<char>& materialName, u32 playMode, f32 speed) {
    // The material becomes the target, and m_AnimationFileName is left as it was.
    m_MaterialName = materialName;
    SetAnimation(kTexture, playMode, speed);
}

void RenderableModelData::SetUVAnimation(const TString<char>& materialName, u32 playMode, f32 speed) {
    m_MaterialName = materialName;
    SetAnimation(kUV, playMode, speed);
}

void RenderableModelData::SetAnimation(i32 type, u32 playMode, f32 speed) {
    m_AnimationType = type;
    m_PlayMode = playMode;
    m_Speed = speed;
}

u32 RenderableModelData::RenderableKindOf(const TString<char>& fileName) {
    u32 dot = fileName.Length();
    // Scans back to just past the last point. For "hero.Mdl", dot stops at 5, the extension "Mdl"
    // is lowered to "mdl", and the result is kModel.
    while (dot > 0 && fileName[dot - 1] != '.')
        --dot;
    // A name with no point, including an empty name, gives kOther. A name that ends in a point has
    // an empty extension and also gives kOther.
    if (dot == 0)
        return kOther;
    TString<char> extension = fileName.SubString(dot);
    extension.ToLower();
    if (extension == "spt")
        return kSprite;
    if (extension == "mdl")
        return kModel;
    return kOther;
}

}  // namespace GameServices::Bridge
