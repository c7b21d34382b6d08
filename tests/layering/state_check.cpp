// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the state table of docs/architecture.md to the objects the reader's
// libraries hold, read from their symbols with nm: every mutable object at
// file scope (in .data or .bss) is listed under its module, every name
// listed under a source file is such an object of it, and every module with
// such state registers its reset (an entry of the section qv_module_resets).
// Objects local to a function, which are built on first use, are left out.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "architecture_table.h"

namespace fs = std::filesystem;

namespace {

struct ModuleObjects {
  std::set<std::string> state;  // the mutable objects at file scope
  bool registersReset = false;
};

// The cells of a line of nm's System V format: name, value, class, type,
// size, line, section.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (size_t bar = line.find('|'); bar != std::string::npos; start = bar + 1, bar = line.find('|', start))
    cells.push_back(Trim(line.substr(start, bar - start)));
  cells.push_back(Trim(line.substr(start)));
  return cells;
}

// The name an object is written by in the table: without the anonymous
// namespace, an ABI tag or a namespace; empty for an object local to a
// function or made by the compiler.
std::string ObjectName(std::string name) {
  // Names the compiler and the sanitizers make: unwinding references,
  // guards of objects local to a function, ODR indicators (__odr_asan.).
  if (name.rfind("DW.ref.", 0) == 0 || name.rfind("guard variable", 0) == 0 || name.rfind("__", 0) == 0) return "";
  for (const std::string& noise : {std::string("(anonymous namespace)::"), std::string("[abi:cxx11]")})
    for (size_t at = name.find(noise); at != std::string::npos; at = name.find(noise)) name.erase(at, noise.size());
  if (name.find(")::") != std::string::npos) return "";
  size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

bool IsMutableSection(const std::string& section) {
  return (section.rfind(".data", 0) == 0 || section.rfind(".bss", 0) == 0) && section.rfind(".data.rel.ro", 0) != 0;
}

// The source file under root/src/ an archive member ("input.cpp.o") was
// compiled from; empty when no file or several have its name.
std::string SourceOf(const fs::path& root, const std::string& member) {
  std::string name = member.substr(0, member.size() - 2);
  std::string found;
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    if (entry.path().filename() != name) continue;
    if (!found.empty()) return "";
    found = fs::relative(entry.path(), root).generic_string();
  }
  return found;
}

// Reads the members of each archive with nm; false when nm cannot be run.
bool ReadObjects(const fs::path& root, const std::vector<std::string>& archives,
                 std::map<std::string, ModuleObjects>& modules, int& faults) {
  for (const std::string& archive : archives) {
    std::string command = "nm -C --defined-only -f sysv '" + archive + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> nm(popen(command.c_str(), "r"), pclose);
    if (!nm) return false;
    std::string module, line;
    bool any = false;
    for (char buffer[4096]; std::fgets(buffer, sizeof buffer, nm.get());) {
      line = buffer;
      if (!line.empty() && line.back() == '\n') line.pop_back();
      if (line.rfind("Symbols from ", 0) == 0) {
        size_t open = line.find('['), close = line.rfind(']');
        std::string member = open == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
        std::string source = SourceOf(root, member);
        if (source.empty()) {
          std::cerr << archive << ": no one file under src/ is " << member.substr(0, member.size() - 2) << "\n";
          ++faults;
        }
        module = source.empty() ? "" : ModuleOf(source);
        if (!module.empty()) modules[module];
        any = true;
        continue;
      }
      std::vector<std::string> cells = Cells(line);
      if (module.empty() || cells.size() < 7 || cells[3] != "OBJECT") continue;
      if (cells[6] == "qv_module_resets") {
        modules[module].registersReset = true;
      } else if (IsMutableSection(cells[6])) {
        std::string name = ObjectName(cells[0]);
        if (!name.empty()) modules[module].state.insert(name);
      }
    }
    if (!any) {
      std::cerr << archive << ": nm read no archive members\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: state_check PROJECT_ROOT ARCHITECTURE.md ARCHIVE...\n";
    return 2;
  }
  fs::path root = argv[1], document = argv[2];
  std::string table = document.filename().string() + " (" + stateHeading + ")";
  std::map<std::string, std::set<std::string>> listed;  // module -> the names listed under it
  std::map<std::string, std::string> listedFile;        // module + name -> the file the row names
  for (const std::vector<std::string>& cells : TableRows(document, stateHeading)) {
    if (cells.size() < 3 || !IsNumber(cells[1])) continue;
    std::vector<std::string> files = Quoted(cells[2]);
    if (files.empty()) continue;
    std::string module = ModuleOf("src/" + files[0]);
    for (const std::string& name : Quoted(cells[0]))
      if (IsIdentifier(name)) {
        listed[module].insert(name);
        listedFile[module + " " + name] = "src/" + files[0];
      }
  }
  int faults = 0;
  std::map<std::string, ModuleObjects> modules;
  if (!ReadObjects(root, std::vector<std::string>(argv + 3, argv + argc), modules, faults)) {
    std::cerr << "the archives could not be read with nm\n";
    return 1;
  }
  for (const auto& [module, objects] : modules) {
    for (const std::string& name : objects.state)
      if (!listed[module].count(name)) {
        std::cerr << module << ".cpp: `" << name << "` is mutable state at file scope that " << table
                  << " does not list\n";
        ++faults;
      }
    if (!objects.state.empty() && !objects.registersReset) {
      std::cerr << module << ".cpp holds state but registers no reset (QV_RESET_ENTRY)\n";
      ++faults;
    }
    for (const std::string& name : listed[module]) {
      const std::string& file = listedFile[module + " " + name];
      if (file.ends_with(".cpp") && !objects.state.count(name)) {
        std::cerr << table << ": `" << name << "` is listed under " << file << ", which holds no such object\n";
        ++faults;
      }
    }
  }
  if (faults) {
    std::cerr << faults << " state table fault(s)\n";
    return 1;
  }
  std::cout << modules.size() << " modules hold only the state the table lists, and each with state registers its reset\n";
  return 0;
}
