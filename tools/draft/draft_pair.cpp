// SPDX-License-Identifier: GPL-3.0-or-later
// The language pairs a draft translates with, and setting one up.
#include "draft_pair.h"

#include "draft_engine.h"

#include <unistd.h>

#include <chrono>

#include "draft_gloss.h"
#include "platform/files.h"

namespace {

const std::string modeFolder = "/usr/share/apertium/modes/";
const std::string dictFolder = "/usr/share/dictd/freedict-";

// Counts the leading non-null entries of pair.modes, reading at most two. A pair with a null first
// entry gives count 0 and false. SetUpTranslator ignores the result and goes by the count alone.
bool ModeCount(const LanguagePair& pair, size_t& count) {
  count = 0;
  while (count < 2 && pair.modes[count]) ++count;
  return count > 0;
}

}  // namespace

std::string PairCapabilities(const LanguagePair& pair) {
  // Without a default case a compiler that checks enum switches can point out a new PairStages
  // value; until it has its own case, such a value gets the FreeDict-only text below.
  switch (pair.stages) {
    case PairStages::glossed:
      return pair.freedict ? "words, roots, phrases, sentences" : "words, roots, phrases, sentences (no FreeDict)";
    case PairStages::lookedUp:
      // A second mode means the sentence goes through two translations, by way of a language
      // between.
      return std::string("words (FreeDict by lemma), sentences through ") + (pair.modes[1] ? "a pivot" : "Apertium");
    case PairStages::dictionaryOnly:
      break;
  }
  return "words (FreeDict)";
}

// The pair's packages, blank-separated, only those not installed when
// onlyMissing.
std::string Packages(const LanguagePair& pair, bool onlyMissing) {
  std::string list;
  auto add = [&list, onlyMissing](bool installed, const std::string& package) {
    // The test for a package already listed is a substring search, so a name contained in a longer
    // one must be added before it: "apertium" after "apertium-spa-eng" would count as listed and
    // be dropped.
    if ((!installed || !onlyMissing) && list.find(package) == std::string::npos)
      list += (list.empty() ? "" : " ") + package;
  };
  size_t modes = 0;
  // Added before the modes' packages because of that search. Both programs must be found for the
  // package to count as installed, and a pair without modes doesn't ask for it.
  if (ModeCount(pair, modes)) add(FindProgram("lt-proc") && FindProgram("apertium-tagger"), "apertium");
  for (size_t m = 0; m < modes; ++m)
    add(access((modeFolder + pair.modes[m] + ".mode").c_str(), R_OK) == 0, pair.modePackages[m]);
  // The dictionary counts as installed when its .index file can be read.
  if (pair.freedict) add(access((dictFolder + pair.freedict + ".index").c_str(), R_OK) == 0, pair.freedictPackage);
  return list;
}

std::string MissingPackages(const LanguagePair& pair) { return Packages(pair, true); }

std::string ListPairs() {
  auto names = [](const LanguagePair& pair) {
    return std::string(pair.code) + "  " + pair.fromName + " to " + pair.toName;
  };
  size_t width = 0;  // the capabilities' column, two blanks after the longest names
  for (const LanguagePair& pair : LanguagePairs()) width = std::max(width, names(pair).size() + 2);
  std::string list;
  for (const LanguagePair& pair : LanguagePairs()) {
    std::string missing = MissingPackages(pair);
    std::string line = names(pair);
    // Pads the names to the common column; width is at least two more than any names text, so
    // nothing is cut off. Where the longest names take 27 bytes, the capabilities start after 29.
    line.resize(width, ' ');
    line += PairCapabilities(pair);
    list += line + (missing.empty() ? "; installed" : "; needs apt-get install " + missing) + "\n";
    list += std::string(width, ' ') + "engines: " + EnginesOfPair(pair) + "\n";
  }
  return list;
}

std::string PairTableFault(const LanguagePair& pair) {
  if (!HasPronounTable(TargetLanguage(pair)))
    return std::string("the pair ") + pair.code + " glosses into " + pair.toName + " (" + TargetLanguage(pair) +
           "), which drafting has no pronoun table for";
  return "";
}

