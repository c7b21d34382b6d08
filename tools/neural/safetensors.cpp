// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a safetensors file: the header checked, the data mapped.
#include "safetensors.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace {

enum class DataType { f32, f16, bf16 };

// False, with type left unset, for any other name; the caller then refuses the tensor.
bool TypeOf(const std::string& name, DataType& type) {
  if (name == "F32") type = DataType::f32;
  else if (name == "F16") type = DataType::f16;
  else if (name == "BF16") type = DataType::bf16;
  else return false;
  return true;
}

size_t ElementSize(DataType type) { return type == DataType::f32 ? 4 : 2; }

// Widens exactly, since a 32-bit float can hold each half-precision value. The mantissa grows from
// 10 to 23 bits, hence the shifts by 13.
float HalfToFloat(uint16_t half) {
  uint32_t sign = (half & 0x8000u) << 16;
  uint32_t exponent = (half >> 10) & 0x1f;
  uint32_t mantissa = half & 0x3ff;
  uint32_t bits;
  if (exponent == 0x1f) {
    // Infinities and NaNs stay what they are, so that AllFinite finds them afterwards.
    bits = sign | 0x7f800000u | (mantissa << 13);
  } else if (exponent != 0) {
    // The exponents' biases are 127 and 15, and 112 is their difference: 0x3c00, with exponent 15,
    // gives 127 and so 1.0.
    bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
  } else if (mantissa == 0) {
    bits = sign;
  } else {  // subnormal: normalise it
    // Shifts until the leading one reaches bit 10, lowering the exponent at each step. The
    // smallest, 0x0001, takes ten shifts and ends at exponent 103, which is 2 to the power -24.
    // The mask below then drops the leading one, which a normal float implies.
    exponent = 113;
    while (!(mantissa & 0x400)) {
      mantissa <<= 1;
      --exponent;
    }
    bits = sign | (exponent << 23) | ((mantissa & 0x3ff) << 13);
  }
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

// This format is the upper half of a 32-bit float, so 0x3f80 becomes 0x3f800000, which is 1.0.
float BrainToFloat(uint16_t half) {
  uint32_t bits = uint32_t(half) << 16;
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

}  // namespace

bool AllFinite(const float* data, size_t count) {
  // Summing zeros times each value is NaN exactly when one is not finite,
  // and the loop vectorises where a test a value would not.
  float sum = 0;
  for (size_t i = 0; i < count; ++i) sum += data[i] * 0.0f;
  // Negative zero equals zero too, and no values at all count as finite. The test relies on NaN
  // being unequal to everything, so this must not be built with options that assume there are no
  // NaNs.
  return sum == 0;
}

// A shape without dimensions is a single value. The product is not checked for overflow here;
// ReadSafetensors passes the shape through CountWithin first.
size_t WeightTensor::Count() const {
  size_t count = 1;
  for (int64_t extent : shape) count *= size_t(extent);
  return count;
}

// Tests after each factor, so a product that would wrap is refused before it is used: {2, 3} with
// most 6 gives 6, with most 5 false.
bool CountWithin(const std::vector<int64_t>& shape, size_t most, size_t& count) {
  count = 1;
  for (int64_t extent : shape)
    if (extent < 0 || __builtin_mul_overflow(count, size_t(extent), &count) || count > most) return false;
  return true;
}

// The address stays null until mmap has succeeded, so a map dropped on an early fault unmaps
// nothing.
MappedFile::~MappedFile() {
  if (address) munmap(address, size);
}

NeuralFault MapWeights(const std::string& path, size_t least, std::unique_ptr<MappedFile>& mapped) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fault(FaultKind::missingFile, path + ": " + std::strerror(errno));
  struct stat status;
  // Asks the open descriptor, not the path, so that the size belongs to the very file that gets
  // mapped.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return Fault(FaultKind::missingFile, path + ": not a file");
  }
  auto map = std::make_unique<MappedFile>();
  map->size = size_t(status.st_size);
  // At least one byte even where least is zero, since mmap refuses an empty length.
  if (map->size < std::max<size_t>(least, 1)) {
    close(fd);
    return Fault(FaultKind::cutShort, path + ": cut short: " + std::to_string(map->size) + " bytes");
  }
  void* address = mmap(nullptr, map->size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping outlives the descriptor.
  close(fd);
  if (address == MAP_FAILED) return Fault(FaultKind::missingFile, path + ": " + std::strerror(errno));
  map->address = address;
  mapped = std::move(map);
  return {};
}

