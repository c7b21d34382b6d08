// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of docs/architecture.md, read cell by cell.
#include "architecture_table.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

// Turns the Markdown tables of a document into trimmed cells and finds the layer a path belongs
// to. TableRows splits the lines, ReadLayers keeps the rows that open with a number, and
// CheckLayerRows and LayerOf both match a row to a folder through RowFolder. A row that RowFolder
// rejects is thus a fault to the one and matches no path in the other.
std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  size_t last = text.find_last_not_of(" \t");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<std::string> Quoted(const std::string& cell) {
  std::vector<std::string> texts;
  // The search resumes past each closing backtick, so that one is not taken for the next opening;
  // an opening without a partner ends the list.
  for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
    size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    texts.push_back(cell.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return texts;
}

std::vector<std::vector<std::string>> TableRows(const std::filesystem::path& document, std::string_view heading) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(document);
  bool inSection = heading.empty();
  for (std::string line; std::getline(in, line);) {
    if (!heading.empty() && line.rfind("#", 0) == 0) {
      // A heading of any level decides anew, so a subheading ends the section too.
      inSection = Trim(line.substr(line.find_first_not_of('#'))) == heading;
      continue;
    }
    if (!inSection || Trim(line).rfind("|", 0) != 0) continue;
    std::vector<std::string> cells;
    // Without its leading bar a row does not start with an empty cell, and getline yields nothing
    // after the closing bar: | 1 | app | x | gives three cells.
    std::istringstream row(Trim(line).substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trim(cell));
    rows.push_back(cells);
  }
  return rows;
}

bool IsNumber(const std::string& cell) {
  return !cell.empty() && cell.find_first_not_of("0123456789") == std::string::npos;
}

bool IsIdentifier(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

std::string ModuleOf(const std::string& path) { return path.substr(0, path.rfind('.')); }

std::vector<Layer> ReadLayers(const std::filesystem::path& document) {
  std::vector<Layer> layers;
  for (const std::vector<std::string>& cells : TableRows(document)) {
    if (cells.size() >= 3 && IsNumber(cells[0])) layers.push_back({std::stoi(cells[0]), cells[1], Quoted(cells[2])});
  }
  return layers;
}

std::string FolderOf(const std::string& path) {
  if (path.rfind("src/", 0) != 0) return "";
  // Starts after the four characters of src/: in src/title/expander.h the slash is at 9, which
  // gives src/title; src/main.cpp has none and gives an empty text.
  size_t slash = path.find('/', 4);
  return slash == std::string::npos || slash == 4 ? "" : path.substr(0, slash);
}

namespace {

// The folder a row's only pattern names; empty for any other pattern.
std::string RowFolder(const Layer& layer) {
  if (layer.patterns.size() != 1) return "";
  const std::string& pattern = layer.patterns[0];
  std::string folder = FolderOf(pattern);
  return !folder.empty() && pattern == folder + "/*" && folder.find('*') == std::string::npos ? folder : "";
}

}  // namespace

int CheckLayerRows(const std::vector<Layer>& layers, const std::filesystem::path& document) {
  int faults = 0;
  std::string table = document.filename().string();
  std::map<std::string, const Layer*> rowOf;
  for (const Layer& layer : layers) {
    std::string folder = RowFolder(layer);
    if (folder.empty()) {
      std::cerr << table << ": the layer row \"" << layer.name << "\" must name one folder, as `src/FOLDER/*`\n";
      ++faults;
    } else if (!rowOf.emplace(folder, &layer).second) {
      // A failed emplace leaves the earlier entry, so rowOf still holds the first row of this
      // folder.
      std::cerr << table << ": " << folder << " is in the layer rows \"" << rowOf[folder]->name << "\" and \""
                << layer.name << "\"\n";
      ++faults;
    }
  }
  return faults;
}

// The pointer returned leads into layers and holds only while that vector is unchanged.
const Layer* LayerOf(const std::vector<Layer>& layers, const std::string& path) {
  std::string folder = FolderOf(path);
  if (folder.empty()) return nullptr;
  for (const Layer& layer : layers)
    if (RowFolder(layer) == folder) return &layer;
  return nullptr;
}
