// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary terminal input, cut into arbitrary reads: the decoder gives what
// it gives for the whole, keeps its codes in range and holds nothing back
// after the terminal's pause.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/input_decoder.h"

namespace {

bool SameInput(const DecodedInput& a, const DecodedInput& b) {
  return a.kind == b.kind && a.key.code == b.key.code && a.key.extended == b.key.extended &&
         a.key.shifted == b.key.shifted && a.mouse.column == b.mouse.column && a.mouse.row == b.mouse.row &&
         a.mouse.buttons == b.mouse.buttons;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

std::vector<DecodedInput> DecodeInPieces(std::string_view bytes, const uint8_t* cuts, size_t cutCount) {
  InputDecoder decoder;
  std::vector<DecodedInput> out;
  size_t at = 0;
  for (size_t i = 0; i < cutCount && at < bytes.size(); ++i) {
    size_t length = std::min<size_t>(cuts[i] % 16, bytes.size() - at);
    DecodeInput(decoder, bytes.substr(at, length), out);
    at += length;
  }
  DecodeInput(decoder, bytes.substr(at), out);
  FlushInput(decoder, out);
  Check(!InputPending(decoder));
  return out;
}

}  // namespace

// The first byte says how many of the next bytes give the lengths of the
// reads; the rest is the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t cutCount = std::min<size_t>(data[0], size - 1);
  const uint8_t* cuts = data + 1;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1 + cutCount), size - 1 - cutCount);

  std::vector<DecodedInput> whole = DecodeInPieces(bytes, nullptr, 0);
  std::vector<DecodedInput> pieces = DecodeInPieces(bytes, cuts, cutCount);
  Check(whole.size() == pieces.size());
  for (size_t i = 0; i < whole.size(); ++i) Check(SameInput(whole[i], pieces[i]));

  Check(whole.size() <= bytes.size() + 1);
  for (const DecodedInput& input : whole) {
    switch (input.kind) {
      case DecodedInput::Kind::key:
        Check(input.key.code >= 1 && input.key.code <= 255);
        Check(!input.key.shifted || (input.key.code == 13 && !input.key.extended));
        break;
      case DecodedInput::Kind::mouse:
        Check(input.mouse.buttons >= 0 && input.mouse.buttons <= 7);
        // as reported: a byte of the older form less 33, or a number of the SGR form less 1
        Check(input.mouse.column >= -33 && input.mouse.column < 100000);
        Check(input.mouse.row >= -33 && input.mouse.row < 100000);
        break;
      case DecodedInput::Kind::breakRequest:
        break;
    }
  }
  return 0;
}
