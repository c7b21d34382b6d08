// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal presenter's benchmarks run on a pseudo-terminal of 80 x 25
// that stands in for standard input and output; its other end is read and
// counted.
#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct PseudoTerminal {
  int master = -1, savedIn = -1, savedOut = -1;

  bool Open() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) return false;
    winsize size = {25, 80, 0, 0};
    ioctl(slave, TIOCSWINSZ, &size);
    fcntl(master, F_SETFL, O_NONBLOCK);
    savedIn = dup(STDIN_FILENO);
    savedOut = dup(STDOUT_FILENO);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    close(slave);
    return true;
  }
  long Drain() {
    char buffer[65536];
    long total = 0;
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) total += n;
    return total;
  }
  void Close() {
    std::fflush(stdout);
    dup2(savedIn, STDIN_FILENO);
    dup2(savedOut, STDOUT_FILENO);
    close(savedIn);
    close(savedOut);
    Drain();
    close(master);
  }
};
