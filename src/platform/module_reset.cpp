// SPDX-License-Identifier: GPL-3.0-or-later
// The registered resets, read from the section the linker gathers them in.
#include "platform/module_reset.h"

#include <algorithm>
#include <vector>

// The linker's bounds of the section; weak, so that a program without any
// entry still links.
extern "C" {
extern const ModuleReset __start_qv_module_resets[] __attribute__((weak));
extern const ModuleReset __stop_qv_module_resets[] __attribute__((weak));
}

void ResetEveryModule() {
  std::vector<ModuleReset> entries(__start_qv_module_resets, __stop_qv_module_resets);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ModuleReset& a, const ModuleReset& b) { return a.layer > b.layer; });
  for (const ModuleReset& entry : entries) entry.reset();
}
