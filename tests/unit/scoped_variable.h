// SPDX-License-Identifier: GPL-3.0-or-later
// An environment variable set (or unset) for one scope and put back after.
#pragma once

#include <cstdlib>
#include <string>

class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name(name) {
    const char* old = std::getenv(name);
    hadValue = old != nullptr;
    if (old) oldValue = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedVariable() { hadValue ? setenv(name, oldValue.c_str(), 1) : unsetenv(name); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name;
  bool hadValue = false;
  std::string oldValue;
};
