// Loading and closing a Title.
#include "title/title.h"

TitleStore titleStore;
int titleOpen = 0;
SegmentRecord segmentRecord;
char currentLine[600];
std::string titleDirectory;
std::string titleFileName;

int LoadTitle() { return 0; }
void CloseTitle() { titleOpen = 0; }
const char* NoteLine(int) { return ""; }
const char* PhraseLine(int) { return ""; }
void FetchLine(int) { currentLine[0] = '\0'; }
void FetchSegment(int) {}
