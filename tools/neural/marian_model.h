// SPDX-License-Identifier: GPL-3.0-or-later
// A Marian translation model's weights, found by the names the hub's
// checkpoints give them and checked against the configuration's shapes.
// The weights stay in the mapped file; only the sinusoidal positions, which
// the checkpoints leave out, are computed.
#pragma once

#include <string>
#include <vector>

#include "marian_config.h"
#include "neural_fault.h"
#include "safetensors.h"

struct Linear {
  const float* weight = nullptr;  // out x in, as PyTorch keeps it
  const float* bias = nullptr;
  int out = 0;
  int in = 0;
};

struct LayerNorm {
  const float* weight = nullptr;
  const float* bias = nullptr;
};

struct AttentionWeights {
  Linear query, key, value, output;
};

struct EncoderLayer {
  AttentionWeights self;
  LayerNorm selfNorm;
  Linear up, down;  // the feed-forward block
  LayerNorm finalNorm;
};

struct DecoderLayer {
  AttentionWeights self;
  LayerNorm selfNorm;
  AttentionWeights cross;
  LayerNorm crossNorm;
  Linear up, down;
  LayerNorm finalNorm;
};

struct MarianModel {
  MarianConfig config;
  WeightFile file;
  const float* sourceEmbedding = nullptr;  // vocabulary x width
  const float* targetEmbedding = nullptr;
  const float* outputEmbedding = nullptr;  // the output projection, tied to the embeddings in most models
  const float* logitsBias = nullptr;       // null where the checkpoint has none
  std::vector<float> positions;            // maxPositions x width
  std::vector<EncoderLayer> encoder;
  std::vector<DecoderLayer> decoder;
};

// Reads config.json and model.safetensors from the folder.
NeuralFault ReadMarianModel(const std::string& folder, MarianModel& model);
