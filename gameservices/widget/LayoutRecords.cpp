/*
 * Reads a window's widget layout through an ISerialization in attribute mode, one record per
 * element. Each widget kind's extra attributes are described by tables giving a name and how it is
 * read. kElements ties an element name to its layout type and to the tables read for it, in order.
 * sWidget::Serialize reads the shared attributes, then the matching tables into the text,
 * unsigned, signed and float maps of LayoutValues; for a Grid it reads the children recursively,
 * bounded by the depth that sWindow::Serialize sets around its root Grid. LayoutValues' getters
 * note every name asked for in m_Asked and return an empty or zero value for names never read.
 */
#include "gameservices/widget/LayoutRecords.h"

#include <initializer_list>
#include <span>

#include "engine/core/AGLog.h"

namespace GameServices::Widget {

namespace {

using Utilities::ISerialization;

// How an attribute is read: text, text falling back to "FontFamily", unsigned, unsigned
// bounded to a keyboard row, integer, float.
enum class Kind : u8 { Text, Font, UInt, KeyCount, Int, Float };

// One attribute of a widget kind: the XML attribute name, which is also the key it is stored under
// in LayoutValues, and how ReadBlock reads it.
struct Attribute {
    const char* name;
    Kind kind;
    // Used only by the numeric kinds, cast to u32 or i32 for UInt, KeyCount and Int, so 6.0f
    // becomes 6. Text and Font always default to an empty string.
    f32 fallback = 0.0f;
};

// Shared through kElements by Button, CheckBox and Label, each reading it after its own table.
constexpr Attribute kTextBlock[] = {
    {"Text", Kind::Text},
    {"TextVerticalAlignment", Kind::Text},
    {"TextHorizontalAlignment", Kind::Text},
    {"TextColor", Kind::Text},
    {"TextSize", Kind::UInt},
    {"TextSpaceWidth", Kind::UInt, 6.0f},
    {"TextOffsetBetweenCharacter", Kind::Int},
    {"TextFontName", Kind::Font},
    {"TextEffect", Kind::Text},
    {"TextEffectColor", Kind::Text},
    {"TextEffectOffset", Kind::Text},
};

// Read before kTextBlock for a Button, so a button also carries every text attribute.
constexpr Attribute kButton[] = {
    {"ImageDefault", Kind::Text},
    {"ImageHover", Kind::Text},
    {"ImageDisabled", Kind::Text},
    {"ImagePressed", Kind::Text},
};

constexpr Attribute kCheckBox[] = {
    {"ImageDefault", Kind::Text},       {"ImageHover", Kind::Text},      {"ImagePressed", Kind::Text},
    {"ImageCheckDefault", Kind::Text},  {"ImageCheckHover", Kind::Text}, {"ImageCheckPressed", Kind::Text},
    {"ImageCheckPosition", Kind::Text}, {"ImageCheckSize", Kind::Text},  {"TextOffset", Kind::UInt},
};

// The slider limits and value are kept as text, not numbers; both slider kinds read this table
// after their image table.
constexpr Attribute kSliderNumbers[] = {
    {"SliderMinimum", Kind::Text},
    {"SliderMaximum", Kind::Text},
    {"SliderValue", Kind::Text},
    {"SliderGranularity", Kind::Text},
};

constexpr Attribute kSliderButton[] = {
    {"ImageButtonLeftDefault", Kind::Text},  {"ImageButtonRightDefault", Kind::Text},
    {"ImageButtonLeftHover", Kind::Text},    {"ImageButtonRightHover", Kind::Text},
    {"ImageButtonLeftPressed", Kind::Text},  {"ImageButtonRightPressed", Kind::Text},
    {"ImageTrackDefault", Kind::Text},       {"ImageThumbDefault", Kind::Text},
    {"ImageButtonLeftDisabled", Kind::Text}, {"ImageButtonRightDisabled", Kind::Text},
    {"ImageTrackDisabled", Kind::Text},      {"ImageThumbDisabled", Kind::Text},
    {"ImageTrackPosition", Kind::Text},      {"ImageThumbPosition", Kind::Text},
    {"ImageButtonLeftPosition", Kind::Text}, {"ImageButtonRightPosition", Kind::Text},
    {"ImageTrackSize", Kind::Text},          {"ImageThumbSize", Kind::Text},
    {"ImageButtonLeftSize", Kind::Text},     {"ImageButtonRightSize", Kind::Text},
};

constexpr Attribute kSliderTrackBar[] = {
    {"ImageThumbDefault", Kind::Text},  {"ImageThumbHover", Kind::Text},    {"ImageThumbDisabled", Kind::Text},
    {"ImageTrackDefault", Kind::Text},  {"ImageTrackDisabled", Kind::Text}, {"ImageTrackPosition", Kind::Text},
    {"ImageThumbPosition", Kind::Text}, {"ImageTrackSize", Kind::Text},     {"ImageThumbSize", Kind::Text},
};

// Repeats the first eight entries of kTextBlock rather than including it, then adds the Special*
// text settings, the line spacing and a scroll speed that defaults to 0.5.
constexpr Attribute kScrollText[] = {
    {"Text", Kind::Text},
    {"TextVerticalAlignment", Kind::Text},
    {"TextHorizontalAlignment", Kind::Text},
    {"TextColor", Kind::Text},
    {"TextSize", Kind::UInt},
    {"TextSpaceWidth", Kind::UInt, 6.0f},
    {"TextOffsetBetweenCharacter", Kind::Int},
    {"TextFontName", Kind::Font},
    {"SpecialTextColor", Kind::Text},
    {"SpecialTextSize", Kind::UInt},
    {"SpecialTextSpaceWidth", Kind::UInt, 6.0f},
    {"SpecialTextFontName", Kind::Font},
    {"HeightSpace", Kind::UInt},
    {"Speed", Kind::Float, 0.5f},
};

// A single image source; Image elements read nothing else beyond the shared attributes.
constexpr Attribute kImage[] = {{"ImageDefault", Kind::Text}};

// The three NumberKeyRow counts are KeyCount, so ReadBlock caps each at kMaxKeysPerRow; every
// other size here is either a float or text.
constexpr Attribute kSoftKeyboard[] = {
    {"ImageKeyDefault", Kind::Text},
    {"ImageKeyHover", Kind::Text},
    {"ImageKeyPressed", Kind::Text},
    {"ImageKeySize", Kind::Text},
    {"SpaceBetweenKey", Kind::Float},
    {"Row1Position", Kind::Text},
    {"Row2Position", Kind::Text},
    {"Row3Position", Kind::Text},
    {"NumberKeyRow1", Kind::KeyCount},
    {"NumberKeyRow2", Kind::KeyCount},
    {"NumberKeyRow3", Kind::KeyCount},
    {"TextCharABCDE", Kind::Text},
    {"TextCharQWERTY", Kind::Text},
    {"TextKeySize", Kind::Float},
    {"ImageSpecialDefault", Kind::Text},
    {"ImageSpecialHover", Kind::Text},
    {"ImageSpecialPressed", Kind::Text},
    {"TextSpecialQWERTY", Kind::Text},
    {"TextSpecialABCDE", Kind::Text},
    {"TextSpecial12345", Kind::Text},
    {"TextSpecialSizeQWERTY", Kind::Float},
    {"TextSpecialSize12345", Kind::Float},
    {"ImageSpecialSizeQWERTY", Kind::Text},
    {"ImageSpecialPositionQWERTY", Kind::Text},
    {"ImageSpecialSize12345", Kind::Text},
    {"ImageSpecialPosition12345", Kind::Text},
    {"ImageTextBackSpace", Kind::Text},
    {"ImageBackSpaceSize", Kind::Text},
    {"ImageBackSpacePosition", Kind::Text},
    {"ImageSpaceDefault", Kind::Text},
    {"ImageSpaceHover", Kind::Text},
    {"ImageSpacePressed", Kind::Text},
    {"TextSpaceBar", Kind::Text},
    {"StringIdSpaceBar", Kind::Text},
    {"TextSpaceSize", Kind::Float},
    {"ImageSpaceSize", Kind::Text},
    {"ImageSpacePosition", Kind::Text},
    {"ImageEntryDefault", Kind::Text},
    {"ImageEntrySize", Kind::Text},
    {"ImageEntryPosition", Kind::Text},
    {"MaxEntryTextChar", Kind::UInt},
    {"TextVerticalAlignment", Kind::Text},
    {"TextHorizontalAlignment", Kind::Text},
    {"Text", Kind::Text},
    {"TextEntrySize", Kind::Float},
    {"TextColor", Kind::Text},
    {"TextFontName", Kind::Font},
};

// Each of the one- or two-entry tables below is the only table its element reads.
constexpr Attribute kEmitter3D[] = {{"EmitterSource", Kind::Text}};

constexpr Attribute kResizableWindow[] = {
    {"ImageTopDefault", Kind::Text},        {"ImageLeftDefault", Kind::Text},
    {"ImageBottomDefault", Kind::Text},     {"ImageRightDefault", Kind::Text},
    {"ImageCenterDefault", Kind::Text},     {"ImageTopLeftDefault", Kind::Text},
    {"ImageBottomLeftDefault", Kind::Text}, {"ImageBottomRightDefault", Kind::Text},
    {"ImageTopRightDefault", Kind::Text},   {"ImageCenterSize", Kind::Text},
    {"ImageBorderSize", Kind::Text},
};

constexpr Attribute kVideo[] = {{"VideoAssetName", Kind::Text}, {"ImageDefault", Kind::Text}};
constexpr Attribute kViewPort3D[] = {{"ComponentLevelName", Kind::Text}};
constexpr Attribute kCompositor[] = {{"Source", Kind::Text}};

// One recognised element: its exact name, the layout type stored in m_Type, and the attribute
// tables read for it in the listed order. Tables of one element share the LayoutValues maps, so
// their names must not collide. Grid lists no tables, because its content is its children.
struct ElementKind {
    const char* element;
    i32 type;
    std::initializer_list<std::span<const Attribute>> blocks;
};

// In the order the names are compared.
const ElementKind kElements[] = {
    {"GsWidgetLibrary:Button", kLayoutButton, {kButton, kTextBlock}},
    {"GsWidgetLibrary:CheckBox", kLayoutCheckBox, {kCheckBox, kTextBlock}},
    {"GsWidgetLibrary:SliderButton", kLayoutSliderButton, {kSliderButton, kSliderNumbers}},
    {"GsWidgetLibrary:SliderTrackBar", kLayoutSliderTrackBar, {kSliderTrackBar, kSliderNumbers}},
    {"GsWidgetLibrary:Image", kLayoutImage, {kImage}},
    {"GsWidgetLibrary:Label", kLayoutLabel, {kTextBlock}},
    {"GsWidgetLibrary:ScrollText", kLayoutScrollText, {kScrollText}},
    {"GsWidgetLibrary:SoftKeyboard", kLayoutSoftKeyboard, {kSoftKeyboard}},
    {"GsWidgetLibrary:Emitter3D", kLayoutEmitter3D, {kEmitter3D}},
    {"GsWidgetLibrary:ResizableWindow", kLayoutResizableWindow, {kResizableWindow}},
    {"GsWidgetLibrary:Video", kLayoutVideo, {kVideo}},
    {"GsWidgetLibrary:ViewPort3D", kLayoutViewPort3D, {kViewPort3D}},
    {"GsWidgetLibrary:Compositor", kLayoutCompositor, {kCompositor}},
    {"Grid", kLayoutGrid, {}},
};

// Reads every attribute of one table into the map of its kind under its own name. The entry is
// reached through operator[] before the read, so each name ends up in the map whether or not the
// record has it.
void ReadBlock(ISerialization& s, std::span<const Attribute> block, LayoutValues& values) {
    for (const Attribute& a : block) {
        switch (a.kind) {
        case Kind::Text:
            s.SerializeString(a.name, values.m_Texts[a.name], TString<char>());
            break;
        // TextFontName and SpecialTextFontName both fall back to the same FontFamily attribute
        // when their own is missing or empty.
        case Kind::Font: {
            TString<char>& font = values.m_Texts[a.name];
            s.SerializeString(a.name, font, TString<char>());
            if (font.IsEmpty())
                s.SerializeString("FontFamily", font, TString<char>());
            break;
        }
        case Kind::UInt:
        case Kind::KeyCount: {
            u32& value = values.m_UInts[a.name];
            s.SerializeUInt(a.name, value, static_cast<u32>(a.fallback));
            // A row count above kMaxKeysPerRow is reported and replaced by the cap, so later
            // keyboard code never sees more keys in a row than that.
            if (a.kind == Kind::KeyCount && value > kMaxKeysPerRow) {
                AGReport("%s of %u keys taken as %u", a.name, value, kMaxKeysPerRow);
                value = kMaxKeysPerRow;
            }
            break;
        }
        case Kind::Int:
            // The fallback is truncated toward zero by the cast; every Int entry in the tables
            // leaves it at 0.
            s.SerializeInt(a.name, values.m_Ints[a.name], static_cast<i32>(a.fallback));
            break;
        case Kind::Float:
            s.SerializeFloat(a.name, values.m_Floats[a.name], a.fallback);
            break;
        }
    }
}

// Nesting of the widget being read below the window.
u32 g_readDepth = 0;

// Records the name as asked for even when it is missing, then returns the stored value or a
// value-initialised one, which is 0 for the numeric maps.
template <typename Map>
auto Lookup(const Map& map, const char* name, std::set<std::string>& asked) -> typename Map::mapped_type {
    asked.insert(name);
    const auto found = map.find(name);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}

}  // namespace

// Returns a reference to the stored string, or to a function-static empty string for unknown
// names, so the result is never a dangling temporary. The name is added to m_Asked even though the
// method is const.
const TString<char>& LayoutValues::Text(const char* name) const {
    static const TString<char> kEmpty;
    m_Asked.insert(name);
    const auto found = m_Texts.find(name);
    return found == m_Texts.end() ? kEmpty : found->second;
}

u32 LayoutValues::UInt(const char* name) const {
    return Lookup(m_UInts, name, m_Asked);
}
i32 LayoutValues::Int(const char* name) const {
    return Lookup(m_Ints, name, m_Asked);
}
f32 LayoutValues::Float(const char* name) const {
    return Lookup(m_Floats, name, m_Asked);
}

// Compares names exactly, in kElements order, and returns the type of the first match; kLayoutNone
// when nothing matches.
i32 LayoutTypeOf(const TString<char>& elementName) {
    for (const ElementKind& kind : kElements)
        if (elementName == kind.element)
            return kind.type;
    return kLayoutNone;
}

// The element name is taken before attribute mode is set. Then the shared attributes are read,
// then the tables of the first kElements entry whose name matches, and for a Grid its children.
void sWidget::Serialize(ISerialization& s) {
    TString<char> element;
    s.GetElementName(element);
    s.SetAttributeMode(true);
    s.SerializeString("Name", m_Name, TString<char>());
    // An element without Name, or with an empty one, takes its x:Name instead.
    if (m_Name.IsEmpty())
        s.SerializeString("x:Name", m_Name, TString<char>());
    s.SerializeInt("Width", m_Width, 0);
    s.SerializeInt("Height", m_Height, 0);
    s.SerializeString("Margin", m_Margin, TString<char>());
    s.SerializeString("Background", m_Background, TString<char>("#FFFFFFFF"));
    s.SerializeFloat("Opacity", m_Opacity, 1.0f);
    s.SerializeString("Visibility", m_Visibility, TString<char>("Visible"));
    s.SerializeBool("IsEnabled", m_Enabled, true);
    s.SerializeString("RenderType", m_RenderType, TString<char>());
    s.SerializeString("StringId", m_StringId, TString<char>());
    s.SerializeBool("Resizable", m_Resizable, false);
    // Stops at the first match; an element name with no entry leaves m_Type untouched.
    for (const ElementKind& kind : kElements) {
        if (!(element == kind.element))
            continue;
        m_Type = kind.type;
        for (std::span<const Attribute> block : kind.blocks)
            ReadBlock(s, block, m_Values);
        break;
    }
    // The report relies on m_Type still holding kLayoutNone when no entry matched.
    if (m_Type == kLayoutNone)
        AGReport("Unknown layout element: %s", element.c_str());
    // g_readDepth is 1 inside a window's root Grid, so that grid's children read at 2. A Grid met
    // once the depth reaches kMaxWidgetDepth keeps no children. The count goes up before and down
    // after the children, so siblings read at the same depth.
    if (m_Type == kLayoutGrid) {
        if (g_readDepth >= kMaxWidgetDepth) {
            AGReport("Layout nested deeper than %u widgets: the content of %s is not read", kMaxWidgetDepth,
                     m_Name.c_str());
        } else {
            ++g_readDepth;
            m_Children.SetItemName(TString<char>());
            s.SerializeItem(m_Children);
            --g_readDepth;
        }
    }
    // Each child's own Serialize also ends by switching the mode off, so the mode is off after
    // this whatever the nesting.
    s.SetAttributeMode(false);
}

// The window's own attributes come first, then its Grid as the list of top widgets. The depth is
// set to 1 around that read and put back to 0, so a widget read on its own starts at depth 0.
// Because the depth is file-level, two window reads must not run at the same time.
void sWindow::Serialize(ISerialization& s) {
    s.SetAttributeMode(true);
    s.SerializeString("x:Name", m_Name, TString<char>());
    s.SerializeInt("Width", m_Width, 0);
    s.SerializeInt("Height", m_Height, 0);
    s.SetAttributeMode(false);
    m_Widgets.SetItemName(TString<char>());
    g_readDepth = 1;
    s.SerializeObject("Grid", m_Widgets, true);
    g_readDepth = 0;
}

}  // namespace GameServices::Widget
