// SPDX-License-Identifier: GPL-3.0-or-later
// What a word is kept under in the word list: its root, or for a word
// without one its form, without the marks around it, in small letters and
// UTF-8; and a language by its name in small letters.
#pragma once

#include <string>
#include <string_view>

// The key of a word of a Title (code page 437 texts); empty for a word
// without a letter, such as a number, which is never marked.
std::string WordKey(std::string_view form, std::string_view root);
// The key of a word given in UTF-8 (an import); characters that code page
// 437 cannot hold are left out, as no Title holds them.
std::string Utf8WordKey(std::string_view word);
// The language of a Title's "from" text (code page 437), in small letters.
std::string LanguageKey(std::string_view language);
