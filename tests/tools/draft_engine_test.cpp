// SPDX-License-Identifier: GPL-3.0-or-later
// The engine of a draft's sentences: its name on the command line, the
// refusals of set-up, the listing of a pair's engines, and a word's
// aligned translation put before the dictionary's senses.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "draft_engine.h"
#include "draft_stages.h"

namespace {

TEST(DraftEngine, ItsNamesAreApertiumAndNeuralOnly) {
  DraftEngine engine = DraftEngine::apertium;
  EXPECT_TRUE(ParseDraftEngine("neural", engine));
  EXPECT_EQ(engine, DraftEngine::neural);
  EXPECT_TRUE(ParseDraftEngine("apertium", engine));
  EXPECT_EQ(engine, DraftEngine::apertium);
  EXPECT_FALSE(ParseDraftEngine("Neural", engine));
  EXPECT_FALSE(ParseDraftEngine("", engine));
}

// The hub's cache in an empty folder of the test's own, for the set-up's
// look-up of a pair's model.
class EmptyHubCache : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/qv-hub-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
    const char* before = getenv("HF_HOME");
    saved = before ? before : "";
    hadHome = before != nullptr;
    setenv("HF_HOME", name, 1);
  }
  void TearDown() override {
    if (hadHome) setenv("HF_HOME", saved.c_str(), 1);
    else unsetenv("HF_HOME");
    std::filesystem::remove_all(folder);
  }
  std::string folder, saved;
  bool hadHome = false;
};

TEST_F(EmptyHubCache, AMissingModelNamesTheCommandThatFetchesIt) {
  Translator translator;
  translator.language = FindLanguage("spa-eng");
  std::string problem;
  EXPECT_EQ(SetUpNeuralEngine("", translator, problem), 1);
  EXPECT_NE(problem.find("qvtool model fetch Helsinki-NLP/opus-mt-es-en"), std::string::npos) << problem;
  EXPECT_NE(EnginesOfPair(*translator.language).find("absent: qvtool model fetch Helsinki-NLP/opus-mt-es-en"),
            std::string::npos);
  // A folder given is taken as it is; the engine checks it when it loads it.
  EXPECT_EQ(SetUpNeuralEngine("/some/model", translator, problem), 0);
  EXPECT_EQ(translator.neuralModel, "/some/model");
  EXPECT_NE(translator.neuralProgram.find("qvtool-neural"), std::string::npos);
  // A pair whose words Apertium does not read has no neural draft.
  Translator pivot;
  pivot.language = FindLanguage("fra-eng");
  EXPECT_EQ(SetUpNeuralEngine("/some/model", pivot, problem), 2);
  EXPECT_NE(problem.find("fra-eng"), std::string::npos) << problem;
}

struct AlignedCase {
  const char* translation;  // the dictionary's senses
  const char* subject;
  const char* aligned;
  const char* expected;
  size_t limit = 30;
};

TEST(PutAlignedFirst, TheAlignedSenseLeadsAndTheDictionarysFollow) {
  const AlignedCase cases[] = {
      {"soon, early, quickly", "", "soon", "soon, early, quickly"},  // the dictionary's own, moved first
      {"early, soon", "", "soon", "soon, early"},
      {"threw, threw out", "", "missed", "missed, threw, threw out"},
      {"(I) went, (I) was", "(I)", "I went", "(I) went, (I) was"},  // the left-out subject as the Title writes it
      {"(she) had", "(she)", "had", "(she) had"},
      {"", "", "walk", "walk"},                 // a word the dictionary lacks
      {"house, home", "", "", "house, home"},   // nothing aligned: the dictionary's gloss
      {"aaaa, bbbb, cccc", "", "dddd", "dddd, aaaa, bbbb", 16},  // within the limit
  };
  for (const AlignedCase& item : cases) {
    Gloss gloss;
    gloss.translation = item.translation;
    gloss.subject = item.subject;
    PutAlignedFirst(gloss, item.aligned, item.limit);
    EXPECT_EQ(gloss.translation, item.expected) << item.aligned << " before " << item.translation;
  }
}

}  // namespace

namespace {

struct GroupCase {
  const char* name;
  std::vector<std::string> words;
  std::vector<AlignedWord> aligned;
  std::vector<size_t> spans;  // a word's dictionary phrase, from 1
  std::vector<size_t> phrases;
  std::vector<std::string> texts;
};

TEST(GroupAlignedWords, NeighboursAlignedTogetherAreOnePhrase) {
  const GroupCase cases[] = {
      {"an idiom",
       {"El", "pescador", "echaba", "de", "menos", "a", "su", "hija."},
       {{{0}, {"the"}, "the"}, {{1}, {"fisherman"}, "fisherman"}, {{2}, {"missed"}, "missed"}, {{2}, {"missed"}, "missed"}, {{2}, {"missed"}, "missed"}, {}, {{3}, {"his"}, "his"},
        {{4}, {"daughter"}, "daughter"}},
       {},
       {0, 0, 1, 1, 1, 0, 0, 0},
       {"echaba de menos: missed"}},
      {"words of their own",
       {"La", "casa", "blanca"},
       {{{0}, {"the"}, "the"}, {{2}, {"house"}, "house"}, {{1}, {"white"}, "white"}},
       {},
       {0, 0, 0},
       {}},
      {"two words of one, beside a word of two",
       {"dar", "un", "paseo", "hoy"},
       {{{0}, {"take"}, "take"}, {{0, 1}, {"take", "a"}, "take a"}, {{1, 2}, {"a", "walk"}, "a walk"}, {{3}, {"today"}, "today"}},
       {},
       {1, 1, 1, 0},
       {"dar un paseo: take a walk"}},
      {"the dictionary's phrase stands",
       {"otra", "vez", "llegó"},
       {{{1}, {"again"}, "again"}, {{1}, {"again"}, "again"}, {{0}, {"came"}, "came"}},
       {1, 1, 0},
       {0, 0, 0},
       {}},
  };
  for (const GroupCase& item : cases) {
    SentenceText sentence{item.words, 0, item.words.size()};
    SentenceGlosses glosses;
    glosses.words.resize(item.words.size());
    for (size_t w = 0; w < item.spans.size(); ++w) glosses.words[w].span = item.spans[w];
    GroupAlignedWords(sentence, item.aligned, glosses);
    std::vector<size_t> phrases;
    for (size_t w = 0; w < glosses.words.size(); ++w) {
      phrases.push_back(glosses.words[w].alignedPhrase);
      EXPECT_EQ(glosses.words[w].aligned, item.aligned[w].text) << item.name;
    }
    EXPECT_EQ(phrases, item.phrases) << item.name;
    EXPECT_EQ(glosses.alignedPhrases, item.texts) << item.name;
  }
}

}  // namespace
