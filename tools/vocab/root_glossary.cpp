// SPDX-License-Identifier: GPL-3.0-or-later
// Translating roots on their own through a language pair.
#include "root_glossary.h"

#include "apertium.h"
#include "utf8_text.h"

// Translates roots in one batch and then gives a gloss for each. TranslateRoots joins the roots
// into one stream with a NUL after each, so that the analysis and the final output can be split
// again and matched to the roots by index. The map it fills is what RootGloss asks first, before
// the dictionary, and InfinitiveGloss puts the "to " on results of both. With no roots, or a pair
// that is not at the glossed stage, it succeeds and leaves the map as it was.
bool TranslateRoots(Translator& translator, const std::vector<std::string>& roots,
                    std::unordered_map<std::string, std::string>& translations, std::string& problem) {
  if (translator.language->stages != PairStages::glossed || roots.empty()) return true;
  std::string input, analysed, output;
  for (const std::string& root : roots) input += EscapeStream(root) + " " + '\0';
  // The analysis shows the surface forms, which the stages after it do not take.
  std::vector<std::vector<std::string>> transfer = translator.pair.lexicon;
  transfer.insert(transfer.end(), translator.pair.generation.begin(), translator.pair.generation.end());
  if (!Run(translator, translator.pair.analysis, input, analysed, problem) ||
      !Run(translator, transfer, WithoutSurfaces(analysed), output, problem))
    return false;
  // An infinitive in the analysis is a verb, whatever the Title marks.
  std::vector<StreamChunk> analyses = ParseStream(analysed, true);
  std::vector<std::string> chunks = SplitAtFlushes(output);
  for (size_t r = 0; r < roots.size() && r < chunks.size(); ++r) {
    const std::string& root = roots[r];
    std::string text = TranslationText(chunks[r], root);
    size_t first = text.find_first_not_of(" \x01"), last = text.find_last_not_of(" \x01");
    if (first == std::string::npos) continue;
    text = LowerFirst(text.substr(first, last - first + 1));
    // A root that comes back unchanged counts as untranslated; left out of the map, it falls to
    // the dictionary in RootGloss.
    if (LowerCase(text) == LowerCase(root)) continue;
    const std::vector<LexicalUnit>& units = r < analyses.size() ? analyses[r].units : std::vector<LexicalUnit>{};
    // Only a root analysed as one single unit can be an infinitive, and its first reading decides.
    bool infinitive = units.size() == 1 && !units[0].readings.empty() && PartHasTag(units[0].readings[0], "inf");
    translations.emplace(root, InfinitiveGloss(text, infinitive));
  }
  return true;
}

std::string InfinitiveGloss(const std::string& gloss, bool infinitive) {
  // "look" becomes "to look", while "to look" and an empty gloss stay as they are.
  return infinitive && !gloss.empty() && gloss.rfind("to ", 0) != 0 ? "to " + gloss : gloss;
}

std::string RootGloss(const Translator& translator, const std::unordered_map<std::string, std::string>& translations,
                      const std::string& root, bool infinitive) {
  auto found = translations.find(root);
  std::string gloss = found != translations.end() ? found->second : LookUpFreeDict(translator.dict, root);
  return InfinitiveGloss(gloss, infinitive);
}
