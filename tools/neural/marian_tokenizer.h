// SPDX-License-Identifier: GPL-3.0-or-later
// A Marian model's tokenizer: the source language's SentencePiece model cuts
// a sentence into pieces, the shared vocabulary (vocab.json) numbers them,
// and the target language's model joins the output's pieces into text.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "marian_config.h"
#include "neural_fault.h"

namespace sentencepiece {
class SentencePieceProcessor;
}

// A sentence as the model reads it: its token ids, the end mark last, and
// the bytes of the sentence each piece came from.
struct SourceTokens {
  std::vector<int> ids;
  std::vector<std::string> pieces;
  std::vector<std::pair<size_t, size_t>> spans;  // begin and end byte, one a piece (not the end mark)
};

struct MarianTokenizer {
  std::unique_ptr<sentencepiece::SentencePieceProcessor> source;
  std::unique_ptr<sentencepiece::SentencePieceProcessor> target;
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> pieces;  // by id
  int unknownId = 0;
  int eosId = 0;
  int padId = 0;
  MarianTokenizer();
  MarianTokenizer(MarianTokenizer&&) noexcept;
  MarianTokenizer& operator=(MarianTokenizer&&) noexcept;
  ~MarianTokenizer();
};

// Reads the folder's SentencePiece models and vocabulary and checks that
// they belong together and to the model's configuration.
NeuralFault ReadMarianTokenizer(const std::string& folder, const MarianConfig& config, MarianTokenizer& tokenizer);

SourceTokens EncodeSource(const MarianTokenizer& tokenizer, const std::string& sentence);
// The pieces of target ids, the marks of start, end and padding left out.
std::vector<std::string> TargetPieces(const MarianTokenizer& tokenizer, const std::vector<int>& ids);
// The text of target pieces.
std::string DecodeTarget(const MarianTokenizer& tokenizer, const std::vector<std::string>& pieces);
