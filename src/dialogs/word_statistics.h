// SPDX-License-Identifier: GPL-3.0-or-later
// The WORD STATISTICS box: what the open Title asks of the learner, counted
// against the word list as `qvtool words stats` counts it.
#pragma once

// Shows the box until Esc; a beep without a Title.
void ShowWordStatistics();
