// SPDX-License-Identifier: GPL-3.0-or-later
// The translations of roots on their own ("mirar": "to look"), for a
// glossary by root: from the Apertium pair of the language where there is
// one, else from its FreeDict dictionary.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "draft_pair.h"

// The pair's translation of each root as a text of its own; a root the
// pair leaves as it is gets none, and an infinitive the analyser reads as
// one gets "to ". False with the reason when a stage fails.
bool TranslateRoots(Translator& translator, const std::vector<std::string>& roots,
                    std::unordered_map<std::string, std::string>& translations, std::string& problem);
// A verb's gloss as an infinitive: "to " before it where it lacks one.
std::string InfinitiveGloss(const std::string& gloss, bool infinitive);
// A root's gloss: the pair's translation, else FreeDict's first sense; "to "
// before a verb's infinitive where the translation lacks it.
std::string RootGloss(const Translator& translator, const std::unordered_map<std::string, std::string>& translations,
                      const std::string& root, bool infinitive);
