// The menu bar with its entries, and the exit confirmation.
#pragma once

// Runs the menu; the result code of the entry run, -1 when left without one.
int RunMenu();
// Asks "Are You Sure?"; answerIfYes when the user confirms, 0 otherwise.
int ConfirmExit(int answerIfYes);
