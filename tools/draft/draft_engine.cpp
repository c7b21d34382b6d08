// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing and setting up the engine of a draft's sentences.
#include "draft_engine.h"

#include <unistd.h>

#include <climits>

#include "model_folder.h"
#include "pair_table.h"

namespace {

// The engine's program beside qvtool, as the build and the installation put
// it, or on the PATH.
std::string NeuralProgram() {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    std::string beside(self, static_cast<size_t>(length));
    beside = beside.substr(0, beside.rfind('/') + 1) + "qvtool-neural";
    if (access(beside.c_str(), X_OK) == 0) return beside;
  }
  return "qvtool-neural";
}

}  // namespace

bool ParseDraftEngine(const std::string& name, DraftEngine& engine) {
  if (name == "apertium") engine = DraftEngine::apertium;
  else if (name == "neural") engine = DraftEngine::neural;
  else return false;
  return true;
}

int SetUpNeuralEngine(const std::string& folder, Translator& translator, std::string& problem) {
  const LanguagePair& pair = *translator.language;
  // The neural engine gives the sentences and their alignment; the words'
  // readings, roots and dictionary senses still come from the analyser.
  if (pair.stages != PairStages::glossed) {
    problem = std::string("the neural engine drafts the pairs whose words Apertium reads; ") + pair.code +
              " is not one of them";
    return 2;
  }
  translator.neuralModel = folder;
  if (folder.empty()) {
    std::string model = ModelOfPair(pair.code);
    if (model.empty()) {
      problem = std::string("no neural model translates ") + pair.code + "; give one with --model DIR";
      return 2;
    }
    if (!FindModelFolder(model, translator.neuralModel, problem)) return 1;
  }
  translator.neuralProgram = NeuralProgram();
  return 0;
}

std::string EnginesOfPair(const LanguagePair& pair) {
  std::string model = ModelOfPair(pair.code), folder, problem;
  if (model.empty() || pair.stages != PairStages::glossed) return "apertium";
  return "apertium (default), neural: " + model +
         (FindModelFolder(model, folder, problem) ? ", present" : ", absent: qvtool model fetch " + model);
}
