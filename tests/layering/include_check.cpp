// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the layer table of docs/architecture.md and the #include lines of
// every file under src/, and fails on an include that points to a higher
// layer, a file the table does not place, or a cycle between modules (a
// module is a header and its source file). Each fault names the file and
// the include. It also holds the globals table of the same document to the
// extern declarations (globals_check).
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

#include "architecture_table.h"
#include "globals_check.h"

namespace fs = std::filesystem;

namespace {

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
  int globalFaults = CheckGlobals(root, argv[2], layers);
  if (faults || globalFaults) {
    if (faults) std::cerr << faults << " include fault(s)\n";
    if (globalFaults) std::cerr << globalFaults << " globals table fault(s)\n";
    return 1;
  }
  std::cout << files.size() << " files under src/ include only their own layer or below, with no cycle, and declare"
            << " only the globals the table lists\n";
  return 0;
}
