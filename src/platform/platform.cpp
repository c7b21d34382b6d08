// SPDX-License-Identifier: GPL-3.0-or-later
// The presenter in use, the input queues it fills, the driver-like mouse
// state, sound and time, signals, and every way out of the program.
#include "platform/platform.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <new>
#include <thread>

#include <unistd.h>

#include "platform/module_reset.h"

namespace {

std::unique_ptr<Presenter> presenter;
std::deque<KeyPress> keyQueue;
std::deque<MouseReport> mouseQueue;
MouseReport mouseDriver;
// The cell of the last report. The driver's pointer moves only when the
// terminal's pointer does, or to the cell of a press: a release where it
// rests leaves a position the program has set.
MouseReport reportedCell = {-1, -1, 0};
// The press at the head of the queue has moved the pointer to its cell, so
// that it does so once: an owner that puts the pointer back meanwhile (the
// chooser's highlighted row) has the press where it put it.
bool pressReached = false;
std::function<void()> breakHandler;
volatile std::sig_atomic_t pendingSignal = 0;
bool throwOnExit = false;

void OnSignal(int signal) { pendingSignal = signal; }

// An exception nobody caught still leaves the terminal as it was found.
std::terminate_handler outerTerminate = nullptr;
void OnTerminate() {
  if (presenter) presenter->Restore();
  if (outerTerminate) outerTerminate();
  std::abort();
}

void PollNow() {
  if (presenter && keyQueue.size() < maxQueuedEvents / 2) presenter->Poll(0);
  ServicePendingSignals();
}

void ApplyMouseReport(const MouseReport& report) {
  if (report.column != reportedCell.column || report.row != reportedCell.row) {
    mouseDriver.column = report.column;
    mouseDriver.row = report.row;
  }
  mouseDriver.buttons = report.buttons;
  reportedCell = report;
}

void WaitOnce() {
  presenter->Present();
  presenter->Poll(-1);
  ServicePendingSignals();
}

}  // namespace

void InstallPresenter(std::unique_ptr<Presenter> newPresenter) {
  presenter = std::move(newPresenter);
  ClearInputQueues();
  mouseDriver = {};
  reportedCell = {-1, -1, 0};
}

Presenter* CurrentPresenter() { return presenter.get(); }

// A key beyond the bound is dropped, as key pacing drops keys typed ahead;
// a mouse report beyond it pushes out the oldest, since each report holds
// the whole state of the buttons and the latest one counts.
void QueueKey(const KeyPress& key) {
  if (keyQueue.size() < maxQueuedEvents) keyQueue.push_back(key);
}
void QueueMouse(const MouseReport& report) {
  if (mouseQueue.size() == maxQueuedEvents) mouseQueue.pop_front();
  mouseQueue.push_back(report);
}

void ClearInputQueues() {
  keyQueue.clear();
  mouseQueue.clear();
  pressReached = false;
}

bool KeyWaiting() {
  if (keyQueue.empty()) PollNow();
  return !keyQueue.empty();
}

KeyPress TakeKey() {
  while (keyQueue.empty()) WaitOnce();
  KeyPress key = keyQueue.front();
  keyQueue.pop_front();
  return key;
}

MouseReport ReadMouseDriver() {
  if (mouseQueue.empty()) PollNow();
  // A held button means a release is on its way; waiting for it keeps the
  // click loop from spinning.
  while (mouseQueue.empty() && mouseDriver.buttons != 0) WaitOnce();
  if (mouseQueue.empty()) return mouseDriver;
  const MouseReport& next = mouseQueue.front();
  bool elsewhere = next.column != mouseDriver.column || next.row != mouseDriver.row;
  if (mouseDriver.buttons == 0 && next.buttons != 0 && elsewhere && !pressReached) {
    // A press away from the pointer, whether no motion report reached its
    // cell or the program put the pointer elsewhere since the last one: the
    // pointer moves there first and the press comes with the next read, so
    // that the click is made where the press was, as a driver that saw the
    // pointer move would have it.
    mouseDriver.column = next.column;
    mouseDriver.row = next.row;
    reportedCell = {next.column, next.row, 0};
    pressReached = true;
  } else {
    ApplyMouseReport(next);
    mouseQueue.pop_front();
    pressReached = false;
  }
  return mouseDriver;
}

bool MousePressAhead() { return pressReached; }

void SettleMouseDriver() {
  while (!mouseQueue.empty()) {
    ApplyMouseReport(mouseQueue.front());
    mouseQueue.pop_front();
  }
  pressReached = false;
}

void SetMouseDriverPosition(int column, int row) {
  mouseDriver.column = column;
  mouseDriver.row = row;
}

void WaitForInput(bool mouse) {
  while (keyQueue.empty() && (!mouse || mouseQueue.empty())) WaitOnce();
}

void Beep() {
  if (presenter) presenter->Bell();
}

void PauseMilliseconds(int milliseconds) {
  if (presenter) presenter->Present();
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  ServicePendingSignals();
}

int64_t MonotonicMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SetBreakHandler(std::function<void()> handler) { breakHandler = std::move(handler); }

void RaiseBreak() {
  if (breakHandler) breakHandler();
  ExitProgram(0);
}

const int terminatingSignals[7] = {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM};

namespace {

void Catch(int signal) {
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// A stop as the shell's job control asks for it: the terminal is given
// back first (cooked, the normal screen, no mouse reports that would type
// into the shell), and taken again when the program goes on.
void StopForJobControl() {
  if (presenter) presenter->Suspend();
  std::signal(SIGTSTP, SIG_DFL);
  std::raise(SIGTSTP);  // returns on SIGCONT
  Catch(SIGTSTP);
  if (pendingSignal == SIGCONT) pendingSignal = 0;
  if (presenter) presenter->Resume();
}

}  // namespace

void ServicePendingSignals() {
  int signal = pendingSignal;
  if (signal == 0) return;
  pendingSignal = 0;
  if (signal == SIGINT) RaiseBreak();
  if (signal == SIGTSTP) return StopForJobControl();
  // Stopped by a signal that cannot be caught: the screen may have been
  // written over meanwhile.
  if (signal == SIGCONT) {
    if (presenter) presenter->Resume();
    return;
  }
  // The others end the program the way the signal would, with the terminal
  // put back first.
  if (presenter) presenter->Restore();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}

void InstallSignalHandlers() {
  if (std::get_terminate() != OnTerminate) outerTerminate = std::set_terminate(OnTerminate);
  for (int signal : terminatingSignals) Catch(signal);
  for (int signal : {SIGINT, SIGTSTP, SIGCONT}) Catch(signal);
}

void ThrowOnExit(bool on) { throwOnExit = on; }

void ResetPlatformState() {
  presenter.reset();
  ClearInputQueues();
  mouseDriver = {};
  reportedCell = {-1, -1, 0};
  breakHandler = nullptr;
  pendingSignal = 0;
}
QV_RESET_ENTRY constexpr ModuleReset platformReset{0, ResetPlatformState};

void ExitProgram(int status) {
  if (presenter) presenter->Restore();
  if (throwOnExit) throw ProgramExit{status, ""};
  std::fflush(stdout);
  std::exit(status);
}

void FatalExit(const std::string& message) {
  if (presenter) presenter->Restore();
  if (throwOnExit) throw ProgramExit{1, message};
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}

void InstallOutOfMemoryHandler() {
  // Memory is gone: nothing on this way out may allocate.
  std::set_new_handler([] {
    if (presenter) presenter->Restore();
    static constexpr char message[] = "Not Enough Memory!\a\n";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    std::_Exit(1);
  });
}
