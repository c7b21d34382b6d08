// SPDX-License-Identifier: GPL-3.0-or-later
// A model's weights file from arbitrary bytes, read as safetensors and as
// PyTorch's checkpoint: files fetched from a hub that nothing may crash on
// or read outside of. A refusal says why; every tensor read has its
// values, all of them numbers, within the file or copied out of it.
#include "fuzz_input.h"
#include "pytorch_checkpoint.h"
#include "safetensors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WriteFuzzInput(data, size);
  for (bool checkpoint : {false, true}) {
    WeightFile file;
    NeuralFault fault = checkpoint ? ReadPytorchCheckpoint(path, file) : ReadSafetensors(path, file);
    if (fault) {
      FUZZ_REQUIRE(!fault.message.empty(), "a refusal says why");
      continue;
    }
    for (const auto& [name, tensor] : file.tensors) {
      size_t count = tensor.Count();
      FUZZ_REQUIRE(count == 0 || tensor.data, "a tensor with values has them");
      FUZZ_REQUIRE(AllFinite(tensor.data, count), "a tensor read holds numbers only");
    }
  }
  return 0;
}
