// SPDX-License-Identifier: GPL-3.0-or-later
// The translate stage with a neural model: the sentences through
// qvtool-neural, which alone loads the engine's libraries, and the words of
// each translation that the model's attention gives each source word.
#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "draft_stages.h"
#include "utf8_text.h"

namespace {

std::string Lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Where each blank-separated word of a sentence's text begins and ends.
std::vector<std::pair<size_t, size_t>> WordBytes(const std::string& plain) {
  std::vector<std::pair<size_t, size_t>> words;
  size_t at = 0;
  while (at < plain.size()) {
    size_t end = plain.find(' ', at);
    if (end == std::string::npos) end = plain.size();
    if (end > at) words.emplace_back(at, end);
    at = end + 1;
  }
  return words;
}

// The translation's words that the pieces within each source word's bytes
// gave, in the translation's order, bare of punctuation.
std::vector<AlignedWord> AlignedWords(const nlohmann::json& line, const std::string& plain) {
  const nlohmann::json& words = line["words"];
  std::vector<AlignedWord> aligned;
  for (const auto& [begin, end] : WordBytes(plain)) {
    AlignedWord word;
    for (const nlohmann::json& piece : line["pieces"]) {
      size_t from = piece[0].get<size_t>(), to = piece[1].get<size_t>();
      if (to <= begin || from >= end) continue;
      for (const nlohmann::json& target : piece[2])
        if (target.get<int>() >= 0 && size_t(target.get<int>()) < words.size()) word.targets.push_back(target.get<int>());
    }
    std::sort(word.targets.begin(), word.targets.end());
    word.targets.erase(std::unique(word.targets.begin(), word.targets.end()), word.targets.end());
    // The translation's first word takes a capital for the sentence's
    // start, which a word within the source sentence does not have.
    bool lowerFirst = std::islower(static_cast<unsigned char>(plain[begin])) != 0;
    for (int w : word.targets) {
      std::string bare = BareWord(words[size_t(w)].get<std::string>());
      if (w == 0 && lowerFirst && !bare.empty()) bare[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(bare[0])));
      word.words.push_back(bare);
      if (!bare.empty()) word.text += (word.text.empty() ? "" : " ") + bare;
    }
    aligned.push_back(std::move(word));
  }
  return aligned;
}

bool ShareTarget(const AlignedWord& a, const AlignedWord& b) {
  for (int target : a.targets)
    if (std::binary_search(b.targets.begin(), b.targets.end(), target)) return true;
  return false;
}

}  // namespace

bool TranslateNeurally(const Translator& translator, const AnalysedText& text, std::vector<std::string>& translated,
                       std::vector<std::vector<AlignedWord>>& aligned, std::string& problem) {
  try {
    std::string input, output;
    for (const std::string& plain : text.plains) input += plain + "\n";
    std::vector<std::string> command = {translator.neuralProgram, "--model", translator.neuralModel, "--jobs",
                                        std::to_string(translator.running.jobs)};
    if (translator.running.showProgress) command.push_back("--progress");
    if (!RunPipeline({command}, input, output, problem)) {
      problem = "the neural engine failed: " + problem;
      return false;
    }
    std::istringstream lines(output);
    translated.clear();
    aligned.clear();
    for (std::string line; std::getline(lines, line);) {
      nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
      size_t n = translated.size();
      if (!json.is_object() || !json["translation"].is_string() || !json["words"].is_array() ||
          !json["pieces"].is_array() || n >= text.plains.size()) {
        problem = "the neural engine gave a line that is not a translation: " + line.substr(0, 80);
        return false;
      }
      translated.push_back(json["translation"].get<std::string>());
      aligned.push_back(AlignedWords(json, text.plains[n]));
    }
    if (translated.size() != text.plains.size()) {
      problem = "the neural engine translated " + std::to_string(translated.size()) + " of " +
                std::to_string(text.plains.size()) + " sentences";
      return false;
    }
    return true;
  } catch (const std::exception& error) {  // memory, or a piece of the wrong shape
    problem = std::string("the neural engine's output cannot be read: ") + error.what();
    return false;
  }
}

void PutAlignedFirst(Gloss& gloss, const std::string& alignedWords, size_t limit) {
  if (alignedWords.empty()) return;
  // A verb's left-out subject stands before it as the dictionary's senses
  // have it, "(I) went", where the translation says "I went".
  std::string aligned = alignedWords;
  if (!gloss.subject.empty()) {
    std::string pronoun = gloss.subject.substr(1, gloss.subject.size() - 2) + " ";
    if (aligned.size() > pronoun.size() && Lowercase(aligned.substr(0, pronoun.size())) == Lowercase(pronoun))
      aligned.erase(0, pronoun.size());
    aligned = gloss.subject + " " + aligned;
  }
  std::string senses = aligned;
  std::istringstream others(gloss.translation);
  for (std::string sense; std::getline(others, sense, ',');) {
    size_t first = sense.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    sense = sense.substr(first);
    if (sense == aligned || senses.size() + 2 + sense.size() > limit) continue;
    senses += ", " + sense;
  }
  gloss.translation = senses.size() <= limit ? senses : aligned.substr(0, limit);
}

void GroupAlignedWords(const SentenceText& sentence, const std::vector<AlignedWord>& aligned,
                       SentenceGlosses& glosses) {
  size_t count = std::min(aligned.size(), glosses.words.size());
  for (size_t w = 0; w < count; ++w) glosses.words[w].aligned = aligned[w].text;
  auto free = [&](size_t w) { return !glosses.words[w].span && !glosses.words[w].group && !glosses.words[w].name; };
  for (size_t first = 0; first < count;) {
    size_t end = first + 1;
    while (end < count && free(first) && free(end) && ShareTarget(aligned[end - 1], aligned[end])) ++end;
    if (end - first >= 2) {
      // The phrase's translation: the words its words were aligned to, once
      // each, in the translation's order.
      std::map<int, std::string> targets;
      std::string source, translation;
      for (size_t w = first; w < end; ++w) {
        source += (source.empty() ? "" : " ") + BareWord(sentence.words[sentence.first + w]);
        for (size_t t = 0; t < aligned[w].targets.size() && t < aligned[w].words.size(); ++t)
          targets[aligned[w].targets[t]] = aligned[w].words[t];
      }
      for (const auto& [place, word] : targets)
        if (!word.empty()) translation += (translation.empty() ? "" : " ") + word;
      glosses.alignedPhrases.push_back(source + ": " + translation);
      for (size_t w = first; w < end; ++w) glosses.words[w].alignedPhrase = glosses.alignedPhrases.size();
    }
    first = end;
  }
}
