// SPDX-License-Identifier: GPL-3.0-or-later
// The hub's cache as qvtool reads and writes it: the digests a file is
// checked by, the snapshot links, and the model folder the draft asks for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../unit/scoped_variable.h"
#include "model_cache.h"
#include "model_folder.h"
#include "file_digest.h"

namespace {

// Checks the hub's cache layout and its digests against real files, in a temporary directory that
// CacheFolder makes and deletes with all it holds when its scope ends. WriteText fills that
// directory, parent folders included. Digests are compared with known values and links are read
// back through the file system. The lookup of a model is pointed at the directory by HF_HUB_CACHE,
// with refs/main and the snapshot laid out anew for each case.
struct CacheFolder {
  std::filesystem::path path;
  CacheFolder() {
    // mkdtemp writes the chosen name over the six X in place, so the pattern has to be a string
    // that can change.
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-hub-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~CacheFolder() { std::filesystem::remove_all(path); }
};

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(ModelCache, Sha256OfTheStandardMessagesAndEveryPaddingCase) {
  struct Case {
    std::string message;
    const char* digest;
  };
  // The lengths are 0, 3, 56, 64 and 1,000,000 bytes. 64 fills one block exactly, which leaves the
  // padding a block of its own, and 1,000,000 is 15,625 full blocks.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits in the block, a second one follows.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& test : cases) {
    Sha256 whole;
    AddToSha256(whole, test.message.data(), test.message.size());
    EXPECT_EQ(FinishSha256(whole), test.digest) << test.message.size() << " bytes";
    // In pieces of every size up to a block and more, as a download comes.
    Sha256 pieces;
    // Pieces grow from 1 to 70 bytes and start again at 1, so they cross the 64-byte blocks at
    // changing places. The 56-byte message goes in as 1 to 10, which makes 55, and a last piece
    // that std::min cuts from 11 to 1.
    for (size_t at = 0, piece = 1; at < test.message.size(); at += piece, piece = piece % 70 + 1)
      AddToSha256(pieces, test.message.data() + at, std::min(piece, test.message.size() - at));
    EXPECT_EQ(FinishSha256(pieces), test.digest) << test.message.size() << " bytes in pieces";
  }
  CacheFolder folder;
  WriteText(folder.path / "abc", "abc");
  std::string digest;
  ASSERT_TRUE(FileSha256((folder.path / "abc").string(), digest));
  EXPECT_EQ(digest, cases[1].digest);
  EXPECT_FALSE(FileSha256((folder.path / "absent").string(), digest));
}

// Git hashes a header with the content's length before the content, so the id is not the plain
// digest of the bytes. The third text is 113 bytes with a NUL after the first 100; code that took
// it for a C string would stop there and get another id.
TEST(ModelCache, AFilesGitBlobIdIsGitsOwn) {
  CacheFolder folder;
  // As "git hash-object" gives them.
  const std::pair<std::string, const char*> cases[] = {
      {"", "e69de29bb2d1d6434b8b29ae775ad8c2e48c5391"},
      {"abc", "f2ba8f84ab5c1bce84a7b441cb1959cfc7093b7f"},
      {std::string(100, 'a') + '\0' + "after a NUL\n", "5c78807e723946a595816c362d96d69727393cc0"},
  };
  for (const auto& [text, id] : cases) {
    WriteText(folder.path / "file", text);
    std::string digest;
    ASSERT_TRUE(FileGitBlobId((folder.path / "file").string(), digest));
    EXPECT_EQ(digest, id) << text.size() << " bytes";
  }
  std::string digest;
  EXPECT_FALSE(FileGitBlobId((folder.path / "absent").string(), digest));
}

TEST(ModelCache, SnapshotFilesLinkRelativelyToTheirBlobsAtAnyDepth) {
  CacheFolder folder;
  std::string repo = ModelRepoFolder(folder.path.string(), "org/model");
  EXPECT_EQ(repo, folder.path.string() + "/models--org--model");
  WriteText(BlobPath(repo, "e1"), "weights");
  std::string problem;
  // From the snapshot's folder the blobs are two levels up, from onnx/decoder inside it four.
  // Reading the text through the link shows that the count is right, which a relative target alone
  // does not.
  for (const char* file : {"model.safetensors", "onnx/decoder/model.onnx"}) {
    ASSERT_TRUE(LinkSnapshotFile(repo, "c0ffee", file, "e1", problem)) << problem;
    std::filesystem::path link = std::filesystem::path(SnapshotFolder(repo, "c0ffee")) / file;
    EXPECT_TRUE(std::filesystem::read_symlink(link).is_relative()) << file;
    std::ifstream in(link);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "weights") << file;
  }
  // Linked again to another blob, the name moves at once.
  WriteText(BlobPath(repo, "e2"), "newer");
  ASSERT_TRUE(LinkSnapshotFile(repo, "c0ffee", "model.safetensors", "e2", problem)) << problem;
  EXPECT_EQ(std::filesystem::read_symlink(std::filesystem::path(SnapshotFolder(repo, "c0ffee")) / "model.safetensors"),
            "../../blobs/e2");
}

