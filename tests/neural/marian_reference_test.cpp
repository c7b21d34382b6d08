// SPDX-License-Identifier: GPL-3.0-or-later
// The engine against the outputs transformers gave for the tiny model of
// tests/neural/tiny-marian (made by make_fixture.py): the same source ids,
// the same greedy output ids, alone and in one batch, logits and cross
// attention within float rounding.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "marian_model.h"
#include "marian_tokenizer.h"
#include "marian_translate.h"
#include "neural_fixture.h"
#include "pytorch_checkpoint.h"

namespace {

// Compares the translation engine with recorded results, read from reference.json into this
// struct. The fixture loads model, tokenizer and reference anew for each test, and the tests then
// take the cases in turn. Those that translate feed in the recorded source ids rather than the
// tokenizer's, so a tokenizer fault does not show up as a fault of the decoder. Ids must match
// exactly, while logits and attention may differ by a small tolerance.
struct Reference {
  nlohmann::json json;
  int maxNewTokens = 0;
  int logitIds = 0;
};

Reference ReadReference() {
  std::ifstream in(FixtureFolder() + "/reference.json");
  Reference reference;
  reference.json = nlohmann::json::parse(in);
  reference.maxNewTokens = reference.json["max_new_tokens"].get<int>();
  reference.logitIds = reference.json["logit_ids"].get<int>();
  return reference;
}

void ExpectClose(const std::vector<float>& got, const nlohmann::json& expected, const std::string& what) {
  // A failed assertion leaves only this helper, not the test that called it; it keeps the loop
  // from indexing past the shorter list.
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    float want = expected[i].get<float>();
    // The tolerance has a fixed and a relative part: 0.0001 for a wanted 0, and 0.0011 for a
    // wanted 10.
    EXPECT_NEAR(got[i], want, 1e-4 + 1e-4 * std::fabs(want)) << what << " at " << i;
  }
}

class MarianReference : public ::testing::Test {
 protected:
  void SetUp() override {
    UseOneBlasThread();
    // The readers return a fault that tests as false on success. The model comes first because the
    // tokenizer is read with its config, and a fatal failure here keeps the test body from
    // running.
    ASSERT_FALSE(ReadMarianModel(FixtureFolder(), model)) << "the fixture model reads";
    ASSERT_FALSE(ReadMarianTokenizer(FixtureFolder(), model.config, tokenizer)) << "its tokenizer reads";
    reference = ReadReference();
    // With no cases the loops of the tests would pass without comparing anything.
    ASSERT_FALSE(reference.json["cases"].empty());
  }
  MarianModel model;
  MarianTokenizer tokenizer;
  Reference reference;
};

TEST_F(MarianReference, SourceIdsAreTheTokenizersOwn) {
  for (const auto& item : reference.json["cases"]) {
    SourceTokens tokens = EncodeSource(tokenizer, item["text"].get<std::string>());
    EXPECT_EQ(tokens.ids, item["source_ids"].get<std::vector<int>>()) << item["text"];
    // The ids hold one entry more than the pieces.
    EXPECT_EQ(tokens.pieces.size() + 1, tokens.ids.size());
  }
}

TEST_F(MarianReference, EachSentenceAloneGivesTheSameOutput) {
  DecodeOptions options{reference.maxNewTokens, reference.logitIds};
  for (const auto& item : reference.json["cases"]) {
    std::vector<int> source = item["source_ids"].get<std::vector<int>>();
    Translation translation = TranslateGreedy(model, {source}, options).at(0);
    std::string text = item["text"].get<std::string>();
    // Fatal, since logits and attention are compared step by step and mean little once the ids
    // have parted.
    ASSERT_EQ(translation.ids, item["output_ids"].get<std::vector<int>>()) << text;
    EXPECT_EQ(DecodeTarget(tokenizer, TargetPieces(tokenizer, translation.ids)), item["translation"].get<std::string>());
    const auto& logits = item["logits"];
    ASSERT_EQ(translation.logits.size(), logits.size()) << text;
    for (size_t step = 0; step < logits.size(); ++step)
      ExpectClose(translation.logits[step], logits[step], text + ", logits of step " + std::to_string(step));
    // Indexed by layer, then by output step; both sizes are checked before the values so that no
    // index runs past either side.
    const auto& attention = item["cross_attention"];
    ASSERT_EQ(translation.crossAttention.size(), attention.size());
    for (size_t layer = 0; layer < attention.size(); ++layer) {
      ASSERT_EQ(translation.crossAttention[layer].size(), attention[layer].size());
      for (size_t step = 0; step < attention[layer].size(); ++step)
        ExpectClose(translation.crossAttention[layer][step], attention[layer][step],
                    text + ", cross attention of layer " + std::to_string(layer) + " step " + std::to_string(step));
    }
  }
}

