// SPDX-License-Identifier: GPL-3.0-or-later
// The weights of a model as PyTorch saves them (pytorch_model.bin), where a
// model of the hub has no safetensors file: a zip archive, its members
// stored, not compressed, holding a pickle of the tensors (data.pkl) and
// each storage's bytes (data/KEY). The pickle is read by a small machine
// that knows only what a saved dictionary of tensors uses, and runs no
// code; the storages are used in place in the mapped file.
#pragma once

#include <string>

#include "safetensors.h"

NeuralFault ReadPytorchCheckpoint(const std::string& path, WeightFile& file);
