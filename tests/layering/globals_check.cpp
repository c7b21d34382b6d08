// SPDX-License-Identifier: GPL-3.0-or-later
// Every program-wide global is where the globals table says, and the table
// names none that is gone.
#include "globals_check.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The name an "extern TYPE name;" line declares; empty for any other line,
// for extern "C" and for a constant.
std::string ExternName(const std::string& line) {
  std::string text = Trim(line);
  if (text.rfind("extern ", 0) != 0) return "";
  text = Trim(text.substr(7));
  if (text.empty() || text[0] == '"' || text.rfind("const ", 0) == 0) return "";
  // The comment goes first, so that a stop character inside it plays no part. From "int sizes[4];
  // // bytes" the cuts leave "int sizes", and the walk back from the end stops at the space and
  // yields "sizes". A function declaration ends in a parenthesis, so it yields an empty name.
  text = text.substr(0, text.find("//"));
  for (char stop : {';', '=', '['}) text = text.substr(0, text.find(stop));
  text = Trim(text);
  size_t start = text.size();
  while (start > 0 && (std::isalnum(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '_')) --start;
  return text.substr(start);
}

}  // namespace

// Works in two passes: the table's rows fill listedIn, then the extern lines under src/ are looked
// up there and gathered in declared. Only after both can the last loop tell which listed names no
// header declares.
int CheckGlobals(const fs::path& root, const fs::path& document, const std::vector<Layer>& layers) {
  int faults = 0;
  std::string table = document.filename().string() + " (" + stateHeading + ")";
  std::map<std::string, std::string> listedIn;  // global -> the file the table puts it in
  for (const std::vector<std::string>& cells : TableRows(document, stateHeading)) {
    // Passes over the header and separator rows, and guards the stoi of the layer number below.
    if (cells.size() < 3 || !IsNumber(cells[1])) continue;
    std::vector<std::string> files = Quoted(cells[2]);
    if (files.empty()) {
      std::cerr << table << ": the row \"" << cells[0] << "\" names no file\n";
      ++faults;
      continue;
    }
    std::string file = "src/" + files[0];
    const Layer* layer = LayerOf(layers, file);
    if (!fs::exists(root / file)) {
      std::cerr << table << ": " << file << " of the row \"" << cells[0] << "\" does not exist\n";
      ++faults;
    } else if (!layer || layer->number != std::stoi(cells[1])) {
      std::cerr << table << ": " << file << " is in layer " << (layer ? std::to_string(layer->number) : "none")
                << ", not " << cells[1] << "\n";
      ++faults;
    }
    // Names are recorded even when the row's file or layer was just reported, so their externs are
    // not reported again as missing from the table.
    for (const std::string& name : Quoted(cells[0]))
      if (IsIdentifier(name)) listedIn[name] = file;
  }
  std::set<std::string> declared;
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    if (!entry.is_regular_file()) continue;
    // Relative to root and with forward slashes, as the table's files are once "src/" is put
    // before them; the comparison with listedIn depends on it.
    std::string path = fs::relative(entry.path(), root).generic_string();
    std::ifstream in(entry.path());
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNumber;
      std::string name = ExternName(line);
      if (name.empty()) continue;
      // File and name together form the key, so the same name declared in another file does not
      // satisfy the row.
      declared.insert(path + " " + name);
      std::string where = path + ":" + std::to_string(lineNumber) + ": extern " + name;
      auto listed = listedIn.find(name);
      if (listed == listedIn.end()) {
        std::cerr << where << " is not in the globals table of " << document.filename().string() << "\n";
        ++faults;
      } else if (listed->second != path) {
        std::cerr << where << " is listed under " << listed->second << "\n";
        ++faults;
      }
    }
  }
  for (const auto& [name, file] : listedIn) {
    // Only headers are held to an extern here; a name listed under a source file need not have
    // one, and state_check looks for it among the compiled objects.
    if (file.ends_with(".h") && !declared.count(file + " " + name)) {
      std::cerr << table << ": `" << name << "` is listed under " << file << ", which declares no such extern\n";
      ++faults;
    }
  }
  return faults;
}
