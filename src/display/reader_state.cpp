// The one reading state of the run.
#include "display/reader_state.h"

ReaderState readerState;
