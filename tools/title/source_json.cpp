// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the JSON authoring source, naming the place of every
// fault by its JSON path.
#include "source_json.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>

#include "parallel_work.h"
#include "platform/cp437.h"

using Json = nlohmann::ordered_json;

namespace {

constexpr const char* lineEndMark = "\xC2\xB6";  // ¶, code page 437 byte 20
// The order is that of TitleSource's info array: ParseSource and SourceToJson use one index for
// both, so swapping two names would swap their texts. ParseSource also lists the seven entries one
// by one for RejectUnknown, and that list must follow a change of infoTextCount.
const char* const infoKeys[infoTextCount] = {"title",  "fromLanguage", "toLanguage", "title2",
                                             "author", "translator",   "presenter"};

// A fault in the source, carried up to the command with its place.
struct SourceFault {
  std::string message;
};

// A key or value of the source quoted in a message, cut to its first 80
// characters: a message never echoes a huge key whole.
std::string Cut(std::string_view text) {
  constexpr size_t limit = 80;
  size_t position = 0;
  // Counting decoded characters rather than bytes keeps the cut from splitting a multi-byte one.
  // Text of exactly 80 characters ends with position at its size and comes back whole; of 81, the
  // first 80 are kept and "..." follows.
  for (size_t characters = 0; position < text.size() && characters < limit; ++characters) DecodeUtf8(text, position);
  return position < text.size() ? std::string(text.substr(0, position)) + "..." : std::string(text);
}

// The JSON library's message with every text it quotes between
// apostrophes cut.
std::string LibraryMessage(const std::string& message) {
  std::string cut;
  size_t from = 0;
  // Apostrophes are taken in pairs: a pass copies up to and including the opening one, adds the
  // shortened quotation and the closing one, and goes on behind it. An opening one without a
  // partner ends the loop, and the rest is added as it stands.
  for (size_t open; (open = message.find('\'', from)) != std::string::npos;) {
    size_t close = message.find('\'', open + 1);
    if (close == std::string::npos) break;
    cut +=
        message.substr(from, open + 1 - from) + Cut(std::string_view(message).substr(open + 1, close - open - 1)) + "'";
    from = close + 1;
  }
  return cut + message.substr(from);
}

[[noreturn]] void Fault(const std::string& place, const std::string& reason) {
  throw SourceFault{place + ": " + reason};
}

// Also the type check for objects: after it the caller may use contains and then operator[], which
// on a const Json must not be given a missing key.
void RejectUnknown(const Json& object, const std::string& place, std::initializer_list<const char*> known) {
  if (!object.is_object()) Fault(place, "expected an object");
  for (const auto& [key, value] : object.items()) {
    bool found = false;
    for (const char* name : known) found = found || key == name;
    if (!found) Fault(place + "." + Cut(key), "unknown field");
  }
}

std::string Text(const Json& value, const std::string& place) {
  if (!value.is_string()) Fault(place, "expected a string");
  std::string utf8 = value.get<std::string>();
  std::string marked;
  // Each ¶ becomes the one byte hex 14 before the conversion, the inverse of TitleTextToUtf8:
  // "a¶b", hex 61 C2 B6 62, turns into 61 14 62. In UTF-8 C2 only begins a character, so the pair
  // cannot match across two.
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8.compare(i, 2, lineEndMark) == 0) {
      marked += '\x14';
      ++i;
    } else {
      marked += utf8[i];
    }
  }
  int dropped = 0;
  std::string text = Utf8ToCp437(marked, &dropped);
  if (dropped) Fault(place, "holds characters that code page 437 cannot show");
  return text;
}

int Number(const Json& value, const std::string& place) {
  if (!value.is_number_integer()) Fault(place, "expected a whole number");
  // The type test turns away 3.0 and integers beyond 64 bits, which the library holds as doubles.
  // An unsigned value too large for long long wraps to a negative one, 18446744073709551615 to -1,
  // and fails the range test.
  long long number = value.get<long long>();
  if (number < 0 || number > 32767) Fault(place, "expected a number from 0 to 32767");
  return static_cast<int>(number);
}

bool Flag(const Json& value, const std::string& place) {
  if (!value.is_boolean()) Fault(place, "expected true or false");
  return value.get<bool>();
}

const Json& Array(const Json& value, const std::string& place) {
  if (!value.is_array()) Fault(place, "expected an array");
  return value;
}

std::vector<std::string> Texts(const Json& object, const char* key) {
  std::vector<std::string> texts;
  if (!object.contains(key)) return texts;
  const Json& array = Array(object[key], key);
  for (size_t i = 0; i < array.size(); ++i)
    texts.push_back(Text(array[i], std::string(key) + "[" + std::to_string(i) + "]"));
  return texts;
}

