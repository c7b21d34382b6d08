// SPDX-License-Identifier: GPL-3.0-or-later
// The drafted words of a text.
#include "draft_words.h"

#include <algorithm>

#include "cp437_text.h"
#include "draft_fit.h"
#include "utf8_text.h"

namespace {

// A sense without the dictionary's part-of-speech tags ("<n>") and field
// labels ("[mus.]"), which are no translation.
std::string WithoutLabels(const std::string& sense) {
  std::string out;
  char closer = 0;
  for (char c : sense) {
    // An unclosed label drops the rest of the sense, and a bracket of the other kind inside one is
    // dropped with it.
    if (closer) {
      closer = c == closer ? 0 : closer;
      continue;
    }
    if (c == '<' || c == '[') {
      closer = c == '<' ? '>' : ']';
      continue;
    }
    // A label taken out leaves its blanks behind: "<n> port [mus.], x" becomes "port, x", the
    // blank before the comma taken back when the comma comes.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    if (c == ',' && !out.empty() && out.back() == ' ') out.pop_back();
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The first translation of each of the first senses, then the second of
// each, as far as three: "port" (1. postage 2. harbor, harbour, port) is
// "postage, harbor, harbour".
std::string AcrossSenses(const std::vector<std::string>& senses, size_t count) {
  std::vector<std::vector<std::string>> items;
  for (size_t s = 0; s < senses.size() && s < count; ++s) {
    items.emplace_back();
    // The comma added at the end closes the last translation, so the loop needs no case for it.
    std::string sense = WithoutLabels(senses[s]) + ",";
    for (size_t start = 0, comma; (comma = sense.find(',', start)) != std::string::npos; start = comma + 1) {
      size_t first = sense.find_first_not_of(' ', start);
      if (first < comma) items.back().push_back(sense.substr(first, comma - first));
    }
  }
  std::string joined;
  size_t taken = 0;
  // Round k takes translation k of each sense that has one. For "port", round 0 gives "postage"
  // and "harbor", round 1 "harbour", and the third ends it; the bound on k ends it when there are
  // fewer than three.
  for (size_t k = 0; taken < 3 && k < 8; ++k)
    for (const std::vector<std::string>& sense : items)
      if (k < sense.size() && taken < 3) joined += (taken++ ? ", " : "") + sense[k];
  return joined;
}

}  // namespace

// The first candidate with an entry decides, even when its sense holds nothing but labels and the
// result is empty.
std::string FromFreeDict(const FreeDict& dict, const std::vector<std::string>& candidates, size_t senses) {
  for (const std::string& word : candidates) {
    if (word.empty()) continue;
    for (const std::string& headword : {word, LowerCase(word)}) {
      std::vector<std::string> found = FreeDictSenses(dict, headword);
      if (found.empty()) continue;
      return senses > 1 ? AcrossSenses(found, senses) : WithoutLabels(found[0]);
    }
  }
  return "";
}

WordSource MakeWord(const std::string& text, const Gloss& gloss, Translator& translator, Draft& draft) {
  WordSource word;
  word.text = ToTitleText(text);
  std::string translation = gloss.translation;
  std::string bare = BareWord(text);
  // The word as it stands goes before its lemma; a text of punctuation alone is not looked up.
  if (translation.empty() && HasLetterOrDigit(bare)) translation = FromFreeDict(translator.dict, {bare, gloss.lemma});
  if (translation.empty() && gloss.unknown) {
    draft.unknownNote = 1;
    word.notes.push_back(draft.unknownNote);
    ++draft.unknownWords;
  }
  word.translation = ToTitleText(CutText(translation, maxTranslationLength));
  // The root is cut after its conversion, where a character is one byte, so the cut cannot split
  // one.
  word.root = ToTitleText(gloss.root).substr(0, maxRootLength);
  word.infinitive = gloss.infinitive && !word.root.empty();
  return word;
}

int PhraseNumber(Draft& draft, const std::string& text, std::vector<int>& sentenceNumbers) {
  std::string phrase = ToTitleText(text);
  // The map keeps a phrase's first number. Two units of one sentence with the same new phrase get
  // 1 and 2, and a later sentence gets 1 again. So this is called once for each unit: a second
  // call for the same unit would number its words apart.
  auto [found, added] = draft.phraseNumbers.emplace(phrase, static_cast<int>(draft.phrases.size()) + 1);
  int number = found->second;
  if (added || std::find(sentenceNumbers.begin(), sentenceNumbers.end(), number) != sentenceNumbers.end()) {
    draft.phrases.push_back(phrase);
    number = static_cast<int>(draft.phrases.size());
  }
  sentenceNumbers.push_back(number);
  return number;
}
