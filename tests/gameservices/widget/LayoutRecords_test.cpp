/*
 * Tests reading layout text into window and widget records, and building panels from those records
 * through WidgetManager. Read parses text straight into a window record. Only wraps one element in
 * a Grid and returns the record the element produced. The WidgetBuilder fixture writes each layout
 * to test.xaml before asking the manager for a panel, and Resizes picks the size-check messages
 * out of the captured log. The first test works on records alone; the others build real widgets
 * and delete the root panel each build returns.
 */
#include "gameservices/widget/LayoutRecords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/XmlReader.h"
#include "gameservices/widget/SoftKeyboard.h"
#include "gameservices/widget/WidgetClasses.h"
#include "gameservices/widget/WidgetManager.h"
#include "tests/gameservices/widget/LayoutTestSetup.h"
#include "tests/support/LogCapture.h"

using namespace GameServices::Widget;
using widget_test::Layout;

namespace {

// Parses the text into a fresh window record, passing "UserControl" to the reader with it, and
// returns the record by value.
sWindow Read(const std::string& text) {
    sWindow window;
    GameServices::Utilities::XmlReader reader;
    reader.ReadText(text.c_str(), "UserControl", window);
    return window;
}

// The one widget of a Grid holding the element.
sWidget Only(const std::string& element) {
    // The Grid becomes the window's first widget, so the element's record is that widget's first
    // child.
    sWindow window = Read(Layout("<Grid>" + element + "</Grid>"));
    return window.m_Widgets[0].m_Children[0];
}

class WidgetBuilder : public widget_test::LayoutFixture {
protected:
    // Every build overwrites the same test.xaml, so each build sees only its own layout; a null
    // parent builds a root panel, and reset is passed through unchanged.
    Panel* Build(const std::string& layout, Panel* parent = nullptr, bool reset = true) {
        WriteScreenFile("test.xaml", layout);
        return WidgetManager::Instance().BuildPanel(parent, "test.xaml", reset);
    }
    // The size-check messages logged.
    std::vector<std::string> Resizes() const {
        // Keeps only lines containing "resize"; SizeChecksNameTheirKind expects two of these for
        // each sized kind.
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines())
            if (line.find("resize") != std::string::npos)
                lines.push_back(line);
        return lines;
    }
};

}  // namespace

