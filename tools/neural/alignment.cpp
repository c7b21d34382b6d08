// SPDX-License-Identifier: GPL-3.0-or-later
// Aligning a translation's words to its source's pieces.
#include "alignment.h"

#include <algorithm>

namespace {

const std::string wordStart = "\xe2\x96\x81";  // U+2581, SentencePiece's mark of a word's first piece

bool StartsWord(const std::string& piece) { return piece.compare(0, wordStart.size(), wordStart) == 0; }

}  // namespace

size_t AlignmentLayer(const MarianModel& model) {
  return model.decoder.size() >= 2 ? model.decoder.size() - 2 : 0;
}

SentenceTranslation AlignTranslation(const MarianTokenizer& tokenizer, const SourceTokens& source,
                                     const Translation& translation, size_t layer) {
  SentenceTranslation result;
  for (const auto& [begin, end] : source.spans) result.pieces.push_back({begin, end, {}});
  // The target's pieces with the step that chose each: ids[step + 1].
  std::vector<std::vector<size_t>> wordSteps;
  std::vector<std::vector<std::string>> wordPieces;
  for (size_t step = 0; step + 1 < translation.ids.size(); ++step) {
    std::vector<std::string> piece = TargetPieces(tokenizer, {translation.ids[step + 1]});
    if (piece.empty()) continue;
    if (wordSteps.empty() || StartsWord(piece[0])) {
      wordSteps.emplace_back();
      wordPieces.emplace_back();
    }
    wordSteps.back().push_back(step);
    wordPieces.back().push_back(piece[0]);
  }
  std::vector<std::string> all;
  for (const auto& pieces : wordPieces) all.insert(all.end(), pieces.begin(), pieces.end());
  result.text = DecodeTarget(tokenizer, all);
  const auto& attention = translation.crossAttention.at(layer);
  size_t sourcePieces = source.spans.size();  // the end mark is never a word's source
  for (size_t word = 0; word < wordSteps.size(); ++word) {
    std::string text = DecodeTarget(tokenizer, wordPieces[word]);
    if (text.empty() || sourcePieces == 0) continue;  // a word mark alone, at the end of an output cut off
    result.words.push_back(text);
    std::vector<float> mass(sourcePieces, 0.0f);
    for (size_t step : wordSteps[word])
      for (size_t s = 0; s < sourcePieces && s < attention[step].size(); ++s) mass[s] += attention[step][s];
    size_t best = size_t(std::max_element(mass.begin(), mass.end()) - mass.begin());
    result.pieces[best].targetWords.push_back(int(result.words.size() - 1));
  }
  return result;
}
