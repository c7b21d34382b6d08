// SPDX-License-Identifier: GPL-3.0-or-later
// The language pairs of qvtool draft: the table and its listing, an older
// pair's mode file, and words looked up in FreeDict by their lemmas.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>

#include "apertium.h"
#include "draft_cutting.h"
#include "draft_freedict.h"
#include "draft_gloss.h"
#include "draft_pair.h"
#include "model_cache.h"

TEST(DraftPairs, EveryPairIsListedAndAnUnknownOneNamesThem) {
  std::string listing = ListPairs();
  for (const LanguagePair& pair : LanguagePairs()) {
    EXPECT_EQ(FindLanguage(pair.code), &pair);
    size_t line = listing.find(std::string(pair.code) + "  " + pair.fromName + " to " + pair.toName);
    ASSERT_NE(line, std::string::npos) << pair.code;
    std::string rest = listing.substr(line, listing.find('\n', line) - line);
    // The capabilities stand in one column, after the longest names.
    size_t column =
        std::string(pair.code).size() + 2 + std::string(pair.fromName).size() + 4 + std::string(pair.toName).size();
    size_t words = rest.find("words");
    EXPECT_EQ(words, listing.find("words")) << rest;
    EXPECT_GE(words, column + 2) << rest;
    EXPECT_TRUE(rest.find("; installed") != std::string::npos ||
                rest.find("; needs apt-get install ") != std::string::npos)
        << rest;
    // A row's stages have what they read: the glossing its own mode and no
    // pivot, the lemmas' look-up a mode and FreeDict, FreeDict alone no mode.
    switch (pair.stages) {
      case PairStages::glossed:
        EXPECT_TRUE(pair.modes[0] && !pair.modes[1]) << pair.code;
        break;
      case PairStages::lookedUp:
        EXPECT_TRUE(pair.modes[0] && pair.freedict) << pair.code;
        break;
      case PairStages::dictionaryOnly:
        EXPECT_TRUE(!pair.modes[0] && pair.freedict) << pair.code;
        break;
    }
  }
  EXPECT_EQ(FindLanguage("spa-xyz"), nullptr);
  // A Title names the language it is from; its pair is the first from it.
  EXPECT_STREQ(FindLanguage("Spanish")->code, "spa-eng");
  EXPECT_STREQ(FindLanguage("English")->code, "eng-spa");
  Translator translator;
  std::string problem;
  EXPECT_EQ(SetUpTranslator("xyz-eng", translator, problem), 2);
  EXPECT_NE(problem.find("no dictionary for the pair xyz-eng: drafting knows spa-eng, eng-spa"), std::string::npos)
      << problem;
}

// The listing scripts read: every field in its place, whatever is installed.
TEST(DraftPairs, TheListingForScriptsHasEveryPairsPackagesInItsFields) {
  std::istringstream lines(ListPairsForScripts());
  std::string line;
  for (const LanguagePair& pair : LanguagePairs()) {
    ASSERT_TRUE(std::getline(lines, line)) << pair.code;
    std::vector<std::string> fields;
    for (size_t start = 0, tab = 0; tab != std::string::npos; start = tab + 1) {
      tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab - start));
    }
    ASSERT_EQ(fields.size(), 6u) << line;
    EXPECT_EQ(fields[0], pair.code);
    EXPECT_EQ(fields[1], pair.fromName);
    EXPECT_EQ(fields[2], pair.toName);
    std::string packages = " " + fields[3] + " ";
    for (const char* package : {pair.modePackages[0], pair.modePackages[1], pair.freedictPackage})
      if (package) {
        EXPECT_NE(packages.find(std::string(" ") + package + " "), std::string::npos) << line;
      }
    EXPECT_EQ(packages.find(" apertium ") != std::string::npos, pair.modes[0] != nullptr) << line;
    // Nothing missing is "-", not an empty field; what is missing is the
    // pair's own.
    EXPECT_EQ(fields[4], MissingPackages(pair).empty() ? "-" : MissingPackages(pair)) << line;
    std::istringstream missing(fields[4] == "-" ? "" : fields[4]);
    for (std::string package; missing >> package;) EXPECT_NE(packages.find(" " + package + " "), std::string::npos);
    EXPECT_EQ(fields[5], PairCapabilities(pair));
  }
  EXPECT_FALSE(std::getline(lines, line)) << line;
}

// A pair's neural model is its row's: what qvtool model fetch PAIR asks for
// and what qvtool model list names beside a cached model.
TEST(DraftPairs, EachRowsModelIsTheOneItsCodeFindsAndServesIt) {
  for (const LanguagePair& pair : LanguagePairs()) {
    if (!pair.model) {
      EXPECT_EQ(ModelOfPair(pair.code), "") << pair.code;
      continue;
    }
    EXPECT_TRUE(IsModelName(pair.model)) << pair.model;
    EXPECT_EQ(ModelOfPair(pair.code), pair.model);
    std::istringstream served(PairsOfModel(pair.model));
    std::vector<std::string> codes{std::istream_iterator<std::string>(served), {}};
    EXPECT_NE(std::find(codes.begin(), codes.end(), pair.code), codes.end()) << pair.model;
  }
  // A pair is named by its code; a language's name or an unknown code has none.
  EXPECT_EQ(ModelOfPair("Spanish"), "");
  EXPECT_EQ(ModelOfPair("xyz-eng"), "");
  EXPECT_EQ(PairsOfModel("Helsinki-NLP/opus-mt-xx-yy"), "");
}

