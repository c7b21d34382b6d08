// SPDX-License-Identifier: GPL-3.0-or-later
// FreeDict dictionaries as Debian installs them for the dict server: an
// index of headwords with base-64 offsets, and the entries compressed with
// gzip (dictzip) beside it. Read directly, without a dict server.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct FreeDict {
  std::unordered_map<std::string, std::pair<size_t, size_t>> entries;  // headword: offset and length in text
  std::string text;                                                    // the expanded entries
  // Some entries give a phrase with its blanks lost ("sitdown"). The words of
  // the other language that mend them: the headwords of the dictionary the
  // other way, and those of this one's senses of a single word that are not
  // themselves such a phrase. Empty where the other way is not installed;
  // then no sense is mended.
  std::unordered_set<std::string> reverseHeadwords, targetWords;
};

// A number of the index ("Cjm" is 2*64*64 + 35*64 + 38); false on a
// character outside the alphabet.
bool DecodeIndexNumber(const std::string& digits, size_t& value);
// Reads the index lines ("headword TAB offset TAB length"); the first entry of
// a headword counts. False with the line that is not an index line.
bool ParseFreeDictIndex(const std::string& index, FreeDict& dict, std::string& problem);
// A headword's whole entry, or empty when the dictionary lacks the word.
std::string FreeDictEntry(const FreeDict& dict, const std::string& headword);
// The senses of a headword's entry in its order, one a line of it (its
// headword line and any sense numbers left out); empty when the dictionary
// lacks the word.
std::vector<std::string> FreeDictSenses(const FreeDict& dict, const std::string& headword);
// A sense of one word that is none of the other language's headwords and is
// made of its words, with the blanks put back ("sitdown": "sit down"); the
// fewest words that make it, so "postagestamp" is "postage stamp". Any other
// sense as it stands.
std::string UngluedSense(const FreeDict& dict, const std::string& sense);
// Fills the dictionary's words for mending senses from the index of the
// dictionary the other way round.
void LearnTargetWords(FreeDict& dict, const std::string& reverseIndex);
// The first sense of a headword's entry (its headword line and any sense
// number left out), or empty when the dictionary lacks the word.
std::string LookUpFreeDict(const FreeDict& dict, const std::string& headword);
// Reads PATH.index and PATH.dict.dz, and where the dictionary the other way
// round is installed beside it (freedict-eng-spa for freedict-spa-eng), its
// index for mending senses; false with the reason.
bool LoadFreeDict(const std::string& path, FreeDict& dict, std::string& problem);
