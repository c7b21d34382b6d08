// SPDX-License-Identifier: GPL-3.0-or-later
// Laying out an authored Title into lines and records, and reading it back.
#include "title/title_source.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>

#include "platform/cp437.h"
#include "platform/files.h"
#include "title/text_access.h"

namespace {

// Turns an authored source into the image a writer can store, and an image back into a source.
// Building checks texts and words first, then encodes each segment's word data into a record and
// wraps the words themselves into display lines. A record therefore holds no word text, and
// recovery has to join two streams: it parses the records in order, then walks the lines and hands
// each token to the next word still waiting for its text. Both directions number segments and
// words from 1 in the image and from 0 in the source. Faults come back as text, with an empty
// string meaning none.
constexpr int maxWordLength = maxLineLength - paragraphIndent;

// Gives the position twice, as the 0-based indexes of the source and as the 1-based numbers of the
// image: segment 7, word index 2 reads "words[2] (segment 7, word 3)".
std::string WordPlace(size_t paragraph, size_t segment, size_t word, int segmentNumber) {
  return "paragraphs[" + std::to_string(paragraph) + "][" + std::to_string(segment) + "].words[" +
         std::to_string(word) + "] (segment " + std::to_string(segmentNumber) + ", word " + std::to_string(word + 1) +
         ")";
}

// The cast matters where char is signed: a code page 437 letter above 127 would be negative there
// and pass for a control character in tests such as c <= ' '.
bool HasByte(const std::string& text, auto test) {
  return std::any_of(text.begin(), text.end(), [&](char c) { return test(static_cast<unsigned char>(c)); });
}

bool IsControl(unsigned char c) { return c < 32; }

// The first fault of one word, or empty.
std::string WordFault(const WordSource& word, int noteCount, int phraseCount) {
  if (word.text.empty()) return "the word has no text";
  // The limit is a full line less the paragraph indent, 76 - 5 = 71, so a word still fits when it
  // opens a paragraph. The layout relies on this, as it never splits a word.
  if (word.text.size() > maxWordLength)
    return "the text is longer than " + std::to_string(maxWordLength) + " characters";
  // Blanks separate words in a display line, so a word with one inside would come back from
  // RecoverTitleSource as two.
  if (HasByte(word.text, [](unsigned char c) { return c <= ' '; }))
    return "the text holds a blank or a control character";
  if (word.translation.size() > maxTranslationLength)
    return "the translation is longer than " + std::to_string(maxTranslationLength) + " characters";
  if (word.root.size() > maxRootLength)
    return "the root is longer than " + std::to_string(maxRootLength) + " characters";
  // The record uses bytes 1 and 2 as separators and a line feed to end the word data, so none of
  // them may occur inside a field.
  if (HasByte(word.translation, IsControl) || HasByte(word.root, IsControl))
    return "the translation or root holds a control character";
  // Phrases count from 1 and 0 means none, so the number may equal phraseCount.
  if (word.phrase < 0 || word.phrase > phraseCount) return "phrase " + std::to_string(word.phrase) + " does not exist";
  if (word.rootNote < 0 || word.rootNote > noteCount)
    return "note " + std::to_string(word.rootNote) + " does not exist";
  if (word.notes.size() > maxNotesPerWord) return "more than " + std::to_string(maxNotesPerWord) + " notes";
  // Unlike rootNote, a list entry may not be 0: recovery takes a 0 as the end of the list.
  for (int note : word.notes)
    if (note < 1 || note > noteCount) return "note " + std::to_string(note) + " does not exist";
  return "";
}

// NUL, CR and LF are refused in either mode, since the loader splits these texts at CR and stops
// at NUL. What lineEndsAllowed lets through is the other control bytes, among them the byte 20
// that marks a line end in the notes box.
std::string TextFault(const std::string& text, bool lineEndsAllowed) {
  for (unsigned char c : text)
    if (c == 0 || c == '\r' || c == '\n' || (!lineEndsAllowed && c < 32)) return "it holds a control character";
  return "";
}

}  // namespace

