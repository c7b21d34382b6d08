// SPDX-License-Identifier: GPL-3.0-or-later
// qvtool draft: from a plain UTF-8 story to an authoring source whose every
// word has a first translation, for its author to correct.
#include "draft.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "apertium.h"
#include "checked_output.h"
#include "freedict.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "source_json.h"

namespace {

// The letters of U+00C0 to U+017F without their marks, for the ones code page
// 437 lacks.
const char* const latinLetters[] = {
    "A", "A", "A",  "A", "A", "A", "AE", "C",  "E", "E", "E",  "E",  "I", "I", "I",  "I",  "D", "N",  "O",  "O",
    "O", "O", "O",  "x", "O", "U", "U",  "U",  "U", "Y", "Th", "ss", "a", "a", "a",  "a",  "a", "a",  "ae", "c",
    "e", "e", "e",  "e", "i", "i", "i",  "i",  "d", "n", "o",  "o",  "o", "o", "o",  "/",  "o", "u",  "u",  "u",
    "u", "y", "th", "y", "A", "a", "A",  "a",  "A", "a", "C",  "c",  "C", "c", "C",  "c",  "C", "c",  "D",  "d",
    "D", "d", "E",  "e", "E", "e", "E",  "e",  "E", "e", "E",  "e",  "G", "g", "G",  "g",  "G", "g",  "G",  "g",
    "H", "h", "H",  "h", "I", "i", "I",  "i",  "I", "i", "I",  "i",  "I", "i", "IJ", "ij", "J", "j",  "K",  "k",
    "k", "L", "l",  "L", "l", "L", "l",  "L",  "l", "L", "l",  "N",  "n", "N", "n",  "N",  "n", "'n", "N",  "n",
    "O", "o", "O",  "o", "O", "o", "OE", "oe", "R", "r", "R",  "r",  "R", "r", "S",  "s",  "S", "s",  "S",  "s",
    "S", "s", "T",  "t", "T", "t", "T",  "t",  "U", "u", "U",  "u",  "U", "u", "U",  "u",  "U", "u",  "U",  "u",
    "W", "w", "Y",  "y", "Y", "Z", "z",  "Z",  "z", "Z", "z",  "s"};
static_assert(sizeof latinLetters / sizeof latinLetters[0] == 0x180 - 0xC0);

// The nearest text code page 437 has for a character it lacks; blanks
// become " ".
std::string Nearest(char32_t c) {
  if (c >= 0xC0 && c < 0x180) return latinLetters[c - 0xC0];
  switch (c) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
    case 0x00B4:
      return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
      return "\"";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
      return "-";
    case 0x2026:
      return "...";
    case 0x2039:
      return "<";
    case 0x203A:
      return ">";
    case 0x2022:
    case 0x2023:
    case 0x2043:
      return "*";
    case 0x20AC:
      return "EUR";
    case 0x00A9:
      return "(c)";
    case 0x00AE:
      return "(R)";
    case 0x2122:
      return "(TM)";
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
    case 0x00AD:
      return "";
    default:
      break;
  }
  if (c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000) return " ";
  return "?";
}

std::string CharacterName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  std::string text;
  if (c >= 0x20) AppendUtf8(text, c);
  return text.empty() ? name : text + " (" + name + ")";
}

bool IsLetterOrDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000);
}
bool IsUpper(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
bool IsLower(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7); }

std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) points.push_back(DecodeUtf8(text, i));
  return points;
}

bool HasLetterOrDigit(const std::string& text) {
  for (char32_t c : CodePoints(text))
    if (IsLetterOrDigit(c)) return true;
  return false;
}

std::string LowerFirst(const std::string& text) {
  if (text.empty() || text == "I" || text.rfind("I ", 0) == 0) return text;
  size_t position = 0;
  char32_t first = DecodeUtf8(text, position);
  if (!IsUpper(first)) return text;
  std::string lower;
  AppendUtf8(lower, first + 0x20);
  return lower + text.substr(position);
}

// The word without what closes a sentence or clause after it (quotes,
// brackets), so that its last character is the mark, if any.
std::string WithoutClosers(const std::string& word) {
  std::vector<char32_t> points = CodePoints(word);
  while (!points.empty() && (points.back() == '"' || points.back() == '\'' || points.back() == ')' ||
                             points.back() == ']' || points.back() == 0xBB))
    points.pop_back();
  std::string text;
  for (char32_t c : points) AppendUtf8(text, c);
  return text;
}

bool IsAbbreviation(const std::string& word) {
  static const std::set<std::string> known = {"sr.",   "sra.", "srta.", "dr.",  "dra.", "ud.",  "uds.", "vd.",  "vds.",
                                              "d.",    "dña.", "sto.",  "sta.", "st.",  "mr.",  "mrs.", "ms.",  "mme.",
                                              "mlle.", "hr.",  "fr.",   "núm.", "pág.", "cap.", "av.",  "prof."};
  // What opens the word ("¿", "«", "(") is not part of it.
  std::vector<char32_t> points = CodePoints(word);
  while (!points.empty() && !IsLetterOrDigit(points.front())) points.erase(points.begin());
  std::string bare;
  for (char32_t c : points) AppendUtf8(bare, c);
  bool initial = points.size() == 2 && IsUpper(points[0]) && points[1] == '.';
  return initial || known.count(LowerCase(bare));
}

constexpr int maxWordCharacters = maxLineLength - paragraphIndent;

