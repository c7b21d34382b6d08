// SPDX-License-Identifier: GPL-3.0-or-later
// The command of qvtool-neural, in the engine's module that the program
// loads once it has loaded OpenBLAS and SentencePiece. It reads one
// sentence a line and, once every sentence is translated, writes one JSON
// object a line: the translation, its words, and for each piece of the
// source its bytes and the words it gave. A fault is one line on standard
// error and status 1, with nothing written.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "neural_engine.h"

namespace {

const char* const usage =
    "usage: qvtool-neural --model DIR [--jobs N] [--progress] < SENTENCES\n"
    "Translates one sentence a line with the Marian model of DIR; writes one JSON line a sentence.\n";

bool ParsePositive(const char* text, int& value) {
  char* end = nullptr;
  long parsed = std::strtol(text, &end, 10);
  if (!*text || *end || parsed < 1 || parsed > 1024) return false;
  value = int(parsed);
  return true;
}

// The line on standard error of the words done, the words in all and the
// time left, at most ten times a second, from whichever thread is done
// with a batch.
class ProgressLine {
 public:
  void Show(size_t done, size_t all) {
    std::lock_guard<std::mutex> lock(mutex);
    auto now = std::chrono::steady_clock::now();
    if (now - shown < std::chrono::milliseconds(100) || done == 0 || all == 0) return;
    shown = now;
    double seconds = std::chrono::duration<double>(now - began).count();
    long left = static_cast<long>(seconds * double(all - std::min(done, all)) / double(done) + 0.5);
    std::fprintf(stderr, "\rqvtool: neural engine: %zu of %zu words, %ld s left\x1B[K", done, all, left);
    std::fflush(stderr);
    written = true;
  }
  void Clear() {
    if (written) std::fputs("\r\x1B[K", stderr);
  }

 private:
  std::mutex mutex;
  std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now(), shown = began;
  bool written = false;
};

nlohmann::json ToJson(const SentenceTranslation& translation) {
  nlohmann::json pieces = nlohmann::json::array();
  for (const AlignedPiece& piece : translation.pieces) pieces.push_back({piece.begin, piece.end, piece.targetWords});
  return {{"translation", translation.text}, {"words", translation.words}, {"pieces", pieces}};
}

}  // namespace

extern "C" int NeuralCommand(int argc, char** argv) {
  std::string folder;
  TranslateOptions options;
  bool progress = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--help") {
      std::fputs(usage, stdout);
      return 0;
    }
    if (argument == "--model" && i + 1 < argc) folder = argv[++i];
    else if (argument == "--jobs" && i + 1 < argc && ParsePositive(argv[i + 1], options.jobs)) ++i;
    else if (argument == "--progress") progress = true;
    else {
      std::fprintf(stderr, "qvtool-neural: unknown argument %s\n%s", argument.c_str(), usage);
      return 2;
    }
  }
  if (folder.empty()) {
    std::fputs(usage, stderr);
    return 2;
  }
  NeuralEngine engine;
  if (NeuralFault fault = LoadNeuralEngine(folder, engine)) {
    std::fprintf(stderr, "qvtool-neural: %s\n", fault.message.c_str());
    return 1;
  }
  std::vector<std::string> sentences;
  for (std::string line; std::getline(std::cin, line);) sentences.push_back(line);
  ProgressLine line;
  if (progress) options.progress = [&line](size_t done, size_t all) { line.Show(done, all); };
  std::vector<SentenceTranslation> translations;
  NeuralFault fault = TranslateSentences(engine, sentences, options, translations);
  if (progress) line.Clear();
  if (fault) {
    std::fprintf(stderr, "qvtool-neural: %s\n", fault.message.c_str());
    return 1;
  }
  std::string out;
  for (const SentenceTranslation& translation : translations) out += ToJson(translation).dump() + "\n";
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    std::fputs("qvtool-neural: cannot write the translations\n", stderr);
    return 1;
  }
  return 0;
}
