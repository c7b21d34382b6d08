// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of docs/architecture.md, read cell by cell.
#include "architecture_table.h"

#include <fstream>
#include <sstream>

namespace {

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

}  // namespace

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  size_t last = text.find_last_not_of(" \t");
  // Blank text has no first position, and substr would throw on npos, so that case is decided
  // first.
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<std::string> Quoted(const std::string& cell) {
  std::vector<std::string> texts;
  // The search resumes after the closing backtick, or that one would open the next pair. A
  // backtick without a partner ends the scan.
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
    // A heading of any level switches the section, so rows beneath a subheading of the wanted
    // section are left out.
    if (!heading.empty() && line.rfind("#", 0) == 0) {
      inSection = Trim(line.substr(line.find_first_not_of('#'))) == heading;
      continue;
    }
    if (!inSection || Trim(line).rfind("|", 0) != 0) continue;
    std::vector<std::string> cells;
    // With the leading bar gone, "| 1 | a |" splits into "1" and "a"; getline yields no empty cell
    // after the closing bar.
    std::istringstream row(Trim(line).substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trim(cell));
    rows.push_back(cells);
  }
  return rows;
}

bool IsNumber(const std::string& cell) {
  return !cell.empty() && cell.find_first_not_of("0123456789") == std::string::npos;
}

std::vector<Layer> ReadLayers(const std::filesystem::path& document) {
  std::vector<Layer> layers;
  for (const std::vector<std::string>& cells : TableRows(document)) {
    // The number test drops header and separator rows, and also keeps stoi from throwing on text.
    if (cells.size() >= 3 && IsNumber(cells[0])) layers.push_back({std::stoi(cells[0]), cells[1], Quoted(cells[2])});
  }
  return layers;
}

const Layer* LayerOf(const std::vector<Layer>& layers, const std::string& path) {
  // The result points into layers, so it holds only while that vector is unchanged. Between
  // patterns of equal length the later one wins.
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
