// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file reader on arbitrary bytes: the numbers it gives are in
// their ranges, and what it reads writes back as the 39 bytes of a file that
// reads again to the same record.
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "console/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SettingsRecord record = DecodeSettings(std::vector<uint8_t>(data, data + size));
  FUZZ_REQUIRE(record.keyDelay >= 1 && record.keyDelay <= 1000, "the key delay is 1 to 1000");
  FUZZ_REQUIRE(record.verticalSpeed >= 2 && record.verticalSpeed <= 250, "the vertical speed is 2 to 250");
  FUZZ_REQUIRE(record.horizontalSpeed >= 2 && record.horizontalSpeed <= 250, "the horizontal speed is 2 to 250");
  for (int i = 0; i < attributeTextCount; ++i) {
    int value = AttributeValue(record.attributeText, i);
    FUZZ_REQUIRE(value >= 0 && value <= 999, "an attribute text holds at most three digits");
  }
  std::vector<uint8_t> bytes = EncodeSettings(record);
  FUZZ_REQUIRE(bytes.size() == 39, "a settings file is 39 bytes");
  SettingsRecord again = DecodeSettings(bytes);
  FUZZ_REQUIRE(std::memcmp(&again.attributeText, &record.attributeText, sizeof record.attributeText) == 0 &&
                   again.keyDelay == record.keyDelay && again.verticalSpeed == record.verticalSpeed &&
                   again.horizontalSpeed == record.horizontalSpeed,
               "a settings file written reads back the same");
  return 0;
}