NeuralFault ReadSafetensors(const std::string& path, WeightFile& file) {
  std::unique_ptr<MappedFile> map;
  if (NeuralFault fault = MapWeights(path, 8, map)) return fault;
  void* address = map->address;
  const unsigned char* bytes = static_cast<const unsigned char*>(address);
  uint64_t headerLength = 0;
  for (int i = 7; i >= 0; --i) headerLength = headerLength << 8 | bytes[i];
  // Compared with what is left after the eight bytes, not added to them, so that a huge length
  // cannot wrap.
  if (headerLength > map->size - 8)
    return Fault(FaultKind::cutShort, path + ": cut short: its header says " + std::to_string(headerLength) +
                                          " bytes and the file has " + std::to_string(map->size - 8));
  // With exceptions off, text that does not parse gives a discarded value, which the test for an
  // object refuses.
  nlohmann::json header =
      nlohmann::json::parse(bytes + 8, bytes + 8 + headerLength, nullptr, /*allow_exceptions=*/false);
  if (!header.is_object()) return Fault(FaultKind::damaged, path + ": damaged: its header is not a JSON object");
  const unsigned char* data = bytes + 8 + headerLength;
  size_t dataSize = map->size - 8 - headerLength;
  WeightFile result;
  for (const auto& [name, entry] : header.items()) {
    if (name == "__metadata__") continue;
    std::string where = path + ": damaged: tensor " + name;
    if (!entry.is_object() || !entry.contains("dtype") || !entry.contains("shape") || !entry.contains("data_offsets") ||
        !entry["dtype"].is_string() || !entry["shape"].is_array() || !entry["data_offsets"].is_array() ||
        entry["data_offsets"].size() != 2)
      return Fault(FaultKind::damaged, where + " is not described in full");
    DataType type;
    if (!TypeOf(entry["dtype"].get<std::string>(), type))
      return Fault(FaultKind::unknownArchitecture,
                   path + ": tensor " + name + " holds " + entry["dtype"].get<std::string>() + ", not floats");
    WeightTensor tensor;
    for (const auto& extent : entry["shape"]) {
      // Refuses negative numbers and fractions. A number too large for int64_t turns negative in
      // the conversion and is refused by CountWithin.
      if (!extent.is_number_unsigned()) return Fault(FaultKind::damaged, where + " has a shape that is no size");
      tensor.shape.push_back(extent.get<int64_t>());
    }
    const auto& offsets = entry["data_offsets"];
    if (!offsets[0].is_number_unsigned() || !offsets[1].is_number_unsigned())
      return Fault(FaultKind::damaged, where + " has a range that is no offset");
    uint64_t begin = offsets[0].get<uint64_t>(), end = offsets[1].get<uint64_t>();
    size_t elements = 0;
    // CountWithin comes first and bounds the elements by the data's bytes, which keeps the product
    // with the element size from wrapping. Shape (2, 3) of F16 must span exactly 12 bytes.
    if (!CountWithin(tensor.shape, dataSize, elements) || begin > end || end - begin != elements * ElementSize(type))
      return Fault(FaultKind::damaged, where + " has a range that does not fit its shape");
    // The header agrees with itself but the bytes are not there, so the file is cut short and not
    // damaged.
    if (end > dataSize)
      return Fault(FaultKind::cutShort, path + ": cut short: tensor " + name + " ends at byte " +
                                            std::to_string(end) + " of " + std::to_string(dataSize));
    // Offsets count from the end of the header, whose length can leave the data unaligned for
    // floats; such F32 values are copied unchanged below.
    const unsigned char* start = data + begin;
    size_t count = tensor.Count();
    if (type == DataType::f32 && reinterpret_cast<uintptr_t>(start) % alignof(float) == 0) {
      tensor.data = reinterpret_cast<const float*>(start);
    } else {
      std::vector<float>& values = result.widened.emplace_back(count);
      for (size_t i = 0; i < count; ++i) {
        uint16_t half;
        std::memcpy(&half, start + 2 * i, 2);
        if (type == DataType::f32) std::memcpy(&values[i], start + 4 * i, 4);
        else values[i] = type == DataType::f16 ? HalfToFloat(half) : BrainToFloat(half);
      }
      tensor.data = values.data();
    }
    if (!AllFinite(tensor.data, count)) return Fault(FaultKind::damaged, where + " holds values that are not numbers");
    result.tensors[name] = std::move(tensor);
  }
  // Kept with the tensors, since those used in place point into it.
  result.map = std::move(map);
  file = std::move(result);
  return {};
}
