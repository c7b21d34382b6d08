// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the layer table of docs/architecture.md, one row per folder of
// src/, and the #include lines of every file under src/, and fails on a row
// that is not one folder, an include that points to a higher layer, a file
// the table does not place, a cycle between modules (a module is a header
// and its source file) and a cycle between folders. Each fault names the
// file and the include. It also holds the globals table of the same
// document to the extern declarations (globals_check).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "architecture_table.h"
#include "cycles.h"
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
  int faults = CheckLayerRows(layers, argv[2]);
  IncludeGraph modules, folders;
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
      AddEdge(modules, ModuleOf(path), ModuleOf(target), where);
      AddEdge(folders, FolderOf(path), FolderOf(target), where);
    }
  }
  faults += ReportCycles(modules, "modules");
  faults += ReportCycles(folders, "folders");
  int globalFaults = CheckGlobals(root, argv[2], layers);
  if (faults || globalFaults) {
    if (faults) std::cerr << faults << " include fault(s)\n";
    if (globalFaults) std::cerr << globalFaults << " globals table fault(s)\n";
    return 1;
  }
  std::cout << files.size() << " files under src/ include only their own layer or below, with no cycle of modules or"
            << " folders, and declare only the globals the table lists\n";
  return 0;
}
