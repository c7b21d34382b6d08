// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz targets' way to run qvtool build in memory: a JSON source to the
// bytes of its Title file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "source_json.h"
#include "title/title_format.h"
#include "title/title_source.h"

// False when the source does not parse or breaks a rule of the builder.
inline bool BuildSource(const std::string& json, std::vector<uint8_t>& bytes) {
  TitleSource source;
  TitleImage image;
  std::string problem;
  return ParseSourceJson(json, source, problem) && BuildTitleImage(source, image, problem) &&
         WriteTitleImage(image, bytes, problem);
}
