// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the layer table of docs/architecture.md and the #include lines of
// every file under src/, and fails on an include that points to a higher
// layer, a file the table does not place, or a cycle between modules (a
// module is a header and its source file). Each fault names the file and
// the include.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
  int number;
  std::string name;
  std::vector<std::string> patterns;  // paths from the project root; "*" matches within a name
};

// "*" matches any run of characters but "/".
bool Matches(std::string_view pattern, std::string_view path) {
  if (pattern.empty()) return path.empty();
  if (pattern[0] == '*') {
    for (size_t skip = 0; skip <= path.size(); ++skip) {
      if (Matches(pattern.substr(1), path.substr(skip))) return true;
      if (skip < path.size() && path[skip] == '/') break;
    }
    return false;
  }
  return !path.empty() && pattern[0] == path[0] && Matches(pattern.substr(1), path.substr(1));
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  size_t last = text.find_last_not_of(" \t");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The rows of the table: | number | name | `pattern`, `pattern` ... |
std::vector<Layer> ReadLayers(const fs::path& document) {
  std::vector<Layer> layers;
  std::ifstream in(document);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trim(cell));
    if (cells.size() < 4 || !cells[0].empty() || cells[1].empty() ||
        cells[1].find_first_not_of("0123456789") != std::string::npos)
      continue;
    Layer layer{std::stoi(cells[1]), cells[2], {}};
    const std::string& files = cells[3];
    for (size_t open = files.find('`'); open != std::string::npos; open = files.find('`', open)) {
      size_t close = files.find('`', open + 1);
      if (close == std::string::npos) break;
      layer.patterns.push_back(files.substr(open + 1, close - open - 1));
      open = close + 1;
    }
    layers.push_back(layer);
  }
  return layers;
}

// The target of a line #include "target"; empty for any other line.
std::string IncludedPath(const std::string& line) {
  std::string text = Trim(line);
  if (text.rfind("#", 0) != 0) return "";
  text = Trim(text.substr(1));
  if (text.rfind("include", 0) != 0) return "";
  text = Trim(text.substr(7));
  if (text.empty() || text[0] != '"') return "";
  size_t close = text.find('"', 1);
  return close == std::string::npos ? "" : text.substr(1, close - 1);
}

// The layer of a file: the one whose matching pattern is the most specific
// (the longest); null when none matches.
const Layer* LayerOf(const std::vector<Layer>& layers, const std::string& path) {
  const Layer* best = nullptr;
  size_t bestLength = 0;
  for (const Layer& layer : layers)
    for (const std::string& pattern : layer.patterns)
      if (Matches(pattern, path) && pattern.size() >= bestLength) {
        best = &layer;
        bestLength = pattern.size();
      }
  return best;
}

std::string ModuleOf(const std::string& path) { return path.substr(0, path.rfind('.')); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: include_check PROJECT_ROOT ARCHITECTURE.md\n";
    return 2;
  }
  fs::path root = argv[1];
  std::vector<Layer> layers = ReadLayers(argv[2]);
  if (layers.empty()) {
    std::cerr << argv[2] << ": no layer table found\n";
    return 1;
  }
  int faults = 0;
  std::map<std::string, std::set<std::string>> moduleIncludes;         // module -> modules it includes
  std::map<std::pair<std::string, std::string>, std::string> witness;  // an include line that made an edge
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root / "src"))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::string path = fs::relative(file, root).generic_string();
    const Layer* own = LayerOf(layers, path);
    if (!own) {
      std::cerr << path << ": not in the layer table of docs/architecture.md\n";
      ++faults;
      continue;
    }
    std::ifstream in(file);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNumber;
      std::string included = IncludedPath(line);
      if (included.empty()) continue;
      std::string target = "src/" + included;
      if (!fs::exists(root / target)) continue;  // a header beside the file, not one of src/
      const Layer* theirs = LayerOf(layers, target);
      std::string where = path + ":" + std::to_string(lineNumber) + ": #include \"" + included + "\"";
      if (!theirs) {
        std::cerr << where << ": the included file is not in the layer table\n";
        ++faults;
        continue;
      }
      if (theirs->number > own->number) {
        std::cerr << where << " reaches up from layer " << own->number << " (" << own->name << ") to layer "
                  << theirs->number << " (" << theirs->name << ")\n";
        ++faults;
      }
      std::string from = ModuleOf(path), to = ModuleOf(target);
      if (from != to && moduleIncludes[from].insert(to).second) witness[{from, to}] = where;
    }
  }
  // Cycles between modules: a depth-first walk that reports each back edge.
  std::map<std::string, int> mark;  // 0 new, 1 on the walk, 2 done
  std::vector<std::string> walk;
  std::function<void(const std::string&)> visit = [&](const std::string& module) {
    mark[module] = 1;
    walk.push_back(module);
    for (const std::string& next : moduleIncludes[module]) {
      if (mark[next] == 1) {
        std::cerr << witness[{module, next}] << " closes a cycle:";
        auto start = std::find(walk.begin(), walk.end(), next);
        for (auto it = start; it != walk.end(); ++it) std::cerr << " " << *it << " ->";
        std::cerr << " " << next << "\n";
        ++faults;
      } else if (mark[next] == 0) {
        visit(next);
      }
    }
    walk.pop_back();
    mark[module] = 2;
  };
  for (const auto& [module, targets] : moduleIncludes)
    if (mark[module] == 0) visit(module);
  if (faults) {
    std::cerr << faults << " include fault(s)\n";
    return 1;
  }
  std::cout << files.size() << " files under src/ include only their own layer or below, with no cycle\n";
  return 0;
}
