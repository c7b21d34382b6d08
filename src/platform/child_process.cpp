// SPDX-License-Identifier: GPL-3.0-or-later
// Child processes on Linux: fork, and a supervisor that runs the program
// with the standard input on one end of a socket pair, which a write never
// turns into SIGPIPE; a parent death signal to the supervisor so that
// nothing the child started outlives a reader killed by a signal, and an
// exit hook for the ways out that end the process normally.
#include "platform/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/module_reset.h"

namespace {

// Children started and not yet reaped, running or killed.
std::vector<int> children;
bool exitHookRegistered = false;

bool Executable(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The supervisor's answer to the reader's death, and to a SIGTERM sent to
// it: its whole process group ends, the program and all it started.
void EndOwnGroup(int) { kill(0, SIGKILL); }

// In the child after fork: only calls that are safe there. The child is a
// supervisor that stays between the reader and the program: the kernel
// tells it when the reader dies, whatever way (even SIGKILL, which no
// handler of the reader sees), and it then ends its process group, which
// the program's own children are in too. It ends when the program ends.
[[noreturn]] void RunChild(pid_t parent, int input, const char* program, char* const* argv) {
  // A session of its own: a process group to end whole, and no
  // controlling terminal to write on.
  setsid();
  struct sigaction end = {};
  end.sa_handler = EndOwnGroup;
  sigemptyset(&end.sa_mask);
  sigaction(SIGTERM, &end, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The reader may have died before the death signal was asked for.
  if (getppid() != parent) _exit(127);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  int discard = open("/dev/null", O_WRONLY);
  if (discard < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(discard, STDOUT_FILENO) < 0 ||
      dup2(discard, STDERR_FILENO) < 0)
    _exit(127);
  // Nothing else of the reader's stays open in the child.
  close_range(STDERR_FILENO + 1, ~0U, 0);
  pid_t pid = fork();
  if (pid == 0) {
    // exec gives the program the default action for every caught signal.
    execv(program, argv);
    _exit(127);
  }
  if (pid < 0) _exit(127);
  close(STDIN_FILENO);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) _exit(127);
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

}  // namespace

std::string FindOnPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return "";
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  size_t start = 0;
  for (;;) {
    size_t end = std::min(folders.find(':', start), folders.size());
    // An empty entry of PATH is the current folder; a program is never
    // taken from there.
    if (end > start) {
      std::string candidate = folders.substr(start, end - start) + "/" + name;
      if (Executable(candidate)) return candidate;
    }
    if (end == folders.size()) return "";
    start = end + 1;
  }
}

int StartChild(const std::string& program, const std::vector<std::string>& arguments, std::string_view text) {
  ReapChildren();
  if (arguments.empty()) return -1;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  if (!exitHookRegistered) exitHookRegistered = std::atexit(EndAllChildren) == 0;
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) RunChild(parent, ends[1], program.c_str(), argv.data());
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    return -1;
  }
  children.push_back(pid);
  // The text goes into the socket's buffer at once (what does not fit is
  // left out); a child that is gone already makes the send fail, never the
  // reader end.
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  size_t sent = 0;
  while (sent < text.size()) {
    ssize_t count = send(ends[0], text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) break;
    sent += static_cast<size_t>(count);
  }
  close(ends[0]);
  return pid;
}

bool ChildRunning(int pid) {
  ReapChildren();
  return pid > 0 && std::find(children.begin(), children.end(), pid) != children.end();
}

namespace {

// A child sent SIGKILL ends at once, so waiting for it is bounded; once
// waited for it is gone, and the caller may count on that.
void KillAndWait(int pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  children.erase(std::remove(children.begin(), children.end(), pid), children.end());
}

}  // namespace

void EndChild(int pid) {
  if (pid <= 0 || std::find(children.begin(), children.end(), pid) == children.end()) return;
  KillAndWait(pid);
}

void ReapChildren() {
  for (size_t i = 0; i < children.size();) {
    int status = 0;
    pid_t result = waitpid(children[i], &status, WNOHANG);
    if (result == children[i] || (result < 0 && errno == ECHILD)) {
      children.erase(children.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

void EndAllChildren() {
  while (!children.empty()) KillAndWait(children.back());
}

void ResetChildProcessState() {
  EndAllChildren();
  // A killed child ends at once: waiting for it here leaves no zombie.
  for (int pid : children) waitpid(pid, nullptr, 0);
  children.clear();
}
QV_RESET_ENTRY constexpr ModuleReset childProcessReset{0, ResetChildProcessState};
