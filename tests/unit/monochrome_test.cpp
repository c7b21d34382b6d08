// SPDX-License-Identifier: GPL-3.0-or-later
// A terminal without colour: in every preset scheme the five display
// attributes keep styles of their own wherever their bytes differ, and the
// bytes of no role fall back on what their colours suggest.
#include <gtest/gtest.h>

#include <set>

#include "platform/monochrome.h"

TEST(Monochrome, EachSchemesRolesKeepStylesOfTheirOwn) {
  struct Case {
    const char* name;
    MonochromeRoles roles;  // primary, title bars, secondary, border, regular
  } cases[] = {
      {"1 monochrome", {112, 112, 1, 3, 7}},
      {"2 colour A", {62, 79, 126, 27, 31}},
      {"3 colour B", {30, 31, 31, 49, 63}},
      {"4 colour C", {28, 120, 14, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MonochromeRoles& r = c.roles;
    EXPECT_EQ(StyleOfAttribute(r.primaryHighlight, r), MonochromeStyle::reverse);
    EXPECT_EQ(StyleOfAttribute(r.regularText, r), MonochromeStyle::normal);
    EXPECT_EQ(StyleOfAttribute(r.primaryHighlight | 0x80, r), MonochromeStyle::reverse) << "blink aside";
    std::set<unsigned char> bytes = {r.primaryHighlight, r.titleBars, r.secondaryHighlight, r.borderLines,
                                     r.regularText};
    std::set<MonochromeStyle> styles;
    for (unsigned char b : bytes) styles.insert(StyleOfAttribute(b, r));
    EXPECT_EQ(styles.size(), bytes.size()) << "two different attributes look alike";
  }
  MonochromeRoles two = cases[1].roles;
  EXPECT_EQ(StyleOfAttribute(two.titleBars, two), MonochromeStyle::bold);
  EXPECT_EQ(StyleOfAttribute(two.secondaryHighlight, two), MonochromeStyle::underline);
  EXPECT_EQ(StyleOfAttribute(two.borderLines, two), MonochromeStyle::dim);
}

TEST(Monochrome, OtherBytesFollowTheirColours) {
  MonochromeRoles roles;
  struct Case {
    unsigned char attribute;
    MonochromeStyle style;
  } cases[] = {{0x07, MonochromeStyle::normal},  {0x0F, MonochromeStyle::bold}, {0x40, MonochromeStyle::reverse},
               {0x1E, MonochromeStyle::reverse}, {0x8F, MonochromeStyle::bold}, {0x00, MonochromeStyle::normal}};
  for (const Case& c : cases) EXPECT_EQ(StyleOfAttribute(c.attribute, roles), c.style) << int{c.attribute};
  // On regular text's own background, a byte of no role marks nothing by
  // its background: the sample box of the colour screen, cleared on it in
  // light grey, looks as the reading screen's boxes do.
  MonochromeRoles cyan = {30, 31, 31, 49, 63};
  const Case onCyan[] = {{0x37, MonochromeStyle::normal},
                         {0x3E, MonochromeStyle::bold},
                         {0x17, MonochromeStyle::reverse},
                         {0x07, MonochromeStyle::normal}};
  for (const Case& c : onCyan) EXPECT_EQ(StyleOfAttribute(c.attribute, cyan), c.style) << int{c.attribute};
}