std::string ListPairsForScripts() {
  // The "-" keeps a field from being empty, since a shell's read with a tab as separator merges
  // neighbouring tabs and would shift the later fields.
  auto field = [](const std::string& list) { return list.empty() ? std::string("-") : list; };
  std::string list;
  for (const LanguagePair& pair : LanguagePairs())
    list += std::string(pair.code) + "\t" + pair.fromName + "\t" + pair.toName + "\t" + field(Packages(pair, false)) +
            "\t" + field(Packages(pair, true)) + "\t" + PairCapabilities(pair) + "\n";
  return list;
}

// Returns 0 with the translator filled, or 2 with the message in problem. It expects a fresh
// Translator: sentenceModes is appended to, not cleared, and a failure leaves what was set before
// it.
int SetUpTranslator(const std::string& pairName, Translator& translator, std::string& problem) {
  translator.language = FindLanguage(pairName);
  if (!translator.language) {
    std::string known;
    for (const LanguagePair& pair : LanguagePairs()) known += std::string(known.empty() ? "" : ", ") + pair.code;
    problem = "no dictionary for the pair " + pairName + ": drafting knows " + known +
              " (qvtool draft --list-pairs says what each gives)";
    return 2;
  }
  const LanguagePair& language = *translator.language;
  // An empty answer also clears whatever the caller had in problem, which the mode file's message
  // below depends on.
  problem = PairTableFault(language);
  if (!problem.empty()) return 2;
  if (std::string missing = MissingPackages(language); !missing.empty()) {
    // The blanks around both strings match whole names only: "apertium-spa-eng" alone doesn't
    // count as the programs missing, "apertium apertium-spa-eng" does.
    bool programs = (" " + missing + " ").find(" apertium ") != std::string::npos;
    problem = (programs ? std::string("Apertium is not installed: the pair ") : std::string("the pair ")) +
              language.code + " needs Debian packages that are not installed: run apt-get install " + missing;
    return 2;
  }
  if (language.freedict && !LoadFreeDict(dictFolder + language.freedict, translator.dict, problem)) return 2;
  size_t modes = 0;
  ModeCount(language, modes);
  for (size_t m = 0; m < modes; ++m) {
    std::string modePath = modeFolder + language.modes[m] + ".mode";
    std::vector<uint8_t> mode;
    ApertiumPair stages;
    if (!ReadWholeFile(modePath, mode) || !ParseModeFile(std::string(mode.begin(), mode.end()), stages, problem)) {
      // ReadWholeFile isn't given problem, so an empty one here stands for a file that could not
      // be read.
      problem = modePath + ": " + (problem.empty() ? "cannot be read" : problem);
      return 2;
    }
    // A mode file may call programs beyond the two that Packages looks for, so the first word of
    // each command is looked up before any pipeline runs.
    for (const auto* stage : {&stages.analysis, &stages.lexicon, &stages.generation})
      for (const std::vector<std::string>& command : *stage)
        if (!FindProgram(command[0])) {
          problem = "Apertium is not installed: run apt-get install apertium " + std::string(language.modePackages[m]) +
                    " (" + command[0] + " is not on PATH)";
          return 2;
        }
    translator.sentenceModes.push_back(stages);
  }
  // Without modes, pair keeps its default stages and sentenceModes stays empty.
  if (modes) translator.pair = translator.sentenceModes[0];
  return 0;
}

bool Run(Translator& translator, const std::vector<std::vector<std::string>>& commands, const std::string& input,
         std::string& output, std::string& problem) {
  // Elapsed time, not processor time, is added up over the calls, failed runs included: runs of
  // 1.5 and 0.5 seconds give 2.
  auto start = std::chrono::steady_clock::now();
  bool ran = RunPipelineInParts(commands, input, translator.running, output, problem);
  translator.apertiumSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!ran) problem = "Apertium failed: " + problem;
  return ran;
}
