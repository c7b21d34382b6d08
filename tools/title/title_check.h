// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of `qvtool check`: what is wrong with a Title read back from
// its file, strictly against the limits the reader keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "title/title_format.h"

// One message a fault; none for a Title the reader shows as it was written
// and whose source, as dump prints it, passes the builder's rules.
std::vector<std::string> CheckTitleImage(const TitleImage& image);
// CheckTitleImage, and besides that the file's bytes must be those that
// building its source writes, so that dump and then build give the file back.
std::vector<std::string> CheckTitleFile(const TitleImage& image, const std::vector<uint8_t>& bytes);