// Only g and after come out as window widgets, so the label written before the Grid is not among
// them, and the Label nested inside the Image gives the Image no child.
TEST(LayoutRecords, StructureElementNamesKindBlocksAndBoundedKeyRowsAndNesting) {
    LogCapture log;
    sWindow window =
        Read(Layout("<GsWidgetLibrary:Label Name='before'/><Grid Name='g'><GsWidgetLibrary:Image Name='i'>"
                    "<GsWidgetLibrary:Label Name='inner'/></GsWidgetLibrary:Image><Button Name='plain'/>"
                    "<GsWidgetLibrary:Compositor/></Grid><GsWidgetLibrary:Label Name='after'/>"));
    ASSERT_EQ(window.m_Widgets.size(), 2u);
    EXPECT_EQ(window.m_Widgets[0].m_Name + window.m_Widgets[1].m_Name, "gafter");
    const auto& children = window.m_Widgets[0].m_Children;
    ASSERT_EQ(children.size(), 3u);
    EXPECT_TRUE(children[0].m_Children.empty());
    // The plain Button, which has no library prefix, still takes a child slot, but of kind none.
    EXPECT_EQ((std::vector<u32>{u32(children[0].m_Type), u32(children[1].m_Type), u32(children[2].m_Type)}),
              (std::vector<u32>{u32(kLayoutImage), u32(kLayoutNone), u32(kLayoutCompositor)}));
    // That unknown Button is the only element logged.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Unknown layout element: Button"});
    EXPECT_EQ(LayoutTypeOf("grid"), kLayoutNone);
    // Kind blocks fall back.
    EXPECT_EQ(Only("<GsWidgetLibrary:Label FontFamily='A.ttf'/>").m_Values.Text("TextFontName"), "A.ttf");
    // With TextFontName given, a ScrollText's FontFamily moves to SpecialTextFontName; a Label
    // with only FontFamily takes it as TextFontName.
    const sWidget scroll = Only("<GsWidgetLibrary:ScrollText FontFamily='A.ttf' TextFontName='B.ttf'/>");
    EXPECT_EQ(scroll.m_Values.Text("TextFontName"), "B.ttf");
    EXPECT_EQ(scroll.m_Values.Text("SpecialTextFontName"), "A.ttf");
    const sWidget check = Only("<GsWidgetLibrary:CheckBox TextOffsetBetweenCharacter='-4'/>");
    EXPECT_EQ(check.m_Values.Int("TextOffsetBetweenCharacter"), -4);
    // Only the element's own block is read.
    EXPECT_EQ(Only("<GsWidgetLibrary:Image Text='t'/>").m_Values.m_Texts.size(), 1u);
    // Key rows and nesting are bounded.
    log.Clear();
    // Rows above 128 keys are clamped: 4000000000 and 129 both become 128, giving 128 + 128 = 256.
    // Row2 at exactly 128 passes without a message, so two lines are logged.
    const sWidget keys = Only(
        "<GsWidgetLibrary:SoftKeyboard NumberKeyRow1='4000000000' NumberKeyRow2='128' "
        "NumberKeyRow3='129'/>");
    EXPECT_EQ(keys.m_Values.UInt("NumberKeyRow1") + keys.m_Values.UInt("NumberKeyRow3"), 256u);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("NumberKeyRow1 of 4000000000 keys taken as 128"));
    log.Clear();
    std::string open, close;
    // 200 nested grids, each named for its depth. Walking first children counts g0 through g63,
    // and the one message names g63 as the grid whose content is dropped.
    for (int i = 0; i < 200; ++i) {
        open += "<Grid Name='g" + std::to_string(i) + "'>";
        close += "</Grid>";
    }
    window = Read(Layout(open + close));
    u32 depth = 0;
    for (const sWidget* w = &window.m_Widgets[0]; w; ++depth)
        w = w->m_Children.empty() ? nullptr : &w->m_Children[0];
    EXPECT_EQ(depth, kMaxWidgetDepth);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"Layout nested deeper than 64 widgets: the content of g63 is not read"});
}

