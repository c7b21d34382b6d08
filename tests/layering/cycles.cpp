// SPDX-License-Identifier: GPL-3.0-or-later
// Cycles of an include graph: each back edge of a depth-first walk.
#include "cycles.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <vector>

// Collects include edges and reports the cycles among them. AddEdge keeps one witness line per
// edge and drops an edge from a node to itself, which the walk would report as a cycle.
// ReportCycles then walks the finished graph, and each edge it finds needs its witness.
void AddEdge(IncludeGraph& graph, const std::string& from, const std::string& to, const std::string& where) {
  if (from != to && graph.edges[from].insert(to).second) graph.witness[{from, to}] = where;
}

int ReportCycles(const IncludeGraph& graph, const std::string& kind) {
  int faults = 0;
  std::map<std::string, int> mark;  // 0 new, 1 on the walk, 2 done
  std::vector<std::string> walk;
  std::function<void(const std::string&)> visit = [&](const std::string& node) {
    mark[node] = 1;
    walk.push_back(node);
    auto out = graph.edges.find(node);
    if (out != graph.edges.end())
      for (const std::string& next : out->second) {
        if (mark[next] == 1) {
          std::cerr << graph.witness.at({node, next}) << " closes a cycle of " << kind << ":";
          // The walk holds the path from the start node, so with a, b, c on it an edge from c to b
          // prints b -> c -> b and leaves out a.
          for (auto it = std::find(walk.begin(), walk.end(), next); it != walk.end(); ++it) std::cerr << " " << *it << " ->";
          std::cerr << " " << next << "\n";
          ++faults;
        } else if (mark[next] == 0) {
          visit(next);
        }
      }
    walk.pop_back();
    mark[node] = 2;
  };
  for (const auto& [node, targets] : graph.edges)
    if (mark[node] == 0) visit(node);
  return faults;
}