// Code page 437 text; a translation's characters that it lacks become the
// nearest ones, as the story's do.
std::string ToTitleText(const std::string& utf8) {
  std::string nearest;
  for (char32_t c : CodePoints(utf8)) {
    if (c == 0xFFFD || c < 0x20) continue;
    if (UnicodeToCp437(c) >= 0) {
      AppendUtf8(nearest, c);
    } else {
      nearest += Nearest(c);
    }
  }
  return Utf8ToCp437(nearest);
}

// The display lines of a paragraph's words, as one segment.
std::vector<LaidLine> LayOut(const std::vector<std::string>& words) {
  SegmentSource all;
  for (const std::string& word : words) {
    all.words.emplace_back();
    all.words.back().text = ToTitleText(word);
  }
  return LayOutParagraph({all});
}

// One English personal pronoun for the tags of Apertium's "prpers".
std::string Pronoun(const std::string& part) {
  bool object = PartHasTag(part, "obj");
  bool plural = PartHasTag(part, "pl");
  if (PartHasTag(part, "p1")) return plural ? (object ? "us" : "we") : (object ? "me" : "I");
  if (PartHasTag(part, "p2")) return "you";
  if (plural) return object ? "them" : "they";
  if (PartHasTag(part, "m")) return object ? "him" : "he";
  if (PartHasTag(part, "f")) return object ? "her" : "she";
  return "it";
}

bool IsVerb(const std::string& part) {
  for (const char* tag : {"vblex", "vbser", "vbhaver", "vbmod", "vaux", "vbdo"})
    if (PartHasTag(part, tag)) return true;
  return false;
}

// What Apertium says of one word or of the words of one multi-word unit.
struct Gloss {
  std::string translation, root;
  std::vector<std::pair<std::string, int>> pieces;  // the dictionary's words, and the inflection of each (-1 for none)
  bool infinitive = false;
  bool unknown = false;  // the analyser or the bilingual dictionary lacks it
  std::string lemma;     // for a FreeDict look-up
};

// The forms the English generator is asked for, once each, and its answers.
struct Inflections {
  std::vector<std::string> requests;
  std::unordered_map<std::string, int> index;
  std::vector<std::string> forms;  // empty where the generator had no form
};

int RequestForm(Inflections& inflections, const std::string& request) {
  auto [found, added] = inflections.index.emplace(request, static_cast<int>(inflections.requests.size()));
  if (added) inflections.requests.push_back(request);
  return found->second;
}

// The gloss's translation from its pieces, inflected where the generator could.
void FinishGloss(Gloss& gloss, const Inflections& inflections) {
  gloss.translation.clear();
  for (const auto& [word, request] : gloss.pieces) {
    const std::string& form = request >= 0 && static_cast<size_t>(request) < inflections.forms.size() &&
                                      !inflections.forms[static_cast<size_t>(request)].empty()
                                  ? inflections.forms[static_cast<size_t>(request)]
                                  : word;
    gloss.translation += (gloss.translation.empty() ? "" : " ") + form;
  }
}

// The gloss of one analysed unit from the bilingual dictionary's units for
// its parts; the forms it wants go into inflections.
Gloss GlossOf(const std::vector<const LexicalUnit*>& parts, const std::string& surface, Inflections& inflections) {
  Gloss gloss;
  for (size_t i = 0; i < parts.size(); ++i) {
    const LexicalUnit& unit = *parts[i];
    if (unit.readings.empty()) continue;
    const std::string& source = unit.readings[0];
    if (!source.empty() && source[0] == '*') {
      gloss.unknown = true;
      continue;
    }
    std::string lemma = PartLemma(source);
    bool proper = PartHasTag(source, "np");
    if (i == 0) {
      gloss.lemma = proper ? lemma : LowerFirst(lemma);
      // Roots of the words that inflect; an article's or a pronoun's would only be noise.
      bool inflects = IsVerb(source) || PartHasTag(source, "n") || PartHasTag(source, "adj");
      if (inflects && LowerCase(lemma) != LowerCase(surface)) gloss.root = gloss.lemma;
      gloss.infinitive = IsVerb(source) && !gloss.root.empty();
    }
    if (unit.readings.size() < 2) continue;
    const std::string& target = unit.readings[1];
    // The dictionary leaves the reflexive "se" untranslated.
    if (PartLemma(target).empty() && PartHasTag(source, "ref")) {
      gloss.pieces.emplace_back("oneself", -1);
      continue;
    }
    if (!target.empty() && target[0] == '@') {
      gloss.unknown = true;
      continue;
    }
    std::string word = PartLemma(target);
    if (word == "prpers" || word == "Prpers") {
      gloss.pieces.emplace_back(Pronoun(target), -1);
      continue;
    }
    if (word.empty()) continue;
    if (proper) {
      gloss.pieces.emplace_back(word, -1);
      continue;
    }
    Inflection inflection = EnglishInflection(LowerFirst(target), source);
    if (!inflection.phrase.empty()) {
      gloss.pieces.emplace_back(inflection.phrase, -1);
    } else {
      gloss.pieces.emplace_back(LowerFirst(word),
                                inflection.request.empty() ? -1 : RequestForm(inflections, inflection.request));
    }
  }
  return gloss;
}

// A unit of the analysis placed in its chunk's text, with its units of the
// bilingual dictionary.
struct PlacedUnit {
  size_t start = 0, end = 0;
  std::string surface;
  std::vector<const LexicalUnit*> parts;
};

