// The menu bar with its entries, and the exit confirmation.
#pragma once

// Asks "Are You Sure?"; answerIfYes when the user confirms, 0 otherwise.
int ConfirmExit(int answerIfYes);
