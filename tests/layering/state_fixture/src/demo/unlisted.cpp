// SPDX-License-Identifier: GPL-3.0-or-later
// A module with a variable the fixture's table does not list.
#include "platform/module_reset.h"

namespace {
int strayCount = 0;
constexpr int strayLimit = 3;  // a constant: not state
}  // namespace

int BumpStray() { return ++strayCount % strayLimit; }
void ResetUnlisted() { strayCount = 0; }
QV_RESET_ENTRY constexpr ModuleReset unlistedReset{1, ResetUnlisted};
