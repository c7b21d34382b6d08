// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in help text: twenty-three topics of one to five pages, each page a
// header line ".topic page pages title" followed by its body lines; the line
// ".." ends the text. Lines are code page 437, at most 79 characters, and a
// page has at most 22 body lines, so that its box fits above the last row.
#pragma once

extern const char* const helpText[];
