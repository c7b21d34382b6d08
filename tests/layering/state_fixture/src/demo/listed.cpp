// SPDX-License-Identifier: GPL-3.0-or-later
// A module whose state the fixture's table lists and whose reset is registered.
#include "platform/module_reset.h"

namespace {
int listedCount = 0;
}  // namespace

void BumpListed() { ++listedCount; }
void ResetListed() { listedCount = 0; }
QV_RESET_ENTRY constexpr ModuleReset listedReset{1, ResetListed};