TEST_F(WidgetBuilder, LeafWidgetsTakeTheirValues) {
    Panel* root = Build(
        Layout("<Grid><GsWidgetLibrary:Button Margin='10,20,0,0' Width='30' Height='9' "
               "IsEnabled='False' ImageDefault='/Skin;component/Images/Play.png' TextColor='#80FF0000' "
               "TextSize='22' TextHorizontalAlignment='Right' RenderType='Add' Opacity='0.5' "
               "Background='#00000000'/>"
               "<GsWidgetLibrary:SoftKeyboard Width='1' Height='1' TextKeySize='17.9' "
               "TextSpecialSizeQWERTY='-2.5' Row2Position='3,4' NumberKeyRow3='7' "
               "ImageEntryDefault='a\\Entry.PNG'/>"
               "<GsWidgetLibrary:SliderButton Width='1' Height='1' SliderGranularity='0.1' "
               "ImageTrackSize='5,6' ImageThumbPosition='7,8' ImageTrackDisabled='T.png'/>"
               "<GsWidgetLibrary:Label StringId='ID' Text='t'/>"
               "<GsWidgetLibrary:CheckBox Width='1' Height='1'/>"
               "<GsWidgetLibrary:SliderTrackBar Width='1' Height='1' IsEnabled='False'/>"
               "<GsWidgetLibrary:SliderTrackBar Width='1' Height='1' SliderMaximum='9'/>"
               "<GsWidgetLibrary:ScrollText StringId='S'/>"
               "<GsWidgetLibrary:ResizableWindow Width='1' Height='1' ImageTopDefault='T.png' "
               "ImageCenterSize='0.5,0.75' ImageBorderSize='0.25,4'/>"
               "<GsWidgetLibrary:Video Width='1' Height='1' VideoAssetName='Intro' ImageDefault='x/Still.png'/>"
               "<GsWidgetLibrary:Emitter3D Margin='12,34,0,0' Width='1' Height='1' EmitterSource='fx/Spark.emt'/>"
               "<GsWidgetLibrary:ViewPort3D ComponentLevelName='Stage'/>"
               "<GsWidgetLibrary:Image Name='pic' Margin='5,6,0,0' Width='7' Height='8' Visibility='Hidden'/></Grid>"));
    // The root's first child is the Grid; its 13 children are the leaves in written order, so the
    // casts below rely on that order.
    const auto& leaves = static_cast<Panel*>(root->m_Children[0])->m_Children;
    ASSERT_EQ(leaves.size(), 13u);
    const Widget& image = *leaves[12];
    auto* button = static_cast<Button*>(leaves[0]);
    auto* keys = static_cast<SoftKeyboard*>(leaves[1]);
    auto* slider = static_cast<SliderButton*>(leaves[2]);
    auto* label = static_cast<Label*>(leaves[3]);
    auto* window = static_cast<ResizableWindow*>(leaves[8]);
    ASSERT_EQ(keys->m_RowPositions.size(), 3u);
    using F = std::vector<f32>;
    using T = std::vector<std::string>;
    auto* track = static_cast<SliderTrackBar*>(leaves[5]);
    auto* maxed = static_cast<SliderTrackBar*>(leaves[6]);
    auto* video = static_cast<Video*>(leaves[9]);
    // Visibility Hidden leaves Visible at 0.
    EXPECT_EQ(F({image.m_X, image.m_Y, image.m_Width, image.m_Height, f32(image.Visible)}), F({5, 6, 7, 8, 0}));
    // Margin 10,20 with Width 30 gives hit x 10 and maxX 30. The disabled button's state is 3, and
    // Right alignment is stored as 2.
    EXPECT_EQ(F({button->m_Hit.x, button->m_Hit.maxX, f32(button->m_Enabled), f32(button->m_ButtonBehavior.m_State),
                 f32(button->m_TextStyle.m_Size), f32(button->m_TextStyle.m_HorizontalAlignment), button->m_Opacity}),
              F({10, 30, 0, 3, 22, 2, 0.5f}));
    // TextKeySize 17.9 is truncated to 17, the negative special size -2.5 becomes 0, and
    // Row2Position 3,4 lands in m_RowPositions[1].
    EXPECT_EQ(F({f32(keys->m_TextKeySize), f32(keys->m_TextSpecialSizeQwerty), keys->m_RowPositions[1].y,
                 f32(keys->m_RowKeys[2])}),
              F({17, 0, 4, 7}));
    EXPECT_EQ(F({slider->m_Track.m_Size.x, slider->m_Track.m_Size.y, slider->m_Thumb.m_Position.x,
                 slider->m_Thumb.m_Position.y, f32(static_cast<CheckBox*>(leaves[4])->m_Checked)}),
              F({5, 6, 7, 8, 0}));
    // The disabled track bar has state 4 and the enabled one 2; the Emitter3D's Margin 12,34
    // becomes its X and Y.
    EXPECT_EQ(F({f32(track->m_TrackBehavior.m_State), f32(maxed->m_TrackBehavior.m_State), maxed->m_Maximum,
                 leaves[10]->m_X, leaves[10]->m_Y}),
              F({4, 2, 9, 12, 34}));
    // A window's sizes are fractions of its size: 4 is taken as 1.
    EXPECT_EQ(F({window->m_CenterSize.x, window->m_CenterSize.y, window->m_BorderSize.x, window->m_BorderSize.y}),
              F({0.5f, 0.75f, 0.25f, 1}));
    // Fractions above 1 are clamped and reported: border height 4 becomes 1.
    EXPECT_TRUE(log.Contains("ImageBorderSize \"0.25,4\" is no pair of fractions from 0 to 1; taken as 0.25,1"));
    EXPECT_FLOAT_EQ(slider->m_Step, 0.1f);
    // The button's default image, the keyboard's entry image and the video still lose their
    // directory and are lower-cased ("/Skin;component/Images/Play.png" becomes "play.png"). The
    // slider's ImageTrackDisabled in slot 9 and the window's ImageTopDefault in part 5 keep
    // "T.png" as written.
    EXPECT_EQ(
        T({image.Name.c_str(), button->m_Images[Button::kDefault].c_str(), button->m_TextStyle.m_Color.c_str(),
           button->m_RenderType.c_str(), button->m_Background.c_str(), keys->m_EntryImage.c_str(),
           slider->m_Images[9].c_str(), label->m_TextStyle.m_StringId.c_str(), label->m_TextStyle.m_Text.c_str()}),
        T({"pic", "play.png", "#80FF0000", "Add", "#00000000", "entry.png", "T.png", "ID", "t"}));
    EXPECT_EQ(T({static_cast<ScrollText*>(leaves[7])->m_StringId.c_str(), window->m_Parts[5].c_str(),
                 video->m_VideoName.c_str(), video->m_DefaultImage.c_str(),
                 static_cast<Emitter3D*>(leaves[10])->m_EmitterSource.c_str(),
                 static_cast<ViewPort3D*>(leaves[11])->m_ComponentLevel.c_str()}),
              T({"S", "T.png", "Intro", "still.png", "fx/Spark.emt", "Stage"}));
    // Every leaf given a Width and a Height here logs no size check.
    EXPECT_TRUE(Resizes().empty());
    delete root;
}

