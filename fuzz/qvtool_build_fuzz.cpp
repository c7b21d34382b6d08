// SPDX-License-Identifier: GPL-3.0-or-later
// qvtool build from arbitrary JSON, through its property: whatever it
// builds, check accepts, and the dump of it builds the same bytes again.
#include "build_source.h"
#include "fuzz_input.h"
#include "source_json.h"
#include "title/expander.h"
#include "title/title_format.h"
#include "title/title_source.h"
#include "title_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartExpander() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> built;
  if (!BuildSource(std::string(reinterpret_cast<const char*>(data), size), built)) return 0;
  TitleImage image;
  std::string problem;
  FUZZ_REQUIRE(ReadTitleImage(WriteFuzzInput(built.data(), built.size()), image, problem), problem.c_str());
  TitleFileCheck check = CheckTitleFile(image, built);
  FUZZ_REQUIRE(check.faults.empty(), check.faults.front().c_str());
  FUZZ_REQUIRE(check.rebuilt == RebuiltTitle::sameFile, "check finds the dump builds the same file");
  TitleSource source;
  FUZZ_REQUIRE(RecoverTitleSource(image, source, problem), problem.c_str());
  std::vector<uint8_t> again;
  FUZZ_REQUIRE(BuildSource(SourceToJson(source), again), "the dump builds");
  FUZZ_REQUIRE(again == built, "the dump builds the same bytes");
  return 0;
}
