// SPDX-License-Identifier: GPL-3.0-or-later
// The weights of a model in the safetensors format, as the hub gives them:
// an eight-byte little-endian header length, a JSON header naming each
// tensor's type, shape and byte range, then the data. The file is mapped,
// not read; tensors of 32-bit floats are used in place, half-precision ones
// are widened once into memory of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "neural_fault.h"

struct WeightTensor {
  std::vector<int64_t> shape;
  const float* data = nullptr;
  size_t Count() const;
};

// The count of values of a shape where it is at most most; false for a
// shape of more, or one whose count overflows.
bool CountWithin(const std::vector<int64_t>& shape, size_t most, size_t& count);

struct MappedFile {
  void* address = nullptr;
  size_t size = 0;
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();
};

struct WeightFile {
  std::unique_ptr<MappedFile> map;
  std::map<std::string, WeightTensor> tensors;
  std::vector<std::vector<float>> widened;  // the storage of tensors that were not F32
};

// Maps a file of weights of at least least bytes.
NeuralFault MapWeights(const std::string& path, size_t least, std::unique_ptr<MappedFile>& map);
// Whether every value is a finite number: a weight that is not is a damaged file.
bool AllFinite(const float* data, size_t count);

// Maps the file and checks its header against its length; a tensor whose
// data holds a value that is not finite is a damaged file.
NeuralFault ReadSafetensors(const std::string& path, WeightFile& file);
