// SPDX-License-Identifier: GPL-3.0-or-later
// A presenter that says on standard error, without allocating, when it is
// restored: the ways out of the program restore the device first.
#pragma once

#include <unistd.h>

#include "platform/platform.h"

class RestoreWitness : public Presenter {
 public:
  void Present() override {}
  bool Poll(int) override { return false; }
  void Bell() override {}
  bool MouseAvailable() override { return false; }
  void Restore() override {
    static constexpr char note[] = "device restored\n";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, note, sizeof note - 1);
  }
};
