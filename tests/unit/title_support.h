// Helpers of the Title tests: a private temporary folder and raw files in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct TemporaryFolder {
  std::filesystem::path path;
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-title-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() { std::filesystem::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

inline std::string WriteRawFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// 12-bit codes packed highest bit first, with the trailing 0 code after them.
inline std::vector<uint8_t> PackCodes(std::vector<int> codes) {
  codes.push_back(0);
  std::vector<uint8_t> out;
  uint32_t pending = 0;
  int bits = 0;
  for (int code : codes) {
    pending = (pending << 12) | static_cast<uint32_t>(code);
    bits += 12;
    while (bits >= 8) {
      out.push_back(static_cast<uint8_t>(pending >> (bits - 8)));
      bits -= 8;
    }
    pending &= (1u << bits) - 1;
  }
  return out;
}
