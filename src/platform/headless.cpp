// SPDX-License-Identifier: GPL-3.0-or-later
// The headless presenter: no device at all. The grid is the whole screen,
// and input comes from the script the tests push.
#include <deque>
#include <string>

#include "platform/platform.h"
#include "platform/module_reset.h"

namespace {

struct ScriptedEvent {
  bool isMouse;
  KeyPress key;
  MouseReport mouse;
};

std::deque<ScriptedEvent> script;
std::function<void()> exhaustedHandler;
int bellCount = 0;
int emptyWaits = 0;  // waits that found the script empty since the presenter was made

class HeadlessPresenter : public Presenter {
 public:
  void Present() override {}

  // A scripted event is the user's next action, never something typed
  // ahead: it arrives only when the reader waits for input.
  bool Poll(int timeoutMs) override {
    if (timeoutMs >= 0) return false;
    if (script.empty()) {
      if (++emptyWaits > headlessEmptyWaitLimit)
        throw HeadlessScriptRunOut("the scripted input was never taken: more than " +
                                   std::to_string(headlessEmptyWaitLimit) + " waits found the script empty");
      if (!exhaustedHandler) throw HeadlessScriptRunOut("the scripted input ran out");
      exhaustedHandler();
      if (script.empty()) return false;
    }
    ScriptedEvent event = script.front();
    script.pop_front();
    if (event.isMouse) {
      QueueMouse(event.mouse);
    } else {
      QueueKey(event.key);
    }
    return true;
  }

  void Bell() override { ++bellCount; }
  bool MouseAvailable() override { return true; }
  void Restore() override {}
};

}  // namespace

std::unique_ptr<Presenter> CreateHeadlessPresenter() {
  script.clear();
  bellCount = 0;
  emptyWaits = 0;
  return std::make_unique<HeadlessPresenter>();
}

void ResetHeadlessState() {
  script.clear();
  exhaustedHandler = nullptr;
  bellCount = 0;
  emptyWaits = 0;
}
QV_RESET_ENTRY constexpr ModuleReset headlessReset{0, ResetHeadlessState};

void HeadlessKey(int code, bool extended, bool shifted) {
  script.push_back({false, KeyPress{code, extended, shifted}, {}});
}

void HeadlessText(const std::string& text) {
  for (char c : text) HeadlessKey(static_cast<unsigned char>(c));
}

void HeadlessMouse(int column, int row, int buttons) {
  script.push_back({true, {}, MouseReport{column, row, buttons}});
}

void SetHeadlessExhaustedHandler(std::function<void()> handler) { exhaustedHandler = std::move(handler); }

int HeadlessBellCount() { return bellCount; }
