// SPDX-License-Identifier: GPL-3.0-or-later
// The one interface between the reader and the machine: a presenter shows
// the console grid and collects input; the terminal presenter uses ncursesw,
// the headless one serves tests with scripted input. Keys and mouse reports
// wait in queues here until the shell's input routine takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

// One key as the reader sees it: a code page 437 character, or an extended
// key given by its PC scan code.
struct KeyPress {
  int code = 0;
  bool extended = false;
  bool shifted = false;  // Shift held (reported for Enter where the terminal tells)
};

// One report of the pointer: 0-based cell and the buttons held
// (bit 0 left, bit 1 right, bit 2 middle).
struct MouseReport {
  int column = 0;
  int row = 0;
  int buttons = 0;
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Shows the console grid and the cursor.
  virtual void Present() = 0;
  // Reads what the device has, queueing keys and mouse reports; waits at
  // most timeoutMs (negative: until something arrives). False when nothing came.
  virtual bool Poll(int timeoutMs) = 0;
  virtual void Bell() = 0;
  virtual bool MouseAvailable() = 0;
  // Leaves the device as it was found.
  virtual void Restore() = 0;
  // Gives the device back while the program is stopped (a job-control stop),
  // and takes it again with the screen shown anew when it goes on.
  virtual void Suspend() {}
  virtual void Resume() {}
};

// Starts the terminal presenter. On failure returns null and sets message.
std::unique_ptr<Presenter> CreateTerminalPresenter(std::string& message);

// The headless presenter keeps the grid alone; tests push input with
// HeadlessKey / HeadlessMouse and are told when the script runs dry.
std::unique_ptr<Presenter> CreateHeadlessPresenter();
void HeadlessKey(int code, bool extended = false, bool shifted = false);
void HeadlessText(const std::string& text);            // plain keys, one per byte
void HeadlessMouse(int column, int row, int buttons);  // 0-based cell
// Called when input is awaited and the script is empty. Without one such a
// wait throws HeadlessScriptRunOut, since a blocking wait would never return.
void SetHeadlessExhaustedHandler(std::function<void()> handler);
int HeadlessBellCount();

// The state of the headless presenter as at start-up: no script, no
// handler, no bells.
void ResetHeadlessState();
// What a scripted read throws once more than headlessEmptyWaitLimit waits
// since the presenter was made found the script empty, each answered by the
// handler: a dialog that never takes the input its test gives (an Esc it
// refuses) fails that test in bounded time instead of waiting forever.
constexpr int headlessEmptyWaitLimit = 1000;
struct HeadlessScriptRunOut : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void InstallPresenter(std::unique_ptr<Presenter> presenter);
Presenter* CurrentPresenter();

// Input queues, filled by the presenters. Each holds at most
// maxQueuedEvents, so that a huge paste costs no memory: what is beyond
// the bound is dropped. Before that, a look for input that does not wait
// leaves the device's bytes where they are while half the bound of keys
// is waiting (a presenter's read queues at most that many), so keys that
// are read as fast as they come are never dropped.
constexpr size_t maxQueuedEvents = 8192;
void QueueKey(const KeyPress& key);
void QueueMouse(const MouseReport& report);
void ClearInputQueues();

bool KeyWaiting();   // polls without waiting
KeyPress TakeKey();  // waits for a key
// Applies the next queued mouse report to the driver-like pointer state.
// With a button held and nothing queued it waits for the next report.
MouseReport ReadMouseDriver();
// True while the pointer has moved to the cell of a press that the next
// read of the driver gives: the movement just read leads to a click.
bool MousePressAhead();
// Applies every queued report at once, as a driver that nobody reads keeps
// only the pointer's present cell and buttons.
void SettleMouseDriver();
// The driver's pointer stays at the cell set until the terminal's pointer moves.
void SetMouseDriverPosition(int column, int row);
// Waits, without using the processor, until a key (or, with mouse, a mouse
// report) is queued.
void WaitForInput(bool mouse);

// Sound and time.
void Beep();
void PauseMilliseconds(int milliseconds);
// Milliseconds on a clock that only goes forwards, from an arbitrary start.
int64_t MonotonicMilliseconds();

// A break request (Ctrl-C) or a terminating signal seen by the presenter.
// The shell installs what happens then.
void SetBreakHandler(std::function<void()> handler);
void RaiseBreak();
// Called by the presenter's waits: acts on signals that arrived meanwhile.
void ServicePendingSignals();
// Catches Ctrl-C, the signals that end a program (terminatingSignals),
// SIGTSTP and SIGCONT, and restores the device when an exception goes
// uncaught. A terminating signal restores the device and then ends the
// program by that signal; SIGTSTP gives the device back and stops the
// program; SIGCONT shows the screen anew.
void InstallSignalHandlers();
extern const int terminatingSignals[7];

// What ExitProgram and FatalExit throw, in place of ending the process, once
// ThrowOnExit is set: a test whose code under test tries to end the program
// then fails (or catches it where the end is what it checks).
struct ProgramExit {
  int status = 0;
  std::string message;
};
void ThrowOnExit(bool on);

// The presenter, the input queues, the driver-like mouse, the break handler
// and a pending signal as at start-up. The way out that ThrowOnExit chose
// and the handlers the process installed stay.
void ResetPlatformState();

// Restores the device and ends the process.
[[noreturn]] void ExitProgram(int status);
// Restores the device, prints message on standard error, exits with status 1.
[[noreturn]] void FatalExit(const std::string& message);
// From then on an allocation that cannot be met restores the device, prints
// the general out-of-memory message with a bell and ends with status 1.
void InstallOutOfMemoryHandler();
// While one lives, an allocation that cannot be met throws std::bad_alloc
// instead of running that handler: for work that has a way back when memory
// runs out, such as loading a Title.
class AllocationFailuresThrow {
 public:
  AllocationFailuresThrow() : saved(std::set_new_handler(nullptr)) {}
  ~AllocationFailuresThrow() { std::set_new_handler(saved); }
  AllocationFailuresThrow(const AllocationFailuresThrow&) = delete;
  AllocationFailuresThrow& operator=(const AllocationFailuresThrow&) = delete;

 private:
  std::new_handler saved;
};
