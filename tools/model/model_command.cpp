// SPDX-License-Identifier: GPL-3.0-or-later
#include "model_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "checked_output.h"
#include "model_cache.h"
#include "model_fetch.h"
#include "pair_table.h"

namespace {

int PrintModelUsage() {
  std::fputs(
      "Usage: qvtool model fetch PAIR|ORG/NAME [--file FILE]...\n"
      "       qvtool model list\n",
      stderr);
  // Status 2 stands for wrong arguments, here and in the Fail calls of Fetch; a fetch that was
  // tried and failed gives 1.
  return 2;
}

int Fail(const std::string& message, int status) {
  PrintMessage(message);
  return status;
}

// "301.2 MB", in the decimal units the hub shows sizes in.
std::string ShownSize(int64_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + " bytes";
  const char* units[] = {"kB", "MB", "GB", "TB"};
  // The value starts in kB and moves up a unit from 999.95 on, because "%.1f" would round that to
  // "1000.0": 999960 bytes show as "1.0 MB", not "1000.0 kB". Past the last unit it just grows.
  double value = static_cast<double>(bytes) / 1000;
  size_t unit = 0;
  while (value >= 999.95 && unit + 1 < std::size(units)) value /= 1000, ++unit;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
  return text;
}

// The line a terminal shows while a file comes, a few times a second, and
// takes away when it is whole.
struct ProgressLine {
  // The zero time means that no line is shown, so the next call prints at once.
  std::chrono::steady_clock::time_point shown{};
  void operator()(const std::string& file, int64_t done, int64_t total) {
    // FetchFile passes -1 once a file is in place. Resetting the time lets the next file's line
    // appear without waiting.
    if (done < 0) {
      std::fputs("\r\x1B[K", stderr);
      shown = {};
      return;
    }
    auto now = std::chrono::steady_clock::now();
    // The sink reports each piece of the body that comes, so calls less than 100 ms after the last
    // line shown are dropped.
    if (shown != std::chrono::steady_clock::time_point{} && now - shown < std::chrono::milliseconds(100)) return;
    shown = now;
    std::string line = "qvtool: " + file + ": " + ShownSize(done);
    // The total is -1 when the hub gave no size, and then only the bytes so far are shown. The
    // division rounds down, so 199 of 200 is 99%.
    if (total > 0) line += " of " + ShownSize(total) + ", " + std::to_string(done * 100 / total) + "%";
    // The line is written over the one before; the escape at its end erases what a longer one
    // left.
    std::fprintf(stderr, "\r%s\x1B[K", line.c_str());
    std::fflush(stderr);
  }
};

int Fetch(int argc, char** argv) {
  if (argc < 4) return PrintModelUsage();
  FetchRequest request;
  std::string target = argv[3];
  // Options come in pairs, so an option with no value after it ends in the usage text.
  for (int i = 4; i < argc; i += 2) {
    if (std::strcmp(argv[i], "--file") != 0 || i + 1 >= argc) return PrintModelUsage();
    if (!IsModelFilePath(argv[i + 1]))
      return Fail("\"" + std::string(argv[i + 1]) + "\" is not a file of a model (a path inside it)", 2);
    request.files.push_back(argv[i + 1]);
  }
  // A slash decides how the target is read: with one it must be a model's name, without one it is
  // looked up as a language pair.
  if (target.find('/') != std::string::npos) {
    if (!IsModelName(target)) return Fail("\"" + target + "\" is not a model's name (ORG/NAME)", 2);
    request.name = target;
  } else {
    request.name = ModelOfPair(target);
    if (request.name.empty()) {
      std::string pairs;
      for (const LanguagePair& pair : LanguagePairs())
        if (pair.model) pairs += (pairs.empty() ? "" : ", ") + std::string(pair.code);
      return Fail("no model for the pair \"" + target + "\"; the pairs with one: " + pairs +
                      "; or name a model as ORG/NAME",
                  2);
    }
  }
  FetchProgress progress;
  // When stderr is not a terminal the function stays empty, and the fetch code tests for that
  // before each call.
  if (isatty(STDERR_FILENO)) progress = ProgressLine{};
  FetchedModel fetched;
  std::string problem;
  if (!FetchModel(ReadHubSettings(), request, progress, fetched, problem)) {
    if (progress) std::fputs("\r\x1B[K", stderr);  // the message takes the progress line's place
    return Fail(problem, 1);
  }
  // The file count and size cover all files chosen, those already in the cache too; only "fetched
  // now" counts the blobs downloaded in this run.
  return PrintResult(request.name + ": " + std::to_string(fetched.files) + (fetched.files == 1 ? " file, " : " files, ") + ShownSize(fetched.bytes) +
                     " (" + std::to_string(fetched.downloaded) + " fetched now), in " + fetched.folder + "\n");
}

int List() {
  std::string cache = ReadHubSettings().cacheFolder;
  std::vector<CachedModel> models = CachedModels(cache);
  if (models.empty()) return PrintResult("No models in " + cache + ".\n");
  struct Row {
    std::string name, pairs, size, note;
  };
  // The headings are a row like the others, so they count towards the column widths. Their empty
  // note keeps the parentheses off that line.
  std::vector<Row> rows = {{"MODEL", "PAIRS", "SIZE", ""}};
  for (const CachedModel& model : models) {
    std::string pairs = PairsOfModel(model.name);
    std::string note = model.folder.empty() ? "no snapshot of main" : "";
    if (model.partial) note += (note.empty() ? "" : ", ") + std::string("a download unfinished");
    rows.push_back({model.name, pairs.empty() ? "-" : pairs, ShownSize(model.bytes), note});
  }
  size_t nameWidth = 0, pairsWidth = 0, sizeWidth = 0;
  for (const Row& row : rows) {
    nameWidth = std::max(nameWidth, row.name.size());
    pairsWidth = std::max(pairsWidth, row.pairs.size());
    sizeWidth = std::max(sizeWidth, row.size.size());
  }
  std::string text = "Models in " + cache + ":\n";
  for (const Row& row : rows) {
    // The widths are the longest entries, so these subtractions cannot go below zero. Names and
    // pairs are padded on the right with two more spaces, sizes on the left: a 7-letter name in a
    // column of 10 gets 5 spaces.
    std::string line = row.name + std::string(nameWidth + 2 - row.name.size(), ' ') + row.pairs +
                       std::string(pairsWidth + 2 - row.pairs.size(), ' ') +
                       std::string(sizeWidth - row.size.size(), ' ') + row.size;
    if (!row.note.empty()) line += "  (" + row.note + ")";
    text += line + "\n";
  }
  return PrintResult(text);
}

}  // namespace

int ModelCommand(int argc, char** argv) {
  // fetch checks its further arguments itself, while list takes none, so anything after it gives
  // the usage text.
  if (argc >= 3 && std::strcmp(argv[2], "fetch") == 0) return Fetch(argc, argv);
  if (argc == 3 && std::strcmp(argv[2], "list") == 0) return List();
  return PrintModelUsage();
}
