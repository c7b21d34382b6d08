// SPDX-License-Identifier: GPL-3.0-or-later
// The examples every glossing rule carries: a sentence where it must hold
// and one where it must not, which the tests draft with a pair of the
// rule's language.
#pragma once

// A sentence and one word of it, as it stands there, and that word's whole
// translation: the one it must have, or one it must not.
struct RuleExample {
  const char* text = nullptr;
  const char* word = nullptr;
  const char* gloss = nullptr;
};
