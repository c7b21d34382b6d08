// SPDX-License-Identifier: GPL-3.0-or-later
// ReadSettings: the settings file's values put in force, or the first run's
// colour scheme choice when there is no file whose colours can be read.
#include "shell/read_settings.h"

#include "dialogs/colors.h"
#include "console/screen.h"
#include "platform/platform.h"
#include "console/input.h"
#include "console/settings.h"

void ReadSettings() {
  SettingsRecord record;
  bool found = LoadSettingsFile(record);
  settings.keyDelay = record.keyDelay;
  // The stored speeds also count as the ones last read, so that a later
  // write keeps them where no driver reports speeds of its own.
  if (found || mousePresent != MousePresence::present) {
    mouseState.verticalSpeedRead = mouseState.verticalSpeedToApply = record.verticalSpeed;
    mouseState.horizontalSpeedRead = mouseState.horizontalSpeedToApply = record.horizontalSpeed;
  }
  if (found && mousePresent == MousePresence::present) MouseApplySpeed();
  if (found && TextsReadable(record.attributeText)) {
    settings.attributeText = record.attributeText;
    PutTextsInForce();
  } else {
    // An empty, short or damaged file would give unreadable colours: it is
    // treated as a first run.
    settings.attributeText = AttributeText{};
    if (!ResetColors()) ExitProgram(1);
  }
  SetBackground(displayAttributes.regularBackground);
  SetAttribute(displayAttributes.regularText);
}
