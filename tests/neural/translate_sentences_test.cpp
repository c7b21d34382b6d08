// SPDX-License-Identifier: GPL-3.0-or-later
// Sentences through the whole engine: their words aligned to the source,
// one thread or several the same, a long sentence cut at its clause marks
// and joined, and one that cannot be cut refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "clause_parts.h"
#include "neural_engine.h"
#include "neural_fixture.h"

namespace {

// Runs sentences through TranslateSentences with the tiny model, which is loaded anew for each
// test; if that load fails, the test's body does not run. The checks cover the alignment of target
// words to source bytes, the independence of the result from threads and batches, and what happens
// to a sentence over the model's limit. The cutting into clauses is also tested alone, without a
// model, by measuring text in bytes.
class TranslateSentencesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(LoadNeuralEngine(FixtureFolder(), engine)); }
  NeuralEngine engine;
};

const std::vector<std::string> sentences = {
    "El pescador echaba de menos a su hija.", "Mañana daremos un paseo por la playa.", "Hola",
    "Tengo ganas de ver el barco otra vez.", "", "Los niños jugaban en la calle hasta la noche."};

TEST_F(TranslateSentencesTest, EveryTargetWordComesFromOnePieceOfItsSentence) {
  std::vector<SentenceTranslation> translations;
  ASSERT_FALSE(TranslateSentences(engine, sentences, {}, translations));
  ASSERT_EQ(translations.size(), sentences.size());
  for (size_t s = 0; s < sentences.size(); ++s) {
    const SentenceTranslation& translation = translations[s];
    std::vector<int> seen(translation.words.size(), 0);
    // Pieces must come in source order without overlapping. Gaps between them are allowed, so a
    // piece may begin after the last one's end but not before it.
    size_t previousEnd = 0;
    for (const AlignedPiece& piece : translation.pieces) {
      EXPECT_LE(previousEnd, piece.begin) << sentences[s];
      EXPECT_LE(piece.end, sentences[s].size()) << sentences[s];
      previousEnd = piece.end;
      // at() throws for an index past the words, and for a negative one too, which becomes a huge
      // size_t.
      for (int word : piece.targetWords) ++seen.at(size_t(word));
    }
    for (size_t w = 0; w < seen.size(); ++w) EXPECT_EQ(seen[w], 1) << translation.words[w];
    EXPECT_EQ(translation.text.empty(), sentences[s].empty()) << sentences[s];
  }
  EXPECT_EQ(translations[0].text, "The fisherman missed his daughter.");
  EXPECT_EQ(translations[0].words,
            (std::vector<std::string>{"The", "fisherman", "missed", "his", "daughter."}));
}

TEST_F(TranslateSentencesTest, ThreadsAndBatchesDoNotChangeTheTranslations) {
  std::vector<SentenceTranslation> one, many;
  // Sixteen a batch is more than there are sentences, which makes this the plain run to compare
  // with.
  ASSERT_FALSE(TranslateSentences(engine, sentences, {1, 16, 0, {}}, one));
  // The progress counts every word of every sentence once, whichever
  // thread finishes a batch.
  std::mutex mutex;
  std::vector<size_t> told;
  size_t inAll = 0;
  auto progress = [&](size_t done, size_t all) {
    // The callback may run on several threads at once, and push_back on a shared vector needs the
    // lock.
    std::lock_guard<std::mutex> lock(mutex);
    told.push_back(done);
    inAll = all;
  };
  ASSERT_FALSE(TranslateSentences(engine, sentences, {4, 2, 0, progress}, many));
  // 8 + 7 + 1 + 8 + 9 words.
  EXPECT_EQ(inAll, 33u);  // the words of the sentences, the blank line none
  ASSERT_EQ(told.size(), 3u);  // five sentences with words, two a batch
  // The largest count and not the last, so that the check does not rest on the order in which the
  // batches report.
  EXPECT_EQ(*std::max_element(told.begin(), told.end()), inAll);
  ASSERT_EQ(one.size(), many.size());
  for (size_t s = 0; s < one.size(); ++s) {
    EXPECT_EQ(one[s].text, many[s].text);
    EXPECT_EQ(one[s].words, many[s].words);
  }
}

