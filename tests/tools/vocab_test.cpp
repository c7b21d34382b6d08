// SPDX-License-Identifier: GPL-3.0-or-later
// The glossary export: which rows a Title gives, their translations and
// capitals, the known words left out, and the text Anki's importer reads.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

#include <algorithm>

#include "anki_package.h"
#include "platform/cp437.h"
#include "root_glossary.h"
#include "vocab.h"

namespace {

// A field is quoted only when it holds the separator in use, a quote or a line end, and a quote
// inside is doubled. The comma in "plain, text" therefore forces quotes in a comma table but not
// in a tab table. An empty field stays empty, without a pair of quotes.
TEST(Vocabulary, QuotingForTabsQuotesAndLineEnds) {
  struct Case {
    const char* field;
    char separator;
    const char* quoted;
  } cases[] = {
      {"plain, text", '\t', "plain, text"},       {"plain, text", ',', "\"plain, text\""}, {"a\tb", '\t', "\"a\tb\""},
      {"say \"hi\"", '\t', "\"say \"\"hi\"\"\""}, {"two\nlines", ',', "\"two\nlines\""},   {"", ',', ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteField(c.field, c.separator), c.quoted) << c.field;
}

TEST(Vocabulary, OneRowPerFormOrRootWithItsFirstSentence) {
  TitleSource source;
  SegmentSource first = MakeSegment("El=the gato=cat duerme.=sleeps", "The cat sleeps.");
  first.words[2].root = "dormir";
  SegmentSource second = MakeSegment("el=the gato=cat dormido=asleep Juan=Juan", "the \"sleepy\" cat");
  second.words[2].root = "dormir";
  source.paragraphs = {{first, second}};
  std::vector<VocabularyRow> rows = CollectVocabulary(source, {});
  // "El" and "el" share one row, so the seven words of the two segments give el, gato, duerme,
  // dormido and Juan, in the order they first appear.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].word, "el");  // small letters: it also stands inside a sentence
  EXPECT_EQ(rows[2].word, "duerme");
  EXPECT_EQ(rows[2].root, "dormir");
  // The sentence is put together from the words with its capital and full stop, while the row's
  // own word has lost the stop.
  EXPECT_EQ(rows[2].sentence, "El gato duerme.");
  EXPECT_EQ(rows[4].word, "Juan");
  VocabularyOptions byRoot;
  byRoot.byRoot = true;
  // By root, duerme and dormido fall together under dormir, which takes the five rows down to
  // four.
  EXPECT_EQ(CollectVocabulary(source, byRoot).size(), 4u);
  // The row of dormido carries the second segment's translation, whose inner quotes must come out
  // doubled and the whole field quoted.
  EXPECT_NE(FormatVocabulary(rows, "Cuento", false).find("\"the \"\"sleepy\"\" cat\""), std::string::npos);
}

// One case a row: the paragraph's words, in UTF-8 ("form=translation", "|root" after a
// form, "*" marking an infinitive, "#N" after a translation for phrase N), the phrase lines, and the words of the
// glossary with their translations ("word: translation", in order).
struct GlossaryCase {
  // Printed when the case fails, so it states the rule under test.
  const char* name;
  std::vector<const char*> words;
  std::vector<std::string> phrases;
  bool byRoot;
  std::vector<std::string> rows;
};

// Builds a Title of one paragraph with one segment, so where a sentence starts inside a case can
// be told only from the stops in its words. An entry is taken apart from the back:
// "juegan.=play|jugar*" first gives up the root "jugar" and its infinitive mark, then splits into
// "juegan." and "play".
TitleSource SourceOf(const GlossaryCase& c) {
  SegmentSource segment;
  for (std::string entry : c.words) {
    WordSource word;
    size_t bar = entry.find('|');
    if (bar != std::string::npos) {
      word.root = entry.substr(bar + 1);
      // The root must be cut off before the search for "=", or it would end up in the translation.
      entry.resize(bar);
      if (!word.root.empty() && word.root.back() == '*') word.root.pop_back(), word.infinitive = true;
    }
    // Each entry needs its "=". Without one, find gives npos, and npos + 1 wraps to 0, so the
    // whole entry would become the translation as well as the text.
    size_t equals = entry.find('=');
    word.text = entry.substr(0, equals);
    word.translation = entry.substr(equals + 1);
    size_t hash = word.translation.find('#');
    if (hash != std::string::npos) {
      // The number is read before the resize below cuts it away: "low#1" gives phrase 1 and the
      // translation "low". A "#" with no number after it makes stoi throw.
      word.phrase = std::stoi(word.translation.substr(hash + 1));
      word.translation.resize(hash);
    }
    // The Title's text goes in as CP437, while the expected rows are in UTF-8, so a case with
    // "habló" also covers the way back. The markers are gone by now and take no part in the
    // conversion.
    for (std::string* text : {&word.text, &word.translation, &word.root}) *text = Utf8ToCp437(*text);
    segment.words.push_back(word);
  }
  TitleSource source;
  // Phrase numbers count from 1: "#1" on a word belongs to the first line pushed here.
  for (const std::string& phrase : c.phrases) source.phrases.push_back(Utf8ToCp437(phrase));
  source.paragraphs = {{segment}};
  return source;
}

TEST(Vocabulary, RootsNumbersCapitalsAndPhrases) {
  // "Luego" loses its capital because it follows the stop of "grande.", while "Juan." stands
  // inside a sentence and keeps it. "Madrid" opens a sentence and keeps it too; its root is
  // written with a capital. In the phrase cases the card comes right after the row of the phrase's
  // first word, and the line that starts with "%" gives no card.
  const GlossaryCase cases[] = {
      {"a root takes the translation of its own form, not of the first form",
       {"La=the", "nieta=granddaughter|nieto", "y=and", "el=the", "nieto=grandson", "juegan.=play|jugar*"},
       {},
       true,
       {"la: the", "nieto: grandson", "y: and", "el: the", "jugar: to play"}},
      {"a root whose own form stands in the Title as an infinitive is glossed as one",
       {"Va=goes|ir*", "a=to", "jugar.=play|jugar*"},
       {},
       true,
       {"ir: ", "a: to", "jugar: to play"}},
      {"a root that no form shows and no dictionary knows gets no translation",
       {"Ella=she", "mira.=looks|mirar*"},
       {},
       true,
       {"ella: she", "mirar: "}},
      {"numbers and ordinals are left out; a word with a digit and a letter is kept",
       {"En=in", "1995=1995", "y=and", "3,5=3.5", "o=or", "2º=2nd", "4x4=four-by-four", "XXI.=XXI"},
       {},
       false,
       {"en: in", "y: and", "o: or", "4x4: four-by-four", "XXI: XXI"}},
      {"a capital at the start of a sentence only goes; a name keeps it",
       {"Ayer=yesterday", "vino=came", "Juan.=Juan", "Madrid=Madrid|Madrid", "es=is", "grande.=big", "Luego=then",
        "la=the", "ONU=UN", "habló.=spoke"},
       {},
       false,
       {"ayer: yesterday", "vino: came", "Juan: Juan", "Madrid: Madrid", "es: is", "grande: big", "luego: then",
        "la: the", "ONU: UN", "habló: spoke"}},
      {"a phrase is a card of its own; a word grouping is not",
       {"Habló=spoke", "en=in#1", "voz=voice#1", "baja.=low#1", "Se=itself#2", "fue.=went#2"},
       {"in a low voice", "%se fue: left"},
       false,
       {"habló: spoke", "en: in", "en voz baja: in a low voice", "voz: voice", "baja: low", "se: itself", "fue: went"}},
      {"a phrase line with its own source text",
       {"al=to the#1", "norte=north#1", "de=of#1", "Lima.=Lima"},
       {"al norte de: (to the) north of"},
       false,
       {"al: to the", "al norte de: (to the) north of", "norte: north", "de: of", "Lima: Lima"}},
  };
  for (const GlossaryCase& c : cases) {
    VocabularyOptions options;
    options.byRoot = c.byRoot;
    // A small dictionary that knows one root, and that only as an infinitive. For other roots it
    // returns an empty string, which leaves "mirar: " and "ir: " with nothing after the colon.
    options.rootGlossary = [](const std::string& root, bool infinitive) {
      return root == "jugar" && infinitive ? std::string("to play") : std::string();
    };
    std::vector<std::string> got;
    for (const VocabularyRow& row : CollectVocabulary(SourceOf(c), options))
      got.push_back(row.word + ": " + row.translation);
    // The whole lists are compared, so a row too many or a changed order fails as well as a wrong
    // translation.
    EXPECT_EQ(got, c.rows) << c.name;
  }
}

TEST(Vocabulary, ARootsOwnGlossFromThePairThenTheDictionary) {
  Translator translator;
  std::string problem;
  // The index below points into this text by offset and length, written as base64 digits. The
  // entry of dormir starts at A = 0 and is c = 28 bytes long, line ends included; nieto starts at
  // 28 and is T = 19 bytes long. A change to the text needs new digits in the index.
  translator.dict.text = "dormir /x/\nbe asleep, sleep\nnieto /x/\ngrandson\n";
  ASSERT_TRUE(ParseFreeDictIndex("dormir\tA\tc\nnieto\tc\tT\n", translator.dict, problem)) << problem;
  // One gloss is without "to" and one has it already: an infinitive gains "to " in front of "look
  // at", but "to go" must not become "to to go".
  const std::unordered_map<std::string, std::string> pair = {{"mirar", "look at"}, {"ir", "to go"}};
  struct Case {
    const char* root;
    bool infinitive;
    const char* gloss;
  } cases[] = {
      {"mirar", true, "to look at"}, {"ir", true, "to go"},       {"dormir", true, "to be asleep, sleep"},
      {"nieto", false, "grandson"},  {"mirar", false, "look at"}, {"zzz", true, ""},
  };
  // Where no gloss is found the result stays empty: "zzz" is asked for as an infinitive and must
  // not come back as a lone "to ".
  for (const Case& c : cases) EXPECT_EQ(RootGloss(translator, pair, c.root, c.infinitive), c.gloss) << c.root;
}

TEST(Vocabulary, KnownWordsAndRootsAreLeftOut) {
  // Only the first column counts, in small letters and without the spaces around it; blank lines
  // and lines that start with "#" are skipped. So "Casa\thouse\tx" gives casa, and "  perro \r"
  // gives perro.
  std::set<std::string> known =
      ParseKnownWords("#separator:tab\n#columns:Front\tBack\nCasa\thouse\tx\n  perro \r\n\n# a comment\ncomer\n");
  EXPECT_EQ(known, (std::set<std::string>{"casa", "perro", "comer"}));
  // The rows are by form here, yet "come" must go because its root comer is known. casa and perro
  // go by their own forms, which leaves la and del.
  GlossaryCase c{"", {"La=the", "casa=house", "del=of the", "perro=dog", "come.=eats|comer*"}, {}, false, {}};
  VocabularyOptions options;
  options.known = known;
  std::vector<std::string> words;
  for (const VocabularyRow& row : CollectVocabulary(SourceOf(c), options)) words.push_back(row.word);
  EXPECT_EQ(words, (std::vector<std::string>{"la", "del"}));
  // A known word does not take its phrase's card with it; a known phrase goes.
  GlossaryCase phrases{"",
                       {"Había=there was#1", "una=a#1", "vez=time#1", "un=a", "gato=cat#2", "negro.=black#2"},
                       {"once upon a time", "gato negro: black cat"},
                       false,
                       {}};
  // "Gato negro" removes the card of that phrase only; gato and negro keep their rows. había and
  // una go, but "había una vez" still stands where its first word was.
  options.known = ParseKnownWords("había\nuna\nGato negro\n");
  words.clear();
  for (const VocabularyRow& row : CollectVocabulary(SourceOf(phrases), options)) words.push_back(row.word);
  EXPECT_EQ(words, (std::vector<std::string>{"había una vez", "vez", "un", "gato", "negro"}));
}

// Basic keeps Front and Back of what its importer reads with its defaults,
// so Back holds all that a card needs: the translation, the root, the
// sentence and its translation, the notes, without the empty ones.
TEST(Vocabulary, HeaderLinesForAnkisImporter) {
  VocabularyRow row{"casa", "house", "", "La casa.", "The house.", "", "casa"};
  // The deck's name keeps its space in the header but becomes Mi_cuento as a tag, since Anki parts
  // tags at spaces. The empty root and notes leave empty columns and no stray " · " in Back.
  EXPECT_EQ(FormatVocabulary({row}, "Mi cuento", false),
            "#separator:tab\n#html:false\n#notetype:Basic\n#deck:Mi cuento\n#tags column:3\n"
            "#columns:Front\tBack\tTags\tRoot\tSentence\tSentence translation\tNotes\n"
            "casa\thouse · La casa. · The house.\tMi_cuento\t\tLa casa.\tThe house.\t\n");
  VocabularyRow full{"duerme",    "sleeps", "dormir", "El gato duerme.", "The cat sleeps, \"well\".",
                     "irregular", "duerme"};
  // The comma form also ends its lines with CR LF. Back is quoted for its commas and quotes, while
  // "El gato duerme." needs no quotes.
  EXPECT_EQ(FormatVocabulary({full}, "Mi cuento", true),
            "#separator:comma\r\n#html:false\r\n#notetype:Basic\r\n#deck:Mi cuento\r\n#tags column:3\r\n"
            "#columns:Front,Back,Tags,Root,Sentence,Sentence translation,Notes\r\n"
            "duerme,\"sleeps · dormir · El gato duerme. · The cat sleeps, \"\"well\"\". · irregular\",Mi_cuento,dormir,"
            "El gato duerme.,\"The cat sleeps, \"\"well\"\".\",irregular\r\n");
  // A root's own row does not repeat it on the back.
  VocabularyRow root{"dormir", "to sleep", "dormir", "El gato duerme.", "The cat sleeps.", "", "dormir"};
  // The root equals the word, so Back leaves it out, but the Root column still has it.
  std::string table = FormatVocabulary({root}, "Mi cuento", false);
  EXPECT_NE(table.find("\ndormir\tto sleep · El gato duerme. · The cat sleeps.\tMi_cuento\tdormir\t"),
            std::string::npos)
      << table;
}

TEST(Vocabulary, NoControlCharacterReachesTheTable) {
  // Terminal sequences, a bell, line ends and a tab are spread over the fields; the deck's name
  // below carries one too, as it reaches the table by its own way.
  VocabularyRow row{"ca\x1b]0;owned\asa", "two\nlines", "r\tt", "\x1b[2J", "x\x7f", "a\rb", "k"};
  for (bool csv : {false, true}) {
    std::string table = FormatVocabulary({row}, "Deck\x1b[31m", csv);
    // Unsigned, because the bytes of UTF-8 letters are 0x80 and above and would be negative in a
    // signed char, failing the test against 0x20.
    for (unsigned char c : table) {
      bool allowed = c >= 0x20 && c != 0x7F;
      allowed = allowed || c == '\n' || (c == '\r' && csv) || (c == '\t' && !csv);
      EXPECT_TRUE(allowed) << int(c);
    }
    // Six header lines and one row make seven, so the line end inside "two\nlines" must not
    // survive as one.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 7) << table;
    // A control character is shown by its CP437 picture: 0x1B as ← and 0x07 as •, here in UTF-8
    // bytes.
    EXPECT_NE(table.find("ca\xe2\x86\x90]0;owned\xe2\x80\xa2sa"), std::string::npos) << table;  // ← and •
  }
}

// The package's collection, read back with SQLite from the archive.
struct Collection {
  sqlite3* db = nullptr;
  // Closing a null handle does nothing, so a collection that was never opened can be destroyed
  // too.
  ~Collection() { sqlite3_close(db); }
  std::vector<std::string> Rows(const char* sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. If the SQL
    // fails, the statement stays null, the loop is skipped and an empty list comes back.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      // Columns are joined by "|". A query must pick columns without NULL, for which
      // sqlite3_column_text gives a null pointer that std::string cannot take.
      for (int i = 0; i < sqlite3_column_count(statement); ++i)
        row += (i ? "|" : "") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
      rows.push_back(row);
    }
    // An unfinished statement would keep sqlite3_close from closing the database.
    sqlite3_finalize(statement);
    return rows;
  }
};

void OpenPackage(const std::vector<uint8_t>& package, Collection& collection) {
  zip_error_t error;
  // The 0 leaves the buffer with the caller, so the package must outlive the archive.
  zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  ASSERT_NE(archive, nullptr);
  zip_stat_t stat;
  ASSERT_EQ(zip_stat(archive, "collection.anki2", 0, &stat), 0);
  ASSERT_GE(zip_name_locate(archive, "media", 0), 0);
  // The memory must come from SQLite's own allocator: the flags given to sqlite3_deserialize let
  // it resize the buffer and free it on close.
  auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(stat.size));
  zip_file_t* file = zip_fopen(archive, "collection.anki2", 0);
  ASSERT_EQ(zip_fread(file, bytes, stat.size), static_cast<zip_int64_t>(stat.size));
  zip_fclose(file);
  zip_close(archive);
  ASSERT_EQ(sqlite3_open(":memory:", &collection.db), SQLITE_OK);
  ASSERT_EQ(sqlite3_deserialize(collection.db, "main", bytes, static_cast<sqlite3_int64>(stat.size),
                                static_cast<sqlite3_int64>(stat.size),
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE),
            SQLITE_OK);
}

