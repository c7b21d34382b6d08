// SPDX-License-Identifier: GPL-3.0-or-later
// The state every unit test starts from, put in place before each test and
// again by a test that runs several cases one after another.
#pragma once

// Every module's state as at start-up, then a blank headless console and the
// reader's handlers installed as start-up installs them.
void StartAfresh();