// Places the analysed units of a chunk in its plain text and gives each its
// parts from the bilingual dictionary; false when the two do not line up.
bool PlaceUnits(const StreamChunk& analysis, const StreamChunk* lexicon, const std::string& text,
                std::vector<PlacedUnit>& placed) {
  placed.clear();
  size_t cursor = 0, next = 0;
  for (const LexicalUnit& unit : analysis.units) {
    PlacedUnit p;
    p.surface = unit.surface;
    size_t found = text.find(unit.surface, cursor);
    if (found == std::string::npos || unit.surface.empty()) return false;
    p.start = found;
    p.end = found + unit.surface.size();
    cursor = p.end;
    size_t count = unit.readings.empty() ? 1 : ReadingParts(unit.readings[0]).size();
    if (lexicon) {
      if (next + count > lexicon->units.size()) return false;
      for (size_t i = 0; i < count; ++i) p.parts.push_back(&lexicon->units[next++]);
    }
    placed.push_back(p);
  }
  return !lexicon || next == lexicon->units.size();
}

struct Language {
  const char* code;
  const char* name;
  const char* apertiumPackage;  // null where no Apertium pair translates into English
  const char* freedictPackage;
};
const Language languages[] = {
    {"spa", "Spanish", "apertium-eng-spa", "dict-freedict-spa-eng"},
    {"fra", "French", nullptr, "dict-freedict-fra-eng"},
    {"deu", "German", nullptr, "dict-freedict-deu-eng"},
    {"ita", "Italian", nullptr, "dict-freedict-ita-eng"},
    {"por", "Portuguese", nullptr, "dict-freedict-por-eng"},
};

struct DraftOptions {
  std::string pair = "spa-eng";
  std::string path;
  std::array<std::string, infoTextCount> info;
  bool split = false, timings = false;
};

void Warn(const std::string& message) { std::fprintf(stderr, "qvtool: %s\n", message.c_str()); }
int Refuse(const std::string& message, int status) {
  Warn(message);
  return status;
}

void PrintDraftUsage() {
  std::fputs(
      "Usage: qvtool draft [--pair spa-eng] [--title T] [--title2 T] [--author A] [--translator T]\n"
      "                    [--presenter P] [--split] [--timings] STORY.txt > STORY.json\n",
      stderr);
}

bool ReadDraftOptions(int argc, char** argv, DraftOptions& options) {
  static const char* const infoOptions[infoTextCount] = {"--title",  nullptr,        nullptr,      "--title2",
                                                         "--author", "--translator", "--presenter"};
  for (int i = 2; i < argc; ++i) {
    std::string argument = argv[i];
    bool known = false;
    if (argument == "--split" || argument == "--timings") {
      (argument == "--split" ? options.split : options.timings) = true;
      continue;
    }
    if (argument == "--pair" && i + 1 < argc) {
      options.pair = argv[++i];
      continue;
    }
    for (int n = 0; n < infoTextCount; ++n) {
      if (infoOptions[n] && argument == infoOptions[n] && i + 1 < argc) {
        options.info[static_cast<size_t>(n)] = argv[++i];
        known = true;
      }
    }
    if (known) continue;
    if (argument.rfind("--", 0) == 0 || !options.path.empty()) return false;
    options.path = argument;
  }
  return !options.path.empty();
}

// A paragraph's sentences as ranges of its words.
struct Sentence {
  size_t paragraph, first, end;
};

// The parts of a text too long for one Title: the paragraphs each begins with.
std::vector<size_t> TitleParts(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences) {
  std::vector<size_t> segmentsOf(paragraphs.size(), 0);
  for (const Sentence& s : sentences) ++segmentsOf[s.paragraph];
  std::vector<size_t> starts = {0};
  size_t lines = 0, segments = 0;
  // Some room for sentences that must be cut into clauses.
  const size_t segmentLimit = maxCount - maxCount / 16;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    size_t paragraphLines = LayOut(paragraphs[p].words).size();
    size_t extra = p > starts.back() ? 1 : 0;
    if (p > starts.back() &&
        (lines + extra + paragraphLines > maxDisplayLines || segments + segmentsOf[p] > segmentLimit)) {
      starts.push_back(p);
      lines = segments = 0;
      extra = 0;
    }
    lines += extra + paragraphLines;
    segments += segmentsOf[p];
  }
  return starts;
}

bool Fits(const SegmentSource& segment) {
  return !segment.words.empty() && segment.words.size() <= maxWordsPerSegment &&
         segment.sentence.size() <= maxSentenceLength &&
         EncodeSegmentRecord(segment, maxCount).find('\n') <= maxRecordHeaderLength;
}

std::string Trim(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\t' || c == '\x01') c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> SplitAtMarks(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == '\x01') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  for (std::string& piece : pieces) piece = Trim(piece);
  return pieces;
}

// Everything drafting needs to know about the pair and its dictionaries.
struct Translator {
  const Language* language = nullptr;
  bool withApertium = false;
  ApertiumPair pair;
  FreeDict dict;
  double apertiumSeconds = 0;
};

