// SPDX-License-Identifier: GPL-3.0-or-later
// The neural engine's speed: OpenBLAS's single-precision product at the
// shapes a Marian model of the hub multiplies (a batch of 64 rows through a
// 512 x 2048 feed-forward layer), and whole translations, on the tiny test
// model and on a model of the opus-mt models' size made up of random
// weights in memory (6 + 6 layers, width 512, 58101 tokens), whose output
// means nothing but whose work is a real model's.
#include <benchmark/benchmark.h>
#include <cblas.h>

#include <random>
#include <string>
#include <vector>

#include "neural_engine.h"

namespace {

std::vector<float> RandomValues(size_t count, float scale, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<float> normal(0.0f, scale);
  std::vector<float> values(count);
  for (float& value : values) value = normal(random);
  return values;
}

void ProductGflops(benchmark::State& state) {
  openblas_set_num_threads(int(state.range(0)));
  const int rows = 64, inner = 512, columns = 2048;
  std::vector<float> a = RandomValues(size_t(rows) * inner, 1, 1), b = RandomValues(size_t(inner) * columns, 1, 2);
  std::vector<float> c(size_t(rows) * columns);
  for (auto _ : state) {
    cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, rows, columns, inner, 1.0f, a.data(), inner, b.data(),
                columns, 0.0f, c.data(), columns);
    benchmark::DoNotOptimize(c.data());
  }
  state.counters["GFLOPS"] =
      benchmark::Counter(2.0 * rows * inner * columns * double(state.iterations()) / 1e9, benchmark::Counter::kIsRate);
  openblas_set_num_threads(1);
}
BENCHMARK(ProductGflops)->Arg(1)->Arg(4)->UseRealTime();

const std::vector<std::string> spanish = {
    "El pescador echaba de menos a su hija.",
    "Mañana daremos un paseo por la playa.",
    "Tengo ganas de ver el barco otra vez.",
    "Los niños jugaban en la calle hasta la noche.",
    "La casa estaba cerca de las rocas del otro lado.",
    "María abrió la ventana y miró el cielo.",
    "El viento del norte traía lluvia y frío.",
    "Nadie sabía dónde estaba el barco viejo.",
};

void Translate(benchmark::State& state, const NeuralEngine& engine, int maxNewTokens) {
  std::vector<std::string> sentences;
  while (sentences.size() < 64) sentences.insert(sentences.end(), spanish.begin(), spanish.end());
  TranslateOptions options{int(state.range(0)), 16, maxNewTokens, {}};
  for (auto _ : state) {
    std::vector<SentenceTranslation> translations;
    if (TranslateSentences(engine, sentences, options, translations)) state.SkipWithError("translation failed");
    benchmark::DoNotOptimize(translations.data());
  }
  state.counters["sentences/s"] =
      benchmark::Counter(double(sentences.size() * state.iterations()), benchmark::Counter::kIsRate);
}

void TinyModelSentences(benchmark::State& state) {
  static NeuralEngine engine;
  static bool loaded = !LoadNeuralEngine(std::string(QV_SOURCE_DIR) + "/tests/neural/tiny-marian", engine);
  if (!loaded) return state.SkipWithError("the tiny model does not load");
  Translate(state, engine, 0);
}
BENCHMARK(TinyModelSentences)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

// A model of opus-mt's shape, its weights random: the tokenizer of the tiny
// model, whose ids all lie within it, feeds it; each output is cut at 32
// tokens, about what a sentence of these takes, as random weights never
// choose the end.
struct SizedModel {
  NeuralEngine engine;
  std::vector<std::vector<float>> storage;
  const float* Weights(size_t count, float scale) {
    storage.push_back(RandomValues(count, scale, unsigned(storage.size() + 3)));
    return storage.back().data();
  }
  Linear MakeLinear(int out, int in) { return {Weights(size_t(out) * in, 0.05f), Weights(size_t(out), 0.02f), out, in}; }
  LayerNorm MakeNorm(int width) {
    storage.push_back(std::vector<float>(size_t(width), 1.0f));
    const float* ones = storage.back().data();
    return {ones, Weights(size_t(width), 0.02f)};
  }
  AttentionWeights MakeAttention(int width) {
    return {MakeLinear(width, width), MakeLinear(width, width), MakeLinear(width, width), MakeLinear(width, width)};
  }
  SizedModel() {
    LoadNeuralEngine(std::string(QV_SOURCE_DIR) + "/tests/neural/tiny-marian", engine);
    MarianConfig& config = engine.model.config;
    config.vocabSize = 58101;
    config.modelWidth = 512;
    config.encoderLayers = config.decoderLayers = 6;
    config.encoderHeads = config.decoderHeads = 8;
    config.encoderFeedForward = config.decoderFeedForward = 2048;
    config.maxPositions = 512;
    config.padId = config.decoderStartId = 58100;
    int width = config.modelWidth;
    const float* embedding = Weights(size_t(config.vocabSize) * width, 0.05f);
    engine.model.sourceEmbedding = engine.model.targetEmbedding = engine.model.outputEmbedding = embedding;
    engine.model.logitsBias = nullptr;
    engine.model.positions = RandomValues(size_t(config.maxPositions) * width, 0.5f, 99);
    engine.model.encoder.clear();
    engine.model.decoder.clear();
    for (int i = 0; i < 6; ++i) {
      engine.model.encoder.push_back({MakeAttention(width), MakeNorm(width), MakeLinear(2048, width),
                                      MakeLinear(width, 2048), MakeNorm(width)});
      engine.model.decoder.push_back({MakeAttention(width), MakeNorm(width), MakeAttention(width), MakeNorm(width),
                                      MakeLinear(2048, width), MakeLinear(width, 2048), MakeNorm(width)});
    }
  }
};

void OpusSizedSentences(benchmark::State& state) {
  static SizedModel sized;
  Translate(state, sized.engine, 32);
}
BENCHMARK(OpusSizedSentences)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
