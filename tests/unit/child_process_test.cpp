// SPDX-License-Identifier: GPL-3.0-or-later
// Child processes: found on PATH, fed their standard input, never heard on
// the reader's output, ended with everything they started; and the test
// for an audio output.
#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "platform/audio_output.h"
#include "speech_support.h"

namespace {

TEST(FindOnPath, TakesTheFirstExecutableFileAndNothingElse) {
  ScratchFolder first, second;
  std::filesystem::create_directory(first.path / "tool");  // a folder of that name
  first.Write("plain", "not executable\n", 0644);
  std::string wanted = second.Write("tool", "#!/bin/sh\n", 0755);
  second.Write("plain", "#!/bin/sh\n", 0755);
  ScopedVariable path("PATH", first.path.string() + "::" + second.path.string());
  EXPECT_EQ(FindOnPath("tool"), wanted);
  EXPECT_EQ(FindOnPath("plain"), second.File("plain"));
  EXPECT_EQ(FindOnPath("missing"), "");
  EXPECT_EQ(FindOnPath("../tool"), "");  // a path is not a name to look up
  EXPECT_EQ(FindOnPath(""), "");
}

TEST(FindOnPath, AnEmptyPathFindsNothing) {
  ScopedVariable path("PATH", std::nullopt);
  EXPECT_EQ(FindOnPath("sh"), "");
}

TEST(StartChild, GivesTheTextOnStandardInputAndTheArgumentsAsTheyAre) {
  ScratchFolder folder;
  std::string script = folder.Write(
      "record", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args\"\ncat > \"$0.in\"\necho noise\necho noise >&2\n", 0755);
  // A blank, a quote and a semicolon reach the child unchanged: no shell reads them.
  int pid = StartChild(script, {"record", "-v", "a b", "it's; echo x"}, "Hola, ni\xC3\xB1o.\n");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(AwaitChildEnd(pid));
  EXPECT_EQ(ReadText(script + ".args"), "-v|a b|it's; echo x|");
  EXPECT_EQ(ReadText(script + ".in"), "Hola, ni\xC3\xB1o.\n");
}

TEST(StartChild, AProgramThatCannotRunLeavesTheReaderStanding) {
  ScratchFolder folder;
  std::string broken = folder.Write("broken", "no interpreter line\n", 0755);
  // More than a socket buffer holds, to a child that never reads: the send
  // gives up without a SIGPIPE and without waiting.
  std::string text(4 * 1024 * 1024, 'a');
  int pid = StartChild(broken, {"broken"}, text);
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(AwaitChildEnd(pid));
  EXPECT_EQ(StartChild(broken, {}, ""), -1);
}

TEST(EndChild, EndsTheChildAndWhatItStarted) {
  ScratchFolder folder;
  std::string pidFile = folder.File("sleeper.pid");
  int pid = StartChild("/bin/sh", {"sh", "-c", "sleep 60 & echo $! > \"$0\"; wait", pidFile}, "");
  ASSERT_GT(pid, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ReadText(pidFile).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  int sleeper = std::atoi(ReadText(pidFile).c_str());
  ASSERT_GT(sleeper, 0);
  EXPECT_TRUE(ChildRunning(pid));
  EndChild(pid);
  EXPECT_TRUE(AwaitChildEnd(pid, std::chrono::seconds(5)));
  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ProcessAlive(sleeper) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(ProcessAlive(sleeper));
  EXPECT_FALSE(ChildRunning(pid));
  EndChild(pid);  // twice, or for a child long gone: nothing happens
  EndChild(0);
}

TEST(EndAllChildren, EndsEveryChildStillRunning) {
  int first = StartChild("/bin/sleep", {"sleep", "60"}, "");
  int second = StartChild("/bin/sleep", {"sleep", "60"}, "");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EndAllChildren();
  EXPECT_TRUE(AwaitChildEnd(first, std::chrono::seconds(5)));
  EXPECT_TRUE(AwaitChildEnd(second, std::chrono::seconds(5)));
}

// Whichever way the program ends, its children end with it and so does
// what they started: at a normal exit through the exit hook, by a signal
// (even SIGKILL, which no handler sees) through the supervisor, which the
// parent death signal reaches.
TEST(ChildProcessDeathTest, NoChildNorWhatItStartedOutlivesTheProgram) {
  const std::pair<const char*, void (*)()> ways[] = {
      {"exit", [] { std::exit(0); }},
      {"SIGTERM", [] { std::raise(SIGTERM); }},
      {"SIGHUP", [] { std::raise(SIGHUP); }},
      {"SIGQUIT", [] { std::raise(SIGQUIT); }},
      {"SIGKILL", [] { std::raise(SIGKILL); }},
      {"abort", [] { std::abort(); }},
  };
  for (const auto& [name, end] : ways) {
    SCOPED_TRACE(name);
    ScratchFolder folder;
    std::string pidFile = folder.File("child.pid");
    EXPECT_EXIT(
        {
          // The program's own child writes the pids once both run.
          StartChild("/bin/sh", {"sh", "-c", "sleep 60 & echo $$ $! > \"$0.part\"; mv \"$0.part\" \"$0\"; wait", pidFile},
                     "");
          auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
          while (ReadText(pidFile).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          end();
        },
        [](int) { return true; }, "");
    int program = 0, grandchild = 0;
    std::istringstream(ReadText(pidFile)) >> program >> grandchild;
    ASSERT_GT(program, 0);
    ASSERT_GT(grandchild, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((ProcessAlive(program) || ProcessAlive(grandchild)) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(ProcessAlive(program));
    EXPECT_FALSE(ProcessAlive(grandchild));
  }
}

// A socket a sound server would listen on.
void Listen(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  int server = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(server);
}

bool KernelSoundDevice() { return std::filesystem::exists("/dev/snd") || std::filesystem::exists("/dev/dsp"); }

TEST(AudioOutputPresent, FindsTheSessionsSoundServer) {
  ScopedVariable server("PULSE_SERVER", std::nullopt);
  struct Case {
    const char* socket;  // in the runtime folder; nullptr for none
    const char* plainFile;
    bool present;
  } cases[] = {
      {"pulse/native", nullptr, true},
      {"pipewire-0", nullptr, true},
      {nullptr, "pulse/native", false},  // a file where the socket would be is no server
      {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    ScratchFolder runtime;
    ScopedVariable folder("XDG_RUNTIME_DIR", runtime.path.string());
    if (c.socket) Listen(runtime.File(c.socket));
    if (c.plainFile) {
      std::filesystem::create_directories(runtime.path / "pulse");
      runtime.Write(c.plainFile, "");
    }
    if (c.present || !KernelSoundDevice()) {
      EXPECT_EQ(AudioOutputPresent(), c.present) << (c.socket ? c.socket : c.plainFile ? c.plainFile : "nothing");
    }
  }
}

TEST(AudioOutputPresent, ANamedServerCounts) {
  ScratchFolder runtime;
  ScopedVariable folder("XDG_RUNTIME_DIR", runtime.path.string());
  {
    ScopedVariable server("PULSE_SERVER", "tcp:localhost");
    EXPECT_TRUE(AudioOutputPresent());
  }
  ScopedVariable empty("PULSE_SERVER", "");
  if (!KernelSoundDevice()) {
    EXPECT_FALSE(AudioOutputPresent());
  }
}

}  // namespace
