// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole file through a temporary one, alone or as one of a set:
// a link is written through to its target, a mode that shut its owner out
// is opened to the owner again, and the temporaries that killed writes left
// are cleared when asked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "title_support.h"

namespace {

// Each whole-file writer is run on real files in a temporary folder, and the result is then
// checked through the file system. The link and mode tests go through the table of writers, so a
// lone write and a set must behave alike. The test for stale temporaries calls the single-file
// function directly, since clearing is asked for by its last argument.
const std::vector<uint8_t> content = {'n', 'e', 'w'};

std::string Text(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadWholeFile(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// Sets access and modification time to 1000 seconds after the epoch, so that a file just made
// passes for one left long ago.
void MakeOld(const std::string& path) {
  struct timespec times[2] = {{1000, 0}, {1000, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The two whole-file writers: one file, and a set of files, here one with a
// neighbour written beside it.
struct Writer {
  const char* name;
  std::function<bool(const std::string&, int*)> write;
};
const Writer writers[] = {
    {"one file", [](const std::string& path, int* error) { return WriteFileAtomically(path, content, error); }},
    {"a set of files",
     [](const std::string& path, int* error) {
       std::string failed;
       int number = 0;
       // The path under test comes second, after its neighbour. The neighbour is removed again so
       // that the next case starts without it.
       bool written = WriteFilesAtomically({{path + ".other", content}, {path, content}}, failed, number);
       unlink((path + ".other").c_str());
       *error = number;
       return written;
     }},
};

}  // namespace

TEST(AtomicWrite, ALinkIsWrittenThroughToItsTargetAndStays) {
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.File("dotfiles"));
    WriteRawFile(folder.File("dotfiles/qv.cfg"), {'o', 'l', 'd'});
    std::filesystem::create_directory(folder.File("config"));
    // A relative target counts from the link's own folder, config, not from the working directory.
    std::filesystem::create_symlink("../dotfiles/qv.cfg", folder.File("config/qv.cfg"));
    // Two hops: chain.cfg leads to qv.cfg, itself a link into dotfiles.
    std::filesystem::create_symlink("qv.cfg", folder.File("config/chain.cfg"));
    std::filesystem::create_symlink(folder.File("dotfiles/new.cfg"), folder.File("config/dangling.cfg"));
    for (const char* name : {"config/qv.cfg", "config/chain.cfg", "config/dangling.cfg"}) {
      SCOPED_TRACE(name);
      // Starts at -1 so that the 0 expected below proves the writer set it on success too.
      int error = -1;
      EXPECT_TRUE(writer.write(folder.File(name), &error));
      EXPECT_EQ(error, 0);
      EXPECT_TRUE(std::filesystem::is_symlink(folder.File(name)));
      EXPECT_EQ(Text(folder.File(name)), "new");
    }
    EXPECT_EQ(Text(folder.File("dotfiles/new.cfg")), "new");
    // The link names itself, so following it never ends at a file.
    std::filesystem::create_symlink("loop.cfg", folder.File("config/loop.cfg"));
    int error = 0;
    EXPECT_FALSE(writer.write(folder.File("config/loop.cfg"), &error));
    EXPECT_EQ(error, ELOOP);
  }
}

TEST(AtomicWrite, TheOldModeIsKeptWithTheOwnerAbleToReadAndWrite) {
  TemporaryFolder folder;
  struct Case {
    // The owner's read and write bits are added and the others kept: 0444 | 0600 gives 0644, while
    // 0640 and 0755 already have both.
    mode_t before, after;
  } cases[] = {{0, 0600}, {0444, 0644}, {0640, 0640}, {0755, 0755}};
  for (const Writer& writer : writers)
    for (const Case& c : cases) {
      // The mode is printed in decimal: 0444 shows as 292.
      SCOPED_TRACE(std::string(writer.name) + ", mode " + std::to_string(c.before));
      std::string path = folder.File("qv.cfg");
      WriteRawFile(path, {'o'});
      ASSERT_EQ(chmod(path.c_str(), c.before), 0);
      int error = 0;
      ASSERT_TRUE(writer.write(path, &error)) << error;
      struct stat info;
      ASSERT_EQ(stat(path.c_str(), &info), 0);
      // The mask drops the file type bits that st_mode also holds.
      EXPECT_EQ(info.st_mode & 07777, c.after);
      EXPECT_EQ(Text(path), "new");
    }
}

TEST(AtomicWrite, StaleTemporariesOfTheSameNameAreRemovedWhenAsked) {
  TemporaryFolder folder;
  std::string path = folder.File("qv.cfg");
  const char* stale[] = {"qv.cfg.a1B2c3", "qv.cfg.ZZZZZZ"};
  // Each name misses one condition: fresh1 is recent, toolong7 has eight characters instead of
  // six, ab-cd1 has a hyphen, other.cfg is another file's name, and old is too short.
  const char* kept[] = {"qv.cfg.fresh1", "qv.cfg.toolong7", "qv.cfg.ab-cd1", "other.cfg.a1B2c3", "qv.cfg.old"};
  auto make = [&] {
    for (const char* name : stale) MakeOld(WriteRawFile(folder.File(name), {'x'}));
    for (const char* name : kept) {
      WriteRawFile(folder.File(name), {'x'});
      if (std::string(name) != "qv.cfg.fresh1") MakeOld(folder.File(name));
    }
  };
  make();
  // Without the last argument the old temporaries must survive.
  ASSERT_TRUE(WriteFileAtomically(path, content));
  for (const char* name : stale) EXPECT_TRUE(std::filesystem::exists(folder.File(name))) << name;
  ASSERT_TRUE(WriteFileAtomically(path, content, nullptr, StaleTemporaries::remove));
  for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(folder.File(name))) << name;
  for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(folder.File(name))) << name;
  // A folder of that name is not a temporary.
  std::filesystem::create_directory(folder.File("qv.cfg.dir123"));
  // Six letters and digits and an old time: only being a folder spares it.
  MakeOld(folder.File("qv.cfg.dir123"));
  ASSERT_TRUE(WriteFileAtomically(path, content, nullptr, StaleTemporaries::remove));
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("qv.cfg.dir123")));
  EXPECT_EQ(Text(path), "new");
}
