// SPDX-License-Identifier: GPL-3.0-or-later
// The "Reset Colors" scheme choice, drawn in fixed attributes so that it can
// be read whatever the scheme, and the customising screen.
#include "dialogs/colors.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/module_reset.h"
#include "console/screen.h"
#include "platform/platform.h"
#include "console/edit_field.h"
#include "console/input.h"
#include "console/settings.h"

namespace {

// Plain light grey on black, and black on light grey.
constexpr int plainAttribute = 7;
constexpr int inverseAttribute = 112;

// Each entry of texts has the index of the settings text it replaces. A null entry leaves that
// text as it is, and the others must be three digits, because the copy takes four bytes with the
// NUL.
struct Scheme {
  const char* name;
  const char* texts[attributeTextCount];  // the background text is not part of a scheme
};

// The order is the order of the number keys: '1' picks the first entry. The drawing loop and the
// key test both count on four schemes, so a change in number has to reach them too.
const Scheme schemes[] = {
    {"1.  Monochrome Display", {"003", nullptr, "112", "007", "112", "001"}},
    {"2.  Color Display Choice A", {"027", nullptr, "062", "031", "079", "126"}},
    {"3.  Color Display Choice B", {"049", nullptr, "030", "063", "031", "031"}},
    {"4.  Color Display Choice C", {"006", nullptr, "028", "007", "120", "014"}},
};

// Clear while a customising screen opened from the choice is running, so
// that its own F3 does not offer that screen again.
int customAllowed = 1;

// The row serves both the label and its edit field; text is the index into the settings' attribute
// texts.
struct Part {
  const char* label;
  int row;
  int text;
};

// Tab walks the parts in this order, which runs down the screen.
const Part parts[] = {
    {"BORDER LINES", 12, borderLinesText},
    {"PRIMARY HIGHLIGHT", 14, primaryHighlightText},
    {"REGULAR TEXT", 16, regularTextText},
    {"TITLE BARS", 18, titleBarsText},
    {"SECONDARY HIGHLIGHT", 20, secondaryHighlightText},
};
constexpr int partCount = sizeof parts / sizeof parts[0];
constexpr int partColumn = 50;

const char* const explanation[] = {
    "  Listed below are five different parts of the display you can customize",
    "  for color or highlighting. Move to the part you want to change using the",
    "  \"Tab\" and Shft-Tab keys. Then use the up- and down-arrow keys to change",
    "  that part's \"Display Attribute Number\". You can see the effect of the",
    "  change by looking at the sample screen on the left. The same number can",
    "  result in different effects on different systems. When all five parts are",
    "  as you want them, press the \"F4\" function key to save the changes, or",
    "  press the \"Esc\" key to keep the attributes as they were.",
};

void WriteAt(int column, int row, const char* text) {
  GotoXY(column, row);
  WriteText(text);
}

void DrawSchemeChoice() {
  int titleBars = displayAttributes.titleBars;
  // The title bar attribute is plain only while the box is drawn and is then put back, so drawing
  // the choice leaves the scheme in force unchanged.
  displayAttributes.titleBars = plainAttribute;
  SetAttribute(plainAttribute);
  ClearRectangle({10, 3, 70, 12});
  DrawBox({10, 3, 70, 12}, inverseAttribute, "Reset Colors");
  displayAttributes.titleBars = titleBars;
  SetAttribute(plainAttribute);
  for (int i = 0; i < 4; ++i) WriteAt(28, 5 + i, schemes[i].name);
  // Shown under the same condition that lets WaitForSchemeKey accept '5'; the two must agree.
  if (customAllowed) WriteAt(28, 9, "5.  Full Custom Color");
  WriteAt(14, 11, "Press a Number Key to Choose a Display Color Scheme.");
}

// Esc or the number of a choice on offer; every other event is ignored.
int WaitForSchemeKey() {
  HideCursor();
  for (;;) {
    ReadInput();
    int code = inputEvent.keyCode;
    if (inputEvent.keyKind != KeyKind::plain || inputEvent.buttons != ClickButtons::none) continue;
    if (code == 27 || (code >= '1' && code <= '4') || (code == '5' && customAllowed)) break;
  }
  SetNormalCursor();
  return inputEvent.keyCode;
}

std::string PartText(int part) {
  const char* text = settings.attributeText.text[parts[part].text];
  // The length is bounded by the field, so a text that fills it without a NUL is not read past its
  // end.
  return std::string(text, strnlen(text, sizeof settings.attributeText.text[0]));
}

void StorePartText(int part, const std::string& text) {
  char* stored = settings.attributeText.text[parts[part].text];
  // Clearing first removes old digits: "7" stored over "112" would otherwise read "712".
  std::memset(stored, 0, sizeof settings.attributeText.text[0]);
  std::memcpy(stored, text.data(), std::min<size_t>(text.size(), 3));
}

void DrawCustomizeScreen() {
  SetNormalCursor();
  SetAttribute(plainAttribute);
  ClearWindow();
  SetAttribute(inverseAttribute);
  CentreText(1, "CUSTOMIZE COLORS/PATTERNS");
  WriteAt(1, 25, "F3=Reset   F4=Save Changes and Exit   Esc=Exit Without Saving Changes");
  RecolourRow(25, inverseAttribute);
  SetAttribute(plainAttribute);
  // The eight lines fill rows 3 to 10, which keeps them above the first part at row 12.
  GotoXY(1, 3);
  for (const char* line : explanation) {
    WriteText(line);
    WriteText("\r\n");
  }
  for (int part = 0; part < partCount; ++part) {
    WriteAt(29, parts[part].row, parts[part].label);
    WriteLiteral(partColumn, parts[part].row, PartText(part));
  }
}

// The sample screen in the attributes the texts give now; the background and
// the border lines in force follow it until the screen is left.
void DrawSample() {
  const AttributeText& texts = settings.attributeText;
  // The background is the attribute divided by 16: "031" gives 1. It is set before the rectangle
  // is cleared, so that the sample is cleared in the new background.
  displayAttributes.regularBackground = AttributeValue(texts, regularTextText) / 16;
  SetBackground(displayAttributes.regularBackground);
  ClearRectangle({1, 14, 22, 19});
  displayAttributes.borderLines = AttributeValue(texts, borderLinesText);
  DrawBox({1, 14, 22, 19}, displayAttributes.borderLines, nullptr);
  SetAttribute(AttributeValue(texts, titleBarsText));
  WriteAt(7, 14, "TITLE BARS");
  SetAttribute(AttributeValue(texts, primaryHighlightText));
  WriteAt(3, 15, "PRIMARY HIGHLIGHT");
  SetAttribute(AttributeValue(texts, regularTextText));
  WriteAt(3, 16, "REGULAR TEXT");
  SetAttribute(AttributeValue(texts, secondaryHighlightText));
  WriteAt(3, 17, "SECONDARY HIGHLIGHT");
  SetAttribute(plainAttribute);
}

// Up and Down step the part's number, wrapping between 0 and 255; a number
// above 255 steps up to 0.
void StepPart(int part, int direction) {
  // Down from a number above 255 takes one off, so 300 becomes 299.
  int value = LeadingNumber(PartText(part));
  if (direction > 0) {
    value = value >= 255 ? 0 : value + 1;
  } else {
    value = value <= 0 ? 255 : value - 1;
  }
  SetAttributeText(settings.attributeText, parts[part].text, value);
}

}  // namespace

