// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the tables of docs/architecture.md that the layering checks hold
// the code to: the layers with their file patterns, and the rows of any
// table under a given heading.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct Layer {
  int number;
  std::string name;
  std::vector<std::string> patterns;  // as written; a sound row has one, `src/FOLDER/*`
};

std::string Trim(const std::string& text);
// The texts written between backticks in cell.
std::vector<std::string> Quoted(const std::string& cell);
// The rows of the document's tables as their trimmed cells, the header and
// separator rows included; with a heading, only those of its section.
std::vector<std::vector<std::string>> TableRows(const std::filesystem::path& document, std::string_view heading = {});
// True for a cell that is a whole number.
bool IsNumber(const std::string& cell);
// True for a C++ name, as against a file or other text quoted in a cell.
bool IsIdentifier(const std::string& text);
// A path without its last extension: a header and its source file are one
// module ("src/title/expander").
std::string ModuleOf(const std::string& path);

// The heading of the table of the state each module holds.
constexpr const char* stateHeading = "Where the global state lives";

// The rows of the layer table: | number | name | `src/FOLDER/*` |
std::vector<Layer> ReadLayers(const std::filesystem::path& document);
// The folder of src/ that holds a path ("src/title" for
// "src/title/expander.h"); empty for a path in no such folder.
std::string FolderOf(const std::string& path);
// Prints each fault of the layer table and returns their number: a row that
// names anything but one folder, as `src/FOLDER/*`, and a folder that two
// rows name.
int CheckLayerRows(const std::vector<Layer>& layers, const std::filesystem::path& document);
// The layer of a file: the row of its folder; null when no row names it.
const Layer* LayerOf(const std::vector<Layer>& layers, const std::string& path);
