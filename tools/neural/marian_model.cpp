// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a Marian model's weights in its checkpoint.
#include "marian_model.h"

#include <unistd.h>

#include <cmath>
#include <initializer_list>

#include "pytorch_checkpoint.h"

namespace {

struct Finder {
  const WeightFile& file;
  std::string missing;  // the first tensor not found or of the wrong shape

  // A tensor under its name, with or without the "model." that a model
  // saved with its output head puts before the encoder's and decoder's.
  const float* Lookup(const std::string& name, std::initializer_list<int64_t> shape) const {
    for (const std::string& candidate : {"model." + name, name}) {
      auto found = file.tensors.find(candidate);
      if (found != file.tensors.end() && found->second.shape == std::vector<int64_t>(shape)) return found->second.data;
    }
    return nullptr;
  }

  const float* Find(const std::string& name, std::initializer_list<int64_t> shape) {
    return FindAny({name.c_str()}, shape);
  }

  // The first of names the checkpoint has: tied weights are saved once,
  // under whichever name the saving program kept.
  const float* FindAny(std::initializer_list<const char*> names, std::initializer_list<int64_t> shape) {
    for (const char* name : names)
      if (const float* data = Lookup(name, shape)) return data;
    if (missing.empty()) missing = *names.begin();
    return nullptr;
  }

  Linear FindLinear(const std::string& name, int out, int in) {
    return {Find(name + ".weight", {out, in}), Find(name + ".bias", {out}), out, in};
  }
  LayerNorm FindNorm(const std::string& name, int width) {
    return {Find(name + ".weight", {width}), Find(name + ".bias", {width})};
  }
  AttentionWeights FindAttention(const std::string& name, int width) {
    return {FindLinear(name + ".q_proj", width, width), FindLinear(name + ".k_proj", width, width),
            FindLinear(name + ".v_proj", width, width), FindLinear(name + ".out_proj", width, width)};
  }
};

// Sines of the position over the first half of the width, cosines over the
// second, at the frequencies of the original transformer.
std::vector<float> SinusoidalPositions(int count, int width) {
  std::vector<float> table(size_t(count) * size_t(width));
  int half = (width + 1) / 2;
  for (int position = 0; position < count; ++position) {
    float* row = &table[size_t(position) * size_t(width)];
    for (int j = 0; j < width; ++j) {
      double angle = position / std::pow(10000.0, 2.0 * (j / 2) / width);
      if (j % 2 == 0) row[j / 2] = float(std::sin(angle));
      else row[half + j / 2] = float(std::cos(angle));
    }
  }
  return table;
}

}  // namespace

NeuralFault ReadMarianModel(const std::string& folder, MarianModel& model) {
  MarianModel result;
  if (NeuralFault fault = ReadMarianConfig(folder, result.config)) return fault;
  // The hub's models have safetensors weights, or only PyTorch's file.
  std::string path = WeightsPath(folder);
  if (access(path.c_str(), F_OK) != 0 && access(CheckpointPath(folder).c_str(), F_OK) == 0) {
    path = CheckpointPath(folder);
    if (NeuralFault fault = ReadPytorchCheckpoint(path, result.file)) return fault;
  } else if (NeuralFault fault = ReadSafetensors(path, result.file)) {
    if (fault.kind == FaultKind::missingFile) fault.message += ", and there is no pytorch_model.bin beside it";
    return fault;
  }
  const MarianConfig& config = result.config;
  int vocabulary = config.vocabSize, width = config.modelWidth;
  Finder find{result.file, {}};
  result.sourceEmbedding = find.FindAny({"shared.weight", "encoder.embed_tokens.weight"}, {vocabulary, width});
  result.targetEmbedding = find.FindAny({"decoder.embed_tokens.weight", "shared.weight"}, {vocabulary, width});
  result.outputEmbedding = find.FindAny({"lm_head.weight", "shared.weight", "decoder.embed_tokens.weight"},
                                        {vocabulary, width});
  result.logitsBias = find.Lookup("final_logits_bias", {1, vocabulary});  // a model may have none
  for (int i = 0; i < config.encoderLayers; ++i) {
    std::string name = "encoder.layers." + std::to_string(i);
    result.encoder.push_back({find.FindAttention(name + ".self_attn", width), find.FindNorm(name + ".self_attn_layer_norm", width),
                              find.FindLinear(name + ".fc1", config.encoderFeedForward, width),
                              find.FindLinear(name + ".fc2", width, config.encoderFeedForward),
                              find.FindNorm(name + ".final_layer_norm", width)});
  }
  for (int i = 0; i < config.decoderLayers; ++i) {
    std::string name = "decoder.layers." + std::to_string(i);
    result.decoder.push_back({find.FindAttention(name + ".self_attn", width), find.FindNorm(name + ".self_attn_layer_norm", width),
                              find.FindAttention(name + ".encoder_attn", width),
                              find.FindNorm(name + ".encoder_attn_layer_norm", width),
                              find.FindLinear(name + ".fc1", config.decoderFeedForward, width),
                              find.FindLinear(name + ".fc2", width, config.decoderFeedForward),
                              find.FindNorm(name + ".final_layer_norm", width)});
  }
  if (!find.missing.empty())
    return Fault(FaultKind::unknownArchitecture,
                 path + ": not the model config.json describes: no tensor " + find.missing + " of the shape it gives");
  result.positions = SinusoidalPositions(config.maxPositions, width);
  model = std::move(result);
  return {};
}
