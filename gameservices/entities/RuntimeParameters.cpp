/*
 * Loads (section, name, value) entries from an XML file, inlining the entries of files it
 * references one level deep, and writes values into caller variables on request. GetParameter
 * wraps the caller's pointer in a TypedParameter with a type code. Lookup then finds the first
 * matching entry and refuses negative text for unsigned targets. UpdateBindingValue parses the
 * text into the bound variable according to that code. GetFactoryCapacity is the path the pool
 * capacities are read through.
 */
#include "gameservices/entities/RuntimeParameters.h"

#include <utility>
#include <vector>

#include "engine/core/AGLog.h"
#include "engine/core/NumberText.h"
#include "engine/core/XmlReader.h"

namespace GameServices::KorvoGame {

using Utilities::ISerialization;
using Utilities::SerializableVector;
using Utilities::XmlReader;

void sParameter::Serialize(ISerialization& serialization) {
    // Only "filename" is read as an attribute. When it is set, the entry is a reference and its
    // triple is left unread.
    serialization.SetAttributeMode(true);
    serialization.SerializeString("filename", FileName, TString<char>());
    serialization.SetAttributeMode(false);
    if (!FileName.IsEmpty())
        return;
    serialization.SerializeString("Section", Section, TString<char>());
    serialization.SerializeString("Name", Name, TString<char>());
    serialization.SerializeString("Value", Value, TString<char>());
}

namespace {
RuntimeParameters* g_RuntimeParameters = nullptr;
}  // namespace

RuntimeParameters* RuntimeParameters::Instance() {
    if (!g_RuntimeParameters)
        g_RuntimeParameters = new RuntimeParameters();
    return g_RuntimeParameters;
}

void RuntimeParameters::Destroy() {
    delete g_RuntimeParameters;
    g_RuntimeParameters = nullptr;
}

namespace {

// The folder part of a path, separator included; empty for a bare name.
TString<char> FolderOf(const TString<char>& path) {
    // The scan runs from the end, so the last separator wins. For example, "data/cfg/rp.xml" gives
    // "data/cfg/" (i = 9), and "rp.xml" gives the empty text, so referenced names are then used as
    // they stand.
    for (u32 i = path.Length(); i > 0; --i) {
        const char c = path[i - 1];
        if (c == '/' || c == '\\')
            return path.SubString(0, i);
    }
    return TString<char>();
}

}  // namespace

bool RuntimeParameters::LoadRuntimeParameters(const TString<char>& path) {
    // The path is kept even when reading fails. The list is cleared first, so entries of an
    // earlier file never survive a reload.
    m_FileName = path;
    m_Parameters.Clear();
    XmlReader reader;
    const bool read = reader.ReadFileElement(path.c_str(), "RuntimeParameters", m_Parameters, "root");
    if (!read)
        AGReport("failed to read RuntimeParameters.xml");

    const TString<char> folder = FolderOf(path);
    std::vector<sParameter> merged;
    // Entries are moved into merged in file order, and a reference is replaced at its place by the
    // referenced file's entries. m_Parameters is overwritten afterwards, so moved-from entries are
    // never seen.
    for (sParameter& entry : m_Parameters) {
        if (entry.FileName.IsEmpty()) {
            merged.push_back(std::move(entry));
            continue;
        }
        // The name is always prefixed with the main file's folder, even when it is itself a full
        // path.
        const TString<char> referencedPath = folder + entry.FileName;
        SerializableVector<sParameter> referenced;
        // A referenced file that cannot be read is reported; only what was read from it is merged,
        // which may be nothing.
        if (!reader.ReadFileElement(referencedPath.c_str(), "RuntimeParameters", referenced, "root"))
            AGReport("failed to read %s", referencedPath.c_str());
        for (sParameter& inner : referenced) {
            // Only one level of reference is followed: nested references are dropped with a
            // report.
            if (!inner.FileName.IsEmpty()) {
                AGReport("Not allowed to reference another file.");
                continue;
            }
            merged.push_back(std::move(inner));
        }
    }
    m_Parameters.Items() = std::move(merged);
    // For example, a readable main file whose only entry references an unreadable file ends with
    // an empty list and returns false.
    return read && !m_Parameters.Items().empty();
}

const sParameter* RuntimeParameters::Find(const TString<char>& section, const TString<char>& name) const {
    // A linear scan with exact compares: the first match wins, so a later duplicate key is never
    // reached.
    for (const sParameter& entry : m_Parameters)
        if (entry.Section == section && entry.Name == name)
            return &entry;
    return nullptr;
}

bool RuntimeParameters::HasParameter(const TString<char>& section, const TString<char>& name) const {
    return Find(section, name) != nullptr;
}

namespace {

// A minus sign before the digits: such a text names no unsigned number.
bool IsNegative(const TString<char>& value) {
    const char* text = value.c_str();
    // This skips a space and the characters '\t' through '\r', so "  -5" counts as negative while
    // "+5" and "5" do not.
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    return *text == '-';
}

}  // namespace

void RuntimeParameters::Lookup(Parameter& request) const {
    const sParameter* entry = Find(request.m_Section, request.m_Name);
    // With no entry, the bound variable keeps its prior value, which serves as the default.
    if (!entry)
        return;
    const bool isUnsigned = request.m_Type == Parameter::kUnsignedLong || request.m_Type == Parameter::kUnsignedLong2;
    // The sign is checked before parsing, so negative text never reaches ParseUInt32.
    if (isUnsigned && IsNegative(entry->Value)) {
        AGReport("Runtime parameter %s %s: \"%s\" is not an unsigned number; the default is kept",
                 request.m_Section.c_str(), request.m_Name.c_str(), entry->Value.c_str());
        return;
    }
    UpdateBindingValue(request, entry->Value);
}

void RuntimeParameters::UpdateBindingValue(Parameter& request, const TString<char>& value) {
    void* binding = request.GetBinding();
    const char* text = value.c_str();
    // The type code picks the cast, so the binding must really point to that type. kInt and
    // kInteger both write an i32, and kFloat has no GetParameter instantiation here.
    switch (request.m_Type) {
    case Parameter::kFloat:
        *static_cast<f32*>(binding) = ParseFloat(text);
        break;
    case Parameter::kInt:
    case Parameter::kInteger:
        *static_cast<i32*>(binding) = ParseInt32(text);
        break;
    case Parameter::kUnsignedLong:
    case Parameter::kUnsignedLong2:
        ParseUInt32(text, *static_cast<u32*>(binding));  // refused text keeps the fallback
        break;
    case Parameter::kBool:
        *static_cast<bool*>(binding) = value == "true";
        break;
    case Parameter::kString:
        *static_cast<TString<char>*>(binding) = value;
        break;
    default:
        AGReport("RuntimeParameters::UpdateBindingValue() failed!");
        break;
    }
}

namespace {

// The primary template has no definition, so only i32, u32, bool and TString<char> have a type
// code.
template <typename T>
constexpr u32 TypeCodeOf();
template <>
constexpr u32 TypeCodeOf<i32>() {
    return Parameter::kInt;
}
template <>
constexpr u32 TypeCodeOf<u32>() {
    return Parameter::kUnsignedLong;
}
template <>
constexpr u32 TypeCodeOf<bool>() {
    return Parameter::kBool;
}
template <>
constexpr u32 TypeCodeOf<TString<char>>() {
    return Parameter::kString;
}

}  // namespace

template <typename T>
void RuntimeParameters::GetParameter(T* value, const TString<char>& section, const TString<char>& name) const {
    // A null target is ignored without a report.
    if (!value)
        return;
    // TypedParameter takes (binding, section, name) while Parameter takes (name, section), so the
    // order differs between the two constructors.
    TypedParameter<T*> request(value, section, name, TypeCodeOf<T>());
    Lookup(request);
}

// These explicit instantiations exist because the template is defined in this file; the header
// declares them extern.
template void RuntimeParameters::GetParameter<i32>(i32*, const TString<char>&, const TString<char>&) const;
template void RuntimeParameters::GetParameter<u32>(u32*, const TString<char>&, const TString<char>&) const;
template void RuntimeParameters::GetParameter<bool>(bool*, const TString<char>&, const TString<char>&) const;
template void RuntimeParameters::GetParameter<TString<char>>(TString<char>*, const TString<char>&,
                                                             const TString<char>&) const;

u32 GetFactoryCapacity(const char* name) {
    const RuntimeParameters* parameters = RuntimeParameters::Instance();
    // Starting from 0 makes a missing key yield 0. Negative text also leaves 0, reported by
    // Lookup.
    u32 capacity = 0;
    if (!parameters->HasParameter("GameServices", name))
        AGReport("Runtime parameter GameServices %s is missing; its pool holds no object", name);
    parameters->GetParameter(&capacity, "GameServices", name);
    return capacity;
}

}  // namespace GameServices::KorvoGame
