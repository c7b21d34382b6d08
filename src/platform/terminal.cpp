// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal presenter: shows the console grid with ncursesw and turns the
// terminal's keys and xterm mouse reports (any-event tracking, SGR
// coordinates) into the PC key codes and driver reports the reader expects.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <csignal>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/input_decoder.h"
#include "platform/monochrome.h"
#include "platform/platform.h"

namespace {

// Whether standard input's terminal has hung up: its other side is closed.
bool TerminalGone() {
  struct pollfd input = {STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) == 1 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// PC colour order to curses colour numbers.
constexpr short pcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Enough for a pasted text, small enough that the screen keeps up meanwhile.
constexpr int maxBytesPerPoll = static_cast<int>(maxQueuedEvents / 2);

constexpr const char* smallNotice = "Quorvane needs a terminal of at least 80 x 25";

class TerminalPresenter : public Presenter {
 public:
  bool Start(std::string& message) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
      message = "zuz: standard input and output must be a terminal";
      return false;
    }
    // The glyphs are Unicode: without a UTF-8 locale they would not show.
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    screen = newterm(nullptr, stdout, stdin);
    if (!screen) {
      message = "zuz: this terminal type is not known to the terminfo database";
      return false;
    }
    // A terminal that cannot place the cursor cannot show the screen.
    if (!HasCapability("cup")) {
      endwin();
      delscreen(screen);
      screen = nullptr;
      message = "zuz: this terminal type cannot place the cursor";
      return false;
    }
    started = true;
    raw();
    noecho();
    nonl();
    // The input bytes are decoded here, not by curses: it would let one
    // malformed character swallow the bytes after it.
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    leaveok(stdscr, FALSE);
    // A refresh goes out whole in one write: curses would otherwise stop to
    // look for typed-ahead input and write the screen in pieces.
    typeahead(-1);
    SetUpColours();
    mouse = HasCapability("kmous");
    if (mouse) WriteRaw("\033[?1003h\033[?1006h");
    InstallSignalHandlers();
    // Until curses has come back from an endwin it writes out every cursor
    // movement of a refresh on its own; one round trip at the start, before
    // anything is shown, lets a refresh reach the terminal in one write.
    endwin();
    refresh();
    fullRepaint = true;
    return true;
  }

  ~TerminalPresenter() override { Restore(); }

  void Present() override {
    if (!started) return;
    if (TooSmall()) {
      erase();
      mvaddnstr(0, 0, smallNotice, COLS);
      curs_set(0);
      shownShape = -1;
      refresh();
      fullRepaint = true;
      return;
    }
    const unsigned char* cells = ConsoleCells();
    if (!has_colors()) {
      // The same bytes take other styles once the attributes in force change.
      MonochromeRoles now = CurrentMonochromeRoles();
      if (std::memcmp(&now, &roles, sizeof now) != 0) fullRepaint = true;
      roles = now;
    }
    for (int row = 0; row < screenRows; ++row) {
      for (int column = 0; column < screenColumns; ++column) {
        int index = (row * screenColumns + column) * 2;
        if (!fullRepaint && std::memcmp(&shown[index], &cells[index], 2) == 0) continue;
        DrawCell(row, column, cells[index], cells[index + 1]);
        shown[index] = cells[index];
        shown[index + 1] = cells[index + 1];
      }
    }
    fullRepaint = false;
    ShowCursor();
    refresh();
  }

  // Reads the bytes waiting (the first wait as asked), and, inside a begun
  // sequence, its rest for a short while more.
  bool Poll(int timeoutMs) override {
    if (!started) return false;
    std::vector<DecodedInput> decoded;
    int wait = InputPending(decoder) ? escapeWaitMilliseconds : timeoutMs;
    for (int count = 0; count < maxBytesPerPoll; ++count) {
      wtimeout(stdscr, wait);
      int c = wgetch(stdscr);
      if (c == KEY_RESIZE) {
        fullRepaint = true;
        clearok(curscr, TRUE);
        Present();
        continue;
      }
      if (c == ERR) {
        // A terminal whose other side has gone reads as an end of input at
        // once, for ever, and no hang-up need reach a reader outside its
        // session: it ends as a hang-up ends it, instead of spinning.
        if (TerminalGone()) std::raise(SIGHUP);
        if (!InputPending(decoder)) break;
        if (wait == escapeWaitMilliseconds) {
          FlushInput(decoder, decoded);
          break;
        }
        wait = escapeWaitMilliseconds;
        continue;
      }
      if (c < 0 || c > 255) continue;
      char byte = static_cast<char>(c);
      DecodeInput(decoder, std::string_view(&byte, 1), decoded);
      wait = InputPending(decoder) ? escapeWaitMilliseconds : 0;
    }
    // While the notice of a small terminal hides the screen, what is typed
    // would act unseen: it is dropped, all but the break request.
    bool hidden = TooSmall();
    for (const DecodedInput& input : decoded) {
      if (hidden && input.kind != DecodedInput::Kind::breakRequest) continue;
      switch (input.kind) {
        case DecodedInput::Kind::key:
          QueueKey(input.key);
          break;
        case DecodedInput::Kind::mouse:
          QueueMouse(input.mouse);
          break;
        case DecodedInput::Kind::breakRequest:
          RaiseBreak();
          break;
      }
    }
    return !decoded.empty();
  }

