// Loading and closing a Title.
#include "title/title.h"

int titleOpen = 0;
std::string titleDirectory;
std::string titleFileName;

void CloseTitle() { titleOpen = 0; }
