// SPDX-License-Identifier: GPL-3.0-or-later
// Which engine translates a draft's sentences: Apertium's pipelines, or the
// neural engine's program (qvtool-neural, beside qvtool) with a Marian
// model, from the hub's cache by the pair's model name or from a folder the
// user gives.
#pragma once

#include <string>

#include "draft_pair.h"

enum class DraftEngine { apertium, neural };

// Reads "apertium" or "neural"; false for another name.
bool ParseDraftEngine(const std::string& name, DraftEngine& engine);

// Sets the translator up for the neural engine, with the model of folder or,
// where that is empty, the pair's model in the hub's cache: 0, or the
// status to end with and the message (naming the command that fetches a
// model that is not there).
int SetUpNeuralEngine(const std::string& folder, Translator& translator, std::string& problem);

// The line of --list-pairs that names a pair's engines and whether its
// model is there.
std::string EnginesOfPair(const LanguagePair& pair);
