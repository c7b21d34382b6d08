// SPDX-License-Identifier: GPL-3.0-or-later
// What can stop the neural engine, as a value: the kind for the callers and
// the tests, and the one line a user reads.
#pragma once

#include <string>

enum class FaultKind {
  none,
  missingFile,          // a file of the model folder is not there or cannot be read
  cutShort,             // a file ends before what its own header says it holds
  damaged,              // a file's content cannot be what it claims to be
  unknownArchitecture,  // the weights are not of a model this engine runs
  tokenizerMismatch,    // the SentencePiece models and the vocabulary do not belong together
  tooLong,              // a sentence the model cannot take even cut at its clause marks
  outOfMemory,
};

struct NeuralFault {
  FaultKind kind = FaultKind::none;
  std::string message;
  explicit operator bool() const { return kind != FaultKind::none; }
};

inline NeuralFault Fault(FaultKind kind, std::string message) { return {kind, std::move(message)}; }
