// SPDX-License-Identifier: GPL-3.0-or-later
// The cycles of a graph of includes, found by a depth-first walk.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

struct IncludeGraph {
  std::map<std::string, std::set<std::string>> edges;                  // node -> the nodes it includes
  std::map<std::pair<std::string, std::string>, std::string> witness;  // an include line that made an edge
};

// Adds the edge from -> to, kept with the first include line that made it.
void AddEdge(IncludeGraph& graph, const std::string& from, const std::string& to, const std::string& where);
// Prints each back edge as "WITNESS closes a cycle of KIND: a -> b -> a" and
// returns their number.
int ReportCycles(const IncludeGraph& graph, const std::string& kind);
