// SPDX-License-Identifier: GPL-3.0-or-later
// A module whose state is listed but whose reset is not registered.
namespace {
int forgottenCount = 0;
}  // namespace

void BumpForgotten() { ++forgottenCount; }
void ResetUnregistered() { forgottenCount = 0; }
