/*
 * Reads decade, equivalence and dictionary sources into one Bank. It checks the parsed questions,
 * answers, groups, wrong answers and completions, and checks that each malformed line gives an
 * error naming its file and line. All diagnostics collect in one Diagnostics, so later checks
 * count the errors from earlier reads too.
 */
#include "tools/qbank/BankSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using V = std::vector<std::string>;

TEST(BankSource, ReadsQuestionsAnswersGroupsWrongAnswersAndCompletionsAndTellsMalformedLinesWithTheirPlace) {
    qbank::Bank bank;
    qbank::Diagnostics d;
    // This input shows the syntax: '#' lines and blank lines are skipped, " | " starts a new group
    // of wordings, spaces around the points and the text are trimmed, "- " gives a wrong answer
    // and "~ " gives a completion.
    qbank::ReadDecadeSource(
        "# a comment\n\n"
        "? 80-0001 Name something people kept in a shoebox.\n"
        "= 30 Photos/Photographs: photo, photos | polaroid_style_print\n"
        "=  12   Letters : letters, love_letters\n"
        "- a live goldfish\n"
        "~ xa-bc\n"
        "? 80-0002 Second question?\n= 5 Thing: thing\n- nothing\n",
        "80s.txt", 1, bank, d);
    EXPECT_FALSE(d.HasErrors());
    ASSERT_EQ(bank.questions.size(), 2u);
    const qbank::BankQuestion& q = bank.questions[0];
    EXPECT_EQ(std::pair(q.id, q.place.line), std::pair(std::string("80-0001"), 3));
    ASSERT_EQ(q.answers.size(), 2u);
    EXPECT_EQ(q.answers[0].groups, (std::vector<V>{{"photo", "photos"}, {"polaroid_style_print"}}));
    EXPECT_EQ(std::pair(q.answers[1].points, q.answers[1].text), std::pair(12u, std::string("Letters")));
    EXPECT_EQ(std::pair(q.wrong, q.completions), std::pair(V{"a live goldfish"}, V{"xa-bc"}));
    // FirstForm keeps the text before the first '/': "Photos/Photographs" gives "Photos".
    EXPECT_EQ(qbank::FirstForm(q.answers[0].text), "Photos");

    // Malformed lines are reported with their place.
    qbank::ReadDecadeSource("= 5 Orphan: orphan\n? 70-0001\n= x Bad points: bad\n= 5 No colon\n* what\n", "70s.txt", 0,
                            bank, d);
    // Each of the five lines gives one error, in order: an answer before any question, an id with
    // no text, points "x", a line with no colon, and the unknown kind '*'.
    EXPECT_THAT(d.Errors(), testing::ElementsAre("70s.txt:1: error: line before the first question",
                                                 HasSubstr("70s.txt:2: error: question 70-0001 has no text"),
                                                 HasSubstr("are not a number"), HasSubstr("70s.txt:4:"),
                                                 HasSubstr("unknown line kind '*'")));

    // "broken line" adds the sixth error to the five above. A pair's typed side is a comma list,
    // and '!' stays part of the text.
    qbank::ReadEquivalenceSource("# pairs\nph > f\nie! > y!, ey!\nbroken line\n", "eq.txt", bank, d);
    ASSERT_EQ(bank.pairs.size(), 2u);
    EXPECT_EQ(bank.pairs[1].typed, (V{"y!", "ey!"}));
    ASSERT_EQ(d.Errors().size(), 6u);
    EXPECT_NE(d.Errors()[5].find("eq.txt:4:"), std::string::npos);
    // Words are split on runs of spaces and tabs, and '#' lines are skipped.
    qbank::ReadDictionarySource("# words\nsun  towel\n\tbeach\n", bank);
    EXPECT_EQ(bank.extraWords, (V{"sun", "towel", "beach"}));
}