TEST(ModelCache, OnlyAPathInsideTheSnapshotIsAModelFile) {
  for (const char* file : {"config.json", "onnx/decoder/model.onnx", ".gitattributes", "a..b"})
    EXPECT_TRUE(IsModelFilePath(file)) << file;
  // A component that is empty, "." or ".." is refused wherever it stands, and "onnx/" ends in an
  // empty one. Dots within a longer name, as in "a..b" above, are no such component.
  for (const char* file : {"", "/etc/passwd", "../refs/main", "onnx/../../x", "./config.json", "onnx//x", "onnx/"})
    EXPECT_FALSE(IsModelFilePath(file)) << file;
}

TEST(ModelCache, TheDraftFindsAModelByRefsMainOrIsToldWhichCommandFetchesIt) {
  CacheFolder folder;
  ScopedVariable cache("HF_HUB_CACHE", folder.path.string());
  std::string repo = folder.path.string() + "/models--Org--opus-mt-xx-en";
  std::string commit(40, 'a');
  struct Case {
    const char* what;
    std::string refsMain;  // empty: no refs/main
    // The "../../etc" case has the snapshot in place, so its refusal comes from the name in
    // refs/main and not from a missing folder.
    bool snapshot;
    bool found;
  };
  const Case cases[] = {
      {"nothing fetched", "", false, false},
      {"refs/main names a snapshot that is missing", commit, false, false},
      {"refs/main names a commit that is no name", "../../etc", true, false},
      {"another client's refs/main, with an end of line", commit + "\n", true, true},
      {"refs/main as fetched here", commit, true, true},
  };
  for (const Case& test : cases) {
    // Without a clean start, the snapshot or refs/main of an earlier case would still be there and
    // could make a later one succeed.
    std::filesystem::remove_all(repo);
    std::filesystem::create_directories(repo);
    if (!test.refsMain.empty()) WriteText(repo + "/refs/main", test.refsMain);
    if (test.snapshot) std::filesystem::create_directories(repo + "/snapshots/" + commit);
    std::string found, problem;
    EXPECT_EQ(FindModelFolder("Org/opus-mt-xx-en", found, problem), test.found) << test.what;
    if (test.found) {
      EXPECT_EQ(found, repo + "/snapshots/" + commit) << test.what;
    } else {
      EXPECT_EQ(problem, "the model Org/opus-mt-xx-en is not in " + folder.path.string() +
                             "; \"qvtool model fetch Org/opus-mt-xx-en\" fetches it")
          << test.what;
    }
  }
  std::string found, problem;
  for (const char* name : {"no-organisation", "../x", "a/b/c", "a/..", ""}) {
    EXPECT_FALSE(FindModelFolder(name, found, problem)) << name;
    EXPECT_NE(problem.find("is not a model's name"), std::string::npos) << name;
  }
}
