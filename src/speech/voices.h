// SPDX-License-Identifier: GPL-3.0-or-later
// Which espeak-ng voice speaks a Title's foreign language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The voice for the "from" language of a Title's information block (code
// page 437): its English name, its own name, or its ISO 639 code, in any
// letter case and with blanks around it. Empty when no voice speaks it.
std::string VoiceForLanguage(std::string_view language);
// Every voice a language is mapped to, once each.
std::vector<std::string> MappedVoices();
