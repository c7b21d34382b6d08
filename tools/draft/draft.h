// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting an authoring source from a plain text: paragraphs and segments
// cut from the text, every word's translation, root and phrase from the
// Apertium pipeline of a language pair (FreeDict where it knows no word),
// and each segment's translation from the pair's translation of it.
#pragma once

// qvtool draft [--pair spa-eng] [--title T ...] [--split] [--timings] story.txt
int DraftCommand(int argc, char** argv);
