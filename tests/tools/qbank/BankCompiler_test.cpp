/*
 * Compiles a source folder of four decade files, an equivalence list and an extra-word list into a
 * package, then mounts it with MountedBank to check the question count, the dictionary and how
 * answers are judged through the pairs. It then checks that a source error and a missing source
 * folder each make CompileBank return false and leave no output.
 */
#include "tools/qbank/BankCompiler.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempDir.h"
#include "tests/tools/qbank/MountedBank.h"

TEST(BankCompiler, CompilesAFolderPackageTheGameMountsErrorsStopTheBuildAndMissingSourcesAreReported) {
    TempDir dir;
    dir.Write("src/00s.txt", "? 00-0001 Name a phone feature.\n= 30 Camera: camera\n- a fax\n");
    dir.Write("src/70s.txt",
              "? 70-0001 Name a seaside thing.\n= 40 Photo/Photograph: photo, photograph\n"
              "= 20 Sea: sea, ocean, sea shore\n- a glacier\n");
    dir.Write("src/80s.txt", "? 80-0001 Name a toy.\n= 30 Yo yo: yo_yo, yoyo\n- a lathe\n");
    dir.Write("src/90s.txt", "? 90-0001 Name a pet.\n= 30 Cat: cat, kitten\n= 10 Dog: dog\n- a yak\n");
    dir.Write("src/equivalences.txt", "ph > f\nc > k, s\n");
    dir.Write("src/dictionary.txt", "fotograf x\n");
    // This stale file is not part of the new bank, so the exists check after compiling shows that
    // the compile clears question files it did not write.
    dir.Write("out/GameQuestions/9.bin", "stale");  // a question file of an earlier, larger bank
    qbank::Diagnostics d;
    ASSERT_TRUE(qbank::CompileBank(dir.File("src"), dir.File("out/GameQuestions"), d))
        << (d.Errors().empty() ? "" : d.Errors()[0]);
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/GameQuestions/9.bin")));

    // The mount name is the output folder with ".dir" added, as MountedBank expects.
    MountedBank bank(dir.File("out/GameQuestions.dir"));
    QZ2011::QuestionManager& m = *bank.manager;
    EXPECT_EQ(m.QuestionCount(), 4u);
    // The extra words and the wording words, but not a word holding a space.
    EXPECT_TRUE(bank.dictionary.IsWord("fotograf") && bank.dictionary.IsWord("x") && bank.dictionary.IsWord("ocean"));
    // "sea shore" is a wording that holds a space, so it is left out of the dictionary.
    EXPECT_FALSE(bank.dictionary.IsWord("sea shore"));
    QZ2011::Question* q = m.LoadQuestion(1);
    ASSERT_NE(q, nullptr);
    // A pair's first and its second typed group.
    EXPECT_EQ(std::pair(q->CheckAnswer("fotograph"), q->CheckAnswer("osean")), std::pair(0, 1));

    // Errors stop the build; missing sources are reported.
    dir.Write("src/70s.txt", "? 70-0001 Q\n= 1 Aa: aa\n");
    // The rewritten 70s.txt has a question with no wrong answer, so the build fails before any
    // output folder is created.
    qbank::Diagnostics bad;
    EXPECT_FALSE(qbank::CompileBank(dir.File("src"), dir.File("out/Refused"), bad));
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/Refused")));

    qbank::Diagnostics missing;
    EXPECT_FALSE(qbank::CompileBank(dir.File("nowhere"), dir.File("out/Refused"), missing));
    // A folder that does not exist yields exactly four errors.
    EXPECT_EQ(missing.Errors().size(), 4u);
}