// The source language's entry, the pair's stages and the dictionary; the
// status to end with (2) and the message when something is not installed.
int SetUpTranslator(const std::string& pairName, Translator& translator, std::string& problem) {
  size_t dash = pairName.find('-');
  std::string from = pairName.substr(0, dash), to = dash == std::string::npos ? "" : pairName.substr(dash + 1);
  for (const Language& language : languages)
    if (from == language.code) translator.language = &language;
  if (!translator.language || to != "eng") {
    problem = "no dictionary for the pair " + pairName +
              ": drafting knows spa-eng, and fra-eng, deu-eng, ita-eng and por-eng with word translations only";
    return 2;
  }
  const Language& language = *translator.language;
  std::string dictPath = "/usr/share/dictd/freedict-" + from + "-eng";
  if (access((dictPath + ".index").c_str(), R_OK) != 0) {
    problem = std::string("the FreeDict dictionary ") + from + "-eng is not installed: install the Debian package " +
              language.freedictPackage;
    return 2;
  }
  if (!LoadFreeDict(dictPath, translator.dict, problem)) return 2;
  if (!language.apertiumPackage) return 0;
  std::string modePath = "/usr/share/apertium/modes/" + pairName + ".mode";
  std::vector<uint8_t> mode;
  if (access("/usr/bin/lt-proc", X_OK) != 0 || access("/usr/bin/apertium-tagger", X_OK) != 0) {
    problem =
        std::string("Apertium is not installed: install the Debian packages apertium and ") + language.apertiumPackage;
    return 2;
  }
  if (!ReadWholeFile(modePath, mode)) {
    problem =
        "the Apertium pair " + pairName + " is not installed: install the Debian package " + language.apertiumPackage;
    return 2;
  }
  if (!ParseModeFile(std::string(mode.begin(), mode.end()), translator.pair, problem)) {
    problem = modePath + ": " + problem;
    return 2;
  }
  translator.withApertium = true;
  return 0;
}

bool Run(Translator& translator, const std::vector<std::vector<std::string>>& commands, const std::string& input,
         std::string& output, std::string& problem) {
  auto start = std::chrono::steady_clock::now();
  bool ran = RunPipeline(commands, input, output, problem);
  translator.apertiumSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!ran) problem = "Apertium failed: " + problem;
  return ran;
}

// The drafted words of every sentence, with the phrases and notes they use.
struct Draft {
  std::vector<std::vector<WordSource>> sentenceWords;
  std::vector<std::string> translations;              // one a sentence, UTF-8
  std::vector<std::vector<std::string>> clauseTexts;  // the translation cut at the clauses, or empty
  std::vector<std::string> phrases;                   // code page 437
  int unknownNote = 0;
  int unknownWords = 0;
};

// The dictionary's translation of a word, tried as it stands and in small letters.
std::string FromFreeDict(const FreeDict& dict, const std::vector<std::string>& candidates) {
  for (const std::string& word : candidates) {
    if (word.empty()) continue;
    std::string found = LookUpFreeDict(dict, word);
    if (found.empty()) found = LookUpFreeDict(dict, LowerCase(word));
    if (!found.empty()) return found;
  }
  return "";
}

WordSource MakeWord(const std::string& text, const Gloss& gloss, Translator& translator, Draft& draft) {
  WordSource word;
  word.text = ToTitleText(text);
  std::string translation = gloss.translation;
  std::string bare = BareWord(text);
  if (translation.empty() && HasLetterOrDigit(bare)) translation = FromFreeDict(translator.dict, {bare, gloss.lemma});
  if (translation.empty() && gloss.unknown) {
    draft.unknownNote = 1;
    word.notes.push_back(draft.unknownNote);
    ++draft.unknownWords;
  }
  word.translation = ToTitleText(CutText(translation, maxTranslationLength));
  word.root = ToTitleText(gloss.root).substr(0, maxRootLength);
  word.infinitive = gloss.infinitive && !word.root.empty();
  return word;
}

int PhraseNumber(Draft& draft, const std::string& text) {
  std::string phrase = ToTitleText(text);
  auto found = std::find(draft.phrases.begin(), draft.phrases.end(), phrase);
  if (found != draft.phrases.end()) return static_cast<int>(found - draft.phrases.begin()) + 1;
  draft.phrases.push_back(phrase);
  return static_cast<int>(draft.phrases.size());
}

// Words and sentence translations from FreeDict alone.
void DraftFromFreeDict(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       Translator& translator, Draft& draft) {
  for (const Sentence& s : sentences) {
    std::vector<WordSource> words;
    for (size_t w = s.first; w < s.end; ++w) {
      const std::string& text = paragraphs[s.paragraph].words[w];
      Gloss gloss;
      gloss.unknown = HasLetterOrDigit(text);
      words.push_back(MakeWord(text, gloss, translator, draft));
    }
    draft.sentenceWords.push_back(words);
    draft.translations.emplace_back();
    draft.clauseTexts.emplace_back();
  }
}

// Asks the pair's generator for the forms, all in one run; a form it cannot
// make is left empty.
bool Inflect(Translator& translator, Inflections& inflections, std::string& problem) {
  const std::vector<std::string>* generator = nullptr;
  for (const std::vector<std::string>& command : translator.pair.generation)
    if (command[0] == "lt-proc" && std::find(command.begin(), command.end(), "-g") != command.end())
      generator = &command;
  if (!generator || inflections.requests.empty()) return true;
  std::string input, output;
  for (const std::string& request : inflections.requests) input += "^" + request + "$" + '\0';
  if (!Run(translator, {*generator}, input, output, problem)) return false;
  size_t start = 0;
  while (start < output.size() && inflections.forms.size() < inflections.requests.size()) {
    size_t end = std::min(output.find('\0', start), output.size());
    std::string form = output.substr(start, end - start);
    // "#" marks a form the generator does not have.
    inflections.forms.push_back(form.find_first_of("#*@\\") == std::string::npos ? Trim(form) : "");
    start = end + 1;
  }
  return true;
}

