// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a Marian model's config.json.
#include "marian_config.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Turns config.json into a checked MarianConfig, and names the files of a model folder. The file
// is parsed here, its sizes and ids are copied through a table of keys and member pointers, and
// then the options and the relations between values are checked. Broken values are reported as
// damaged, and valid ones that the engine cannot run as an unknown architecture.
NeuralFault ReadJsonFile(const std::string& path, nlohmann::json& json) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fault(FaultKind::missingFile, path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed text yields a discarded value, which is no object either, so
  // the next check catches both cases.
  json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return Fault(FaultKind::damaged, path + ": damaged: not a JSON object");
  return {};
}

// Ties a JSON key to the member that receives it; a key that is not required may be absent and
// leaves the member as it was.
struct SizeField {
  const char* key;
  int MarianConfig::* field;
  bool required;
};

const SizeField sizeFields[] = {
    {"vocab_size", &MarianConfig::vocabSize, true},
    {"d_model", &MarianConfig::modelWidth, true},
    {"encoder_layers", &MarianConfig::encoderLayers, true},
    {"decoder_layers", &MarianConfig::decoderLayers, true},
    {"encoder_attention_heads", &MarianConfig::encoderHeads, true},
    {"decoder_attention_heads", &MarianConfig::decoderHeads, true},
    {"encoder_ffn_dim", &MarianConfig::encoderFeedForward, true},
    {"decoder_ffn_dim", &MarianConfig::decoderFeedForward, true},
    {"max_position_embeddings", &MarianConfig::maxPositions, true},
    {"pad_token_id", &MarianConfig::padId, true},
    {"eos_token_id", &MarianConfig::eosId, true},
    {"decoder_start_token_id", &MarianConfig::decoderStartId, false},
};

}  // namespace

std::string ConfigPath(const std::string& folder) { return folder + "/config.json"; }
std::string WeightsPath(const std::string& folder) { return folder + "/model.safetensors"; }
std::string CheckpointPath(const std::string& folder) { return folder + "/pytorch_model.bin"; }
std::string VocabularyPath(const std::string& folder) { return folder + "/vocab.json"; }
std::string SourcePiecesPath(const std::string& folder) { return folder + "/source.spm"; }
std::string TargetPiecesPath(const std::string& folder) { return folder + "/target.spm"; }

NeuralFault ReadMarianConfig(const std::string& folder, MarianConfig& config) {
  std::string path = ConfigPath(folder);
  nlohmann::json json;
  if (NeuralFault fault = ReadJsonFile(path, json)) return fault;
  std::string type = json.value("model_type", std::string());
  if (type != "marian")
    return Fault(FaultKind::unknownArchitecture,
                 path + ": a model of type \"" + type + "\", where this engine runs \"marian\" models");
  MarianConfig result;
  // Marks the start id as not given, since 0 is a valid token id and could not tell the two apart.
  result.decoderStartId = -1;
  for (const SizeField& field : sizeFields) {
    if (!json.contains(field.key)) {
      if (field.required) return Fault(FaultKind::damaged, path + ": damaged: no " + field.key);
      continue;
    }
    // The type is tested before get, which throws on a value that is not a number. The upper bound
    // keeps the later conversion to int from overflowing. Zero passes here.
    if (!json[field.key].is_number_integer() || json[field.key].get<int64_t>() < 0 ||
        json[field.key].get<int64_t>() > (1 << 30))
      return Fault(FaultKind::damaged, path + ": damaged: " + field.key + " is not a size");
    result.*field.field = json[field.key].get<int>();
  }
  // Without a start token of its own, the decoder starts from the padding token.
  if (result.decoderStartId < 0) result.decoderStartId = result.padId;
  if (json.contains("forced_eos_token_id") && json["forced_eos_token_id"].is_number_integer())
    result.forcedEosId = json["forced_eos_token_id"].get<int>();
  result.scaleEmbedding = json.value("scale_embedding", true);
  std::string activation = json.value("activation_function", std::string("swish"));
  // Two names of the same function, x times the sigmoid of x.
  if (activation == "swish" || activation == "silu") result.activation = Activation::swish;
  else if (activation == "gelu") result.activation = Activation::gelu;
  else if (activation == "relu") result.activation = Activation::relu;
  else return Fault(FaultKind::unknownArchitecture, path + ": the activation \"" + activation + "\" is not one this engine runs");
  if (json.value("normalize_before", false) || json.value("add_final_layer_norm", false) ||
      json.value("normalize_embedding", false))
    return Fault(FaultKind::unknownArchitecture, path + ": layer norms before the layers, which this engine does not run");
  int ids[] = {result.padId, result.eosId, result.decoderStartId};
  // Ids run from 0 to vocabSize - 1, so this also refuses a vocabulary of size 0.
  for (int id : ids)
    if (id >= result.vocabSize) return Fault(FaultKind::damaged, path + ": damaged: a token id past the vocabulary");
  // The zero tests come first because % by zero is undefined. A width of 512 with 8 heads gives 64
  // to each, while 7 heads would leave a remainder of 1 and be refused. Two positions are the
  // least that hold one token and the end mark.
  if (result.modelWidth == 0 || result.encoderHeads == 0 || result.decoderHeads == 0 ||
      result.modelWidth % result.encoderHeads || result.modelWidth % result.decoderHeads || result.maxPositions < 2)
    return Fault(FaultKind::damaged, path + ": damaged: the heads do not divide the model's width");
  // Assigned only after the last check, so the caller's config is unchanged when a fault is
  // returned.
  config = result;
  return {};
}
