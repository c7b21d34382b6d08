// Moving the reader to a segment and word.
#pragma once

// Segment 0 asks the user first with the "LOCATE A SEGMENT" dialog; a
// segment or word beyond the last is taken as the last.
void GoToLocation(int segment, int word);
