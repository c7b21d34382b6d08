// SPDX-License-Identifier: GPL-3.0-or-later
// A word's gloss (translation, root, the kind of root) from the units the
// Apertium analyser and bilingual dictionary give for it.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "apertium.h"
#include "freedict.h"

// One word of the bilingual dictionary's answer: its senses, most likely
// first, each with the inflection it wants (-1 for none).
struct GlossPiece {
  std::vector<std::pair<std::string, int>> senses;
};

// What Apertium says of one word or of the words of one multi-word unit.
struct Gloss {
  std::string translation, root;
  std::vector<GlossPiece> pieces;
  bool infinitive = false;
  bool unknown = false;  // the analyser or the bilingual dictionary lacks it
  std::string lemma;     // for a FreeDict look-up
  std::string subject;   // the left-out subject a verb's person names ("(you)"), before the translation
  std::string particle;  // a preposition after the first word's sense (" at" of "looked at")
};

// The forms the English generator is asked for, once each, and its answers.
struct Inflections {
  std::vector<std::string> requests;
  std::unordered_map<std::string, int> index;
  std::vector<std::string> forms;  // empty where the generator had no form
};
// The number of a form among inflections' requests, added when new.
int RequestForm(Inflections& inflections, const std::string& request);

// The gloss's translation from its pieces, inflected where the generator
// could: a single word's senses joined by ", " as far as limit bytes hold
// them, the first sense of each word of a unit joined by blanks; a verb's
// left-out subject before them.
void FinishGloss(Gloss& gloss, const Inflections& inflections, size_t limit);
// What the words around a unit say about it.
struct GlossContext {
  bool afterPreposition = false;                      // a tonic pronoun there is an object ("a ella": "to her")
  const FreeDict* dict = nullptr;                     // orders a word's senses as its entry names them
  std::string language = "eng";                       // the ISO 639-3 code of the glosses' language
  std::string pair = "spa-eng";                       // the pair's code, for the rules of one source language
  const std::vector<std::string>* offered = nullptr;  // the analyser's readings of the word alone
  std::string followedBy = "";                        // the source reading of the unit after the word
  std::string precededBy = "";                        // and of the unit before it
  std::string referent = "";       // the gender ("f", "m") of the last person named before the unit, "" for none
  // That of the last person named before the unit's sentence where one was
  // named in it, who is likely its subject: whom "le" stands for.
  std::string objectReferent = "";
  std::string followedLater = "";  // the source reading of the unit after the next
  // A pronoun of the verb's own person stands just before it and the
  // analyser offers the verb as pronominal ("se levanta", "me levanto").
  bool reflexiveBefore = false;
};
// The gloss of one analysed unit from the bilingual dictionary's units for
// its parts; the forms it wants go into inflections.
Gloss GlossOf(const std::vector<const LexicalUnit*>& parts, const std::string& surface, const GlossContext& context,
              Inflections& inflections);
// One personal pronoun of the language (ISO 639-3) for the source tags of
// one ("prpers<prn><enc><p3><f><sg>" is "her" in English, "la" in Spanish),
// object or subject form; empty for a language without a pronoun table,
// which no pair may gloss into (HasPronounTable).
std::string Pronoun(const std::string& source, bool object, const std::string& language = "eng");
bool HasPronounTable(const std::string& language);
// The English reflexive pronoun for a verb's person and number; for the
// third person singular that of the last person named (referent "f":
// "herself"), "itself" where none was.
std::string ReflexivePronoun(const std::string& verb, const std::string& referent = "");
// The gender ("f", "m") of the person a source reading names, a name of a
// person or a tonic pronoun of the third person singular ("Marina", "él");
// empty for any other reading.
std::string PersonNamed(const std::string& source);
bool IsVerb(const std::string& part);
// Whether a reading's lemma is one of a list written "|a|b|".
bool LemmaAmong(const std::string& reading, const char* lemmas);
// Whether a source reading is a pronoun before its verb that says to whom
// ("le", "les", "me", "te", "nos", "os"), where "lo" and "la" say whom.
bool ToWhomPronoun(const std::string& source);
// The ISO 639-3 code of the language the glossed text is in ("spa").
std::string SourceLanguageOf(const GlossContext& context);
// The sense of a later word of a modal verb of two words that the dictionary
// gives word for word ("tener que": "have to", "que" is "(to)"), bracketed as
// what the first word's sense needs; empty for any other unit or word.
std::string ModalPartSense(const LexicalUnit& unit, size_t word);

// A unit of the analysis placed in its chunk's text, with its units of the
// bilingual dictionary.
struct PlacedUnit {
  size_t start = 0, end = 0;
  std::string surface;
  std::vector<const LexicalUnit*> parts;
};

// Places the analysed units of a chunk in its plain text and gives each its
// parts from the bilingual dictionary; false when the two do not line up.
bool PlaceUnits(const StreamChunk& analysis, const StreamChunk* lexicon, const std::string& text,
                std::vector<PlacedUnit>& placed);
