// SPDX-License-Identifier: GPL-3.0-or-later
// The inflect stage: the forms every gloss asked for, from the pair's
// generator in one run.
#include <algorithm>

#include "draft_stages.h"

// A form the generator cannot make is left empty. A verb of several words
// that the generator does not have whole ("move# away", whose words English
// may part) is its first word's form with the others after it ("moved away").
bool Inflect(Translator& translator, Inflections& inflections, std::string& problem) {
  const std::vector<std::string>* generator = nullptr;
  for (const std::vector<std::string>& command : translator.pair.generation)
    if (command[0] == "lt-proc" && std::find(command.begin(), command.end(), "-g") != command.end())
      generator = &command;
  if (!generator || inflections.requests.empty()) return true;
  // Each request's answer, and for one of several words that of its first
  // word too, the answer after it.
  std::string input, output;
  for (const std::string& request : inflections.requests) {
    input += "^" + request + "$" + '\0';
    if (request.find('#') != std::string::npos) input += "^" + request.substr(0, request.find('#')) + "$" + '\0';
  }
  if (!Run(translator, {*generator}, input, output, problem)) return false;
  std::vector<std::string> answers = SplitAtFlushes(output);
  // "#" marks a form the generator does not have.
  auto known = [&](size_t answer) {
    return answer < answers.size() && answers[answer].find_first_of("#*@\\") == std::string::npos;
  };
  size_t answer = 0;
  for (const std::string& request : inflections.requests) {
    size_t tail = request.find('#');
    inflections.forms.push_back(known(answer) ? Trim(answers[answer])
                                : tail != std::string::npos && known(answer + 1)
                                    ? Trim(answers[answer + 1]) + request.substr(tail + 1)
                                    : "");
    answer += tail == std::string::npos ? 1 : 2;
  }
  return true;
}