// Fills lines greedily and lets segments run on within a line. An entry is pushed when a line gets
// its first word, to record that word's place, and receives its text only when the line is full or
// the paragraph ends. A paragraph without words gives no lines.
std::vector<LaidLine> LayOutParagraph(const std::vector<SegmentSource>& paragraph) {
  std::vector<LaidLine> lines;
  std::string text(paragraphIndent, ' ');
  bool lineHasWord = false;
  for (size_t s = 0; s < paragraph.size(); ++s) {
    for (size_t w = 0; w < paragraph[s].words.size(); ++w) {
      const std::string& word = paragraph[s].words[w].text;
      // The 1 is the separating blank. With 70 characters in the line, a word of 5 makes 76 and
      // stays; a word of 6 makes 77 and wraps. Without lineHasWord the indent alone could push a
      // word off the first line.
      if (lineHasWord && text.size() + 1 + word.size() > maxLineLength) {
        lines.back().text = text;
        text.clear();
        lineHasWord = false;
      }
      if (lineHasWord) {
        text += ' ';
      } else {
        lines.push_back({"", s, w});
      }
      text += word;
      lineHasWord = true;
    }
  }
  // The last line never meets the wrap above, so its text is stored here.
  if (!lines.empty()) lines.back().text = text;
  return lines;
}

