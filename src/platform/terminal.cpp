// The terminal presenter: shows the console grid with ncursesw and turns the
// terminal's keys and xterm mouse reports (any-event tracking, SGR
// coordinates) into the PC key codes and driver reports the reader expects.
#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>

#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace {

// PC colour order to curses colour numbers.
constexpr short pcToCurses[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

constexpr int keyShiftEnter = KEY_MAX + 1;
constexpr int keyShiftEnterAlt = KEY_MAX + 2;
constexpr int keyMouseSgr = KEY_MAX + 3;

constexpr const char* smallNotice = "Quorvane needs a terminal of at least 80 x 25";

struct ScanCode {
  int curses;
  int scan;
};

constexpr ScanCode scanCodes[] = {
    {KEY_F(1), 59},   {KEY_F(2), 60},   {KEY_F(3), 61},  {KEY_F(4), 62},   {KEY_F(5), 63},
    {KEY_F(6), 64},   {KEY_F(7), 65},   {KEY_F(8), 66},  {KEY_F(9), 67},   {KEY_F(10), 68},
    {KEY_HOME, 71},   {KEY_UP, 72},     {KEY_PPAGE, 73}, {KEY_LEFT, 75},   {KEY_RIGHT, 77},
    {KEY_END, 79},    {KEY_DOWN, 80},   {KEY_NPAGE, 81}, {KEY_IC, 82},     {KEY_DC, 83},
    {KEY_BTAB, 15},   {KEY_B2, 76},     {KEY_A1, 71},    {KEY_A3, 73},     {KEY_C1, 79},
    {KEY_C3, 81},     {KEY_FIND, 71},   {KEY_SELECT, 79},
};

struct KeySequence {
  const char* sequence;
  int curses;
};

constexpr KeySequence alternativeKeys[] = {
    {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},  {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},
    {"\033[4~", KEY_END},   {"\033[8~", KEY_END},   {"\033[F", KEY_END},    {"\033OF", KEY_END},
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
    {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
    {"\033[Z", KEY_BTAB},
};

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
    started = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(25);
    leaveok(stdscr, FALSE);
    // A refresh goes out whole in one write: curses would otherwise stop to
    // look for typed-ahead input and write the screen in pieces.
    typeahead(-1);
    define_key("\033[13;2u", keyShiftEnter);
    define_key("\033[27;2;13~", keyShiftEnterAlt);
    define_key("\033[<", keyMouseSgr);
    // Terminals, and multiplexers between them and the reader, do not always
    // send what the terminfo entry says; these are the other common forms.
    for (const KeySequence& alternative : alternativeKeys) define_key(alternative.sequence, alternative.curses);
    SetUpColours();
    const char* mouseKey = tigetstr(const_cast<char*>("kmous"));
    mouse = mouseKey != nullptr && mouseKey != reinterpret_cast<char*>(-1);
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
    if (LINES < screenRows || COLS < screenColumns) {
      erase();
      mvaddnstr(0, 0, smallNotice, COLS);
      curs_set(0);
      shownShape = -1;
      refresh();
      fullRepaint = true;
      return;
    }
    const unsigned char* cells = ConsoleCells();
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

  bool Poll(int timeoutMs) override {
    if (!started) return false;
    wtimeout(stdscr, timeoutMs);
    wint_t character = 0;
    int kind = wget_wch(stdscr, &character);
    if (kind == ERR) return false;
    if (kind == KEY_CODE_YES) return TakeCode(static_cast<int>(character));
    return TakeCharacter(static_cast<char32_t>(character));
  }

  void Bell() override {
    if (started) beep();
  }

  bool MouseAvailable() override { return mouse; }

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
  int heldButtons = 0;
  MouseReport lastReport = {-1, -1, 0};
  unsigned char shown[screenBytes] = {};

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
        if (pair > 0 && pair < COLOR_PAIRS) init_pair(static_cast<short>(pair), pcToCurses[foreground], pcToCurses[background]);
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
    } else if (background != 0) {
      attributes |= A_REVERSE;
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
    int column = state.left + state.cursorColumn - 2;
    int row = state.top + state.cursorRow - 2;
    if (column > screenColumns - 1) column = screenColumns - 1;
    if (row > screenRows - 1) row = screenRows - 1;
    move(row, column);
  }

  bool TakeCode(int code) {
    if (code == KEY_RESIZE) {
      fullRepaint = true;
      clearok(curscr, TRUE);
      Present();
      return false;
    }
    if (code == keyMouseSgr || code == KEY_MOUSE) return TakeMouse();
    if (code == keyShiftEnter || code == keyShiftEnterAlt) {
      QueueKey({13, false, true});
      return true;
    }
    if (code == KEY_ENTER) {
      QueueKey({13, false, false});
      return true;
    }
    if (code == KEY_BACKSPACE) {
      QueueKey({8, false, false});
      return true;
    }
    for (const ScanCode& entry : scanCodes) {
      if (entry.curses == code) {
        QueueKey({entry.scan, true, false});
        return true;
      }
    }
    return false;
  }

  bool TakeCharacter(char32_t character) {
    switch (character) {
      case 3:
        RaiseBreak();
        return false;
      case 10:
      case 13:
        QueueKey({13, false, false});
        return true;
      case 127:
        QueueKey({8, false, false});
        return true;
      default:
        break;
    }
    int byte = UnicodeToCp437(character);
    if (byte <= 0) return false;
    QueueKey({byte, false, false});
    return true;
  }

  // Reads the rest of an SGR report, "b;x;y" then M (press, motion) or m
  // (release), and keeps the buttons held from the stream of reports.
  bool TakeMouse() {
    int fields[3] = {0, 0, 0};
    int field = 0;
    wtimeout(stdscr, 50);
    for (;;) {
      int c = wgetch(stdscr);
      if (c == ERR) return false;
      if (c >= '0' && c <= '9') {
        fields[field] = fields[field] * 10 + (c - '0');
        if (fields[field] > 100000) return false;
      } else if (c == ';') {
        if (++field > 2) return false;
      } else if (c == 'M' || c == 'm') {
        if (field != 2) return false;
        return MouseEvent(fields[0], fields[1] - 1, fields[2] - 1, c == 'M');
      } else {
        return false;
      }
    }
  }

  bool MouseEvent(int code, int column, int row, bool press) {
    if (code & (64 | 128)) return false;  // the wheel, and buttons beyond the third
    static constexpr int driverBit[] = {1, 4, 2, 0};
    int button = driverBit[code & 3];
    if (!(code & 32)) {
      if (press) {
        heldButtons |= button;
      } else {
        heldButtons &= ~button;
      }
    }
    MouseReport report = {column, row, heldButtons};
    if (report.column == lastReport.column && report.row == lastReport.row && report.buttons == lastReport.buttons)
      return false;
    lastReport = report;
    QueueMouse(report);
    return true;
  }
};

}  // namespace

std::unique_ptr<Presenter> CreateTerminalPresenter(std::string& message) {
  auto presenter = std::make_unique<TerminalPresenter>();
  if (!presenter->Start(message)) return nullptr;
  return presenter;
}
