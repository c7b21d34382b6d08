// SPDX-License-Identifier: GPL-3.0-or-later
// A terminating signal that arrives while a Title loads ends the program
// between two blocks, not once the load is over.
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>

#include "title_support.h"

namespace {

// Says on standard error, when restored, whether the load had finished.
class LoadWitness : public Presenter {
 public:
  void Present() override {}
  bool Poll(int timeoutMs) override { return inner->Poll(timeoutMs); }
  void Bell() override {}
  bool MouseAvailable() override { return false; }
  void Restore() override {
    bool over = false;
    for (int row = 1; row <= screenRows; ++row) over |= ScreenText(row).find("Press any key") != std::string::npos;
    std::string note = over ? "restored after the load\n" : "restored during the load\n";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, note.data(), note.size());
  }
  std::unique_ptr<Presenter> inner = CreateHeadlessPresenter();
};

class LoadSignalDeathTest : public TitleTest {};

TEST_F(LoadSignalDeathTest, ASignalEndsTheLoadAtTheNextBlock) {
  TitleSource source = SmallTitleSource();
  source.linesPerBlock = 1;
  PrepareTitle(folder, "GATO.QV1", source);
  for (int signal : {SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          InstallPresenter(std::make_unique<LoadWitness>());
          InstallSignalHandlers();
          SetHeadlessExhaustedHandler([] { _exit(3); });
          std::raise(signal);
          LoadTitle();
          _exit(4);
        },
        testing::KilledBySignal(signal), "^restored during the load\n$");
  }
}

}  // namespace
