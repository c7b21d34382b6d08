// SPDX-License-Identifier: GPL-3.0-or-later
// The encoder and the greedy decoder of a Marian model, over BLAS.
#include "marian_translate.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>

namespace {

// Added to the variance before the root, so that a row of equal values is scaled by about 316
// instead of dividing by zero.
constexpr float normEpsilon = 1e-5f;

// y (rows x out) = x (rows x in) times the weight's transpose, plus the bias.
void ApplyLinear(const Linear& linear, const float* x, int rows, float* y) {
  // The product below is called with a beta of 1, which adds to what y holds, so each row of y
  // must first be set to the bias.
  for (int r = 0; r < rows; ++r) std::copy(linear.bias, linear.bias + linear.out, y + size_t(r) * size_t(linear.out));
  // The weight is stored with one row of linear.in values for each output, hence the transpose. x
  // and y must be different buffers.
  cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, rows, linear.out, linear.in, 1.0f, x, linear.in, linear.weight,
              linear.in, 1.0f, y, linear.out);
}

// x = norm(x + added), row by row.
void AddAndNormalise(const LayerNorm& norm, float* x, const float* added, int rows, int width) {
  for (int r = 0; r < rows; ++r) {
    float* row = x + size_t(r) * size_t(width);
    const float* plus = added + size_t(r) * size_t(width);
    double sum = 0;
    for (int i = 0; i < width; ++i) {
      row[i] += plus[i];
      sum += row[i];
    }
    // The mean and the variance belong to one row alone, so a row's result does not depend on the
    // other rows of the batch. A row of 1 and 3 has mean 2 and variance 1, and becomes about -1
    // and 1 before the norm's weight and bias.
    float mean = float(sum / width);
    double squares = 0;
    for (int i = 0; i < width; ++i) squares += double(row[i] - mean) * double(row[i] - mean);
    float scale = 1.0f / std::sqrt(float(squares / width) + normEpsilon);
    for (int i = 0; i < width; ++i) row[i] = (row[i] - mean) * scale * norm.weight[i] + norm.bias[i];
  }
}

void Activate(Activation activation, float* x, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    float v = x[i];
    switch (activation) {
      case Activation::swish: x[i] = v / (1.0f + std::exp(-v)); break;
      // The exact form with the error function, not the tanh approximation.
      case Activation::gelu: x[i] = 0.5f * v * (1.0f + std::erf(v / std::sqrt(2.0f))); break;
      case Activation::relu: x[i] = std::max(v, 0.0f); break;
    }
  }
}

// Works in place. Taking the greatest score off first makes every exponent zero or less, so exp
// cannot overflow, and the greatest term becomes 1, so the sum cannot be zero: scores of 1000 and
// 1000 give 0.5 and 0.5. The count must be at least 1, since an empty range has no greatest
// element to read.
void Softmax(float* x, int count) {
  float top = *std::max_element(x, x + count);
  float sum = 0;
  for (int i = 0; i < count; ++i) sum += x[i] = std::exp(x[i] - top);
  for (int i = 0; i < count; ++i) x[i] /= sum;
}

// The feed-forward block: x = norm(x + down(act(up(x)))).
void FeedForward(const Linear& up, const Linear& down, const LayerNorm& norm, Activation activation, float* x, int rows,
                 std::vector<float>& hidden, std::vector<float>& out) {
  // The callers pass the same two buffers for all layers, so their memory is reused. The resize
  // also fixes hidden.size(), which Activate takes as its count. down.out must be the width of x,
  // since the result is added to x.
  hidden.resize(size_t(rows) * size_t(up.out));
  out.resize(size_t(rows) * size_t(down.out));
  ApplyLinear(up, x, rows, hidden.data());
  Activate(activation, hidden.data(), hidden.size());
  ApplyLinear(down, hidden.data(), rows, out.data());
  AddAndNormalise(norm, x, out.data(), rows, down.out);
}

// The token's vector is scaled and the position's is not: at a width of 512 with scaleEmbedding,
// the embedding is multiplied by about 22.6 before the position is added. Neither id nor position
// is checked here, so the caller must keep both inside their tables.
void Embed(const MarianModel& model, const float* table, int id, int position, float* row) {
  int width = model.config.modelWidth;
  float scale = model.config.scaleEmbedding ? std::sqrt(float(width)) : 1.0f;
  const float* embedding = table + size_t(id) * size_t(width);
  const float* place = model.positions.data() + size_t(position) * size_t(width);
  for (int i = 0; i < width; ++i) row[i] = embedding[i] * scale + place[i];
}

