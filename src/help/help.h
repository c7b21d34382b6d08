// The help viewer.
#pragma once

// Shows the help of topic; 1 is the basics of reading.
void ShowHelp(int topic = 1);
