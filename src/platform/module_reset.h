// SPDX-License-Identifier: GPL-3.0-or-later
// The operations that put each module's state back as at start-up, each
// registered beside the state it resets, so that no list kept elsewhere can
// miss one:
//
//   QV_RESET_ENTRY constexpr ModuleReset inputReset{2, ResetInputState};
//
// An entry is a constant in a section of its own that the linker gathers,
// so registering takes no start-up code and leaves no mutable object.
#pragma once

struct ModuleReset {
  int layer;         // the module's layer: higher layers are reset first
  void (*reset)();
};

#define QV_RESET_ENTRY [[gnu::used, gnu::section("qv_module_resets")]]

// Every registered reset, the higher layers first: closing a Title or the
// help goes through the layers below while they still hold what was opened.
// Within a layer, in the order the modules were linked.
void ResetEveryModule();