// The chunk of one sentence as the pipeline reads it, a superblank after
// each clause mark so that the translation can be cut there too.
std::string SentenceChunk(const std::vector<std::string>& words, size_t first, size_t end, std::string& plain) {
  std::string chunk;
  plain.clear();
  for (size_t w = first; w < end; ++w) {
    if (w > first) {
      chunk += EndsClause(words[w - 1]) ? "[] " : " ";
      plain += ' ';
    }
    chunk += EscapeStream(words[w]);
    plain += words[w];
  }
  // The tagger drops a sentence mark that ends its input; a blank after it keeps it.
  return chunk + " " + '\0';
}

bool DraftWithApertium(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       Translator& translator, Draft& draft, std::string& problem) {
  std::string input;
  std::vector<std::string> plains(sentences.size());
  for (size_t i = 0; i < sentences.size(); ++i)
    input += SentenceChunk(paragraphs[sentences[i].paragraph].words, sentences[i].first, sentences[i].end, plains[i]);
  // Every distinct word alone, for the words of a multi-word unit, which
  // the analysis of the sentence joins.
  std::vector<std::string> glossaryWords;
  std::unordered_map<std::string, size_t> glossaryIndex;
  for (const DraftParagraph& paragraph : paragraphs)
    for (const std::string& word : paragraph.words) {
      std::string bare = BareWord(word);
      if (!bare.empty() && glossaryIndex.emplace(bare, glossaryWords.size()).second) glossaryWords.push_back(bare);
    }
  for (const std::string& word : glossaryWords) input += EscapeStream(word) + " " + '\0';

  std::string analysed, looked, generated;
  if (!Run(translator, translator.pair.analysis, input, analysed, problem)) return false;
  if (!Run(translator, translator.pair.lexicon, WithoutSurfaces(analysed), looked, problem)) return false;
  // Only the sentences go on to be translated, not the glossary.
  size_t cut = 0;
  for (size_t n = 0; n < sentences.size() && cut != std::string::npos; ++n) {
    cut = looked.find('\0', cut);
    if (cut != std::string::npos) ++cut;
  }
  if (cut == std::string::npos) cut = looked.size();
  if (!Run(translator, translator.pair.generation, looked.substr(0, cut), generated, problem)) return false;

  std::vector<StreamChunk> analysis = ParseStream(analysed, true), lexicon = ParseStream(looked, false);
  std::vector<std::string> translated;
  size_t start = 0;
  while (start < generated.size()) {
    size_t end = generated.find('\0', start);
    if (end == std::string::npos) end = generated.size();
    translated.push_back(TranslationText(generated.substr(start, end - start)));
    start = end + 1;
  }
  auto chunkGloss = [&](size_t chunk, const std::string& text, std::vector<PlacedUnit>& placed) {
    const StreamChunk* lex = chunk < lexicon.size() ? &lexicon[chunk] : nullptr;
    if (chunk >= analysis.size() || !lex || !PlaceUnits(analysis[chunk], lex, text, placed)) placed.clear();
  };
  Inflections inflections;
  std::vector<Gloss> glossary(glossaryWords.size());
  for (size_t g = 0; g < glossaryWords.size(); ++g) {
    std::vector<PlacedUnit> placed;
    chunkGloss(sentences.size() + g, glossaryWords[g], placed);
    std::vector<const LexicalUnit*> parts;
    for (const PlacedUnit& unit : placed)
      if (HasLetterOrDigit(unit.surface)) parts.insert(parts.end(), unit.parts.begin(), unit.parts.end());
    if (placed.empty()) {
      glossary[g].unknown = true;
    } else {
      glossary[g] = GlossOf(parts, glossaryWords[g], inflections);
    }
  }

  // A word's gloss, and that of the multi-word unit it is part of.
  struct WordGlosses {
    Gloss own, unit;
    bool inUnit = false;
  };
  std::vector<std::vector<WordGlosses>> glosses(sentences.size());
  for (size_t i = 0; i < sentences.size(); ++i) {
    const Sentence& s = sentences[i];
    const std::vector<std::string>& words = paragraphs[s.paragraph].words;
    std::vector<PlacedUnit> placed;
    chunkGloss(i, plains[i], placed);
    size_t position = 0;
    for (size_t w = s.first; w < s.end; ++w) {
      size_t wordStart = position, wordEnd = position + words[w].size();
      position = wordEnd + 1;
      std::vector<const LexicalUnit*> parts;
      const PlacedUnit* multiword = nullptr;
      for (const PlacedUnit& unit : placed) {
        if (unit.end <= wordStart || unit.start >= wordEnd || !HasLetterOrDigit(unit.surface)) continue;
        if (unit.start < wordStart || unit.end > wordEnd) {
          multiword = &unit;
        } else {
          parts.insert(parts.end(), unit.parts.begin(), unit.parts.end());
        }
      }
      std::string bare = BareWord(words[w]);
      auto inGlossary = glossaryIndex.find(bare);
      WordGlosses word;
      if (multiword || placed.empty()) {
        if (inGlossary != glossaryIndex.end()) word.own = glossary[inGlossary->second];
      } else {
        word.own = GlossOf(parts, bare, inflections);
      }
      if (multiword) {
        word.unit = GlossOf(multiword->parts, multiword->surface, inflections);
        word.inUnit = true;
      }
      glosses[i].push_back(word);
    }
    std::string translation = i < translated.size() ? translated[i] : "";
    std::vector<std::string> clauses = SplitAtMarks(translation);
    size_t clauseCount = 1;
    for (size_t w = s.first; w + 1 < s.end; ++w) clauseCount += EndsClause(words[w]) ? 1 : 0;
    draft.translations.push_back(Trim(translation));
    draft.clauseTexts.push_back(clauses.size() == clauseCount ? clauses : std::vector<std::string>{});
  }

  if (!Inflect(translator, inflections, problem)) return false;
  for (size_t i = 0; i < sentences.size(); ++i) {
    std::vector<WordSource> drafted;
    for (size_t w = 0; w < glosses[i].size(); ++w) {
      WordGlosses& glossed = glosses[i][w];
      FinishGloss(glossed.own, inflections);
      WordSource word =
          MakeWord(paragraphs[sentences[i].paragraph].words[sentences[i].first + w], glossed.own, translator, draft);
      if (glossed.inUnit) {
        FinishGloss(glossed.unit, inflections);
        std::string phrase = glossed.unit.translation;
        if (glossed.unit.infinitive) phrase += " (" + glossed.unit.lemma + ")";
        if (!glossed.unit.translation.empty()) word.phrase = PhraseNumber(draft, CutText(phrase, 64));
      }
      drafted.push_back(word);
    }
    draft.sentenceWords.push_back(drafted);
  }
  return true;
}