// The size checks name their kind; an enabled button starts idle rather than disabled or hovered.
TEST_F(WidgetBuilder, SizeChecksNameTheirKind) {
    // digit is the expected first character of the first size message; 0 marks a kind that must
    // log none.
    const struct {
        const char* element;
        char digit;
    } kinds[] = {
        {"Button", '1'}, {"SliderTrackBar", '4'}, {"ResizableWindow", '6'}, {"SoftKeyboard", '8'}, {"Image", 0}};
    for (const auto& k : kinds) {
        log.Clear();
        Panel* root = Build(Layout(std::string("<Grid><GsWidgetLibrary:") + k.element + "/></Grid>"));
        const Widget* built = static_cast<Panel*>(root->m_Children[0])->m_Children[0];
        // Only the Button case checks the state, and an enabled button must start as kIdle.
        EXPECT_TRUE(k.digit != '1' ||
                    static_cast<const Button*>(built)->m_ButtonBehavior.m_State == WidgetBehavior::kIdle);
        delete root;
        const std::vector<std::string> lines = Resizes();
        if (!k.digit) {
            EXPECT_TRUE(lines.empty()) << k.element;
            continue;
        }
        ASSERT_EQ(lines.size(), 2u) << k.element;
        // Two messages per sized kind: the first starts with the kind's digit, the second mentions
        // height.
        EXPECT_TRUE(lines[0][0] == k.digit && lines[1].find("height") != std::string::npos) << k.element;
    }
}

// Every attribute a kind's block reads from the file is used by the kind's builder, and the
// builder asks for no name its block lacks.
TEST_F(WidgetBuilder, EveryAttributeOfEveryKindReachesItsBuilder) {
    // Each kind is built from an element with no attributes, so only its kind block's defaults are
    // present.
    for (const char* kind : {"Button", "CheckBox", "SliderButton", "SliderTrackBar", "Image", "Label", "ScrollText",
                             "SoftKeyboard", "Emitter3D", "ResizableWindow", "Video", "ViewPort3D", "Compositor"}) {
        // The builder writes every name it requests into m_Asked on this same record, which is
        // read once the widget is built.
        sWidget record = Only(std::string("<GsWidgetLibrary:") + kind + "/>");
        Panel parent;
        WidgetManager::Instance().CreateWidget(&parent, record);
        const LayoutValues& v = record.m_Values;
        std::set<std::string> read;
        const auto names = [&read](const auto& values) {
            for (const auto& entry : values)
                read.insert(entry.first);
        };
        // The names stored in the texts, uints, ints and floats maps must equal the names asked
        // for, both ways: no value is unused and no request goes unanswered.
        names(v.m_Texts), names(v.m_UInts), names(v.m_Ints), names(v.m_Floats);
        EXPECT_EQ(v.m_Asked, read) << kind;
    }
}

