// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON authoring source of a Title (UTF-8) and its conversion to and
// from the TitleSource the format code lays out.
#pragma once

#include <string>

#include "title/title_source.h"

// Reads the source; false with the JSON path of the fault and its reason.
bool ParseSourceJson(const std::string& text, TitleSource& source, std::string& problem);
// The source as JSON text, in the form ParseSourceJson reads; its
// paragraphs are made on up to jobs threads at once.
std::string SourceToJson(const TitleSource& source, int jobs = 1);
// Title text (code page 437) as UTF-8; the line-end mark of the notes is "¶".
std::string TitleTextToUtf8(const std::string& text);
