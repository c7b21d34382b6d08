// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted user actions for the headless presenter: keys, extended keys,
// Shift+Enter, clicks and pointer moves, each pushed as the terminal would
// report it.
#pragma once

#include "platform/platform.h"

struct Event {
  enum Kind { key, extended, shiftEnter, click, move } kind;
  int a = 0, b = 0, buttons = 1;
};
inline Event K(int code) { return {Event::key, code}; }
inline Event X(int scan) { return {Event::extended, scan}; }
inline Event ShiftEnter() { return {Event::shiftEnter}; }
// 1-based cell, as on the screen.
inline Event Click(int column, int row, int buttons = 1) { return {Event::click, column, row, buttons}; }
inline Event Move(int column, int row) { return {Event::move, column, row}; }

inline void Push(const Event& event) {
  switch (event.kind) {
    case Event::key:
      HeadlessKey(event.a);
      break;
    case Event::extended:
      HeadlessKey(event.a, true);
      break;
    case Event::shiftEnter:
      HeadlessKey(13, false, true);
      break;
    case Event::click:
      // The terminal reports the pointer's way to the cell before the press.
      HeadlessMouse(event.a - 1, event.b - 1, 0);
      HeadlessMouse(event.a - 1, event.b - 1, event.buttons);
      HeadlessMouse(event.a - 1, event.b - 1, 0);
      break;
    case Event::move:
      HeadlessMouse(event.a - 1, event.b - 1, 0);
      break;
  }
}