// The source of one Title from the sentences of the paragraphs first to end.
TitleSource MakeSource(const DraftOptions& options, const Translator& translator, const Draft& draft,
                       const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       size_t first, size_t end) {
  TitleSource source;
  for (int i = 0; i < infoTextCount; ++i)
    source.info[static_cast<size_t>(i)] = ToTitleText(options.info[static_cast<size_t>(i)]);
  source.info[1] = ToTitleText(translator.language->name);
  source.info[2] = "English";
  source.phrases = draft.phrases;
  if (draft.unknownNote) source.notes.push_back("not in the dictionary\x14");
  for (size_t i = 0; i < sentences.size(); ++i) {
    const Sentence& s = sentences[i];
    if (s.paragraph < first || s.paragraph >= end) continue;
    if (source.paragraphs.size() < s.paragraph - first + 1) source.paragraphs.resize(s.paragraph - first + 1);
    std::vector<size_t> clauseEnds;
    for (size_t w = s.first; w < s.end; ++w)
      if (w + 1 == s.end || EndsClause(paragraphs[s.paragraph].words[w])) clauseEnds.push_back(w + 1 - s.first);
    std::vector<std::string> clauses;
    for (const std::string& clause : draft.clauseTexts[i]) clauses.push_back(ToTitleText(clause));
    for (const SegmentSource& segment :
         FitSentence(draft.sentenceWords[i], clauseEnds, ToTitleText(draft.translations[i]), clauses))
      source.paragraphs[s.paragraph - first].push_back(segment);
  }
  return source;
}

}  // namespace

bool NormaliseText(const std::string& utf8, std::string& text, std::vector<Replacement>& replacements, size_t& badLine,
                   size_t& badColumn) {
  text.clear();
  replacements.clear();
  size_t line = 1, lineStart = 0;
  std::map<char32_t, size_t> seen;
  // A byte-order mark at the start only says that the file is UTF-8.
  for (size_t i = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; i < utf8.size();) {
    size_t at = i;
    char32_t c = DecodeUtf8(utf8, i);
    if (c == 0xFFFD && utf8.compare(at, 3, "\xEF\xBF\xBD") != 0) {
      badLine = line;
      badColumn = CodePoints(utf8.substr(lineStart, at - lineStart)).size() + 1;
      return false;
    }
    if (c == '\n') {
      ++line;
      lineStart = i;
    }
    std::string replacement;
    if (c == '\n' || c == '\t' || c == ' ') {
      text += c == '\t' ? ' ' : static_cast<char>(c);
      continue;
    }
    if (c == '\r') {
      // A line ends with CR LF, or CR alone.
      if (i >= utf8.size() || utf8[i] != '\n') text += '\n';
      continue;
    }
    if (c < 0x20 || c == 0x7F) {
      replacement = " ";
    } else if (UnicodeToCp437(c) >= 0 && c != 0xA0) {
      AppendUtf8(text, c);
      continue;
    } else {
      replacement = Nearest(c);
    }
    text += replacement;
    auto [entry, added] = seen.emplace(c, replacements.size());
    if (added) replacements.push_back({CharacterName(c), replacement, 0});
    ++replacements[entry->second].count;
  }
  return true;
}

std::vector<DraftParagraph> CutParagraphs(const std::string& text, int& brokenWords) {
  std::vector<DraftParagraph> paragraphs;
  brokenWords = 0;
  size_t line = 1;
  bool open = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(start, end - start);
    if (row.find_first_not_of(' ') == std::string::npos) {
      open = false;
    } else {
      if (!open) paragraphs.emplace_back();
      open = true;
      size_t position = 0;
      while ((position = row.find_first_not_of(' ', position)) != std::string::npos) {
        size_t wordEnd = std::min(row.find(' ', position), row.size());
        std::vector<char32_t> points = CodePoints(row.substr(position, wordEnd - position));
        if (points.size() > maxWordCharacters) ++brokenWords;
        for (size_t piece = 0; piece < points.size(); piece += maxWordCharacters) {
          std::string word;
          for (size_t k = piece; k < std::min(points.size(), piece + maxWordCharacters); ++k)
            AppendUtf8(word, points[k]);
          paragraphs.back().words.push_back(word);
          paragraphs.back().lines.push_back(line);
        }
        position = wordEnd;
      }
    }
    ++line;
    start = end + 1;
  }
  return paragraphs;
}