bool IsBlankLine(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// The order of the tests counts: an all-blank line passes only if it is not too long, and it must
// leave before the indent is measured, because it has no first word to measure to.
std::string DisplayLineFault(const std::string& line) {
  if (line.size() > maxLineLength) return "longer than 76 characters";
  if (IsBlankLine(line)) return "";
  size_t indent = line.find_first_not_of(' ');
  if (indent != 0 && indent != paragraphIndent) return "indented by neither 0 nor 5 blanks";
  // Blanks after the last word are harmless: the row reads as blank there.
  std::string_view words = std::string_view(line).substr(indent, line.find_last_not_of(' ') + 1 - indent);
  if (words.find("  ") != std::string_view::npos) return "words not separated by single blanks";
  return "";
}

// Segments count from 1, so with 12 segments 12 passes and 13 does not; 0 passes too. The sign is
// tested first because a negative number cast to size_t would become huge.
std::string BookmarkFault(int segment, size_t segmentCount) {
  if (segment < 0 || static_cast<size_t>(segment) <= segmentCount) return "";
  return "the bookmark names segment " + std::to_string(segment) + ", beyond the last (" +
         std::to_string(segmentCount) + ")";
}

// Starts with the number, the sentence length and the word count, then the words with byte 2
// between them. Segment 3, "The cat.", with "the" and then "cat" (phrase 1, root note 2, root
// gato) gives "3 8 2 N", FF, FF, "the", 02, "N1", FF, "2", FF, "cat", 01, "gato", a line feed, a
// blank and the sentence.
std::string EncodeSegmentRecord(const SegmentSource& segment, int number) {
  std::string record = std::to_string(number) + " " + std::to_string(segment.sentence.size()) + " " +
                       std::to_string(segment.words.size()) + " ";
  for (size_t i = 0; i < segment.words.size(); ++i) {
    const WordSource& word = segment.words[i];
    if (i > 0) record += '\2';
    record += word.infinitive ? 'Y' : 'N';
    if (word.phrase > 0) record += std::to_string(word.phrase);
    record += '\xFF';
    // Without a root note the list starts with a blank: notes 2 and 3 give " 2 3", and with root
    // note 1 "1 2 3". That keeps the first place for the root note, where recovery looks for it.
    if (word.rootNote > 0) record += std::to_string(word.rootNote);
    for (int note : word.notes) record += " " + std::to_string(note);
    record += '\xFF';
    record += word.translation;
    if (!word.root.empty()) record += '\1' + word.root;
  }
  return record + "\n " + segment.sentence;
}

namespace {

// What is wrong with the information texts, the notes or the phrases of
// a source, or nothing.
std::string TextsFault(const TitleSource& source) {
  // Must stay in the order of the info array, as the index of a text picks its name and its limit.
  static const char* const infoNames[] = {"title",  "fromLanguage", "toLanguage", "title2",
                                          "author", "translator",   "presenter"};
  for (int i = 0; i < infoTextCount; ++i) {
    const std::string& text = source.info[static_cast<size_t>(i)];
    std::string fault = TextFault(text, false);
    // Replaces a control character fault found just before, so a text with both is reported as too
    // long.
    if (text.size() > static_cast<size_t>(infoTextLimits[static_cast<size_t>(i)]))
      fault = "longer than " + std::to_string(infoTextLimits[static_cast<size_t>(i)]) + " characters";
    if (!fault.empty()) return std::string("info.") + infoNames[i] + ": " + fault;
  }
  size_t infoBytes = 0;
  // Each text takes one byte more than its characters. The message subtracts those bytes from both
  // the sum and the limit, so that the author reads plain character counts.
  for (const std::string& text : source.info) infoBytes += text.size() + 1;
  if (infoBytes > infoAreaSize) {
    return "info: the seven texts take " + std::to_string(infoBytes - infoTextCount) + " characters, more than " +
           std::to_string(infoAreaSize - infoTextCount);
  }
  for (const auto& [name, texts] : {std::pair{"notes", &source.notes}, std::pair{"phrases", &source.phrases}}) {
    for (size_t i = 0; i < texts->size(); ++i) {
      std::string fault = TextFault((*texts)[i], true);
      if (!fault.empty()) return std::string(name) + "[" + std::to_string(i) + "]: " + fault;
    }
  }
  return {};
}

}  // namespace

// Clears the image first and fills it as it checks, so after a false return it may be partly built
// and must not be used. The problem text is set only on failure.
bool BuildTitleImage(const TitleSource& source, TitleImage& image, std::string& problem) {
  image = TitleImage{};
  if (std::string fault = TextsFault(source); !fault.empty()) {
    problem = fault;
    return false;
  }
  image.info = source.info;
  image.noteLines = source.notes;
  image.phraseLines = source.phrases;
  image.linesPerBlock = source.linesPerBlock;
  image.segmentsPerBlock = source.segmentsPerBlock;
  image.header.bookmarkSegment = static_cast<uint16_t>(source.bookmarkSegment);
  image.header.bookmarkWord = static_cast<uint16_t>(source.bookmarkWord);
  int noteCount = static_cast<int>(source.notes.size());
  int phraseCount = static_cast<int>(source.phrases.size());

  int segmentNumber = 0;
  for (size_t p = 0; p < source.paragraphs.size(); ++p) {
    if (source.paragraphs[p].empty()) {
      problem = "paragraphs[" + std::to_string(p) + "]: a paragraph needs at least one segment";
      return false;
    }
    // A line without text goes between paragraphs, not before the first. It gets a table entry but
    // no stored line, so from here on table index and stored line index differ.
    if (p > 0) image.lineTable.push_back({noTextMark, -1, 0});
    // The layout counts segments from 0 within its paragraph. If the paragraph begins at segment
    // 4, a line whose first word is in its segment 2 is entered as segment 6.
    int firstSegment = segmentNumber + 1;
    for (size_t s = 0; s < source.paragraphs[p].size(); ++s) {
      const SegmentSource& segment = source.paragraphs[p][s];
      ++segmentNumber;
      std::string place = "paragraphs[" + std::to_string(p) + "][" + std::to_string(s) + "] (segment " +
                          std::to_string(segmentNumber) + ")";
      if (segment.words.empty() || segment.words.size() > maxWordsPerSegment) {
        problem = place + ": a segment needs 1 to " + std::to_string(maxWordsPerSegment) + " words";
        return false;
      }
      // Recovery reads a record as a C string, so a NUL would cut the sentence short there.
      if (segment.sentence.size() > maxSentenceLength || segment.sentence.find('\0') != std::string::npos) {
        problem = place + ".sentence: longer than " + std::to_string(maxSentenceLength) + " characters or holds a NUL";
        return false;
      }
      for (size_t w = 0; w < segment.words.size(); ++w) {
        std::string fault = WordFault(segment.words[w], noteCount, phraseCount);
        if (!fault.empty()) {
          problem = WordPlace(p, s, w, segmentNumber) + ": " + fault;
          return false;
        }
      }
      std::string record = EncodeSegmentRecord(segment, segmentNumber);
      // The first line feed ends the word data, because WordFault has kept control characters out
      // of the fields. Its position is therefore their length in bytes, the sentence not counted.
      if (record.find('\n') > maxRecordHeaderLength) {
        problem = place + ": the word data take more than " + std::to_string(maxRecordHeaderLength) + " bytes";
        return false;
      }
      image.segmentRecords.push_back(record);
      image.segmentTrailers.emplace_back();
    }
    // Runs only after every word of the paragraph has passed WordFault, so that no line comes out
    // longer than the limit.
    for (const LaidLine& line : LayOutParagraph(source.paragraphs[p])) {
      image.lineTable.push_back({static_cast<uint32_t>(image.storedLines.size()),
                                 static_cast<int16_t>(firstSegment + static_cast<int>(line.segment)),
                                 static_cast<int16_t>(line.word + 1)});
      image.storedLines.push_back(line.text);
    }
  }
  if (segmentNumber == 0) {
    problem = "paragraphs: a Title needs at least one segment";
    return false;
  }
  // Counts the lines without text between paragraphs as well.
  if (image.lineTable.size() > maxDisplayLines) {
    problem = "paragraphs: the text takes " + std::to_string(image.lineTable.size()) + " display lines, more than " +
              std::to_string(maxDisplayLines);
    return false;
  }
  // Segment numbers beyond 32767 do not fit the 16-bit fields filled above; such an image is
  // refused here before it can be used.
  if (segmentNumber > maxCount) {
    problem = "paragraphs: more than 32767 segments";
    return false;
  }
  // Has to wait until the loop has counted the segments.
  if (std::string fault = BookmarkFault(source.bookmarkSegment, image.segmentRecords.size()); !fault.empty()) {
    problem = "bookmark.segment: " + fault;
    return false;
  }
  return true;
}

// First rebuilds the segments from the records with their word texts empty, then fills the texts
// in from the lines. The source is cleared at the start and may be partly filled after a false
// return.
bool RecoverTitleSource(const TitleImage& image, TitleSource& source, std::string& problem) {
  source = TitleSource{};
  source.info = image.info;
  source.notes = image.noteLines;
  source.phrases = image.phraseLines;
  source.linesPerBlock = image.linesPerBlock;
  source.segmentsPerBlock = image.segmentsPerBlock;
  source.bookmarkSegment = image.header.bookmarkSegment;
  source.bookmarkWord = image.header.bookmarkWord;
  std::vector<SegmentSource> segments;
  // A record is too large for the stack of a fuzzed or threaded caller.
  auto parsed = std::make_unique<SegmentRecord>();
  for (const std::string& record : image.segmentRecords) {
    ParseSegmentRecord(record.c_str(), *parsed);
    const SegmentRecord& r = *parsed;
    SegmentSource segment;
    segment.sentence = r.sentence;
    // The parsed record counts its words from 1.
    for (int i = 1; i <= r.wordCount; ++i) {
      WordSource word;
      word.translation = r.translation[i];
      word.root = r.root[i];
      word.infinitive = r.rootKind[i][0] == 'Y';
      word.phrase = r.phraseNumber[i];
      word.rootNote = r.noteNumbers[i][0];
      // Place 0 is the root note, so the list begins at 1; it ends at the first 0 or when the
      // places are used up.
      for (int n = 1; n < noteNumberCount && r.noteNumbers[i][n] != 0; ++n) word.notes.push_back(r.noteNumbers[i][n]);
      segment.words.push_back(word);
    }
    // The walk below steps over a segment without words, so it would vanish from the source
    // unnoticed.
    if (segment.words.empty()) {
      problem = "segment " + std::to_string(segments.size() + 1) + " has no words";
      return false;
    }
    segments.push_back(segment);
  }

  // Walk the display lines: every token is the next word of the next segment.
  size_t segment = 0, word = 0, stored = 0;
  bool paragraphOpen = false;
  for (size_t n = 0; n < image.lineTable.size(); ++n) {
    const LineEntry& entry = image.lineTable[n];
    std::string where = "display line " + std::to_string(n);
    // A line without text inside a segment still reads; the source keeps
    // the segment whole and starts the new paragraph with the next one.
    if (entry.textMark == noTextMark) {
      paragraphOpen = false;
      continue;
    }
    // Advances only for entries with text, matching how BuildTitleImage stores lines.
    const std::string& line = image.storedLines[stored++];
    bool first = true;
    // Words are separated by blanks alone, as the reader finds them on the
    // screen; other control bytes are characters of the word.
    for (size_t start = line.find_first_not_of(' '); start != std::string::npos;
         start = line.find_first_not_of(' ', start)) {
      size_t end = std::min(line.find(' ', start), line.size());
      std::string token = line.substr(start, end - start);
      start = end;
      // Moves on before the token is placed, so that a segment's first word is always met with
      // word at 0, which the code below uses to add the segment.
      while (segment < segments.size() && word >= segments[segment].words.size()) {
        ++segment;
        word = 0;
      }
      if (segment == segments.size()) {
        problem = where + ": more words in the text than in the segment records";
        return false;
      }
      // Only the first token of a line is compared with the table, so an all-blank stored line is
      // not checked. A word number of 0 counts as 1: entries (6, 0) and (6, 1) both name the first
      // word of segment 6.
      if (first && (entry.lineSegment != static_cast<int>(segment + 1) ||
                    std::max<int>(entry.lineWord, 1) != static_cast<int>(word + 1))) {
        problem = where + ": the line table names segment " + std::to_string(entry.lineSegment) + " word " +
                  std::to_string(entry.lineWord) + ", the text has segment " + std::to_string(segment + 1) + " word " +
                  std::to_string(word + 1);
        return false;
      }
      first = false;
      // The whole segment is copied at its first word and its texts are filled in there
      // afterwards. It stays in this paragraph even if a line without text falls inside it.
      if (word == 0) {
        if (!paragraphOpen) source.paragraphs.emplace_back();
        source.paragraphs.back().push_back(segments[segment]);
        paragraphOpen = true;
      }
      source.paragraphs.back().back().words[word].text = token;
      ++word;
    }
  }
  // Steps past the segment just completed. With 3 segments, the last of 5 words, a full walk ends
  // at segment 2, word 5 and becomes 3, 0; anything less means words without text.
  while (segment < segments.size() && word >= segments[segment].words.size()) {
    ++segment;
    word = 0;
  }
  if (segment < segments.size()) {
    problem = "segment " + std::to_string(segment + 1) + ": the text has fewer words than the segment records";
    return false;
  }
  return true;
}

// The image is built and turned into bytes in memory first, so a source that breaks a limit leaves
// a file already at the path untouched.
bool WriteTitleFile(const std::string& path, const TitleSource& source, std::string& problem) {
  TitleImage image;
  std::vector<uint8_t> bytes;
  if (!BuildTitleImage(source, image, problem) || !WriteTitleImage(image, bytes, problem)) return false;
  if (IsNonRegularFile(path)) {
    problem = "cannot write " + path + ": it is there and is not a regular file";
    return false;
  }
  if (int error = 0; !WriteFileAtomically(path, bytes, &error)) {
    problem = "cannot write " + path + ": " + std::strerror(error);
    return false;
  }
  return true;
}

SegmentSource MakeSegment(const std::string& words, const std::string& sentence) {
  SegmentSource segment;
  segment.sentence = sentence;
  std::istringstream tokens(words);
  std::string token;
  while (tokens >> token) {
    WordSource word;
    // Only the first "=" divides: "a=b=c" is the word "a" with the translation "b=c". Without one,
    // substr takes the whole token.
    size_t equals = token.find('=');
    word.text = token.substr(0, equals);
    word.translation = equals == std::string::npos ? word.text : token.substr(equals + 1);
    // Also applies where the translation was copied from the word: "a_b" keeps its text but is
    // translated "a b".
    std::replace(word.translation.begin(), word.translation.end(), '_', ' ');
    segment.words.push_back(word);
  }
  return segment;
}

TitleSource SyntheticTitleSource(int displayLines, unsigned seed) {
  struct Entry {
    const char* text;
    const char* translation;
    const char* root;
    bool infinitive;
  };
  static const Entry vocabulary[] = {
      {"el", "the", "", false},
      {"gato", "cat", "gato", false},
      {"negro", "black", "negro", false},
      {"duerme", "sleeps", "dormir", true},
      {"en", "in", "", false},
      {"la", "the", "", false},
      {"casa", "house", "casa", false},
      {"grande", "big", "grande", false},
      {"cerca", "near", "", false},
      {"del", "of the", "", false},
      {"río", "river", "río", false},
      {"viejo", "old", "viejo", false},
      {"camina", "walks", "caminar", true},
      {"por", "along", "", false},
      {"camino", "road", "camino", false},
      {"largo", "long", "largo", false},
      {"y", "and", "", false},
      {"mira", "looks at", "mirar", true},
      {"las", "the", "", false},
      {"estrellas", "stars", "estrella", false},
      {"que", "that", "", false},
      {"brillan", "shine", "brillar", true},
      {"sobre", "above", "", false},
      {"montañas", "mountains", "montaña", false},
      {"azules", "blue", "azul", false},
      {"mientras", "while", "", false},
      {"niña", "girl", "niño", false},
      {"canta", "sings", "cantar", true},
      {"una", "a", "", false},
      {"canción", "song", "canción", false},
  };
  // Unsigned arithmetic wraps at 32 bits, which keeps the sequence the same on each platform.
  uint32_t state = seed * 2654435761u + 1;
  auto next = [&](uint32_t range) {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are dropped. The order
    // of the calls to next decides the result: one more call changes all that follows.
    return (state >> 8) % range;
  };
  TitleSource source;
  source.info = {"Synthetic Title", "Spanish", "English", "for benchmarks", "Generator", "Generator", "Quorvane"};
  source.notes = {"A note beside the root.\x14", "The first note of a list,", " which goes on here.\x14",
                  "A note of its own.\x14"};
  source.phrases = {"a phrase translation", "%a word grouping"};
  int lines = 0;
  int segments = 0;
  for (;;) {
    std::vector<SegmentSource> paragraph;
    int segmentCount = 3 + static_cast<int>(next(4));
    for (int s = 0; s < segmentCount; ++s) {
      SegmentSource segment;
      int words = 4 + static_cast<int>(next(11));
      for (int w = 0; w < words; ++w) {
        const Entry& entry = vocabulary[next(sizeof vocabulary / sizeof vocabulary[0])];
        WordSource word;
        int dropped = 0;
        // Converted before the layout so that a letter counts as one character: "río" is 4 bytes
        // in UTF-8 and 3 here.
        word.text = Utf8ToCp437(entry.text, &dropped);
        word.translation = entry.translation;
        word.root = Utf8ToCp437(entry.root, &dropped);
        word.infinitive = entry.infinitive;
        if (next(7) == 0) word.phrase = 1 + static_cast<int>(next(2));
        // No number is drawn for a word without a root, so changing a root in the vocabulary also
        // changes the words that follow.
        if (!word.root.empty() && next(3) == 0) word.rootNote = 1;
        if (next(5) == 0) word.notes = {2, 3, 4};
        if (w + 1 == words) word.text += '.';
        segment.sentence += std::string(w ? " " : "") + entry.translation;
        segment.words.push_back(word);
      }
      segment.sentence += '.';
      paragraph.push_back(segment);
    }
    // Any paragraph but the first also costs the line without text before it: 9 lines of words
    // count as 10.
    int more = static_cast<int>(LayOutParagraph(paragraph).size()) + (lines > 0);
    // A paragraph is taken whole or not at all, and the first that does not fit ends the Title,
    // which may thus have fewer lines than asked for. A very small displayLines leaves no
    // paragraphs, and BuildTitleImage refuses such a source.
    if (lines + more > std::min(displayLines, maxDisplayLines) || segments + segmentCount > maxCount) break;
    lines += more;
    segments += segmentCount;
    source.paragraphs.push_back(paragraph);
  }
  return source;
}