WordSource ParseWord(const Json& value, const std::string& place) {
  RejectUnknown(value, place, {"text", "translation", "root", "infinitive", "phrase", "rootNote", "notes"});
  WordSource word;
  if (!value.contains("text")) Fault(place + ".text", "missing");
  word.text = Text(value["text"], place + ".text");
  // From here on a field may be absent, and its member then keeps the default WordSource gives it;
  // SourceToJson relies on this when it leaves out an empty root or a phrase of 0.
  if (value.contains("translation")) word.translation = Text(value["translation"], place + ".translation");
  if (value.contains("root")) word.root = Text(value["root"], place + ".root");
  if (value.contains("infinitive")) word.infinitive = Flag(value["infinitive"], place + ".infinitive");
  if (value.contains("phrase")) word.phrase = Number(value["phrase"], place + ".phrase");
  if (value.contains("rootNote")) word.rootNote = Number(value["rootNote"], place + ".rootNote");
  if (value.contains("notes")) {
    const Json& notes = Array(value["notes"], place + ".notes");
    for (size_t i = 0; i < notes.size(); ++i) {
      int note = Number(notes[i], place + ".notes[" + std::to_string(i) + "]");
      // Number lets 0 through, which is fit for phrase and rootNote, where SourceToJson leaves it
      // out; in this list an entry must name a note.
      if (note == 0) Fault(place + ".notes[" + std::to_string(i) + "]", "note numbers start at 1");
      word.notes.push_back(note);
    }
  }
  return word;
}

void ParseSource(const Json& root, TitleSource& source) {
  RejectUnknown(root, "$", {"info", "blocks", "bookmark", "notes", "phrases", "paragraphs"});
  if (root.contains("info")) {
    const Json& info = root["info"];
    RejectUnknown(info, "info",
                  {infoKeys[0], infoKeys[1], infoKeys[2], infoKeys[3], infoKeys[4], infoKeys[5], infoKeys[6]});
    for (int i = 0; i < infoTextCount; ++i)
      if (info.contains(infoKeys[i]))
        source.info[static_cast<size_t>(i)] = Text(info[infoKeys[i]], std::string("info.") + infoKeys[i]);
  }
  if (root.contains("blocks")) {
    const Json& blocks = root["blocks"];
    RejectUnknown(blocks, "blocks", {"linesPerBlock", "segmentsPerBlock"});
    if (blocks.contains("linesPerBlock"))
      source.linesPerBlock = Number(blocks["linesPerBlock"], "blocks.linesPerBlock");
    if (blocks.contains("segmentsPerBlock"))
      source.segmentsPerBlock = Number(blocks["segmentsPerBlock"], "blocks.segmentsPerBlock");
  }
  if (root.contains("bookmark")) {
    const Json& bookmark = root["bookmark"];
    RejectUnknown(bookmark, "bookmark", {"segment", "word"});
    if (bookmark.contains("segment")) source.bookmarkSegment = Number(bookmark["segment"], "bookmark.segment");
    if (bookmark.contains("word")) source.bookmarkWord = Number(bookmark["word"], "bookmark.word");
  }
  source.notes = Texts(root, "notes");
  source.phrases = Texts(root, "phrases");
  // The one required field of the root. Its arrays nest as paragraphs, segments and words, and the
  // place grows with them: a fault in the second word of the first paragraph's third segment is
  // named from paragraphs[0][2].words[1]. An empty array passes at each level.
  if (!root.contains("paragraphs")) Fault("paragraphs", "missing");
  const Json& paragraphs = Array(root["paragraphs"], "paragraphs");
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    std::string paragraphPlace = "paragraphs[" + std::to_string(p) + "]";
    const Json& segments = Array(paragraphs[p], paragraphPlace);
    std::vector<SegmentSource> paragraph;
    for (size_t s = 0; s < segments.size(); ++s) {
      std::string place = paragraphPlace + "[" + std::to_string(s) + "]";
      RejectUnknown(segments[s], place, {"sentence", "words"});
      SegmentSource segment;
      if (segments[s].contains("sentence")) segment.sentence = Text(segments[s]["sentence"], place + ".sentence");
      if (!segments[s].contains("words")) Fault(place + ".words", "missing");
      const Json& words = Array(segments[s]["words"], place + ".words");
      for (size_t w = 0; w < words.size(); ++w)
        segment.words.push_back(ParseWord(words[w], place + ".words[" + std::to_string(w) + "]"));
      paragraph.push_back(segment);
    }
    source.paragraphs.push_back(paragraph);
  }
}

}  // namespace