TEST_F(TranslateSentencesTest, ALongSentenceIsTranslatedInClausesAndJoined) {
  const std::string clause = "los niños jugaban en la calle hasta la noche con el perro";
  std::string sentence = clause;
  for (int i = 0; i < 5; ++i) sentence += ", " + clause;
  sentence += ".";
  // Without this the sentence would fit whole and the test would prove nothing about cutting.
  ASSERT_GT(EncodeSource(engine.tokenizer, sentence).ids.size(), size_t(engine.model.config.maxPositions));
  std::vector<SentenceTranslation> whole;
  ASSERT_FALSE(TranslateSentences(engine, {sentence}, {}, whole));
  // The same as its parts translated one by one, each part's bytes where it
  // stands in the sentence.
  auto tokensOf = [&](const std::string& text) { return EncodeSource(engine.tokenizer, text).ids.size(); };
  std::vector<SentencePart> parts = ClauseParts(sentence, size_t(engine.model.config.maxPositions), tokensOf);
  ASSERT_GT(parts.size(), 1u);
  std::string joined;
  size_t pieces = 0;
  for (const SentencePart& part : parts) {
    std::vector<SentenceTranslation> alone;
    ASSERT_FALSE(TranslateSentences(engine, {sentence.substr(part.begin, part.end - part.begin)}, {}, alone));
    joined += (joined.empty() ? "" : " ") + alone[0].text;
    pieces += alone[0].pieces.size();
    // The running total less one is the index of this part's last piece in the whole. Its end is
    // counted from the part's start when translated alone, so a part at byte 60 whose last piece
    // ends at 50 must give 110.
    EXPECT_EQ(whole[0].pieces.at(pieces - 1).end, part.begin + alone[0].pieces.back().end);
  }
  EXPECT_EQ(whole[0].text, joined);
  EXPECT_EQ(whole[0].pieces.size(), pieces);
}

TEST_F(TranslateSentencesTest, AClauseLongerThanTheModelTakesIsRefused) {
  std::string sentence;
  for (int i = 0; i < 12; ++i) sentence += "los niños jugaban en la calle ";
  // Filled beforehand to show that a refusal leaves the caller's vector as it was, even though the
  // first sentence could be translated.
  std::vector<SentenceTranslation> translations = {SentenceTranslation{"kept", {}, {}}};
  NeuralFault fault = TranslateSentences(engine, {"Hola.", sentence}, {}, translations);
  EXPECT_EQ(fault.kind, FaultKind::tooLong);
  EXPECT_NE(fault.message.find("sentence 2"), std::string::npos) << fault.message;
  ASSERT_EQ(translations.size(), 1u) << "nothing translated is given back";
  EXPECT_EQ(translations[0].text, "kept");
}

struct PartsCase {
  const char* sentence;
  size_t limit;  // in bytes, as the count below measures
  // Empty when some clause is over the limit by itself, even if others fit.
  std::vector<std::string> parts;
};

TEST(ClauseParts, KeepWholeClausesTogetherUpToTheLimit) {
  // In the second case "one, two, " is exactly 10 bytes and stays together, so the limit is
  // inclusive. "three; " and "four" would make 11 and are parted. A mark and the space after it
  // stay with the clause before them.
  const PartsCase cases[] = {
      {"short, sentence", 40, {"short, sentence"}},
      {"one, two, three; four", 10, {"one, two, ", "three; ", "four"}},
      {"alpha: beta \xe2\x80\x94 gamma", 9, {"alpha: ", "beta \xe2\x80\x94 ", "gamma"}},
      {"no marks in this long one", 10, {}},
      {"fits, then a clause far too long", 12, {}},
  };
  for (const PartsCase& item : cases) {
    std::string sentence = item.sentence;
    std::vector<std::string> got;
    for (const SentencePart& part : ClauseParts(sentence, item.limit, [](const std::string& t) { return t.size(); }))
      got.push_back(sentence.substr(part.begin, part.end - part.begin));
    EXPECT_EQ(got, item.parts) << item.sentence;
  }
}

}  // namespace
