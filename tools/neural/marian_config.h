// SPDX-License-Identifier: GPL-3.0-or-later
// The shape of a Marian translation model, from the config.json the hub
// gives with it, and the folder's files the engine reads.
#pragma once

#include <string>

#include "neural_fault.h"

enum class Activation { swish, gelu, relu };

struct MarianConfig {
  int vocabSize = 0;
  int modelWidth = 0;  // d_model
  int encoderLayers = 0;
  int decoderLayers = 0;
  int encoderHeads = 0;
  int decoderHeads = 0;
  int encoderFeedForward = 0;
  int decoderFeedForward = 0;
  int maxPositions = 0;  // the most tokens a sentence may have, its end mark counted
  int padId = 0;
  int eosId = 0;
  int decoderStartId = 0;
  int forcedEosId = -1;  // the token the last step of a cut-off output must be, or -1
  bool scaleEmbedding = true;
  Activation activation = Activation::swish;
};

// The folder's files by their role.
std::string ConfigPath(const std::string& folder);
std::string WeightsPath(const std::string& folder);     // safetensors
std::string CheckpointPath(const std::string& folder);  // PyTorch's, where there is no safetensors file
std::string VocabularyPath(const std::string& folder);
std::string SourcePiecesPath(const std::string& folder);
std::string TargetPiecesPath(const std::string& folder);

// Reads and checks config.json: a model_type other than "marian", or an
// option this engine does not run, is an unknown architecture.
NeuralFault ReadMarianConfig(const std::string& folder, MarianConfig& config);