// One head's attention of many queries over keys and values that share a
// row stride: out = softmax(q kT) v. The scores are left in probabilities.
void AttendHead(const float* q, const float* k, const float* v, int queries, int keys, int headWidth, int stride,
                float* probabilities, float* out) {
  // A head is a band of columns in rows of the full width, which the stride steps over: with a
  // width of 8 and two heads, the second starts at column 4 and reads 4 values of each row. The
  // scores are packed without gaps, keys to a row. The caller has already multiplied q by one over
  // the root of headWidth.
  cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, queries, keys, headWidth, 1.0f, q, stride, k, stride, 0.0f,
              probabilities, keys);
  // Each query's scores are normalised over the keys alone, so probabilities must have room for
  // queries times keys values.
  for (int r = 0; r < queries; ++r) Softmax(probabilities + size_t(r) * size_t(keys), keys);
  cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, queries, headWidth, keys, 1.0f, probabilities, keys, v, stride,
              0.0f, out, stride);
}

// The source side of the decoder's cross-attention, computed once because it is the same at every
// step. Each layer has one matrix of keys and one of values, and sentence b starts at row b *
// length of it.
struct EncodedBatch {
  int length = 0;                 // the longest source, every source padded to it
  std::vector<std::vector<float>> crossKeysByLayer, crossValuesByLayer;
};

EncodedBatch Encode(const MarianModel& model, const std::vector<std::vector<int>>& sources) {
  const MarianConfig& config = model.config;
  int width = config.modelWidth, heads = config.encoderHeads, headWidth = width / heads;
  int batch = int(sources.size());
  EncodedBatch encoded;
  for (const auto& source : sources) encoded.length = std::max(encoded.length, int(source.size()));
  int length = encoded.length;
  size_t rows = size_t(batch) * size_t(length);
  std::vector<float> x(rows * size_t(width)), q(x.size()), k(x.size()), v(x.size()), context(x.size()), added(x.size());
  // Room for the largest case, the longest sentence attending to itself; it is overwritten by each
  // head.
  std::vector<float> probabilities(size_t(length) * size_t(length)), hidden, out;
  for (int b = 0; b < batch; ++b)
    for (int s = 0; s < length; ++s) {
      // Shorter sentences are filled up with the padding token, so that the batch is one
      // rectangular matrix and each linear layer is one product.
      int id = s < int(sources[size_t(b)].size()) ? sources[size_t(b)][size_t(s)] : config.padId;
      Embed(model, model.sourceEmbedding, id, s, &x[(size_t(b) * size_t(length) + size_t(s)) * size_t(width)]);
    }
  float scaling = 1.0f / std::sqrt(float(headWidth));
  for (const EncoderLayer& layer : model.encoder) {
    ApplyLinear(layer.self.query, x.data(), int(rows), q.data());
    ApplyLinear(layer.self.key, x.data(), int(rows), k.data());
    ApplyLinear(layer.self.value, x.data(), int(rows), v.data());
    // Scaling the queries once has the effect of scaling all their products with the keys.
    for (float& value : q) value *= scaling;
    for (int b = 0; b < batch; ++b) {
      // With sources of 3 and 5 tokens, the first still has 5 queries but 3 keys: its padding rows
      // are computed, yet no real token reads from them, here or in the decoder.
      int keys = int(sources[size_t(b)].size());  // padding is never attended to
      size_t base = size_t(b) * size_t(length) * size_t(width);
      for (int h = 0; h < heads; ++h) {
        size_t at = base + size_t(h) * size_t(headWidth);
        AttendHead(&q[at], &k[at], &v[at], length, keys, headWidth, width, probabilities.data(), &context[at]);
      }
    }
    // The heads have filled their own columns of context, and this layer mixes them, so it must
    // come after the loop over the heads.
    ApplyLinear(layer.self.output, context.data(), int(rows), added.data());
    AddAndNormalise(layer.selfNorm, x.data(), added.data(), int(rows), width);
    FeedForward(layer.up, layer.down, layer.finalNorm, config.activation, x.data(), int(rows), hidden, out);
  }
  // x now holds the encoder's final output, which each decoder layer projects with its own
  // weights.
  for (const DecoderLayer& layer : model.decoder) {
    auto& keys = encoded.crossKeysByLayer.emplace_back(x.size());
    auto& values = encoded.crossValuesByLayer.emplace_back(x.size());
    ApplyLinear(layer.cross.key, x.data(), int(rows), keys.data());
    ApplyLinear(layer.cross.value, x.data(), int(rows), values.data());
  }
  return encoded;
}

