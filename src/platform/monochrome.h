// SPDX-License-Identifier: GPL-3.0-or-later
// How a terminal without colour shows the reader's attribute bytes: each of
// the five display attributes gets a style of its own, so that the word
// cursor, the current menu entry and the highlights stay visible where
// every colour pair would otherwise come out as the same reverse video.
#pragma once

enum class MonochromeStyle { normal, bold, underline, dim, reverse };

// The five attribute bytes the reader draws with, as they are in force.
struct MonochromeRoles {
  unsigned char primaryHighlight = 112;
  unsigned char titleBars = 112;
  unsigned char secondaryHighlight = 1;
  unsigned char borderLines = 3;
  unsigned char regularText = 7;
};

// The style of one attribute byte: the primary highlight reverse, the title
// bars bold, the secondary highlight underlined, the border lines dim and
// regular text plain, in that order where two share a byte. Any other byte
// is reverse on a background other than black and regular text's, bold in a
// bright colour, else plain.
MonochromeStyle StyleOfAttribute(unsigned char attribute, const MonochromeRoles& roles);

// Where the presenter finds the roles in force; the reader installs it at
// start-up. Without one, the built-in roles above.
void SetMonochromeRoleSource(MonochromeRoles (*source)());
MonochromeRoles CurrentMonochromeRoles();
// The state as at start-up: no role source.
void ResetMonochromeState();
