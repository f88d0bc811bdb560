// The engine objects of level entities: which one each kind gets, how it is made and placed,
// and how it is given back.
#include <algorithm>
#include <cstring>

#include "engine/core/AGLog.h"
#include "engine/core/AGResourceManager.h"
#include "engine/core/Crc32Hash.h"
#include "engine/graphics/AGEmitter.h"
#include "engine/graphics/AGGraphicLayer.h"
#include "engine/graphics/AGLight.h"
#include "engine/graphics/AGMaterial.h"
#include "engine/graphics/AGModel.h"
#include "engine/graphics/AGResourceHolds.h"
#include "engine/graphics/AGScene3D.h"
#include "engine/graphics/AGSprite.h"
#include "engine/graphics/PCCam.h"
#include "gameservices/bridge/systems/EntityAnimations.h"
#include "gameservices/bridge/systems/RenderingSystem.h"
#include "gameservices/bridge/systems/RenderingSystemSlots.h"
#include "gameservices/entities/Camera.h"
#include "gameservices/entities/Light.h"
#include "gameservices/entities/Prop.h"
#include "gameservices/entities/Set.h"
#include "gameservices/entities/SetElement.h"

namespace GameServices::Bridge {

using namespace Entities::VolatileDataKeys;
using Entities::Entity;

namespace {

// Reported when a slot still holds an engine object from an earlier load; the old object is then
// given back before the new one is made.
constexpr const char* kCleanupBeforeLoad = "call RenderingSystem::Cleanup(..) before!";
// Degrees to radians for placed renderables (cameras use PCCam's own factor).
constexpr f32 kRenderableDegrees = 0.017453289f;

// The text before the last '.', or the whole name.
TString<char> Stem(const TString<char>& name) {
    // Scans backwards for the last '.': "rock.tex.png" gives "rock.tex", "rock" stays "rock", and
    // ".png" gives an empty string.
    for (u32 i = name.Length(); i > 0; --i)
        if (name[i - 1] == '.')
            return name.SubString(0, i - 1);
    return name;
}

// A private copy of the named resource (an empty one when no package holds it).
template <typename T>
T* NewInstance(u32 typeKey, const TString<char>& name) {
    // The name is hashed as given, so callers lower-case it first. A result of another class than
    // T is given back by KeepAs and null is returned.
    AGBaseProvider* provider = AGProviderOf(typeKey);
    if (!provider || name.IsEmpty())
        return nullptr;
    return RenderingSystem::KeepAs<T>(typeKey, CreateResourceInstance(provider, Crc32Hash(name.c_str()), 0, false));
}

// A new, empty resource known by the entity's name: a clone in the group of that id, so
// that giving it back deletes it.
template <typename T>
T* NewNamed(u32 typeKey, const TString<char>& name) {
    // A resource of the wrong class is deleted directly, not given back, because it has not yet
    // been added to any group.
    AGBaseProvider* provider = AGProviderOf(typeKey);
    if (!provider)
        return nullptr;
    const u32 id = Crc32Hash(name.c_str());
    AGResource* resource = provider->Create();
    auto* typed = dynamic_cast<T*>(resource);
    if (!typed) {
        delete resource;
        return nullptr;
    }
    resource->SetNameId(id);
    // A hold count of 1 in the group of the name's id lets the next GiveBack delete it.
    resource->SetRefCount(1);
    provider->AddToGroup(id, resource);
    return typed;
}

// A model or sprite already in the slot is reported and given back before the new one.
void ReplaceSlot(Entity& entity, u32 key, u32 typeKey) {
    // The slot's object, the pipeline mark and the scene mark are all erased, so the new object
    // goes through the pipeline step again.
    if (auto* old = entity.VolatileDatas.GetAs<AGResource>(key)) {
        AGReport(kCleanupBeforeLoad);
        RenderingSystem::GiveBack(typeKey, old);
        entity.VolatileDatas.Remove(key);
        // The new object has yet to join the layer.
        entity.VolatileDatas.Remove(kENGINE_DATA_IN_PIPELINE);
        entity.VolatileDatas.Remove(kENGINE_DATA_SCENE);
    }
}

// Byte copy as in the avatar code; it relies on the same matching matrix layout.
void CopyMatrix(platform::gfx::Matrix& out, const Entities::Matrix44& m) {
    std::memcpy(out.m, m, sizeof(out.m));
}

// Logs and returns null when the entity has no description, and every builder then skips the
// entity.
RenderableModelData* DescriptionOf(const Entity& entity) {
    RenderableModelData* data = entity.VolatileDatas.GetRenderableModelData();
    if (!data)
        AGReport("%s has no render description; skipped.", entity.Name.c_str());
    return data;
}

// The aspect ratio comes from the screen size, with a height of 0 treated as 1 to avoid dividing
// by zero (1280 x 720 gives about 1.78). The viewport uses the camera's own width and height.
void BuildPerspective(Entities::Camera& camera, PCCam& engine) {
    u32 width = 0, height = 0;
    PCCam::GetScreenSize(width, height);
    engine.SetViewport(0, 0, camera.ViewportWidth, camera.ViewportHeight, 0.0f, 1.0f);
    engine.SetPerspective(camera.FieldOfView * PCCam::kDegreesToRadians, f32(width) / f32(height ? height : 1),
                          camera.ClippingNear, camera.ClippingFar);
    // Only a camera outside a scene gets its near and far frustum values and a look-at here, with
    // a fixed up vector of (0, 1, 0); an orthographic camera uses the entity's own Up instead.
    if (!camera.IsPartOfScene()) {
        engine.SetFrustumValue(4, camera.ClippingNear);
        engine.SetFrustumValue(5, camera.ClippingFar);
        LookFrom(engine, camera.Position, camera.LookAt, AGVec3{0.0f, 1.0f, 0.0f});
    }
}

}  // namespace

// A null renderable is ignored; otherwise only the active flag is set or cleared.
void SetActive(AGRenderable* renderable, bool active) {
    if (!renderable)
        return;
    if (active)
        renderable->SetFlags(AGRenderable::kActive);
    else
        renderable->ClearFlags(AGRenderable::kActive);
}

void LookFrom(PCCam& engine, const AGVec3& eye, const AGVec3& target, const AGVec3& up) {
    // A camera placed on its own target has no direction: it keeps its view.
    if (eye.x == target.x && eye.y == target.y && eye.z == target.z)
        return;
    engine.SetLookAt(eye, target, up);
}

// A camera without animation data starts nothing.
void StartCameraAnimation(Entities::Camera& camera) {
    const Entities::CameraAnimationData* animation = camera.GetAnimationData();
    if (!animation)
        return;
    SetCameraAnimation(camera, i32(animation->m_PlayMode), animation->m_Speed, -1, -1);
}

// False for a null set. It lets a component level skip the cameras its parent already lists, so a
// shared camera gets one engine camera.
bool IsListedIn(const Entities::Camera* camera, const Entities::Set* set) {
    return set && std::find(set->m_Cameras.begin(), set->m_Cameras.end(), camera) != set->m_Cameras.end();
}

// The list is made on first use and stored on the Set, so whatever is pushed here can be given
// back at level end.
EngineProviders& ProvidersOf(Entities::Set& set) {
    auto* providers = set.VolatileDatas.GetEngineProviders();
    if (!providers) {
        providers = new EngineProviders();
        set.VolatileDatas.Set(kENGINE_PROVIDERS, providers);
    }
    return *providers;
}

void InitializeCameras(Entities::Set& set, const Entities::Set* parent) {
    for (Entities::Camera* camera : set.m_Cameras) {
        if (!camera || IsListedIn(camera, parent))
            continue;
        if (!DescriptionOf(*camera))
            continue;
        // The old camera is also taken off the provider list, so it is not given back a second
        // time with the Set.
        if (auto* old = camera->VolatileDatas.GetCamera()) {
            AGReport(kCleanupBeforeLoad);
            EngineProviders& providers = ProvidersOf(set);
            auto listed = std::find(providers.begin(), providers.end(), old);
            if (listed != providers.end())
                providers.erase(listed);
            RenderingSystem::GiveBack(TypeKey::Camera, old);
            camera->VolatileDatas.Remove(kENGINE_DATA_CAMERA);
        }
        PCCam* engine = nullptr;
        // An orthographic camera is a plain screen camera kept in the Set's provider list;
        // CleanupEntity skips orthographic cameras for that reason.
        if (camera->Orthographic) {
            engine = RenderingSystem::CreateResourceAs<PCCam>(TypeKey::Camera);
            if (!engine)
                continue;
            AGGraphicLayer::SetupScreenCamera(engine);
            LookFrom(*engine, camera->Position, camera->LookAt, camera->Up);
            ProvidersOf(set).push_back(engine);
        } else {
            // The description exists here because DescriptionOf was checked above. Without a file
            // the camera is an empty one named after the entity; with a file it is a copy of the
            // lower-cased file.
            const TString<char>& file = camera->VolatileDatas.GetRenderableModelData()->m_ModelFileName;
            engine = file.IsEmpty() ? NewNamed<PCCam>(TypeKey::Camera, camera->Name)
                                    : NewInstance<PCCam>(TypeKey::Camera, TString<char>(file).ToLower());
            if (!engine)
                continue;
            BuildPerspective(*camera, *engine);
        }
        camera->VolatileDatas.Set(kENGINE_DATA_CAMERA, engine);
        // A scene camera plays its animation once it has its engine camera.
        if (!camera->Orthographic && camera->IsPartOfScene() && camera->Activate)
            StartCameraAnimation(*camera);
    }
}

void RenderingSystem::InitializeCameras(Entities::Set& set) {
    // No parent is passed, so no camera of the Set is skipped.
    Bridge::InitializeCameras(set, nullptr);
}

void RenderingSystem::InitializeLights(Entities::Set& set) {
    for (Entities::Light* light : set.m_Lights) {
        RenderableModelData* data = light ? DescriptionOf(*light) : nullptr;
        if (!data)
            continue;
        if (auto* old = light->VolatileDatas.GetAs<AGLight>(kENGINE_DATA_LIGHT)) {
            AGReport(kCleanupBeforeLoad);
            GiveBack(TypeKey::Light, old);
            light->VolatileDatas.Remove(kENGINE_DATA_LIGHT);
        }
        AGLight* engine = nullptr;
        // Without a file the light is an empty one named after the entity; otherwise it is fetched
        // or loaded from the lower-cased file name, and one of another class is given back.
        if (data->m_ModelFileName.IsEmpty()) {
            engine = NewNamed<AGLight>(TypeKey::Light, light->Name);
        } else if (AGBaseProvider* provider = AGProviderOf(TypeKey::Light)) {
            const TString<char> file = TString<char>(data->m_ModelFileName).ToLower();
            engine =
                KeepAs<AGLight>(TypeKey::Light, GetOrLoadResource(provider, Crc32Hash(file.c_str()), 0, false, true));
        }
        if (!engine)
            continue;
        light->VolatileDatas.Set(kENGINE_DATA_LIGHT, engine);
        // A scene light keeps the values it was loaded with; any other light takes the entity's
        // values.
        if (!light->IsPartOfScene())
            CopyLight(*light, *engine);
    }
}

// Field by field from the entity; BuildDeviceLight comes last so the device light is built from
// the copied values.
void CopyLight(const Entities::Light& light, AGLight& engine) {
    engine.m_kind = light.LightType;
    engine.m_position = light.Position;
    engine.m_direction = light.Direction;
    engine.m_valueF = light.Color;
    engine.m_ambient = light.Ambient;
    engine.m_diffuse = light.Diffuse;
    engine.m_specular = light.Specular;
    engine.m_valueA = light.Intensity;
    engine.m_innerCone = light.HotSize;
    engine.m_outerCone = light.FallSize;
    engine.m_range = light.Range;
    engine.m_valueB = light.AttenuationK0;
    engine.m_valueC = light.AttenuationK1;
    engine.m_valueD = light.AttenuationK2;
    engine.BuildDeviceLight();
}

void RenderingSystem::InitializeSetElements(Entities::Set& set) {
    for (Entities::SetElement* element : set.m_SetElements) {
        RenderableModelData* data = element ? DescriptionOf(*element) : nullptr;
        if (!data)
            continue;
        // A scene is not placed through SetRenderableTransform: its models and emitters only take
        // the element's visibility, and the element is marked as in the pipeline right away.
        if (element->IsAScene()) {
            AGScene3D* scene = CreateScene(*element);
            if (!scene)
                continue;
            for (u32 i = 0; i < scene->ModelCount(); ++i)
                SetActive(scene->GetModel(i), element->Visible);
            for (u32 i = 0; i < scene->EmitterCount(); ++i)
                SetActive(scene->GetEmitter(i), element->Visible);
            element->VolatileDatas.Set(kENGINE_DATA_IN_PIPELINE, element);
            continue;
        }
        AGRenderable* renderable = nullptr;
        if (data->m_RenderableKind == RenderableModelData::kModel)
            renderable = CreateModel(*element);
        else if (data->m_RenderableKind == RenderableModelData::kSprite)
            renderable = CreateSprite(*element);
        else
            AGReport("%s the renderable read is neither a sprite neither a model", element->Name.c_str());
        if (!renderable)
            continue;
        // The translation comes from the element's world matrix through PositionOf, while the
        // rotations and the scale are the element's own.
        SetRenderableTransform(renderable, element->Visible, element->GetRotationX(), element->GetRotationY(),
                               element->GetRotationZ(), PositionOf(*element), element->GetScale());
    }
}

void RenderingSystem::InitializeProps(Entities::Set& set) {
    for (Entities::Prop* prop : set.m_Props) {
        RenderableModelData* data = prop ? DescriptionOf(*prop) : nullptr;
        if (!data)
            continue;
        // A scene prop uses the model found by file name in the Set's scenes, so the set elements
        // must be built first (Initialize keeps that order). The prop takes its position from the
        // model's translation and its scale from the matrix diagonal.
        if (prop->IsPartOfScene()) {
            AGModel* model = FindSceneModel(set, data->m_ModelFileName);
            if (!model) {
                AGReport("The prop is not part of the scene.");
                continue;
            }
            prop->VolatileDatas.Set(kENGINE_DATA_MODEL, model);
            const platform::gfx::Matrix& placed = model->GetLocal();
            prop->SetPosition(AGVec3{placed.m[12], placed.m[13], placed.m[14]});
            prop->SetScale(placed.m[0], placed.m[5], placed.m[10]);
            SetActive(model, prop->Visible);
            StartRenderableAnimation(*prop);
            continue;
        }
        AGRenderable* renderable = nullptr;
        if (data->m_RenderableKind == RenderableModelData::kModel)
            renderable = CreateModel(*prop);
        else if (data->m_RenderableKind == RenderableModelData::kSprite)
            renderable = CreateSprite(*prop);
        else
            AGReport("%s the renderable read is neither a sprite nor a model", prop->Name.c_str());
        if (!renderable)
            continue;
        AGVec3 position;
        prop->GetPosition(position);
        SetRenderableTransform(renderable, prop->Visible, prop->GetRotationX(), prop->GetRotationY(),
                               prop->GetRotationZ(), position, prop->GetScale());
    }
}

// The lower-casing at 726 changes the stored description, so the stored name stays lower-case.
AGModel* RenderingSystem::CreateModel(Entity& entity) {
    RenderableModelData* data = DescriptionOf(entity);
    if (!data)
        return nullptr;
    ReplaceSlot(entity, kENGINE_DATA_MODEL, TypeKey::Model);
    data->m_ModelFileName.ToLower();
    AGModel* model = NewInstance<AGModel>(TypeKey::Model, data->m_ModelFileName);
    if (!model)
        return nullptr;
    entity.VolatileDatas.Set(kENGINE_DATA_MODEL, model);
    // The animation binds to the materials in place, so it starts after they are set.
    if (data->m_TextureFileName.IsEmpty()) {
        StartRenderableAnimation(entity);
        return model;
    }
    // The texture name is forced to .png and the material is looked up as stem(model) +
    // "_material.mat": model "crate.mdl" with texture "Wall.tga" gives "Wall.png" and
    // "crate_material.mat". A model with a single material uses that one when the name is not
    // found.
    data->m_TextureFileName = Stem(data->m_TextureFileName) + ".png";
    const TString<char> part = Stem(data->m_ModelFileName) + "_material.mat";
    AGMaterial* material = model->FindSkin(part.c_str());
    if (!material && model->Materials().Count() == 1)
        material = model->Materials().Get(0);
    if (!material)
        AGReport("Can not find the material %s", part.c_str());
    else
        model->SetMaterial(material->NameId(), Crc32Hash(MaterialOfTexture(data->m_TextureFileName).c_str()));
    StartRenderableAnimation(entity);
    return model;
}

// A missing material is only reported; SetMaterial is still called with the name derived from the
// texture.
AGSprite* RenderingSystem::CreateSprite(Entity& entity) {
    RenderableModelData* data = DescriptionOf(entity);
    if (!data)
        return nullptr;
    ReplaceSlot(entity, kENGINE_DATA_SPRITE, TypeKey::Sprite);
    data->m_ModelFileName.ToLower();
    AGSprite* sprite = NewInstance<AGSprite>(TypeKey::Sprite, data->m_ModelFileName);
    if (!sprite)
        return nullptr;
    entity.VolatileDatas.Set(kENGINE_DATA_SPRITE, sprite);
    if (!data->m_TextureFileName.IsEmpty()) {
        if (!sprite->GetMaterial())
            AGReport("Can not find the material %s", data->m_TextureFileName.c_str());
        sprite->SetMaterial(MaterialOfTexture(data->m_TextureFileName).c_str());
    }
    StartRenderableAnimation(entity);
    return sprite;
}

// Unlike the model and the sprite, a scene starts no animation here.
AGScene3D* RenderingSystem::CreateScene(Entities::SetElement& element) {
    RenderableModelData* data = DescriptionOf(element);
    if (!data)
        return nullptr;
    ReplaceSlot(element, kENGINE_DATA_SCENE3D, TypeKey::Scene3D);
    data->m_ModelFileName.ToLower();
    AGScene3D* scene = NewInstance<AGScene3D>(TypeKey::Scene3D, data->m_ModelFileName);
    if (scene)
        element.VolatileDatas.Set(kENGINE_DATA_SCENE3D, scene);
    return scene;
}

// Drops the last four characters whatever they are, then appends ".mat": "Grass.PNG" gives
// "grass.mat", and a name shorter than four characters gives ".mat".
TString<char> MaterialOfTexture(const TString<char>& textureFile) {
    TString<char> name(textureFile);
    name.ToLower();
    name.Resize(name.Length() >= 4 ? name.Length() - 4 : 0);
    return name + ".mat";
}

// The translation is taken from elements 12 to 14 of the world matrix.
AGVec3 PositionOf(const Entities::SetElement& element) {
    Entities::Matrix44 m;
    element.UpdateWorldMatrix(m);
    return AGVec3{m[12], m[13], m[14]};
}

// The rotations are in degrees and each is skipped at 0; 90 degrees becomes about 1.5708 radians
// through kRenderableDegrees. Scale is applied after rotation and translation are composed.
void RenderingSystem::SetRenderableTransform(AGRenderable* renderable, bool visible, f32 rotationX, f32 rotationY,
                                             f32 rotationZ, const AGVec3& position, const AGVec3& scale) {
    if (!renderable)
        return;
    const u32 type = renderable->GetRenderableType();
    if (type != AGRenderable::kModel && type != AGRenderable::kSprite)
        return;
    SetActive(renderable, visible);
    Entities::Matrix44 m;
    Entities::ComposeRotationTranslation(m, rotationX, rotationY, rotationZ, kRenderableDegrees, position);
    Entities::MatrixScale(m, scale);
    platform::gfx::Matrix local;
    CopyMatrix(local, m);
    if (type == AGRenderable::kModel)
        static_cast<AGModel*>(renderable)->SetLocal(local);
    else
        static_cast<AGSprite*>(renderable)->SetLocal(local);
}

// The play mode and speed of the description serve every animation type; a type not listed starts
// nothing.
void RenderingSystem::StartRenderableAnimation(Entity& entity) {
    const RenderableModelData* data = entity.VolatileDatas.GetRenderableModelData();
    if (!data)
        return;
    const i32 mode = i32(data->m_PlayMode);
    switch (data->m_AnimationType) {
    case RenderableModelData::kSkin:
        SetSkinAnimation(entity, data->m_Skin, data->m_AnimationFileName, 0.0f, mode, data->m_Speed, -1, -1);
        break;
    case RenderableModelData::kModelAnimation:
        SetModelAnimation(entity, data->m_AnimationFileName, mode, data->m_Speed, -1, -1);
        break;
    case RenderableModelData::kTexture:
        SetTextureAnimation(entity, data->m_MaterialName, mode, data->m_Speed, -1, -1);
        break;
    case RenderableModelData::kUV:
        SetUVAnimation(entity, data->m_MaterialName, mode, data->m_Speed, -1, -1);
        break;
    default:
        break;
    }
}

// The world matrix is written as the local matrix of both the model and the sprite; a prop with
// neither is left alone.
void RenderingSystem::UpdatePropRenderable(Entities::Prop& prop) {
    auto* model = prop.VolatileDatas.GetAs<AGModel>(kENGINE_DATA_MODEL);
    auto* sprite = prop.VolatileDatas.GetAs<AGSprite>(kENGINE_DATA_SPRITE);
    if (!model && !sprite)
        return;
    Entities::Matrix44 m;
    prop.UpdateWorldMatrix(m);
    platform::gfx::Matrix world;
    CopyMatrix(world, m);
    if (model) {
        model->SetOpacity(prop.GetOpacity());
        SetActive(model, prop.Visible);
        model->SetLocal(world);
    }
    if (sprite) {
        sprite->SetOpacity(prop.GetOpacity());
        SetActive(sprite, prop.Visible);
        sprite->SetLocal(world);
    }
}

// "Props/Crate.FBX" gives "props/crate.mdl", whose CRC is compared with each model's name id. The
// first match wins, in set-element order and then model order.
AGModel* RenderingSystem::FindSceneModel(const Entities::Set& set, const TString<char>& fileName) {
    TString<char> wanted = Stem(fileName) + ".mdl";
    wanted.ToLower();
    const u32 id = Crc32Hash(wanted.c_str());
    for (const Entities::SetElement* element : set.m_SetElements) {
        const auto* scene =
            element && element->IsAScene() ? element->VolatileDatas.GetAs<AGScene3D>(kENGINE_DATA_SCENE3D) : nullptr;
        for (u32 i = 0; scene && i < scene->ModelCount(); ++i)
            if (AGModel* model = scene->GetModel(i); model && model->NameId() == id)
                return model;
    }
    return nullptr;
}

void RenderingSystem::CleanupEntity(Entity& entity, AGGraphicLayer* layer) {
    if (RenderableModelData* data = entity.VolatileDatas.GetRenderableModelData()) {
        if (RenderableModelDataFactory* pool = GetRenderableModelDataFactory())
            pool->Free(data);
        entity.VolatileDatas.Remove(kRENDERABLE_MODEL_DATA);
    }
    if (auto* scene = entity.VolatileDatas.GetAs<AGScene3D>(kENGINE_DATA_SCENE3D)) {
        GiveBack(TypeKey::Scene3D, scene);
        entity.VolatileDatas.Remove(kENGINE_DATA_SCENE3D);
    }
    if (PCCam* camera = entity.VolatileDatas.GetCamera()) {
        // Orthographic cameras are on the Set's provider list, so only the others are given back
        // here; an id of 0 is also not given back. The slot is erased in every case.
        const bool orthographic =
            entity.IsA(Entities::TypeIds::Camera) && static_cast<Entities::Camera&>(entity).Orthographic;
        if (!orthographic && camera->NameId() != 0)
            GiveBack(TypeKey::Camera, camera);
        entity.VolatileDatas.Remove(kENGINE_DATA_CAMERA);
    }
    if (auto* light = entity.VolatileDatas.GetAs<AGLight>(kENGINE_DATA_LIGHT)) {
        if (light->NameId() != 0)
            GiveBack(TypeKey::Light, light);
        entity.VolatileDatas.Remove(kENGINE_DATA_LIGHT);
    }
    // Read before any slot is erased; it decides whether the model and the sprite leave the layer.
    const bool inPipeline = entity.VolatileDatas.HasData(kENGINE_DATA_IN_PIPELINE);
    if (auto* model = entity.VolatileDatas.GetAs<AGModel>(kENGINE_DATA_MODEL)) {
        // A scene prop's model was taken from a scene's own list, so only the slot is erased and
        // the model itself is not given back.
        const bool sceneOwned =
            entity.IsA(Entities::TypeIds::Prop) && static_cast<Entities::Prop&>(entity).IsPartOfScene();
        if (!sceneOwned) {
            if (inPipeline && layer)
                layer->RemoveRenderable(model);
            GiveBack(TypeKey::Model, model);
        }
        entity.VolatileDatas.Remove(kENGINE_DATA_MODEL);
    }
    if (auto* sprite = entity.VolatileDatas.GetAs<AGSprite>(kENGINE_DATA_SPRITE)) {
        if (inPipeline && layer)
            layer->RemoveRenderable(sprite);
        GiveBack(TypeKey::Sprite, sprite);
        entity.VolatileDatas.Remove(kENGINE_DATA_SPRITE);
    }
    // Removed last, after both the model and the sprite have used it.
    entity.VolatileDatas.Remove(kENGINE_DATA_IN_PIPELINE);
}

// Setting the object already stored keeps it; any other object, null included, first erases the
// old one, which is deleted unless shared.
void RenderingSystem::SetCollisionObject(Entity& entity, Entities::Depictor* object) {
    if (GetCollisionObject(entity) != object)
        EraseCollisionObject(entity);
    // Stored even when null, so the map then holds a null entry under the key.
    entity.Depictors.m_Map[kCOLLISION_OBJECT] = object;
}

// Null when the entity has no entry, and also when the entry itself is null.
Entities::Depictor* RenderingSystem::GetCollisionObject(const Entity& entity) {
    auto it = entity.Depictors.m_Map.find(kCOLLISION_OBJECT);
    return it == entity.Depictors.m_Map.end() ? nullptr : it->second;
}

// A missing entry is a no-op; a shared object is dropped from the map but not deleted.
void RenderingSystem::EraseCollisionObject(Entity& entity) {
    auto it = entity.Depictors.m_Map.find(kCOLLISION_OBJECT);
    if (it == entity.Depictors.m_Map.end())
        return;
    if (it->second && !it->second->m_Shared)
        delete it->second;
    entity.Depictors.m_Map.erase(it);
}

}  // namespace GameServices::Bridge