TEST(DraftPairs, AnOlderTransferGetsItsBilingualDictionaryAsAStage) {
  ApertiumPair pair;
  std::string problem;
  ASSERT_TRUE(
      ParseModeFile("lt-proc 'a.bin' | apertium-tagger -g 'p.prob' | apertium-pretransfer | "
                    "apertium-transfer -n 'c.t1x' 'c.bin' | apertium-transfer 't.t1x' 't.bin' 'bil.bin' | "
                    "lt-proc $1 'g.bin'\n",
                    pair, problem))
      << problem;
  ASSERT_EQ(pair.lexicon.size(), 3u);
  EXPECT_EQ(pair.lexicon[1], (std::vector<std::string>{"apertium-transfer", "-z", "-n", "c.t1x", "c.bin"}));
  EXPECT_EQ(pair.lexicon[2], (std::vector<std::string>{"lt-proc", "-z", "-b", "bil.bin"}));
  EXPECT_EQ(pair.generation[0], (std::vector<std::string>{"apertium-transfer", "-z", "-b", "t.t1x", "t.bin"}));
}

namespace {

// A number as the FreeDict index writes it, in base 64.
std::string IndexNumber(size_t value) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string digits;
  do {
    digits.insert(digits.begin(), alphabet[value % 64]);
    value /= 64;
  } while (value);
  return digits;
}

// The words FreeDict gives the paragraph's sentences (each its first and
// end word) with the lemmas given, from a dictionary of these entries
// (headword, the entry's lines).
Draft DraftByLemmas(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& text,
                    const std::vector<Sentence>& sentences, const SentenceLemmas& lemmas) {
  Translator translator;
  std::string index, problem;
  for (const auto& [headword, entry] : entries) {
    index += headword + "\t" + IndexNumber(translator.dict.text.size()) + "\t" + IndexNumber(entry.size()) + "\n";
    translator.dict.text += entry;
  }
  EXPECT_TRUE(ParseFreeDictIndex(index, translator.dict, problem)) << problem;
  int broken = 0;
  Draft draft;
  DraftFromFreeDict(CutParagraphs(text, broken), sentences, lemmas, translator, draft);
  return draft;
}

}  // namespace

TEST(DraftPairs, WordsAreLookedUpByTheLemmasOfTheirUnits) {
  Draft draft =
      DraftByLemmas({{"le", "le /l/\nthe <art>\n"}, {"homme", "homme /o/ <n>\n1. [fam.] man, fellow\n2. human\n"}},
                    "L'homme vient. Hommes.", {{0, 0, 2}, {0, 2, 3}}, {{{"le", "homme"}, {"venir"}}, {{"homme"}}});
  ASSERT_EQ(draft.sentenceWords.size(), 2u);
  const std::vector<WordSource>& words = draft.sentenceWords[0];
  ASSERT_EQ(words.size(), 2u);
  // A word alone gives the first translations of its first senses, not its
  // first line.
  ASSERT_EQ(draft.sentenceWords[1].size(), 1u);
  EXPECT_EQ(draft.sentenceWords[1][0].translation, "man, human, fellow");
  // An elided article and its noun each, without the dictionary's labels.
  EXPECT_EQ(words[0].translation, "the man");
  EXPECT_TRUE(words[0].notes.empty());
  EXPECT_EQ(words[1].translation, "");
  EXPECT_EQ(words[1].notes, std::vector<int>{1});
}

TEST(DraftPairs, PronounsAreInTheLanguageOfTheGlosses) {
  struct Case {
    const char* source;
    bool object;
    const char* english;
    const char* spanish;
  };
  const Case cases[] = {
      {"prpers<prn><subj><p3><mf><pl>", false, "they", "ellos"},
      {"prpers<prn><obj><p3><f><sg>", true, "her", "la"},
      {"prpers<prn><subj><p1><mf><sg>", false, "I", "yo"},
      {"prpers<prn><subj><p3><nt><sg>", false, "it", "ello"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pronoun(c.source, c.object, "eng"), c.english) << c.source;
    EXPECT_EQ(Pronoun(c.source, c.object, "spa"), c.spanish) << c.source;
  }
  EXPECT_EQ(TargetLanguage(*FindLanguage("eng-spa")), "spa");
  // A language without a table has no pronouns, not another language's.
  EXPECT_EQ(Pronoun("prpers<prn><obj><p3><f><sg>", true, "xyz"), "");
}

// Every pair of the table glosses into a language with a pronoun table; a
// row into one without is refused, naming the language.
TEST(DraftPairs, APairIntoALanguageWithoutPronounsIsRefused) {
  for (const LanguagePair& pair : LanguagePairs()) EXPECT_EQ(PairTableFault(pair), "") << pair.code;
  LanguagePair unknown = LanguagePairs().front();
  unknown.code = "spa-xyz";
  unknown.toName = "Xyz";
  EXPECT_EQ(PairTableFault(unknown),
            "the pair spa-xyz glosses into Xyz (xyz), which drafting has no pronoun table for");
}

TEST(DraftPairs, AHeadwordOfDictionaryFormsIsAPhrase) {
  Draft draft = DraftByLemmas({{"se lever", "se lever /s/\nwake up\n"}}, "Il se lève tôt.", {{0, 0, 4}},
                              {{{"il"}, {"se"}, {"lever"}, {"tôt"}}});
  ASSERT_EQ(draft.sentenceWords.size(), 1u);
  const std::vector<WordSource>& words = draft.sentenceWords[0];
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0].phrase, 0);
  EXPECT_EQ(words[1].phrase, 1);
  EXPECT_EQ(words[2].phrase, 1);
  EXPECT_TRUE(words[1].notes.empty());
  EXPECT_EQ(draft.phrases, std::vector<std::string>{"se lever: wake up"});
}