TEST(AnkiPackage, NotesCardsAndStableIdentities) {
  std::vector<AnkiNote> notes = {{"casa", {"casa", "house", "", "La <casa>.", "The house.", "a & b"}},
                                 {"mirar", {"mirar", "", "", "", "", ""}}};
  std::vector<uint8_t> first, second;
  std::string problem;
  ASSERT_TRUE(MakeAnkiPackage("Cuento", notes, 1700000000, first, problem)) << problem;
  // The second export has the other order and a later time, so whatever stays equal depends on
  // neither.
  std::swap(notes[0], notes[1]);
  ASSERT_TRUE(MakeAnkiPackage("Cuento", notes, 1800000000, second, problem)) << problem;
  Collection a, b;
  OpenPackage(first, a);
  OpenPackage(second, b);
  // A note keeps its guid and note type in every export, in any order;
  // its id and its cards' are the export's time in milliseconds.
  const char* identities = "SELECT guid, mid FROM notes ORDER BY guid";
  EXPECT_EQ(a.Rows(identities), b.Rows(identities));
  // The time in seconds times 1000 is the first id, and each further note adds one.
  EXPECT_EQ(a.Rows("SELECT sfld, id FROM notes ORDER BY id"),
            (std::vector<std::string>{"casa|1700000000000", "mirar|1700000000001"}));
  EXPECT_EQ(b.Rows("SELECT sfld, id FROM notes ORDER BY id"),
            (std::vector<std::string>{"mirar|1800000000000", "casa|1800000000001"}));
  // casa has two cards and mirar one, so card ids run on their own count and part from the note
  // ids at the second card. The last column is the note's place from 1, shared by both cards of
  // casa.
  EXPECT_EQ(a.Rows("SELECT id, nid, ord, due FROM cards ORDER BY id"),
            (std::vector<std::string>{"1700000000000|1700000000000|0|1", "1700000000001|1700000000000|1|1",
                                      "1700000000002|1700000000001|0|2"}));
  // A guid pinned: a re-import of an earlier export finds its notes by it.
  EXPECT_EQ(AnkiGuid("Cuento", "casa"), "F`5L^?Og,;");
  // The first field's checksum as Anki computes it: int(sha1(text)[:8], 16),
  // here of texts whose stored fields are HTML escaped.
  EXPECT_EQ(a.Rows("SELECT sfld, csum FROM notes ORDER BY id"),
            (std::vector<std::string>{"casa|2176639475", "mirar|3071094247"}));
  // Texts that end in the last block and that need one more for the length.
  struct Case {
    std::string text;
    // 64 bits, since values such as 3661210606 do not fit a signed 32-bit integer. SHA-1 adds one
    // byte and an 8-byte length: 55 + 9 fills a block of 64, while 56 + 9 runs into a second.
    int64_t checksum;
  } checksums[] = {
      {"", 3661210606},
      {"abc", 0xa9993e36},
      {"a & <b>", 1626609633},
      {"ñandú", 1481998200},
      {std::string(55, 'x'), 3472307386},
      {std::string(56, 'x'), 2417165622},
      {std::string(64, 'x'), 3140461550},
      {"Había una vez un gato negro que vivía en una casa vieja cerca del río, y el gato miraba la luna.", 1642830395}};
  for (const Case& c : checksums) EXPECT_EQ(AnkiChecksum(c.text), c.checksum) << c.text.size() << " " << c.text;
  // Anki parts fields with character 31, shown here as "/". Six fields need five of them, so mirar
  // with nothing else ends in five slashes.
  EXPECT_EQ(a.Rows("SELECT replace(flds, char(31), '/') FROM notes ORDER BY sfld"),
            (std::vector<std::string>{"casa/house//La &lt;casa&gt;./The house./a &amp; b", "mirar/////"}));
  // The recall card needs a translation to ask with.
  EXPECT_EQ(a.Rows("SELECT n.sfld, c.ord FROM cards c JOIN notes n ON c.nid = n.id ORDER BY n.sfld, c.ord"),
            (std::vector<std::string>{"casa|0", "casa|1", "mirar|0"}));
  // The guid depends on the deck's name as well as on the note's identity.
  EXPECT_NE(AnkiGuid("Cuento", "casa"), AnkiGuid("Otro cuento", "casa"));
  EXPECT_NE(AnkiGuid("Cuento", "casa"), AnkiGuid("Cuento", "casas"));
}

}  // namespace
