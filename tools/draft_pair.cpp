// SPDX-License-Identifier: GPL-3.0-or-later
// Setting up the language pair a draft translates with.
#include "draft_pair.h"

#include <unistd.h>

#include <chrono>

#include "platform/files.h"

namespace {

// Rows hold code, name, Apertium package and FreeDict package in that order. A null third field
// makes SetUpTranslator stop after loading the dictionary, so those languages get word
// translations alone. The message for an unknown pair spells the languages out by hand, so a new
// row needs that text changed too.
const Language languages[] = {
    {"spa", "Spanish", "apertium-eng-spa", "dict-freedict-spa-eng"},
    {"fra", "French", nullptr, "dict-freedict-fra-eng"},
    {"deu", "German", nullptr, "dict-freedict-deu-eng"},
    {"ita", "Italian", nullptr, "dict-freedict-ita-eng"},
    {"por", "Portuguese", nullptr, "dict-freedict-por-eng"},
};

}  // namespace

// Matches the whole string with case counted: "spa" and "Spanish" are found, "spanish" is not. The
// pointer returned leads into the static table, so nobody frees it and it stays valid.
const Language* FindLanguage(const std::string& codeOrName) {
  for (const Language& language : languages)
    if (codeOrName == language.code || codeOrName == language.name) return &language;
  return nullptr;
}

std::string FreeDictPath(const Language& language) {
  return std::string("/usr/share/dictd/freedict-") + language.code + "-eng";
}

int SetUpTranslator(const std::string& pairName, Translator& translator, std::string& problem) {
  size_t dash = pairName.find('-');
  // "spa-eng" splits into "spa" and "eng". Without a dash, substr takes the whole name as the
  // source and the target stays empty, which the check below refuses. The split is at the first
  // dash, so "spa-eng-x" gives "eng-x" and is refused as well.
  std::string from = pairName.substr(0, dash), to = dash == std::string::npos ? "" : pairName.substr(dash + 1);
  translator.language = FindLanguage(from);
  if (!translator.language || to != "eng") {
    problem = "no dictionary for the pair " + pairName +
              ": drafting knows spa-eng, and fra-eng, deu-eng, ita-eng and por-eng with word translations only";
    return 2;
  }
  const Language& language = *translator.language;
  std::string dictPath = FreeDictPath(language);
  // Testing the index first lets the message name the package to install, before LoadFreeDict
  // reports problems of its own.
  if (access((dictPath + ".index").c_str(), R_OK) != 0) {
    problem = std::string("the FreeDict dictionary ") + from + "-eng is not installed: install the Debian package " +
              language.freedictPackage;
    return 2;
  }
  if (!LoadFreeDict(dictPath, translator.dict, problem)) return 2;
  // Success with withApertium still false: the dictionary is loaded and the pair stays empty.
  if (!language.apertiumPackage) return 0;
  std::string modePath = "/usr/share/apertium/modes/" + pairName + ".mode";
  std::vector<uint8_t> mode;
  std::string notInstalled =
      std::string("Apertium is not installed: install the Debian packages apertium and ") + language.apertiumPackage;
  // The shared programs are tested before the pair's mode file, so a system without them is told
  // to install both packages, and one with them just the pair's.
  if (!FindProgram("lt-proc") || !FindProgram("apertium-tagger")) {
    problem = notInstalled;
    return 2;
  }
  if (!ReadWholeFile(modePath, mode)) {
    problem =
        "the Apertium pair " + pairName + " is not installed: install the Debian package " + language.apertiumPackage;
    return 2;
  }
  if (!ParseModeFile(std::string(mode.begin(), mode.end()), translator.pair, problem)) {
    problem = modePath + ": " + problem;
    return 2;
  }
  // The mode file decides which programs the stages run, so they can be looked up on PATH only
  // after it is parsed. Doing it here reports a missing one before any text is sent through the
  // pipeline.
  for (const auto* stage : {&translator.pair.analysis, &translator.pair.lexicon, &translator.pair.generation})
    for (const std::vector<std::string>& command : *stage)
      if (!FindProgram(command[0])) {
        problem = notInstalled + " (" + command[0] + " is not on PATH)";
        return 2;
      }
  // Set last, so it is true only once every program and the mode file have been found.
  translator.withApertium = true;
  return 0;
}

bool Run(Translator& translator, const std::vector<std::vector<std::string>>& commands, const std::string& input,
         std::string& output, std::string& problem) {
  auto start = std::chrono::steady_clock::now();
  bool ran = RunPipeline(commands, input, output, problem);
  // Added up over calls, failed runs included. The steady clock keeps a change of the system time
  // out of the sum.
  translator.apertiumSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!ran) problem = "Apertium failed: " + problem;
  return ran;
}