int CutLongParagraphs(std::vector<DraftParagraph>& paragraphs) {
  // Some room for the blank lines between paragraphs and for layout
  // differences of the pieces.
  const size_t limit = maxDisplayLines - 64;
  int cut = 0;
  std::vector<DraftParagraph> result;
  for (DraftParagraph& paragraph : paragraphs) {
    std::vector<LaidLine> lines = LayOut(paragraph.words);
    if (lines.size() <= limit) {
      result.push_back(std::move(paragraph));
      continue;
    }
    ++cut;
    std::vector<size_t> ends = SentenceEnds(paragraph.words);
    size_t start = 0, line = 0, end = 0;
    while (start < paragraph.words.size()) {
      // The first word beyond the piece's lines, and the last sentence end before it.
      size_t wordLimit = line + limit < lines.size() ? lines[line + limit].word : paragraph.words.size();
      auto sentenceEnd = std::upper_bound(ends.begin(), ends.end(), wordLimit);
      end = sentenceEnd != ends.begin() && *(sentenceEnd - 1) > start ? *(sentenceEnd - 1) : wordLimit;
      DraftParagraph piece;
      piece.words.assign(paragraph.words.begin() + static_cast<long>(start),
                         paragraph.words.begin() + static_cast<long>(end));
      piece.lines.assign(paragraph.lines.begin() + static_cast<long>(start),
                         paragraph.lines.begin() + static_cast<long>(end));
      result.push_back(std::move(piece));
      start = end;
      while (line + 1 < lines.size() && lines[line + 1].word <= start) ++line;
    }
  }
  paragraphs = std::move(result);
  return cut;
}

std::string LowerCase(const std::string& text) {
  std::string lower;
  for (char32_t c : CodePoints(text)) AppendUtf8(lower, IsUpper(c) ? c + 0x20 : c);
  return lower;
}

std::string BareWord(const std::string& word) {
  std::vector<char32_t> points = CodePoints(word);
  size_t first = 0, last = points.size();
  while (first < last && !IsLetterOrDigit(points[first])) ++first;
  while (last > first && !IsLetterOrDigit(points[last - 1])) --last;
  std::string bare;
  for (size_t i = first; i < last; ++i) AppendUtf8(bare, points[i]);
  return bare;
}

bool EndsClause(const std::string& word) {
  std::string text = WithoutClosers(word);
  return !text.empty() && (text.back() == ',' || text.back() == ';' || text.back() == ':');
}

std::vector<size_t> SentenceEnds(const std::vector<std::string>& words) {
  std::vector<size_t> ends;
  for (size_t w = 0; w < words.size(); ++w) {
    if (w + 1 == words.size()) {
      ends.push_back(words.size());
      break;
    }
    std::string text = WithoutClosers(words[w]);
    if (text.empty() || (text.back() != '.' && text.back() != '!' && text.back() != '?') || IsAbbreviation(text))
      continue;
    // The next word begins a sentence unless its first letter is a small one
    // ("-preguntó" after a question in a dialogue).
    bool nextLower = false;
    for (char32_t c : CodePoints(words[w + 1])) {
      if (!IsLetterOrDigit(c)) continue;
      nextLower = IsLower(c);
      break;
    }
    if (!nextLower) ends.push_back(w + 1);
  }
  return ends;
}

