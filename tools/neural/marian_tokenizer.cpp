// SPDX-License-Identifier: GPL-3.0-or-later
// The tokenizer of a Marian model, over SentencePiece.
#include "marian_tokenizer.h"

#include <sentencepiece_processor.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// A vocabulary built from other SentencePiece models than the folder's
// misses many of their pieces; a few may be left out by the model's makers.
constexpr double leastSharedPieces = 0.9;

// The whole file is read into memory before it is parsed, so that a missing, an empty and a
// damaged file each end in a fault of their own kind.
NeuralFault LoadPieces(const std::string& path, sentencepiece::SentencePieceProcessor& processor) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fault(FaultKind::missingFile, path + ": cannot be read");
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (bytes.str().empty()) return Fault(FaultKind::cutShort, path + ": cut short: the file is empty");
  if (!processor.LoadFromSerializedProto(bytes.str()).ok())
    return Fault(FaultKind::damaged, path + ": damaged: not a SentencePiece model");
  return {};
}

// Counts how many of one SentencePiece model's ordinary pieces have an id in the vocabulary. With
// 1000 such pieces, 950 found pass, while 899 are fewer than 900 and give a fault that names the
// 101 missing.
NeuralFault CheckShared(const std::string& path, const sentencepiece::SentencePieceProcessor& processor,
                        const std::unordered_map<std::string, int>& ids) {
  int size = processor.GetPieceSize(), found = 0, normal = 0;
  for (int i = 0; i < size; ++i) {
    // Control and unknown pieces stay out of both counts; the marks the model needs are looked up
    // by name in ReadMarianTokenizer.
    if (processor.IsControl(i) || processor.IsUnknown(i)) continue;
    ++normal;
    found += ids.count(processor.IdToPiece(i)) > 0;
  }
  // The test for zero is needed because 0 < 0 is false: a model without ordinary pieces would
  // otherwise pass.
  if (normal == 0 || found < leastSharedPieces * normal)
    return Fault(FaultKind::tokenizerMismatch, path + ": does not match vocab.json: " + std::to_string(normal - found) +
                                                   " of its " + std::to_string(normal) + " pieces are not in it");
  return {};
}

}  // namespace

// Defaulted here and not in the header, which only declares SentencePieceProcessor: destroying a
// unique_ptr to it needs the complete type.
MarianTokenizer::MarianTokenizer() = default;
MarianTokenizer::MarianTokenizer(MarianTokenizer&&) noexcept = default;
MarianTokenizer& MarianTokenizer::operator=(MarianTokenizer&&) noexcept = default;
MarianTokenizer::~MarianTokenizer() = default;

// Everything is built in a local result and moved out at the end, so a fault on the way leaves the
// caller's tokenizer as it was.
NeuralFault ReadMarianTokenizer(const std::string& folder, const MarianConfig& config, MarianTokenizer& tokenizer) {
  MarianTokenizer result;
  result.source = std::make_unique<sentencepiece::SentencePieceProcessor>();
  result.target = std::make_unique<sentencepiece::SentencePieceProcessor>();
  if (NeuralFault fault = LoadPieces(SourcePiecesPath(folder), *result.source)) return fault;
  if (NeuralFault fault = LoadPieces(TargetPiecesPath(folder), *result.target)) return fault;
  std::string path = VocabularyPath(folder);
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fault(FaultKind::missingFile, path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, text that is not JSON gives a discarded value, which the is_object test
  // below refuses too.
  nlohmann::json vocabulary = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!vocabulary.is_object()) return Fault(FaultKind::damaged, path + ": damaged: not a JSON object");
  // One slot for each token of the model, so that an id indexes it directly; an id the vocabulary
  // does not name keeps an empty string.
  result.pieces.assign(size_t(config.vocabSize), std::string());
  for (const auto& [piece, id] : vocabulary.items()) {
    if (!id.is_number_integer() || id.get<int64_t>() < 0)
      return Fault(FaultKind::damaged, path + ": damaged: \"" + piece + "\" has no id");
    // This has to come before the write into pieces, which has vocabSize slots: with 100 tokens,
    // id 99 fits and id 100 does not.
    if (id.get<int64_t>() >= config.vocabSize)
      return Fault(FaultKind::tokenizerMismatch, path + ": does not match the model: id " +
                                                     std::to_string(id.get<int64_t>()) + " is past its " +
                                                     std::to_string(config.vocabSize) + " tokens");
    result.ids[piece] = id.get<int>();
    result.pieces[size_t(id.get<int>())] = piece;
  }
  struct Mark {
    const char* piece;
    int* id;
    int expected;
  };
  // An expected id of -1 accepts whatever id the vocabulary gives, but the piece itself must still
  // be there.
  Mark marks[] = {{"</s>", &result.eosId, config.eosId}, {"<pad>", &result.padId, config.padId}, {"<unk>", &result.unknownId, -1}};
  for (const Mark& mark : marks) {
    auto found = result.ids.find(mark.piece);
    if (found == result.ids.end() || (mark.expected >= 0 && found->second != mark.expected))
      return Fault(FaultKind::tokenizerMismatch,
                   path + ": does not match the model: " + mark.piece + " is not the model's token for it");
    *mark.id = found->second;
  }
  // These checks need the ids filled above.
  if (NeuralFault fault = CheckShared(SourcePiecesPath(folder), *result.source, result.ids)) return fault;
  if (NeuralFault fault = CheckShared(TargetPiecesPath(folder), *result.target, result.ids)) return fault;
  tokenizer = std::move(result);
  return {};
}

SourceTokens EncodeSource(const MarianTokenizer& tokenizer, const std::string& sentence) {
  SourceTokens tokens;
  sentencepiece::ImmutableSentencePieceText text;
  if (tokenizer.source->Encode(sentence, text.mutable_proto()).ok()) {
    for (const auto& piece : text.pieces()) {
      auto found = tokenizer.ids.find(piece.piece());
      // A piece the vocabulary lacks goes in as the unknown token but keeps its own text and span,
      // so pieces and spans stay in step with ids.
      tokens.ids.push_back(found == tokenizer.ids.end() ? tokenizer.unknownId : found->second);
      tokens.pieces.push_back(piece.piece());
      tokens.spans.emplace_back(piece.begin(), piece.end());
    }
  }
  // Added even when there are no pieces, so ids is never empty and the attention has at least one
  // key. Three pieces give four ids.
  tokens.ids.push_back(tokenizer.eosId);
  return tokens;
}

std::vector<std::string> TargetPieces(const MarianTokenizer& tokenizer, const std::vector<int>& ids) {
  std::vector<std::string> pieces;
  // Skipped ids leave no gap, so an index into the result is not an index into ids.
  for (int id : ids)
    if (id != tokenizer.eosId && id != tokenizer.padId && id >= 0 && size_t(id) < tokenizer.pieces.size())
      pieces.push_back(tokenizer.pieces[size_t(id)]);
  return pieces;
}

std::string DecodeTarget(const MarianTokenizer& tokenizer, const std::vector<std::string>& pieces) {
  std::string text;
  // Pieces are passed as strings because the ids follow vocab.json and not the target model's own
  // numbering.
  tokenizer.target->Decode(pieces, &text);
  return text;
}
