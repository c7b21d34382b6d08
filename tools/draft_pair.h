// SPDX-License-Identifier: GPL-3.0-or-later
// Setting up the language pair a draft translates with: the Apertium
// stages where a pair translates into English, and the FreeDict dictionary.
#pragma once

#include <string>
#include <vector>

#include "apertium.h"
#include "freedict.h"

struct Language {
  const char* code;
  const char* name;
  const char* apertiumPackage;  // null where no Apertium pair translates into English
  const char* freedictPackage;
};

// The entry of a language by its code ("spa") or its name ("Spanish"), as
// a Title's information names it; null for one drafting does not know.
const Language* FindLanguage(const std::string& codeOrName);
// Where Debian installs the FreeDict dictionary from a language into English.
std::string FreeDictPath(const Language& language);

// Everything drafting needs to know about the pair and its dictionaries.
struct Translator {
  const Language* language = nullptr;
  bool withApertium = false;
  ApertiumPair pair;
  FreeDict dict;
  double apertiumSeconds = 0;
};

// The source language's entry, the pair's stages and the dictionary; the
// status to end with (2) and the message when something is not installed.
int SetUpTranslator(const std::string& pairName, Translator& translator, std::string& problem);
// Runs a pipeline of the pair's commands, its time counted in the translator's
// apertiumSeconds; false with the reason.
bool Run(Translator& translator, const std::vector<std::vector<std::string>>& commands, const std::string& input,
         std::string& output, std::string& problem);