std::string TitleTextToUtf8(const std::string& text) {
  std::string utf8;
  // For "a", the mark and "b", the first pass finds the mark at 1 and adds "a¶". The second finds
  // none and takes the size, 3, instead: it adds "b" without a ¶ and moves start to 4, which ends
  // the loop.
  for (size_t start = 0; start <= text.size();) {
    size_t mark = std::min(text.find('\x14', start), text.size());
    utf8 += Cp437ToUtf8(std::string_view(text).substr(start, mark - start));
    if (mark < text.size()) utf8 += lineEndMark;
    start = mark + 1;
  }
  return utf8;
}

bool ParseSourceJson(const std::string& text, TitleSource& source, std::string& problem) {
  // Clears what an earlier call left, since a field absent from the JSON is not assigned.
  // ParseSource fills source as it reads, so after a false return it may hold part of a Title and
  // must not be used.
  source = TitleSource{};
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& error) {
    // Besides syntax, a number too large for a double ("1e400") ends here.
    problem = "not valid JSON: " + LibraryMessage(error.what());
    return false;
  }
  try {
    ParseSource(root, source);
  } catch (const SourceFault& fault) {
    problem = fault.message;
    return false;
  } catch (const Json::exception& error) {
    problem = LibraryMessage(error.what());
    return false;
  }
  return true;
}

std::string SourceToJson(const TitleSource& source, int jobs) {
  // ordered_json keeps keys in the order they are added, so equal sources give equal text;
  // CheckTitleFile relies on that to compare the content of two Titles.
  Json root;
  Json info = Json::object();
  for (int i = 0; i < infoTextCount; ++i) info[infoKeys[i]] = TitleTextToUtf8(source.info[static_cast<size_t>(i)]);
  root["info"] = info;
  root["blocks"] = {{"linesPerBlock", source.linesPerBlock}, {"segmentsPerBlock", source.segmentsPerBlock}};
  root["bookmark"] = {{"segment", source.bookmarkSegment}, {"word", source.bookmarkWord}};
  // Json::array() matters for empty lists: a default Json is null and would be written so, which
  // Array refuses when the text is read back.
  Json notes = Json::array(), phrases = Json::array();
  for (const std::string& note : source.notes) notes.push_back(TitleTextToUtf8(note));
  for (const std::string& phrase : source.phrases) phrases.push_back(TitleTextToUtf8(phrase));
  root["notes"] = notes;
  root["phrases"] = phrases;
  // One slot for each paragraph, made before the work is shared out: an index writes only to its
  // own slot, so the vector never grows under another thread and the order stays that of the
  // source, whichever run ends first.
  std::vector<Json> paragraphJson(source.paragraphs.size());
  InRuns(RunEnds(source.paragraphs.size(), jobs), [&](size_t first, size_t end, size_t) {
    for (size_t p = first; p < end; ++p) {
      const auto& paragraph = source.paragraphs[p];
      Json segments = Json::array();
      for (const SegmentSource& segment : paragraph) {
        Json words = Json::array();
        for (const WordSource& word : segment.words) {
          Json entry = {{"text", TitleTextToUtf8(word.text)}, {"translation", TitleTextToUtf8(word.translation)}};
          // Text and translation are written even when empty, the fields from here on only when
          // they hold something.
          if (!word.root.empty()) entry["root"] = TitleTextToUtf8(word.root);
          if (word.infinitive) entry["infinitive"] = true;
          if (word.phrase) entry["phrase"] = word.phrase;
          if (word.rootNote) entry["rootNote"] = word.rootNote;
          if (!word.notes.empty()) entry["notes"] = word.notes;
          words.push_back(std::move(entry));
        }
        segments.push_back({{"sentence", TitleTextToUtf8(segment.sentence)}, {"words", std::move(words)}});
      }
      paragraphJson[p] = std::move(segments);
    }
  });
  Json paragraphs = Json::array();
  for (Json& paragraph : paragraphJson) paragraphs.push_back(std::move(paragraph));
  root["paragraphs"] = std::move(paragraphs);
  // The library escapes the controls below 32 but writes DEL as it is; a
  // byte 127 can only stand inside a string, where \u007f reads back as it.
  std::string json = root.dump(2);
  // The replacement holds no byte 127, so searching again from the same place finds the next one.
  for (size_t del = json.find('\x7F'); del != std::string::npos; del = json.find('\x7F', del))
    json.replace(del, 1, "\\u007f");
  json += '\n';
  return json;
}