TEST_F(WidgetBuilder, CompositorsNestOtherLayoutsOnlyAndUnreadableOrTooDeepLayoutsStillGiveAPanel) {
    // scores.xaml has a 300 x 100 design and a Grid with right and bottom margins; loop.xaml holds
    // a compositor whose Source points back to Test.xaml.
    WriteScreenFile("scores.xaml", Layout("<Grid Name='inner' Margin='0,0,5,6'/>", 300, 100, "Scores"));
    WriteScreenFile("loop.xaml", Layout("<Grid><GsWidgetLibrary:Compositor Name='again' Source='x/Test.xaml'/>"
                                        "</Grid>",
                                        10, 10, "Loop"));
    // board's Source is a path ending in Scores.xaml and picks up the written scores.xaml. self
    // names the layout being built, and ancestor loads loop.xaml, which names it again.
    Panel* root =
        Build(Layout("<Grid><GsWidgetLibrary:Compositor Name='board' Margin='40,50,3,4' Width='200' "
                     "Height='80' Resizable='True' Source='/Theme/Parts/Scores.xaml'/>"
                     "<GsWidgetLibrary:Compositor Name='self' Source='Test.xaml'/>"
                     "<GsWidgetLibrary:Compositor Name='ancestor' Source='loop.xaml'/>"
                     "<GsWidgetLibrary:Label Name='last'/></Grid>"));
    const auto& children = static_cast<Panel*>(root->m_Children[0])->m_Children;
    ASSERT_EQ(children.size(), 4u);
    auto* board = static_cast<Panel*>(children[0]);
    // The third and fourth Margin values become the right and bottom margins, Height 80 gives maxY
    // 80, and a nested layout keeps scale 1.
    EXPECT_EQ(std::vector<f32>({board->m_X, board->m_Y, board->m_MarginRight, board->m_MarginBottom, board->m_Hit.maxY,
                                f32(board->m_Resizable), board->m_ScaleX}),
              std::vector<f32>({40, 50, 3, 4, 80, 1, 1}));
    ASSERT_EQ(board->m_Children.size(), 1u);
    const Widget& inner = *board->m_Children[0];
    EXPECT_TRUE(inner.Name == "inner" && inner.m_MarginRight == 5 && inner.m_MarginBottom == 6);
    // self's compositor is refused and stays an empty panel.
    EXPECT_TRUE(static_cast<Panel*>(children[1])->m_Children.empty());
    // ancestor holds the loop Grid, whose again compositor is refused and left empty.
    auto* loop = static_cast<Panel*>(static_cast<Panel*>(children[2])->m_Children[0]);
    ASSERT_EQ(loop->m_Children.size(), 1u);
    EXPECT_TRUE(static_cast<Panel*>(loop->m_Children[0])->m_Children.empty());
    const std::string tail = " is already being built: it is not nested again";
    // One line for each refused compositor, in the order they are built, with the layout names as
    // shown.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Layout Test.xaml" + tail, "Layout test.xaml" + tail}));
    delete root;
    // A root layout is scaled to the screen (the 800 x 600 fallback here) and centred on it.
    Panel* half = Build(Layout("<Grid/>", 400, 300));
    EXPECT_EQ((std::vector<f32>{half->m_RatioX, half->m_RatioY, half->m_X, half->m_Y}),
              (std::vector<f32>{2, 2, 200, 150}));
    delete half;
    // One without a design size is neither scaled nor moved.
    Panel* unsized = Build(Layout("<Grid/>", 0, 0));
    EXPECT_EQ((std::vector<f32>{unsized->m_RatioX, unsized->m_RatioY, unsized->m_X, unsized->m_Y}),
              (std::vector<f32>{1, 1, 0, 0}));
    delete unsized;
    // Unreadable and too deep layouts still give a panel.
    Panel* missing = WidgetManager::Instance().BuildPanel(nullptr, "", true);
    EXPECT_TRUE(missing->m_Children.empty() && log.Contains("The name of this window is incorect."));
    EXPECT_TRUE(log.Contains("Can not read the layout file: "));
    delete missing;
    sWindow unread;
    // A missing file makes ReadLayout return false.
    EXPECT_FALSE(WidgetManager::Instance().ReadLayout("nothing.xaml", unread));
    // Refused by the XML layer before it is parsed.
    std::string open, close;
    // 10000 nested grids exceed the XML layer's limit of 256, so the built panel has no children.
    for (int i = 0; i < 10000; ++i) {
        open += "<Grid>";
        close += "</Grid>";
    }
    log.Clear();
    Panel* deep = Build(Layout(open + close));
    EXPECT_TRUE(deep->m_Children.empty() && log.Contains("nested deeper than 256"));
    delete deep;
}
