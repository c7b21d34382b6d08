// Console grid semantics.
#include <gtest/gtest.h>

#include "platform/console.h"

TEST(Console, Placeholder) { ResetConsole(); EXPECT_EQ(CellCharacter(1, 1), ' '); }