void ResetColorsState() { customAllowed = 1; }
QV_RESET_ENTRY constexpr ModuleReset colorsReset{4, ResetColorsState};

bool ChooseColorScheme() {
  bool polling = mousePolling;
  mousePolling = false;
  bool goOn = true;
  for (;;) {
    DrawSchemeChoice();
    int key = WaitForSchemeKey();
    if (key == 27) {
      goOn = !NoSchemeChosen(settings.attributeText);
      break;
    }
    if (key != '5') {
      const Scheme& scheme = schemes[key - '1'];
      for (int i = 0; i < attributeTextCount; ++i) {
        if (scheme.texts[i]) std::memcpy(settings.attributeText.text[i], scheme.texts[i], 4);
      }
      break;
    }
    customAllowed = 0;
    goOn = CustomizeColors();
    customAllowed = 1;
    // Left with Esc before any scheme existed: the choice is offered again.
    if (!goOn || !NoSchemeChosen(settings.attributeText)) break;
  }
  mousePolling = polling;
  return goOn;
}

bool ResetColors() {
  if (!ChooseColorScheme()) return false;
  // The chosen texts go into force before the texts are written from the attributes; the other way
  // round, the old attributes would replace the choice.
  PutTextsInForce();
  WriteTextsFromAttributes();
  WriteSettings();
  return true;
}

bool CustomizeColors() {
  const AttributeText openingTexts = settings.attributeText;
  const DisplayAttributes openingAttributes = displayAttributes;
  int part = 0;
  DrawCustomizeScreen();
  for (;;) {
    DrawSample();
    std::string text = PartText(part);
    EditField(text, parts[part].row, partColumn, 3, {.exitOnF3 = true, .exitOnF4 = true});
    StorePartText(part, text);
    int code = inputEvent.keyCode;
    KeyKind kind = inputEvent.keyKind;
    if (kind == KeyKind::extended && code == scanF3) {
      if (!ChooseColorScheme()) return false;
      DrawCustomizeScreen();
    } else if (kind == KeyKind::extended && code == scanF4 && !TextsReadable(settings.attributeText)) {
      // Texts that would draw a part in its own background (an emptied
      // field is 0, black on black) would leave nothing on the screen to
      // read for the rest of the run: they are not taken.
      Beep();
    } else if (kind == KeyKind::extended && code == scanF4) {
      PutTextsInForce();
      WriteSettings();
      SelectRegularText();
      return true;
    } else if (kind == KeyKind::plain && code == 27) {
      settings.attributeText = openingTexts;
      displayAttributes = openingAttributes;
      SelectRegularText();
      return true;
    } else if (kind == KeyKind::extended && (code == scanDown || code == scanUp)) {
      StepPart(part, code == scanUp ? 1 : -1);
    } else if ((kind == KeyKind::plain && (code == '\t' || code == 13))) {
      part = (part + 1) % partCount;
    } else if (kind == KeyKind::extended && code == scanShiftTab) {
      part = (part + partCount - 1) % partCount;
    }
  }
}
