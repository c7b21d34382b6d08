// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of `qvtool check`: what is wrong with a Title read back from
// its file, strictly against the limits the reader keeps, and, apart from
// that, whether its dump builds it again byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "title/title_format.h"

// One message a fault; none for a sound Title: the reader shows it as it
// was written, and its source, as dump prints it, passes the builder's
// rules.
std::vector<std::string> CheckTitleImage(const TitleImage& image);

// What building a sound Title's dump gives back: the very bytes, the same
// content (the dump of the rebuilt file is the same) in other bytes, as
// another writer's block cuts and codes give, or other content.
enum class RebuiltTitle { sameFile, sameContent, otherContent };
struct TitleFileCheck {
  std::vector<std::string> faults;                // as CheckTitleImage gives them
  RebuiltTitle rebuilt = RebuiltTitle::sameFile;  // when there are none
};
TitleFileCheck CheckTitleFile(const TitleImage& image, const std::vector<uint8_t>& bytes);
// "rebuilt from its dump it is the same file", and so on.
std::string RebuiltStatement(RebuiltTitle rebuilt);