TEST_F(MarianReference, OneBatchGivesWhatEachSentenceGivesAlone) {
  std::vector<std::vector<int>> sources;
  for (const auto& item : reference.json["cases"]) sources.push_back(item["source_ids"].get<std::vector<int>>());
  // Longest first and shortest first, so that padding falls on each side of a sentence's own length.
  for (bool reversed : {false, true}) {
    std::vector<std::vector<int>> batch = sources;
    if (reversed) std::reverse(batch.begin(), batch.end());
    // Asks for no logits, as only the output ids are compared here.
    std::vector<Translation> translations = TranslateGreedy(model, batch, {reference.maxNewTokens, 0});
    ASSERT_EQ(translations.size(), batch.size());
    for (size_t i = 0; i < batch.size(); ++i) {
      // Maps a place in the reversed batch back to its case: with five sentences, place 0 holds
      // case 4.
      size_t original = reversed ? batch.size() - 1 - i : i;
      EXPECT_EQ(translations[i].ids, reference.json["cases"][original]["output_ids"].get<std::vector<int>>())
          << "sentence " << original << (reversed ? " of the reversed batch" : "");
    }
  }
}

TEST_F(MarianReference, AnOutputStopsAtItsLimitWithTheForcedEnd) {
  const auto& item = reference.json["cases"][0];
  std::vector<int> full = item["output_ids"].get<std::vector<int>>();
  // The full output needs at least five ids. The cut one has four, three and the forced end, so a
  // shorter full output could equal it and the limit would go untested.
  ASSERT_GT(full.size(), 4u);
  Translation cut = TranslateGreedy(model, {item["source_ids"].get<std::vector<int>>()}, {3, 0}).at(0);
  std::vector<int> expected(full.begin(), full.begin() + 3);
  expected.push_back(model.config.forcedEosId);
  EXPECT_EQ(cut.ids, expected);
}

// The same weights read from PyTorch's file, where a model has no
// safetensors file: every tensor equal, and the same translations.
TEST_F(MarianReference, PyTorchsFileHoldsTheSameWeights) {
  WeightFile checkpoint;
  ASSERT_FALSE(ReadPytorchCheckpoint(CheckpointPath(FixtureFolder()), checkpoint));
  size_t compared = 0;
  for (const auto& [name, tensor] : model.file.tensors) {
    auto found = checkpoint.tensors.find(name);
    ASSERT_NE(found, checkpoint.tensors.end()) << name;
    // Equal shapes come first, because the byte comparison below takes its length from one tensor
    // and reads both.
    ASSERT_EQ(found->second.shape, tensor.shape) << name;
    EXPECT_EQ(std::memcmp(found->second.data, tensor.data, tensor.Count() * sizeof(float)), 0) << name;
    ++compared;
  }
  EXPECT_EQ(compared, model.file.tensors.size());

  // A writable array, because mkdtemp replaces the X characters in place.
  char name[] = "/tmp/qv-neural-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  std::filesystem::path folder = name;
  std::filesystem::copy(FixtureFolder(), folder, std::filesystem::copy_options::recursive);
  // Leaves the PyTorch checkpoint as the copy's only weights, so the read below has to use it.
  std::filesystem::remove(folder / "model.safetensors");
  MarianModel fromCheckpoint;
  NeuralFault fault = ReadMarianModel(folder, fromCheckpoint);
  // Removed before the assertion, so a failed read leaves no folder behind. The translations below
  // therefore also need a model that works after its files are deleted.
  std::filesystem::remove_all(folder);
  ASSERT_FALSE(fault) << fault.message;
  for (const auto& item : reference.json["cases"]) {
    Translation translation =
        TranslateGreedy(fromCheckpoint, {item["source_ids"].get<std::vector<int>>()}, {reference.maxNewTokens, 0}).at(0);
    EXPECT_EQ(translation.ids, item["output_ids"].get<std::vector<int>>()) << item["text"];
  }
}

}  // namespace