std::string CutText(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t cut = text.rfind(' ', limit - 3);
  if (cut == std::string::npos || cut == 0) cut = limit - 3;
  // Never inside a UTF-8 character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

std::vector<SegmentSource> FitSentence(const std::vector<WordSource>& words, const std::vector<size_t>& clauseEnds,
                                       const std::string& translation,
                                       const std::vector<std::string>& clauseTranslations) {
  SegmentSource whole{translation, words};
  if (Fits(whole) || words.empty()) return {whole};
  bool aligned = clauseTranslations.size() == clauseEnds.size();
  auto slice = [&](size_t first, size_t end) {
    return SegmentSource{
        "", std::vector<WordSource>(words.begin() + static_cast<long>(first), words.begin() + static_cast<long>(end))};
  };
  std::vector<SegmentSource> segments;
  size_t clause = 0, first = 0;
  while (clause < clauseEnds.size()) {
    // The longest run of whole clauses from here that fits.
    SegmentSource run;
    size_t last = clause;
    for (size_t c = clause; c < clauseEnds.size(); ++c) {
      SegmentSource candidate = slice(first, clauseEnds[c]);
      if (aligned)
        for (size_t k = clause; k <= c; ++k) candidate.sentence += (k > clause ? " " : "") + clauseTranslations[k];
      if (!Fits(candidate)) break;
      run = candidate;
      last = c + 1;
    }
    if (!run.words.empty()) {
      segments.push_back(run);
      first = clauseEnds[last - 1];
      clause = last;
      continue;
    }
    // A clause too long on its own: as many words as fit, then the rest.
    size_t end = first + 1;
    while (end < clauseEnds[clause] && Fits(slice(first, end + 1))) ++end;
    SegmentSource part = slice(first, end);
    size_t clauseStart = clause == 0 ? 0 : clauseEnds[clause - 1];
    if (aligned && first == clauseStart) part.sentence = CutText(clauseTranslations[clause], maxSentenceLength);
    segments.push_back(part);
    first = end;
    if (first == clauseEnds[clause]) ++clause;
  }
  if (!aligned && !segments.empty()) segments[0].sentence = CutText(translation, maxSentenceLength);
  return segments;
}

int DraftCommand(int argc, char** argv) {
  auto began = std::chrono::steady_clock::now();
  DraftOptions options;
  if (!ReadDraftOptions(argc, argv, options)) return PrintDraftUsage(), 2;
  const std::string& path = options.path;
  for (int i = 0; i < infoTextCount; ++i) {
    int dropped = 0;
    std::string text = Utf8ToCp437(options.info[static_cast<size_t>(i)], &dropped);
    if (dropped || text.size() > static_cast<size_t>(infoTextLimits[static_cast<size_t>(i)]))
      return Refuse("the information text \"" + options.info[static_cast<size_t>(i)] + "\" is longer than " +
                        std::to_string(infoTextLimits[static_cast<size_t>(i)]) +
                        " characters or holds characters code page 437 lacks",
                    2);
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return Refuse("cannot read " + path, 1);
  std::string text;
  std::vector<Replacement> replacements;
  size_t badLine = 0, badColumn = 0;
  if (!NormaliseText(std::string(bytes.begin(), bytes.end()), text, replacements, badLine, badColumn))
    return Refuse(path + ": line " + std::to_string(badLine) + ", column " + std::to_string(badColumn) +
                      ": not UTF-8 text; save the story as UTF-8",
                  1);
  if (!replacements.empty()) {
    std::string list;
    for (const Replacement& r : replacements)
      list += (list.empty() ? "" : ", ") + r.from + " -> " +
              (r.to.empty()  ? "nothing"
               : r.to == " " ? "a blank"
                             : r.to) +
              " (" + std::to_string(r.count) + (r.count == 1 ? " time)" : " times)");
    Warn(path + ": replaced characters that the reader's screen cannot show: " + list);
  }
  int brokenWords = 0;
  std::vector<DraftParagraph> paragraphs = CutParagraphs(text, brokenWords);
  if (paragraphs.empty()) return Refuse(path + ": the text is empty", 1);
  if (brokenWords)
    Warn(path + ": " + std::to_string(brokenWords) + (brokenWords == 1 ? " word" : " words") + " longer than " +
         std::to_string(maxWordCharacters) + " characters " + (brokenWords == 1 ? "was" : "were") +
         " broken into pieces");
  if (int cut = CutLongParagraphs(paragraphs))
    Warn(path + ": " + std::to_string(cut) + (cut == 1 ? " paragraph is" : " paragraphs are") +
         " longer than one Title holds and " + (cut == 1 ? "was" : "were") + " cut at sentence ends");
  std::vector<Sentence> sentences;
  bool marked = false;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    size_t first = 0;
    for (size_t end : SentenceEnds(paragraphs[p].words)) {
      sentences.push_back({p, first, end});
      first = end;
    }
    for (const std::string& word : paragraphs[p].words) {
      std::string bare = WithoutClosers(word);
      marked = marked || (!bare.empty() && std::strchr(".!?", bare.back()));
    }
  }
  if (!marked) Warn(path + ": the text has no sentence marks; every paragraph is taken as one sentence");
  std::vector<size_t> parts = TitleParts(paragraphs, sentences);
  if (parts.size() > 1 && !options.split) {
    std::string where;
    for (size_t i = 1; i < parts.size(); ++i)
      where += (i > 1 ? ", " : "") + std::to_string(paragraphs[parts[i]].lines[0]);
    return Refuse(path + ": the text is more than one Title holds (" + std::to_string(maxDisplayLines) +
                      " screen lines, " + std::to_string(maxCount) + " segments); split it into " +
                      std::to_string(parts.size()) + " parts, before lines " + where +
                      ", or give --split to write the parts as files",
                  1);
  }

  Translator translator;
  std::string problem;
  if (int status = SetUpTranslator(options.pair, translator, problem)) return Refuse(problem, status);
  if (!translator.withApertium)
    Warn(std::string("no Apertium pair translates ") + translator.language->name +
         " into English: the draft has word translations from FreeDict only and no sentence translations");
  Draft draft;
  if (translator.withApertium) {
    if (!DraftWithApertium(paragraphs, sentences, translator, draft, problem)) return Refuse(problem, 1);
  } else {
    DraftFromFreeDict(paragraphs, sentences, translator, draft);
  }
  if (draft.unknownWords)
    Warn(path + ": " + std::to_string(draft.unknownWords) + (draft.unknownWords == 1 ? " word is" : " words are") +
         " not in the dictionary (note 1 says so)");
  if (options.info[0].empty()) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    options.info[0] = CutText(name.substr(0, name.rfind('.')), infoTextLimits[0]);
  }

  std::string stem = path.substr(path.find_last_of('/') + 1);
  stem = stem.substr(0, stem.rfind('.'));
  parts.push_back(paragraphs.size());
  for (size_t part = 0; part + 1 < parts.size(); ++part) {
    TitleSource source = MakeSource(options, translator, draft, paragraphs, sentences, parts[part], parts[part + 1]);
    TitleImage image;
    if (!BuildTitleImage(source, image, problem)) return Refuse(path + ": the draft would not build: " + problem, 1);
    std::string json = SourceToJson(source);
    if (!options.split) {
      if (PrintResult(json) != 0) return 1;
      continue;
    }
    std::string name = stem + "-" + std::to_string(part + 1) + ".json";
    if (!WriteFileAtomically(name, std::vector<uint8_t>(json.begin(), json.end())))
      return Refuse("cannot write " + name, 1);
    Warn("wrote " + name + " from line " + std::to_string(paragraphs[parts[part]].lines[0]) + " of " + path);
  }
  if (options.timings) {
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(stderr, "qvtool: timings: total %.3f s, Apertium %.3f s, own work %.3f s\n", total,
                 translator.apertiumSeconds, total - translator.apertiumSeconds);
  }
  return 0;
}
