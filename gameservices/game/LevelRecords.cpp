/*
 * Reads and writes the level records (packages, collisions, set elements, cameras, lights, props,
 * characters, audio and video assets) through one ISerialization object. Each record's Serialize
 * method names its fields in a fixed order, together with the default a field takes when it is
 * absent. The same method runs in both directions, and s.IsReading() picks the steps that differ,
 * such as lower-casing keyword fields or building a set element's extension. Nested records go
 * through SerializeObject, so a set element drives its Depictors, which drives its Collision. Set
 * elements, cameras, lights, props and characters end by passing their AppData to
 * SerializeApplicationData, with a tag for the record type.
 */
#include "gameservices/game/LevelRecords.h"

#include "engine/core/AGLog.h"
#include "gameservices/game/EntityDataExtensionFactory.h"

namespace GameServices::KorvoGame {

using Utilities::ISerialization;

namespace {

// A shared empty default for text fields that have none. It lives for the whole program, so it can
// be passed by reference to every call.
const TString<char> kEmpty;

// With no default given, the field defaults to empty text.
void Text(ISerialization& s, const char* name, TString<char>& value, const TString<char>& defaultValue = kEmpty) {
    s.SerializeString(name, value, defaultValue);
}

// Keyword fields are compared lower-cased.
void LowerText(ISerialization& s, const char* name, TString<char>& value) {
    s.SerializeString(name, value, kEmpty);
    // Only a read is lower-cased, so "Prop" in the file is held as "prop". On write the value goes
    // out exactly as it is held.
    if (s.IsReading())
        value.ToLower();
}

}  // namespace

void sPackage::Serialize(ISerialization& s) {
    // Name is the only field written in attribute mode. The mode is switched off again so that
    // fields serialized later by the same object are not affected.
    s.SetAttributeMode(true);
    Text(s, "name", Name);
    s.SetAttributeMode(false);
}

void sCollision::Serialize(ISerialization& s) {
    // These defaults are the same as the initial values of Bridge::CollisionData: "Box", scale 1,
    // offsets 0 and "None".
    Text(s, "BoundaryShape", BoundaryShape, "Box");
    s.SerializeFloat("BoundaryScale", BoundaryScale, 1.0f);
    s.SerializeFloat("BoundaryOffsetX", BoundaryOffsetX, 0.0f);
    s.SerializeFloat("BoundaryOffsetY", BoundaryOffsetY, 0.0f);
    s.SerializeFloat("BoundaryOffsetZ", BoundaryOffsetZ, 0.0f);
    Text(s, "EntityShape", EntityShape, "None");
}

void sDepictors::Serialize(ISerialization& s) {
    s.SerializeObject("Collision", Collision, false);
}

void sSetElement::Serialize(ISerialization& s) {
    // Only a set element's Kind goes through LowerText; the Kind of every other record here is
    // kept in its original case.
    LowerText(s, "Kind", Kind);
    Text(s, "Name", Name);
    Text(s, "EngineDataFileName", EngineDataFileName);
    Text(s, "EngineDataPath", EngineDataPath);
    Text(s, "EngineTextureFileName", EngineTextureFileName);
    s.SerializeBool("Activate", Activate, true);
    s.SerializeInt("PositionX", PositionX, 0);
    s.SerializeInt("PositionY", PositionY, 0);
    s.SerializeInt("PositionZ", PositionZ, 0);
    s.SerializeFloat("Scale", Scale, 1.0f);
    // A set element defaults to invisible, while props and characters default to visible.
    s.SerializeBool("Visible", Visible, false);
    s.SerializeFloat("RotationX", RotationX, 0.0f);
    s.SerializeFloat("RotationY", RotationY, 0.0f);
    s.SerializeFloat("RotationZ", RotationZ, 0.0f);
    s.SerializeBool("Collidable", Collidable, false);
    s.SerializeBool("IsAScene", IsAScene, false);
    s.SerializeObject("Depictors", Depictors, false);
    // On read, any previous extension is released and replaced by whatever the factory builds from
    // the same serializer. On write, a set element with no extension writes nothing for it.
    if (s.IsReading()) {
        Extension.Reset(EntityDataExtensionFactory::Instance()->Create(s));
    } else if (Extension) {
        const TString<char> kind = Extension->GetKind();
        // The extension is written as a child named by its own kind, so each kind gets its own
        // element name.
        s.SerializeObject(kind.c_str(), *Extension, false);
    }
    SerializeApplicationData(s, ApplicationData::kSetElement, AppData);
}

void sCamera::Serialize(ISerialization& s) {
    Text(s, "Kind", Kind);
    Text(s, "Name", Name);
    Text(s, "EngineDataFileName", EngineDataFileName);
    Text(s, "EngineDataPath", EngineDataPath);
    // Position and look-at fields are text rather than numbers so that they can hold the word
    // "auto" as their default. The up vector defaults to "0", "1", "0".
    const TString<char> automatic("auto");
    Text(s, "PositionX", PositionX, automatic);
    Text(s, "PositionY", PositionY, automatic);
    Text(s, "PositionZ", PositionZ, automatic);
    Text(s, "LookAtX", LookAtX, automatic);
    Text(s, "LookAtY", LookAtY, automatic);
    Text(s, "LookAtZ", LookAtZ, automatic);
    Text(s, "UpX", UpX, "0");
    Text(s, "UpY", UpY, "1");
    Text(s, "UpZ", UpZ, "0");
    s.SerializeFloat("ClippingNear", ClippingNear, 100.0f);
    s.SerializeFloat("ClippingFar", ClippingFar, 5000.0f);
    // The viewport sizes are text that is lower-cased on read, like Kind in set elements.
    LowerText(s, "ViewPortWidth", ViewPortWidth);
    LowerText(s, "ViewPortHeight", ViewPortHeight);
    s.SerializeFloat("FieldOfView", FieldOfView, 0.0f);
    s.SerializeBool("Orthographic", Orthographic, false);
    s.SerializeBool("PartOfScene", PartOfScene, false);
    s.SerializeObject("Animation", Animation, false);
    s.SerializeBool("Activate", Activate, false);
    SerializeApplicationData(s, ApplicationData::kCamera, AppData);
}

void sLight::Serialize(ISerialization& s) {
    // Every vector field of a light defaults to (0, 0, 0).
    const AGVec3 zero{};
    Text(s, "Kind", Kind);
    Text(s, "Name", Name);
    s.SerializeBool("Activate", Activate, false);
    Text(s, "EngineDataFileName", EngineDataFileName);
    Text(s, "EngineDataPath", EngineDataPath);
    s.SerializeBool("PartOfScene", PartOfScene, false);
    Text(s, "LightType", LightType, "auto");
    s.SerializeVec3("Position", Position, zero);
    s.SerializeVec3("Target", Target, zero);
    s.SerializeVec3("Color", Color, zero);
    s.SerializeVec3("Ambient", Ambient, zero);
    s.SerializeVec3("Diffuse", Diffuse, zero);
    s.SerializeVec3("Specular", Specular, zero);
    s.SerializeFloat("Intensity", Intensity, 0.0f);
    // Intens has its own key, separate from Intensity, and both default to 0.
    s.SerializeFloat("Intens", Intens, 0.0f);
    s.SerializeFloat("HotSize", HotSize, 0.0f);
    s.SerializeFloat("FallSize", FallSize, 0.0f);
    s.SerializeFloat("Range", Range, 0.0f);
    // The attenuation defaults are 1, 0.0001 and 0 for K0, K1 and K2.
    s.SerializeFloat("AttenuationK0", AttenuationK0, 1.0f);
    s.SerializeFloat("AttenuationK1", AttenuationK1, 0.0001f);
    s.SerializeFloat("AttenuationK2", AttenuationK2, 0.0f);
    SerializeApplicationData(s, ApplicationData::kLight, AppData);
}

void sProp::Serialize(ISerialization& s) {
    Text(s, "Kind", Kind);
    Text(s, "Name", Name);
    Text(s, "EngineDataFileName", EngineDataFileName);
    s.SerializeObject("Animation", Animation, false);
    Text(s, "EngineTextureFileName", EngineTextureFileName);
    Text(s, "EngineDataPath", EngineDataPath);
    s.SerializeInt("PositionX", PositionX, 0);
    s.SerializeInt("PositionY", PositionY, 0);
    s.SerializeInt("PositionZ", PositionZ, 0);
    s.SerializeFloat("Scale", Scale, 1.0f);
    s.SerializeFloat("RotationX", RotationX, 0.0f);
    s.SerializeFloat("RotationY", RotationY, 0.0f);
    s.SerializeFloat("RotationZ", RotationZ, 0.0f);
    s.SerializeBool("Visible", Visible, true);
    s.SerializeBool("Collidable", Collidable, false);
    s.SerializeBool("PartOfScene", PartOfScene, false);
    s.SerializeBool("Activate", Activate, true);
    s.SerializeObject("Depictors", Depictors, false);
    SerializeApplicationData(s, ApplicationData::kProp, AppData);
}

void sCharacter::Serialize(ISerialization& s) {
    Text(s, "Kind", Kind);
    Text(s, "Name", Name);
    s.SerializeObject("Animation", Animation, false);
    Text(s, "Outfit", Outfit);
    Text(s, "EngineDataPath", EngineDataPath);
    s.SerializeBool("Activate", Activate, true);
    s.SerializeInt("PositionX", PositionX, 0);
    s.SerializeInt("PositionY", PositionY, 0);
    s.SerializeInt("PositionZ", PositionZ, 0);
    // A character's rotations are integers, while a prop's rotations are floats.
    s.SerializeInt("RotationX", RotationX, 0);
    s.SerializeInt("RotationY", RotationY, 0);
    s.SerializeInt("RotationZ", RotationZ, 0);
    s.SerializeBool("Visible", Visible, true);
    s.SerializeBool("Collidable", Collidable, true);
    // This check runs only after a read, once Outfit and Activate both hold their file values. It
    // only reports the problem; the character stays active.
    if (s.IsReading() && Outfit.IsEmpty() && Activate)
        AGReport("If you don't have an Appearance, the Character can't be activate");
    SerializeApplicationData(s, ApplicationData::kCharacter, AppData);
}

// Audio and video assets carry no application data.
void sAudioAsset::Serialize(ISerialization& s) {
    Text(s, "Kind", Kind);
    Text(s, "Name", Name);
    Text(s, "EngineDataFileName", EngineDataFileName);
    Text(s, "EngineDataPath", EngineDataPath);
    s.SerializeBool("IsPlaying", IsPlaying, false);
    s.SerializeBool("Streamed", Streamed, false);
    s.SerializeBool("Looped", Looped, false);
    s.SerializeFloat("Volume", Volume, 0.5f);
}

void sVideoAsset::Serialize(ISerialization& s) {
    Text(s, "Kind", Kind);
    Text(s, "Name", Name);
    Text(s, "EngineDataFileName", EngineDataFileName);
    Text(s, "EngineDataPath", EngineDataPath);
    s.SerializeBool("IsPlaying", IsPlaying, false);
    s.SerializeBool("IsFullScreen", IsFullScreen, false);
    s.SerializeBool("IsLooped", IsLooped, false);
    s.SerializeFloat("Volume", Volume, 0.5f);
}

}  // namespace GameServices::KorvoGame
