// SPDX-License-Identifier: GPL-3.0-or-later
// Where the neural engine's tests find the tiny model, and copies of it to
// damage.
#pragma once

#include <string>

inline std::string FixtureFolder() { return std::string(QV_SOURCE_DIR) + "/tests/neural/tiny-marian"; }