int OutputLimit(const MarianModel& model, const std::vector<int>& source, const DecodeOptions& options) {
  // A source of 8 tokens may give 26. The cap below is needed because each step takes one row of
  // the position table: with 512 positions, a source of 300 tokens stops at 512 and not at 610.
  int limit = options.maxNewTokens > 0 ? options.maxNewTokens : 2 * int(source.size()) + 10;
  return std::min(limit, model.config.maxPositions);
}

// The token a step chooses: the best but padding, or the forced end.
int ChooseToken(const MarianModel& model, const float* logits, bool last) {
  const MarianConfig& config = model.config;
  // Decided before the logits are looked at, so an output that runs into its limit still closes
  // with the end mark. A negative forcedEosId means there is none, and the best token is taken as
  // usual.
  if (last && config.forcedEosId >= 0) return config.forcedEosId;
  int best = -1;
  for (int i = 0; i < config.vocabSize; ++i)
    if (i != config.padId && (best < 0 || logits[i] > logits[best])) best = i;
  return best;
}

}  // namespace

// The sources are encoded once; then each step feeds one row for each unfinished sentence through
// the decoder layers, extends the caches, chooses a token and drops the sentences that ended. The
// rows of a step are packed by active, while caches, encoded sources, limits and translations stay
// indexed by the sentence's number in the batch.
std::vector<Translation> TranslateGreedy(const MarianModel& model, const std::vector<std::vector<int>>& sources,
                                         const DecodeOptions& options) {
  const MarianConfig& config = model.config;
  int width = config.modelWidth, heads = config.decoderHeads, headWidth = width / heads;
  int batch = int(sources.size()), vocabulary = config.vocabSize;
  std::vector<Translation> translations(static_cast<size_t>(batch));
  if (batch == 0) return translations;
  EncodedBatch encoded = Encode(model, sources);
  int length = encoded.length;
  std::vector<int> limits(static_cast<size_t>(batch));
  int longest = 0;
  for (int b = 0; b < batch; ++b) {
    // Limits differ by sentence; the longest of them sizes the caches.
    limits[size_t(b)] = OutputLimit(model, sources[size_t(b)], options);
    longest = std::max(longest, limits[size_t(b)]);
    translations[size_t(b)].ids.push_back(config.decoderStartId);
    translations[size_t(b)].crossAttention.resize(model.decoder.size());
  }
  size_t layers = model.decoder.size();
  // The self-attention's keys and values of the steps so far: layer, then
  // sentence, then step.
  size_t cachePerSentence = size_t(longest) * size_t(width);
  // Allocated at full size at once, so nothing moves while decoding. With 6 layers, 16 sentences,
  // 100 steps and a width of 512, the keys take about 20 MB, and the values as much again.
  std::vector<std::vector<float>> cacheKeys(layers, std::vector<float>(size_t(batch) * cachePerSentence));
  std::vector<std::vector<float>> cacheValues = cacheKeys;
  std::vector<int> active(static_cast<size_t>(batch));
  for (int b = 0; b < batch; ++b) active[size_t(b)] = b;
  std::vector<float> x, q, k, v, context, added, logits, hidden, out;
  // The decoder asks one query at a time, so one row of scores is enough: up to longest keys in
  // the self-attention and length keys in the cross-attention.
  std::vector<float> probabilities(static_cast<size_t>(std::max(longest, length)));
  std::vector<float> meanAttention(static_cast<size_t>(length));
  float scaling = 1.0f / std::sqrt(float(headWidth));
  // A sentence leaves active at its own limit at the latest, so step stays below longest and
  // inside the caches.
  for (int step = 0; !active.empty(); ++step) {
    int rows = int(active.size());
    size_t cells = size_t(rows) * size_t(width);
    x.resize(cells), q.resize(cells), k.resize(cells), v.resize(cells), context.resize(cells), added.resize(cells);
    // The input is the token chosen last, which at step 0 is the start mark.
    for (int r = 0; r < rows; ++r)
      Embed(model, model.targetEmbedding, translations[size_t(active[size_t(r)])].ids.back(), step,
            &x[size_t(r) * size_t(width)]);
    for (size_t l = 0; l < layers; ++l) {
      const DecoderLayer& layer = model.decoder[l];
      ApplyLinear(layer.self.query, x.data(), rows, q.data());
      ApplyLinear(layer.self.key, x.data(), rows, k.data());
      ApplyLinear(layer.self.value, x.data(), rows, v.data());
      for (float& value : q) value *= scaling;
      for (int r = 0; r < rows; ++r) {
        // Found by the sentence's number and not by its row, since rows move up when a sentence
        // ends: with sentences 0 and 2 active, row 1 still writes to the block of sentence 2.
        size_t sentence = size_t(active[size_t(r)]) * cachePerSentence;
        // The step's own key and value must be stored before the heads run, because a token
        // attends to itself as well: the step + 1 keys below include it. Later steps are not among
        // them, so no mask is needed.
        std::copy_n(&k[size_t(r) * size_t(width)], width, &cacheKeys[l][sentence + size_t(step) * size_t(width)]);
        std::copy_n(&v[size_t(r) * size_t(width)], width, &cacheValues[l][sentence + size_t(step) * size_t(width)]);
        for (int h = 0; h < heads; ++h) {
          size_t column = size_t(h) * size_t(headWidth);
          AttendHead(&q[size_t(r) * size_t(width) + column], &cacheKeys[l][sentence + column],
                     &cacheValues[l][sentence + column], 1, step + 1, headWidth, width, probabilities.data(),
                     &context[size_t(r) * size_t(width) + column]);
        }
      }
      ApplyLinear(layer.self.output, context.data(), rows, added.data());
      AddAndNormalise(layer.selfNorm, x.data(), added.data(), rows, width);
      ApplyLinear(layer.cross.query, x.data(), rows, q.data());
      for (float& value : q) value *= scaling;
      for (int r = 0; r < rows; ++r) {
        int b = active[size_t(r)];
        int keys = int(sources[size_t(b)].size());
        size_t base = size_t(b) * size_t(length) * size_t(width);
        std::fill_n(meanAttention.begin(), keys, 0.0f);
        for (int h = 0; h < heads; ++h) {
          size_t column = size_t(h) * size_t(headWidth);
          AttendHead(&q[size_t(r) * size_t(width) + column], &encoded.crossKeysByLayer[l][base + column],
                     &encoded.crossValuesByLayer[l][base + column], 1, keys, headWidth, width, probabilities.data(),
                     &context[size_t(r) * size_t(width) + column]);
          // Read here because the next head overwrites probabilities. Two heads giving a token 0.2
          // and 0.6 add up to a mean of 0.4.
          for (int s = 0; s < keys; ++s) meanAttention[size_t(s)] += probabilities[size_t(s)] / float(heads);
        }
        translations[size_t(b)].crossAttention[l].emplace_back(meanAttention.begin(), meanAttention.begin() + keys);
      }
      ApplyLinear(layer.cross.output, context.data(), rows, added.data());
      AddAndNormalise(layer.crossNorm, x.data(), added.data(), rows, width);
      FeedForward(layer.up, layer.down, layer.finalNorm, config.activation, x.data(), rows, hidden, out);
    }
    // The product below adds to the logits, so they have to start from the bias, or from zero
    // where the model has none.
    logits.assign(size_t(rows) * size_t(vocabulary), 0.0f);
    for (int r = 0; r < rows; ++r)
      if (model.logitsBias) std::copy_n(model.logitsBias, vocabulary, &logits[size_t(r) * size_t(vocabulary)]);
    cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, rows, vocabulary, width, 1.0f, x.data(), width,
                model.outputEmbedding, width, 1.0f, logits.data(), vocabulary);
    std::vector<int> still;
    for (int r = 0; r < rows; ++r) {
      int b = active[size_t(r)];
      Translation& translation = translations[size_t(b)];
      const float* row = &logits[size_t(r) * size_t(vocabulary)];
      if (options.recordedLogits > 0)
        translation.logits.emplace_back(row, row + std::min(options.recordedLogits, vocabulary));
      int token = ChooseToken(model, row, step + 1 == limits[size_t(b)]);
      translation.ids.push_back(token);
      // With a limit of 3, steps 0 to 2 run, and the last of them is the one ChooseToken is told
      // about. The output then has the start mark and at most three tokens.
      if (token != config.eosId && step + 1 < limits[size_t(b)]) still.push_back(b);
    }
    active = std::move(still);
  }
  return translations;
}

void UseOneBlasThread() { openblas_set_num_threads(1); }
