// SPDX-License-Identifier: GPL-3.0-or-later
// The Apertium machine-translation pipeline of a language pair, run as
// separate processes over a whole text at once, and its stream format.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

// One lexical unit of the stream: "^surface/lemma<tag>...+lemma<tag>...$".
// Texts are unescaped UTF-8.
struct LexicalUnit {
  std::string surface;                // only where the stage shows it (the tagger with -p)
  std::vector<std::string> readings;  // one after the tagger; source then targets after the bilingual dictionary
};

// A chunk of the stream (the text between two NUL flush marks): its lexical
// units in order.
struct StreamChunk {
  std::vector<LexicalUnit> units;
};

// Text as the stream carries it: the characters the format reserves behind a backslash.
std::string EscapeStream(const std::string& text);
std::string UnescapeStream(std::string_view text);
// Splits an output at NUL marks and each chunk into its units; surfaces are
// read when withSurface is set. The empty chunks after the last flush mark
// (each stage adds one) are left out.
std::vector<StreamChunk> ParseStream(const std::string& output, bool withSurface);
// A reading's parts as "lemma<tags>" pieces (split at the "+" that joins words).
std::vector<std::string> ReadingParts(const std::string& reading);
// The lemma of a part (before its first tag, "#" parts joined with a blank)
// and whether it carries the tag.
std::string PartLemma(const std::string& part);
bool PartHasTag(std::string_view part, std::string_view tag);
// How to give an English word from the bilingual dictionary the form of its
// source word: a unit for the English generator ("sleep<vblex><pri><p3><sg>"
// for "duerme"), a phrase where English needs a helper verb ("will sleep"),
// or neither where the dictionary's form is already right.
struct Inflection {
  std::string request, phrase;
};
Inflection EnglishInflection(const std::string& target, const std::string& source);
// The chunks of an output between its flush marks, the empty ones between
// marks included.
std::vector<std::string> SplitAtFlushes(const std::string& output);
// A stream without its surface forms: what the tagger would have written without -p.
std::string WithoutSurfaces(const std::string& stream);
// The text of a generated translation chunk, superblanks replaced by "\x01"
// (a joining one, "[~]", left out) and the translator's marks left out; source is the chunk's text before
// translation, whose own "*", "#" and "@" stay.
std::string TranslationText(const std::string& chunk, const std::string& source);

// The stages of a pair: the analyser and tagger, the bilingual dictionary
// with lexical selection, and the transfer and generation after it.
struct ApertiumPair {
  std::vector<std::vector<std::string>> analysis, lexicon, generation;
};
// Reads a pair's .mode file (a pipeline of commands with quoted arguments)
// into its stages, every command in null-flush mode; false with the reason.
bool ParseModeFile(const std::string& mode, ApertiumPair& pair, std::string& problem);
// True when the program is one the pipeline can start: found on PATH as a
// program run without a folder is.
bool FindProgram(const std::string& program);
// Runs a pipeline of commands (no shell) with input on its standard input;
// false with the reason when a command cannot start or fails. chunksOut,
// where given, counts the flush marks of the output as they come.
bool RunPipeline(const std::vector<std::vector<std::string>>& commands, const std::string& input, std::string& output,
                 std::string& problem, std::atomic<size_t>* chunksOut = nullptr);
