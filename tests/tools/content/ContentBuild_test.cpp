/*
 * Tests the content build's basic pieces. SourceFile reads a source into numbered lines with
 * comments and blanks dropped, and splits them into fields. Output collects package entries, loose
 * files, errors and warnings in memory, and Write then puts them on disk with one source map per
 * package. EntryName gives the name an entry is stored under.
 */
#include "tools/content/ContentBuild.h"

#include <gtest/gtest.h>

#include "tests/support/FileContents.h"
#include "tests/support/TempDir.h"

TEST(ContentBuild, SourceLinesKeepTheirNumbers) {
    TempDir dir;
    dir.Write("content/a.txt", "# header\n\n  one two\tthree  \n# more\nfour\n");
    const content::SourceFile source(dir.Path(), "content/a.txt");
    ASSERT_TRUE(source.Ok());
    ASSERT_EQ(source.Lines().size(), 2u);
    EXPECT_EQ(std::pair(source.Lines()[0].line, source.Lines()[0].text), std::pair(3, std::string("one two\tthree")));
    EXPECT_EQ(source.Lines()[0].fields, (std::vector<std::string>{"one", "two", "three"}));
    // A line's place prints as "file:line", here the fifth line of the file.
    EXPECT_EQ(source.At(source.Lines()[1]).Text(), "content/a.txt:5");
    EXPECT_FALSE(content::SourceFile(dir.Path(), "content/none.txt").Ok());
    // Each field is trimmed, and the trailing separator leaves one empty last field: " a | b c |"
    // gives "a", "b c", "".
    EXPECT_EQ(content::SplitFields(" a | b c |", '|'), (std::vector<std::string>{"a", "b c", ""}));
}

TEST(ContentBuild, WriteGivesPackagesLooseFilesAndTheMap) {
    TempDir dir;
    content::Output out("data", {"Pack.dir"});
    // The entries are added as b then a, yet the map below lists a first, so each package is
    // written ordered by entry name.
    out.Add("Pack.dir", "b.xml", "B", {"s.txt", 2});
    out.Add("Pack.dir", "a.xml", "A", {"s.txt", 1});
    out.AddLoose("streams/x.ogg", "OGG", {"t.txt", 7});
    // The group "Pack.dir" is written to the folder "Pack", and this leftover file in it reads as
    // empty after Write.
    dir.Write("Pack/stale.xml", "old");
    ASSERT_TRUE(out.Write(dir.Path(), false, dir.File("map")));
    EXPECT_EQ(FileContents(dir.File("Pack/a.xml")), "A");
    EXPECT_EQ(FileContents(dir.File("streams/x.ogg")), "OGG");
    EXPECT_EQ(FileContents(dir.File("Pack/stale.xml")), "");
    // One line per entry: the entry name, a tab, then the source place that made it.
    EXPECT_EQ(FileContents(dir.File("map/Pack.dir.map")), "a.xml\ts.txt:1\nb.xml\ts.txt:2\n");
}

TEST(ContentBuild, EntriesOutsideTheGroupOrTwiceAreErrors) {
    content::Output entries("data", {"Pack.dir"});
    // Name.XML and name.xml collide once lower-cased. The duplicate, the unknown group "Other.dir"
    // and the path leaving the folder make the three errors.
    entries.Add("Pack.dir", "Name.XML", "1", {"s.txt", 1});
    entries.Add("Pack.dir", "name.xml", "2", {"s.txt", 2});
    entries.Add("Other.dir", "x", "3", {"s.txt", 3});
    entries.AddLoose("../escape", "4", {"s.txt", 4});
    ASSERT_EQ(entries.Errors().size(), 3u);
    EXPECT_EQ(entries.Errors()[0], "s.txt:2: error: \"name.xml\" is written twice to \"Pack.dir\"");
    // The first write keeps its bytes, under the lower-cased name.
    EXPECT_EQ(entries.Packages().at("Pack.dir").at("name.xml").bytes, "1");
    entries.Warning({"s.txt", 0}, "unused", "Pack/x");
    EXPECT_EQ(entries.Warnings()[0], "s.txt (Pack/x): warning: unused");
}

// Resources keep the name the game hashes; documents are read by their lower-cased name.
TEST(ContentBuild, DocumentNamesAreLowerCased) {
    for (const auto& [name, entry] : {std::pair{"ChM_Top.mdl", "ChM_Top.mdl"},
                                      {"Sketch.Flow", "sketch.flow"},
                                      {"Screen.XAML", "screen.xaml"},
                                      {"Music_Countdown.loop.snd", "music_countdown.loop.snd"}})
        EXPECT_EQ(content::EntryName(name), entry) << name;
}
