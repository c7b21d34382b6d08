// SPDX-License-Identifier: GPL-3.0-or-later
// The styles of a terminal without colour.
#include "platform/monochrome.h"
#include "platform/module_reset.h"

namespace {

MonochromeRoles (*roleSource)() = nullptr;

}  // namespace

MonochromeStyle StyleOfAttribute(unsigned char attribute, const MonochromeRoles& roles) {
  // The blink bit is shown on its own.
  unsigned char colours = attribute & 0x7F;
  const struct {
    unsigned char attribute;
    MonochromeStyle style;
  } table[] = {
      {roles.primaryHighlight, MonochromeStyle::reverse},     {roles.titleBars, MonochromeStyle::bold},
      {roles.secondaryHighlight, MonochromeStyle::underline}, {roles.borderLines, MonochromeStyle::dim},
      {roles.regularText, MonochromeStyle::normal},
  };
  for (const auto& role : table)
    if ((role.attribute & 0x7F) == colours) return role.style;
  // Regular text's own background marks nothing, as in colour (the blanks
  // of a box cleared in it with another foreground look as regular text).
  int background = colours >> 4;
  if (background != 0 && background != (roles.regularText & 0x70) >> 4) return MonochromeStyle::reverse;
  return colours & 0x08 ? MonochromeStyle::bold : MonochromeStyle::normal;
}

void SetMonochromeRoleSource(MonochromeRoles (*source)()) { roleSource = source; }

// The source is asked on each call and nothing is cached.
MonochromeRoles CurrentMonochromeRoles() { return roleSource ? roleSource() : MonochromeRoles{}; }

void ResetMonochromeState() { roleSource = nullptr; }
QV_RESET_ENTRY constexpr ModuleReset monochromeReset{0, ResetMonochromeState};
