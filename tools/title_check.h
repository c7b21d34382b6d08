// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of `qvtool check`: what is wrong with a Title read back from
// its file, strictly against the limits the reader keeps.
#pragma once

#include <string>
#include <vector>

#include "title/title_format.h"

// One message a fault; none for a Title the reader shows as it was written.
std::vector<std::string> CheckTitleImage(const TitleImage& image);
