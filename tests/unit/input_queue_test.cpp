// SPDX-License-Identifier: GPL-3.0-or-later
// The input queues stay bounded however much arrives at once: a huge paste
// keeps its first keys and drops the rest, a flood of mouse reports keeps
// the latest ones.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

class InputQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPresenter(CreateHeadlessPresenter());
    ClearInputQueues();
  }
  void TearDown() override { ClearInputQueues(); }
};

TEST_F(InputQueueTest, APasteBeyondTheBoundKeepsItsFirstKeys) {
  const size_t pasted = 3 * maxQueuedEvents + 7;
  for (size_t i = 0; i < pasted; ++i) QueueKey({static_cast<int>('a' + i % 26)});
  size_t taken = 0;
  while (KeyWaiting()) {
    ASSERT_EQ(TakeKey().code, static_cast<int>('a' + taken % 26)) << "key " << taken;
    ++taken;
  }
  EXPECT_EQ(taken, maxQueuedEvents);
  // Room again once the keys are taken.
  QueueKey({'z'});
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(TakeKey().code, 'z');
}

TEST_F(InputQueueTest, AFloodOfMouseReportsKeepsTheLatest) {
  const int sent = static_cast<int>(2 * maxQueuedEvents);
  for (int i = 0; i < sent; ++i) QueueMouse({i % 80, i % 25, 0});
  SetMouseDriverPosition(0, 0);
  MouseReport first = ReadMouseDriver();
  EXPECT_EQ(first.column, static_cast<int>(maxQueuedEvents % 80)) << "the oldest kept is report " << maxQueuedEvents;
  SettleMouseDriver();
  MouseReport last = ReadMouseDriver();
  EXPECT_EQ(last.column, (sent - 1) % 80);
  EXPECT_EQ(last.row, (sent - 1) % 25);
}

}  // namespace
