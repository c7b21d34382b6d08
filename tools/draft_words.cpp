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
  // closer holds the character that ends the label being skipped, or 0 outside a label. An opener
  // inside a label is skipped like its other characters, and a label that is not closed swallows
  // the rest of the sense.
  char closer = 0;
  for (char c : sense) {
    if (closer) {
      closer = c == closer ? 0 : closer;
      continue;
    }
    if (c == '<' || c == '[') {
      closer = c == '<' ? '>' : ']';
      continue;
    }
    // Dropping a label leaves the spaces from both of its sides: "house <n> , home" keeps one
    // space after "house", the comma then takes that space away, and the result is "house, home".
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    if (c == ',' && !out.empty() && out.back() == ' ') out.pop_back();
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

// The order of the candidates is their preference, and each is tried as spelled before its
// lower-case form. A sense made only of labels counts as not found, so the search goes on.
std::string FromFreeDict(const FreeDict& dict, const std::vector<std::string>& candidates) {
  for (const std::string& word : candidates) {
    if (word.empty()) continue;
    std::string found = WithoutLabels(LookUpFreeDict(dict, word));
    if (found.empty()) found = WithoutLabels(LookUpFreeDict(dict, LowerCase(word)));
    if (!found.empty()) return found;
  }
  return "";
}

WordSource MakeWord(const std::string& text, const Gloss& gloss, Translator& translator, Draft& draft) {
  WordSource word;
  word.text = ToTitleText(text);
  std::string translation = gloss.translation;
  std::string bare = BareWord(text);
  if (translation.empty() && HasLetterOrDigit(bare)) translation = FromFreeDict(translator.dict, {bare, gloss.lemma});
  // Words without a translation share note 1, while unknownWords counts each occurrence.
  if (translation.empty() && gloss.unknown) {
    draft.unknownNote = 1;
    word.notes.push_back(draft.unknownNote);
    ++draft.unknownWords;
  }
  word.translation = ToTitleText(CutText(translation, maxTranslationLength));
  word.root = ToTitleText(gloss.root).substr(0, maxRootLength);
  word.infinitive = gloss.infinitive && !word.root.empty();
  return word;
}

// Numbers are positions in draft.phrases counted from 1. With "a" and "b" stored, "b" gives 2; a
// second "b" in the same sentence is stored again as 3, so no number repeats within a sentence.
int PhraseNumber(Draft& draft, const std::string& text, std::vector<int>& sentenceNumbers) {
  std::string phrase = ToTitleText(text);
  auto found = std::find(draft.phrases.begin(), draft.phrases.end(), phrase);
  int number = static_cast<int>(found - draft.phrases.begin()) + 1;
  if (found == draft.phrases.end() ||
      std::find(sentenceNumbers.begin(), sentenceNumbers.end(), number) != sentenceNumbers.end()) {
    draft.phrases.push_back(phrase);
    number = static_cast<int>(draft.phrases.size());
  }
  sentenceNumbers.push_back(number);
  return number;
}