  void Bell() override {
    if (started) beep();
  }

  bool MouseAvailable() override { return mouse; }

  void Suspend() override {
    if (!started) return;
    if (mouse) WriteRaw("\033[?1006l\033[?1003l");
    curs_set(1);
    endwin();
    std::fflush(stdout);
  }

  void Resume() override {
    if (!started) return;
    if (mouse) WriteRaw("\033[?1003h\033[?1006h");
    fullRepaint = true;
    shownShape = -1;
    clearok(curscr, TRUE);
    Present();
  }

  void Restore() override {
    if (!started) return;
    started = false;
    if (mouse) WriteRaw("\033[?1006l\033[?1003l");
    curs_set(1);
    attrset(A_NORMAL);
    endwin();
    delscreen(screen);
    screen = nullptr;
    std::fflush(stdout);
  }

 private:
  SCREEN* screen = nullptr;
  bool started = false;
  bool mouse = false;
  bool sixteenColours = false;
  bool fullRepaint = true;
  int shownShape = -1;
  MonochromeRoles roles;
  InputDecoder decoder;
  unsigned char shown[screenBytes] = {};

  static bool TooSmall() { return LINES < screenRows || COLS < screenColumns; }

  static bool HasCapability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    return value != nullptr && value != reinterpret_cast<char*>(-1);
  }

  static void WriteRaw(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
  }

  void SetUpColours() {
    if (!has_colors()) return;
    start_color();
    sixteenColours = COLORS >= 16 && COLOR_PAIRS > 128;
    if (sixteenColours) {
      // No cell uses pair 0: leaving it the terminal's own colours makes the
      // attribute reset at the end of every refresh shorter.
      use_default_colors();
      for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < 16; ++foreground)
          init_pair(static_cast<short>(1 + background * 16 + foreground),
                    static_cast<short>(pcToCurses[foreground & 7] + (foreground & 8)), pcToCurses[background]);
      return;
    }
    // Eight colours: pair 0 is light grey on black, the other 63 follow.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int background = 0; background < 8; ++background)
      for (int foreground = 0; foreground < 8; ++foreground) {
        int pair = PairOf(foreground, background);
        if (pair > 0 && pair < COLOR_PAIRS)
          init_pair(static_cast<short>(pair), pcToCurses[foreground], pcToCurses[background]);
      }
  }

  int PairOf(int foreground, int background) const {
    if (sixteenColours) return 1 + background * 16 + foreground;
    int index = background * 8 + (foreground & 7);
    if (index == 7) return 0;
    return index < 7 ? index + 1 : index;
  }

  void DrawCell(int row, int column, unsigned char character, unsigned char attribute) {
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    attr_t attributes = A_NORMAL;
    if (attribute & 0x80) attributes |= A_BLINK;
    if (!sixteenColours && (foreground & 8)) attributes |= A_BOLD;
    short pair = 0;
    if (has_colors()) {
      pair = static_cast<short>(PairOf(foreground, background));
      if (pair >= COLOR_PAIRS) pair = 0;
    } else {
      static constexpr attr_t styles[] = {A_NORMAL, A_BOLD, A_UNDERLINE, A_DIM, A_REVERSE};
      attributes = (attributes & A_BLINK) | styles[static_cast<int>(StyleOfAttribute(attribute, roles))];
    }
    wchar_t glyph[2] = {static_cast<wchar_t>(cp437Glyphs[character]), 0};
    cchar_t cell;
    setcchar(&cell, glyph, attributes, pair, nullptr);
    mvadd_wch(row, column, &cell);
  }

  void ShowCursor() {
    ConsoleState state = ReadConsoleState();
    int shape = static_cast<int>(CurrentCursorShape());
    if (shape != shownShape) {
      static constexpr int visibility[] = {1, 2, 0};
      curs_set(visibility[shape]);
      shownShape = shape;
    }
    int column = state.window.left + state.cursorColumn - 2;
    int row = state.window.top + state.cursorRow - 2;
    if (column > screenColumns - 1) column = screenColumns - 1;
    if (row > screenRows - 1) row = screenRows - 1;
    move(row, column);
  }
};

}  // namespace

std::unique_ptr<Presenter> CreateTerminalPresenter(std::string& message) {
  auto presenter = std::make_unique<TerminalPresenter>();
  if (!presenter->Start(message)) return nullptr;
  return presenter;
}
