// The presenter in use, the input queues it fills, the driver-like mouse
// state, sound and time, signals, and every way out of the program.
#include "platform/platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <new>
#include <chrono>
#include <thread>

namespace {

std::unique_ptr<Presenter> presenter;
std::deque<KeyPress> keyQueue;
std::deque<MouseReport> mouseQueue;
MouseReport mouseDriver;
// The cell of the last report. The driver's pointer moves only when the
// terminal's pointer does: a press or release where it rests leaves a
// position the program has set.
MouseReport reportedCell = {-1, -1, 0};
std::function<void()> breakHandler;
volatile std::sig_atomic_t pendingSignal = 0;
bool throwOnExit = false;

void OnSignal(int signal) { pendingSignal = signal; }

void PollNow() {
  if (presenter) presenter->Poll(0);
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

void QueueKey(const KeyPress& key) { keyQueue.push_back(key); }
void QueueMouse(const MouseReport& report) { mouseQueue.push_back(report); }

void ClearInputQueues() {
  keyQueue.clear();
  mouseQueue.clear();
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
  if (!mouseQueue.empty()) {
    ApplyMouseReport(mouseQueue.front());
    mouseQueue.pop_front();
  }
  return mouseDriver;
}

void SettleMouseDriver() {
  while (!mouseQueue.empty()) {
    ApplyMouseReport(mouseQueue.front());
    mouseQueue.pop_front();
  }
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
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SetBreakHandler(std::function<void()> handler) { breakHandler = std::move(handler); }

void RaiseBreak() {
  if (breakHandler) breakHandler();
  ExitProgram(0);
}

void ServicePendingSignals() {
  int signal = pendingSignal;
  if (signal == 0) return;
  pendingSignal = 0;
  if (signal == SIGINT) RaiseBreak();
  // SIGTERM and SIGHUP end the program the way a signal would, with the
  // terminal put back first.
  if (presenter) presenter->Restore();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}

void InstallSignalHandlers() {
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void ThrowOnExit(bool on) { throwOnExit = on; }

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
  std::set_new_handler([] { FatalExit("Not Enough Memory!\a"); });
}
