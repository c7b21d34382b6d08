// SPDX-License-Identifier: GPL-3.0-or-later
// The drafted words of a text: a word of the Title from its gloss, with
// FreeDict where the gloss has no translation, and the phrases and notes.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "draft_gloss.h"
#include "draft_pair.h"
#include "title/title_source.h"

// The drafted words of every sentence, with the phrases and notes they use.
struct Draft {
  std::vector<std::vector<WordSource>> sentenceWords;
  std::vector<std::string> translations;               // one a sentence, UTF-8
  std::vector<std::vector<std::string>> clauseTexts;   // the translation cut at the clauses, or empty
  std::vector<std::string> phrases;                    // code page 437
  std::unordered_map<std::string, int> phraseNumbers;  // each phrase's first number, from 1
  int unknownNote = 0;
  int unknownWords = 0;
};

// The dictionary's translation of a word, tried as it stands and in small
// letters: its first sense, or with senses above 1 the first translations
// of that many senses.
std::string FromFreeDict(const FreeDict& dict, const std::vector<std::string>& candidates, size_t senses = 1);
// The Title's word for a word of the text and its gloss; a word nobody knows
// gets note 1.
WordSource MakeWord(const std::string& text, const Gloss& gloss, Translator& translator, Draft& draft);
// The number of a phrase, added to the draft's phrases when it is new or
// when the sentence already has it (sentenceNumbers, the numbers its words
// use so far): two units of one sentence are highlighted apart.
int PhraseNumber(Draft& draft, const std::string& text, std::vector<int>& sentenceNumbers);
