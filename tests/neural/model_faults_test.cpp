// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged copies of the tiny model: each is refused with its own kind of
// fault and a line that names the file, and nothing is loaded.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "neural_engine.h"
#include "neural_fixture.h"

namespace {

namespace fs = std::filesystem;

// Copies the tiny model to a temporary folder, damages the copy in one way and checks the fault
// that loading it gives. Each row of the table carries its damage as a function on the folder, so
// one fixture and one test body serve all the rows. The copy is loaded once before the damage, so
// that a later refusal can only come from the damage. The helpers read and write whole files as
// raw bytes, and the JSON edits go through them.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The edit gets the parsed document by reference and may change a key or replace the whole. The
// file must parse as it stands, since parse throws otherwise.
void EditJson(const fs::path& path, const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json json = nlohmann::json::parse(ReadAll(path));
  edit(json);
  WriteAll(path, json.dump());
}

struct Damage {
  const char* name;
  const char* file;  // the file named in the message
  std::function<void(const fs::path&)> apply;
  FaultKind kind;
};

const Damage damages[] = {
    {"no config", "config.json", [](const fs::path& f) { fs::remove(f / "config.json"); }, FaultKind::missingFile},
    {"no weights", "model.safetensors",
     [](const fs::path& f) {
       // Both kinds of weights have to go. With only this one removed the PyTorch file is read
       // instead, as the rows below rely on.
       fs::remove(f / "model.safetensors");
       fs::remove(f / "pytorch_model.bin");
     },
     FaultKind::missingFile},
    {"PyTorch's weights cut short", "pytorch_model.bin",
     [](const fs::path& f) {
       fs::remove(f / "model.safetensors");
       fs::resize_file(f / "pytorch_model.bin", fs::file_size(f / "pytorch_model.bin") / 2);
     },
     FaultKind::cutShort},
    {"PyTorch's pickle damaged", "pytorch_model.bin",
     [](const fs::path& f) {
       fs::remove(f / "model.safetensors");
       std::string bytes = ReadAll(f / "pytorch_model.bin");
       size_t start = bytes.find("\x80\x02");  // the pickle's protocol, then its first operation
       ASSERT_NE(start, std::string::npos);
       // The two bytes found are the protocol mark, so the byte after them is the first operation.
       // 0xff is no pickle operation, and the file keeps its length, so the fault is damage and
       // not a cut.
       bytes[start + 2] = '\xff';
       WriteAll(f / "pytorch_model.bin", bytes);
     },
     FaultKind::damaged},
    {"PyTorch's storage not floats", "pytorch_model.bin",
     [](const fs::path& f) {
       fs::remove(f / "model.safetensors");
       std::string bytes = ReadAll(f / "pytorch_model.bin");
       size_t type = bytes.find("FloatStorage");
       ASSERT_NE(type, std::string::npos);
       // The same length keeps every later byte at its offset.
       bytes.replace(type, 12, "DoubleStorag");  // another element type, in as many bytes
       WriteAll(f / "pytorch_model.bin", bytes);
     },
     FaultKind::unknownArchitecture},
    {"no vocabulary", "vocab.json", [](const fs::path& f) { fs::remove(f / "vocab.json"); }, FaultKind::missingFile},
    {"no target pieces", "target.spm", [](const fs::path& f) { fs::remove(f / "target.spm"); },
     FaultKind::missingFile},
    {"weights cut in half", "model.safetensors",
     [](const fs::path& f) { fs::resize_file(f / "model.safetensors", fs::file_size(f / "model.safetensors") / 2); },
     FaultKind::cutShort},
    {"weights cut inside the header", "model.safetensors",
     [](const fs::path& f) { fs::resize_file(f / "model.safetensors", 100); }, FaultKind::cutShort},
    {"weights of four bytes", "model.safetensors", [](const fs::path& f) { fs::resize_file(f / "model.safetensors", 4); },
     FaultKind::cutShort},
    {"header not JSON", "model.safetensors",
     [](const fs::path& f) {
       std::string bytes = ReadAll(f / "model.safetensors");
       // A safetensors file starts with eight bytes for the header's length, so byte 8 is the
       // first of the JSON itself. The length stays right and only the parsing fails.
       bytes[8] = 'x';
       WriteAll(f / "model.safetensors", bytes);
     },
     FaultKind::damaged},
    {"a weight not a number", "model.safetensors",
     [](const fs::path& f) {
       std::string bytes = ReadAll(f / "model.safetensors");
       const char notNumber[4] = {0, 0, '\xc0', '\x7f'};  // a quiet NaN, little-endian
       // The tensor data ends the file, so this overwrites its last value and leaves header and
       // size alone. The count of 4 is needed because the array starts with zero bytes, where a
       // plain C string would end.
       bytes.replace(bytes.size() - 4, 4, notNumber, 4);
       WriteAll(f / "model.safetensors", bytes);
     },
     FaultKind::damaged},
    {"config not JSON", "config.json", [](const fs::path& f) { WriteAll(f / "config.json", "{\"model_type\": "); },
     FaultKind::damaged},
    {"another architecture", "config.json",
     [](const fs::path& f) { EditJson(f / "config.json", [](nlohmann::json& j) { j["model_type"] = "t5"; }); },
     FaultKind::unknownArchitecture},
    {"layers the weights lack", "model.safetensors",
     [](const fs::path& f) { EditJson(f / "config.json", [](nlohmann::json& j) { j["decoder_layers"] = 3; }); },
     FaultKind::unknownArchitecture},
    {"a width the weights lack", "model.safetensors",
     [](const fs::path& f) { EditJson(f / "config.json", [](nlohmann::json& j) { j["d_model"] = 48; }); },
     FaultKind::unknownArchitecture},
    {"layer norms first", "config.json",
     [](const fs::path& f) { EditJson(f / "config.json", [](nlohmann::json& j) { j["normalize_before"] = true; }); },
     FaultKind::unknownArchitecture},
    {"source pieces not SentencePiece", "source.spm",
     [](const fs::path& f) { WriteAll(f / "source.spm", "not a model at all"); }, FaultKind::damaged},
    {"source pieces empty", "source.spm", [](const fs::path& f) { WriteAll(f / "source.spm", ""); },
     FaultKind::cutShort},
    {"a vocabulary of other pieces", "source.spm",
     [](const fs::path& f) {
       EditJson(f / "vocab.json", [](nlohmann::json& j) {
         nlohmann::json other;
         // Marks such as </s> keep their names and every piece keeps its id, so only the ordinary
         // pieces differ from those in source.spm: "casa" would become "casa#".
         for (auto& [piece, id] : j.items()) other[piece[0] == '<' ? piece : piece + "#"] = id;
         j = other;
       });
     },
     FaultKind::tokenizerMismatch},
    {"an end mark the model does not use", "vocab.json",
     [](const fs::path& f) {
       EditJson(f / "vocab.json", [](nlohmann::json& j) {
         // Only the two ids change places: no piece is lost and no id leaves the range.
         std::swap(j["</s>"], j["<unk>"]);
       });
     },
     FaultKind::tokenizerMismatch},
    {"a vocabulary past the model's", "vocab.json",
     [](const fs::path& f) { EditJson(f / "vocab.json", [](nlohmann::json& j) { j["extra"] = 100000; }); },
     FaultKind::tokenizerMismatch},
};

class ModelFaults : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array and not
    // a pointer to a literal.
    char name[] = "/tmp/qv-neural-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
    fs::copy(FixtureFolder(), folder, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_P(ModelFaults, AreRefusedWithOneLineNamingTheFile) {
  const Damage& damage = GetParam();
  NeuralEngine engine;
  ASSERT_FALSE(LoadNeuralEngine(folder, engine)) << "the copy loads before it is damaged";
  damage.apply(folder);
  // A fresh engine, since the first one already holds the whole model and could not show that a
  // refused load leaves nothing behind.
  NeuralEngine damaged;
  NeuralFault fault = LoadNeuralEngine(folder, damaged);
  EXPECT_EQ(fault.kind, damage.kind) << fault.message;
  EXPECT_NE(fault.message.find((folder / damage.file).string()), std::string::npos) << fault.message;
  EXPECT_EQ(fault.message.find('\n'), std::string::npos) << fault.message;
  EXPECT_EQ(damaged.model.encoder.size(), 0u) << "nothing of the damaged model is kept";
}

INSTANTIATE_TEST_SUITE_P(Damages, ModelFaults, ::testing::ValuesIn(damages), [](const auto& info) {
  std::string name;
  // GoogleTest takes only letters, digits and underscores here, and no name twice: "no config"
  // becomes "no_config". The cast matters because isalnum is undefined for a negative char.
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

}  // namespace
