// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-1, which Anki takes a note's checksum from; not for security.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

std::array<uint8_t, 20> Sha1(std::string_view data);
