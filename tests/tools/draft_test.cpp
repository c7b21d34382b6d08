// SPDX-License-Identifier: GPL-3.0-or-later
// The pure parts of drafting: text cutting,
// character replacement, fitting sentences into records, the Apertium
// stream and the FreeDict index.
#include <gtest/gtest.h>

#include <set>

#include "apertium.h"
#include "cp437_text.h"
#include "draft_cutting.h"
#include "draft_fit.h"
#include "draft_freedict.h"
#include "draft_title_source.h"
#include "draft_words.h"
#include "freedict.h"
#include "source_json.h"
#include "utf8_text.h"

using namespace std::string_literals;

namespace {

// Gives the words of the first paragraph of a text and drops its line numbers and the count of
// broken words. Anything after a blank line is lost, so the sentences passed to it must be one
// paragraph.
std::vector<std::string> Words(const std::string& text) {
  int broken = 0;
  std::vector<DraftParagraph> paragraphs = CutParagraphs(text, broken);
  // Blank text gives no paragraphs at all, so the first one may be read only after this check.
  return paragraphs.empty() ? std::vector<std::string>{} : paragraphs[0].words;
}

TEST(DraftText, ParagraphsEndAtBlankLinesAndLongWordsBreak) {
  int broken = 0;
  std::string longWord(150, 'x');
  std::vector<DraftParagraph> paragraphs = CutParagraphs("Uno dos\ntres.\n   \n\nCuatro " + longWord + "\n", broken);
  ASSERT_EQ(paragraphs.size(), 2u);
  EXPECT_EQ(paragraphs[0].words, (std::vector<std::string>{"Uno", "dos", "tres."}));
  // The line numbers run beside the words, one for each, and every piece of a broken word keeps
  // the line of the whole.
  EXPECT_EQ(paragraphs[1].lines, (std::vector<size_t>{5, 5, 5, 5}));
  ASSERT_EQ(paragraphs[1].words.size(), 4u);
  EXPECT_EQ(paragraphs[1].words[1].size(), 71u);
  EXPECT_EQ(paragraphs[1].words[3].size(), 150u - 2 * 71);
  // The count is of words that were broken, not of breaks: the long word gave three pieces and
  // counts once.
  EXPECT_EQ(broken, 1);
  EXPECT_TRUE(CutParagraphs(" \n\n \n", broken).empty());
}

// A word of 71 characters, the longest a display line holds, is kept whole
// and counts as no broken word (no warning); one of 72 is broken in two.
TEST(DraftText, AWordOf71CharactersIsKeptWhole) {
  // The lengths stand on both sides of one line and of two: 142 is exactly two full pieces, and
  // 143 leaves a third piece of one character. However many pieces come out, a word counts once in
  // broken.
  const struct {
    size_t length;
    std::vector<size_t> pieces;
    int broken;
  } cases[] = {{70, {70}, 0}, {71, {71}, 0}, {72, {71, 1}, 1}, {142, {71, 71}, 1}, {143, {71, 71, 1}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    int broken = 0;
    std::vector<DraftParagraph> paragraphs = CutParagraphs("Una " + std::string(c.length, 'x') + " larga.\n", broken);
    ASSERT_EQ(paragraphs.size(), 1u);
    std::vector<size_t> pieces;
    // Skips "Una" in front and "larga." behind, so that what remains are the pieces of the long
    // word. The bound is written as w + 1 < size because size() - 1 would wrap round on an empty
    // list.
    for (size_t w = 1; w + 1 < paragraphs[0].words.size(); ++w) pieces.push_back(paragraphs[0].words[w].size());
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(broken, c.broken);
  }
}

// Both texts hold 120,000 words, too many for one Title. The first has a sentence end after every
// third word; the second has none, so its cut must fall at a word boundary instead.
TEST(DraftText, ParagraphsLongerThanATitleAreCutAtSentenceEnds) {
  struct Case {
    const char* sentence;
    size_t repeats;
  } cases[] = {{"Una frase corta.", 40000}, {"sin marca alguna", 40000}};
  for (const Case& c : cases) {
    std::string text;
    for (size_t i = 0; i < c.repeats; ++i) text += std::string(c.sentence) + " ";
    int broken = 0;
    std::vector<DraftParagraph> paragraphs = CutParagraphs(text, broken);
    // The list is changed in place: the one paragraph becomes two, and the call returns 1.
    EXPECT_EQ(CutLongParagraphs(paragraphs, {}), 1) << c.sentence;
    ASSERT_EQ(paragraphs.size(), 2u) << c.sentence;
    size_t words = 0;
    for (const DraftParagraph& paragraph : paragraphs) {
      SegmentSource segment;
      // The layout works on segments, so the words of the paragraph are gathered into a single
      // segment. MakeSegment is called for one word at a time with an empty translation, and its
      // first word is taken.
      for (const std::string& word : paragraph.words) segment.words.push_back(MakeSegment(word, "").words[0]);
      EXPECT_LE(LayOutParagraph({segment}).size(), 8191u);
      words += paragraph.words.size();
    }
    // The words of both parts must add up to those of the text, so the cut neither loses a word
    // nor repeats one.
    EXPECT_EQ(words, 3 * c.repeats);
    if (std::string(c.sentence).back() == '.') {
      EXPECT_EQ(paragraphs[0].words.back(), "corta.");
    }
  }
}

// A paragraph of exactly as many lines as a piece may take is kept whole,
// one line more is cut: one word of 71 characters a line.
TEST(DraftText, AParagraphAtTheCutLimitIsKeptWhole) {
  const size_t limit = maxDisplayLines - 64;
  for (size_t lines : {limit, limit + 1}) {
    SCOPED_TRACE(lines);
    std::string text;
    for (size_t i = 0; i < lines; ++i) text += std::string(70, 'a') + ". ";
    int broken = 0;
    std::vector<DraftParagraph> paragraphs = CutParagraphs(text, broken);
    ASSERT_EQ(paragraphs.size(), 1u);
    ASSERT_EQ(LayOut(paragraphs[0].words).size(), lines);
    EXPECT_EQ(CutLongParagraphs(paragraphs, {}), lines > limit ? 1 : 0);
    EXPECT_EQ(paragraphs.size(), lines > limit ? 2u : 1u);
  }
}

TEST(DraftText, SentenceEnds) {
  struct Case {
    const char* text;
    std::vector<size_t> ends;
  } cases[] = {
      {"Hola. Adiós.", {1, 2}},
      {"¿Vienes? -preguntó ella. Sí.", {3, 4}},  // a dialogue tag goes on the sentence
      {"Dijo: «Ven.» Y vino.", {2, 4}},          // the mark inside the quotes counts
      {"El Sr. García llegó. ¡Bien!", {4, 5}},   // an abbreviation does not end one
      {"sin marca alguna aquí", {4}},            // the paragraph's end does
      {"Eran las 3. 4 horas después...", {3, 6}},
      {"Lo firmó J. Pérez. Vino a. Fin.", {4, 6, 7}},   // an initial, but not a small letter
      {"Llegó el 3 de mar. de 2020. Fin.", {7, 8}},     // shortened words the analyser knows
      {"Vive en EE. UU. Desde hoy.", {6}},              // the capitals of a shortened name
      {"« Où vas-tu ? » demande-t-il. Rien.", {6, 7}},  // a closing quote after the mark
      {"Dijo «¿Sí?» ) Bien.", {3, 4}},                  // quotes and brackets standing alone
  };
  // The analyser's own shortened words, as AnalyseWords finds them.
  const std::set<std::string> abbreviations = {"Sr.", "mar."};
  for (const Case& c : cases) EXPECT_EQ(SentenceEnds(Words(c.text), abbreviations), c.ends) << c.text;
  EXPECT_EQ(SentenceEnds(Words("El Sr. García."), {}), (std::vector<size_t>{2, 3}));
  EXPECT_TRUE(EndsClause("casa,"));
  EXPECT_TRUE(EndsClause("casa;"));
  EXPECT_TRUE(EndsClause("dijo:»"));
  EXPECT_FALSE(EndsClause("casa."));
  EXPECT_EQ(BareWord("«¿Dónde?»,"), "Dónde");
  EXPECT_EQ(BareWord("..."), "");
}

// The word helpers read a word in place; a malformed sequence in it still
// comes out as U+FFFD, as when they decoded every character first.
TEST(DraftText, WordHelpersKeepLettersAndMendMalformedSequences) {
  const std::string replacement = "\xEF\xBF\xBD";
  // The two trimming helpers are not mirror images. WithoutOpeners drops everything before the
  // first letter or digit, so "¿?»" becomes empty. WithoutClosers takes off closing quotes and
  // brackets but stops at other punctuation: "«¿Dónde?»," keeps its end because of the comma,
  // while "¿?»" becomes "¿?". The literal with \xFF is written in two parts because the b after it
  // would otherwise be read as another hex digit. The last row ends in two bytes of an unfinished
  // sequence, which give one U+FFFD, not two.
  struct Case {
    std::string word, bare, withoutOpeners, withoutClosers, lower;
    bool letters;
  } cases[] = {
      {"«¿Dónde?»,", "Dónde", "Dónde?»,", "«¿Dónde?»,", "«¿dónde?»,", true},
      {"(Él)\"»", "Él", "Él)\"»", "(Él", "(él)\"»", true},
      {"¿?»", "", "", "¿?", "¿?»", false},
      {"", "", "", "", "", false},
      {"a\xFF"
       "b",
       "a" + replacement + "b", "a" + replacement + "b", "a" + replacement + "b", "a" + replacement + "b", true},
      {"\xC3(ÀB)", "ÀB", "ÀB)", replacement + "(ÀB", replacement + "(àb)", true},
      {"AB\xE2\x80", "AB", "AB" + replacement, "AB" + replacement, "ab" + replacement, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BareWord(c.word), c.bare) << c.word;
    EXPECT_EQ(WithoutOpeners(c.word), c.withoutOpeners) << c.word;
    EXPECT_EQ(WithoutClosers(c.word), c.withoutClosers) << c.word;
    EXPECT_EQ(LowerCase(c.word), c.lower) << c.word;
    EXPECT_EQ(HasLetterOrDigit(c.word), c.letters) << c.word;
  }
}

TEST(DraftText, ReplacesWhatCodePage437LacksAndRefusesWhatIsNotUtf8) {
  std::string text;
  std::vector<Replacement> replacements;
  size_t line = 0, column = 0;
  ASSERT_TRUE(NormaliseText(
      "\xE2\x80\x9CS\xC3\xAD\xE2\x80\x9D \xE2\x80\x94 \xC5\x93uvre \xC3\x80 \xE2\x80\x9Cno\xE2\x80\x9D\r\nb\tc", text,
      replacements, line, column));
  // The letters stay for the analyser; the Title gets the nearest ones.
  EXPECT_EQ(text, "\"S\xC3\xAD\" - \xC5\x93uvre \xC3\x80 \"no\"\nb c");
  // The Title text is in code page 437, where í is the single byte A1. One letter may become two,
  // as œ does here, and the line end disappears without leaving a blank.
  EXPECT_EQ(ToTitleText(text), "\"S\xA1\" - oeuvre A \"no\"b c");
  ASSERT_EQ(replacements.size(), 5u);
  EXPECT_EQ(replacements[0].to, "\"");
  // The list has one entry for each replaced character, in the order they first come, with a
  // count. The opening quote occurs twice and has one entry; the dash comes third, after the two
  // kinds of quote.
  EXPECT_EQ(replacements[0].count, 2);
  EXPECT_EQ(replacements[2].to, "-");
  ASSERT_TRUE(NormaliseText("\xEF\xBB\xBFHola\xEF\xBB\xBF", text, replacements, line, column));
  EXPECT_EQ(text, "Hola");  // the mark at the start is not listed, one inside is
  // One entry after the five of the call before shows that the list starts afresh with each call.
  EXPECT_EQ(replacements.size(), 1u);
  EXPECT_FALSE(NormaliseText("bien\nmal \xE9s", text, replacements, line, column));
  // Line and column point at the first bad byte and count from 1: it is on the second line, after
  // the four characters of "mal ".
  EXPECT_EQ(line, 2u);
  EXPECT_EQ(column, 5u);
}

// A joined accent reaches the Title as code page 437's letter; a mark that
// no letter holds is still replaced and listed.
TEST(DraftText, JoinedAccentsAreTheTitlesLettersAndLoneMarksAreListed) {
  std::string text;
  std::vector<Replacement> replacements;
  size_t line = 0, column = 0;
  ASSERT_TRUE(NormaliseText(Composed("cafe\u0301 x\u0301 n\u0303"), text, replacements, line, column));
  EXPECT_EQ(ToTitleText(text), "caf\x82 x? \xA4");
  ASSERT_EQ(replacements.size(), 1u);
  EXPECT_EQ(replacements[0].from, "\u0301 (U+0301)");
  EXPECT_EQ(replacements[0].to, "?");
  EXPECT_EQ(replacements[0].count, 1);
}

// Makes a word whose translation has a chosen length, so that a test can steer how many bytes the
// word takes in a record.
WordSource Word(const std::string& text, size_t translationLength) {
  WordSource word;
  word.text = text;
  word.translation = std::string(translationLength, 't');
  return word;
}

TEST(DraftFit, SentencesTooLongForARecordAreCutAtClausesThenWords) {
  // 30 words of 60-character translations are some 2,000 bytes of word data.
  std::vector<WordSource> words;
  // Clause ends count words as sentence ends do: the words with a comma have the indices 9 and 19,
  // so their clauses end at 10 and 20.
  std::vector<size_t> clauseEnds = {10, 20, 30};
  for (int i = 0; i < 30; ++i) words.push_back(Word(i == 9 || i == 19 ? "b," : "a", 60));
  std::vector<SegmentSource> segments = FitSentence(words, clauseEnds, "all", {"one,", "two,", "three"});
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0].words.size(), 10u);
  // When the cuts fall at the clauses, each segment shows the translation of its own clause, and
  // the text for the whole sentence, "all", is not used.
  EXPECT_EQ(segments[0].sentence, "one,");
  EXPECT_EQ(segments[2].sentence, "three");
  // Short translations: the whole sentence is one segment.
  std::vector<WordSource> shortWords(30, Word("a", 3));
  EXPECT_EQ(FitSentence(shortWords, clauseEnds, "all", {}).size(), 1u);
  // No clause marks: cut at word boundaries, every word kept, every segment
  // within the record; the first gets the translation.
  std::vector<WordSource> many(250, Word("palabra", 20));
  // The one clause end is the sentence's own end, so it offers no place to cut. There are no
  // clause texts either, which leaves the whole translation to be given to one segment.
  segments = FitSentence(many, {250}, "all of it", {});
  size_t total = 0;
  for (const SegmentSource& s : segments) {
    EXPECT_LE(s.words.size(), 98u);
    // The first line end in the encoded record closes the part measured here, so the position of
    // that byte is the length held to the limit.
    EXPECT_LE(EncodeSegmentRecord(s, 32767).find('\n'), 1203u);
    total += s.words.size();
  }
  EXPECT_EQ(total, 250u);
  EXPECT_EQ(segments[0].sentence, "all of it");
  // The dots count towards the limit. "one two..." would be 10 characters, one too many for 9, so
  // the cut goes back one more word to "one...".
  EXPECT_EQ(CutText("one two three", 9), "one...");
}

TEST(ApertiumStream, EscapesParsesAndDropsSurfaces) {
  EXPECT_EQ(EscapeStream("a^b/[c]$"), "a\\^b\\/\\[c\\]\\$");
  EXPECT_EQ(UnescapeStream("a\\^b\\/"), "a^b/");
  // Each chunk ends with a NUL byte. The literal needs its s suffix, since a plain C string would
  // end at the first NUL and lose the second chunk.
  std::vector<StreamChunk> chunks = ParseStream(
      "^El/el<det><def><m><sg>$ ^en el fondo de/en el fondo de<pr>$^,/,<cm>$[] ^del/de<pr>+el<det>$ ^x\\/y/*x\\/y$\0^Sí/sí<adv>$\0"s,
      true);
  ASSERT_EQ(chunks.size(), 2u);
  ASSERT_EQ(chunks[0].units.size(), 5u);
  EXPECT_EQ(chunks[0].units[1].surface, "en el fondo de");
  EXPECT_EQ(chunks[0].units[4].surface, "x/y");
  // The plus sign joins the parts of one reading, so "del" has a single reading here; ReadingParts
  // is what takes it apart.
  EXPECT_EQ(chunks[0].units[3].readings, std::vector<std::string>{"de<pr>+el<det>"});
  EXPECT_EQ(ReadingParts("de<pr>+el<det>"), (std::vector<std::string>{"de<pr>", "el<det>"}));
  // The words after # belong to the lemma: the mark goes and so do the tags, but "hambre" stays.
  EXPECT_EQ(PartLemma("tener# hambre<vblex><pri>"), "tener hambre");
  EXPECT_EQ(chunks[1].units[0].readings[0], "sí<adv>");
  // The escaped slash belongs to the surface "a/b" and does not end it. Blanks in square brackets
  // pass unchanged, slash included.
  EXPECT_EQ(WithoutSurfaces("^a\\/b/a<n>$ [x/y] ^c/c<v>$"), "^a<n>$ [x/y] ^c<v>$");
  // An empty unit, escapes beside the field marks, several readings, a
  // superblank holding unit marks, and a unit the stream never closes.
  chunks = ParseStream("^$ ^a\\/b/c\\$d<n>$[^x/y$] ^x/y<n>/z\\\\<n>$\0^un/closed"s, true);
  ASSERT_EQ(chunks.size(), 1u);
  ASSERT_EQ(chunks[0].units.size(), 3u);
  EXPECT_EQ(chunks[0].units[0].surface, "");
  EXPECT_TRUE(chunks[0].units[0].readings.empty());
  EXPECT_EQ(chunks[0].units[1].surface, "a/b");
  EXPECT_EQ(chunks[0].units[1].readings, std::vector<std::string>{"c$d<n>"});
  EXPECT_EQ(chunks[0].units[2].readings, (std::vector<std::string>{"y<n>", "z\\<n>"}));
  // The flag says whether the first field is a surface. Without it the same unit has three
  // readings, "a" among them, as in a stream whose surfaces were dropped.
  EXPECT_EQ(ParseStream("^a/b<n>/c<v>$"s, false)[0].units[0].readings, (std::vector<std::string>{"a", "b<n>", "c<v>"}));
  struct Case {
    const char* chunk;
    const char* source;
    const char* text;
  } cases[] = {
      {"The dog,[] and #goes \\[x\\] a \\@cerilla *xyzzo.", "", "The dog,\x01 and goes [x] a cerilla xyzzo."},
      {"-*Uy! (*BOP) \"#Xa\"", "-¡Uy! (BOP) \"Xa\"", "-Uy! (BOP) \"Xa\""},           // marks after punctuation
      {"Room #5, 5*3 and *bold", "Sala #5, 5*3 y *bold", "Room #5, 5*3 and *bold"},  // the text's own characters
  };
  // The source sentence decides whether a mark is Apertium's or the text's own. "#5" and "*bold"
  // stand in the source as well and stay, while "*Uy" has no such match in "¡Uy!" and loses its
  // star. The star in "5*3" is inside a word and stays. An empty blank, "[]", comes out as the
  // byte 01.
  for (const Case& c : cases) EXPECT_EQ(TranslationText(c.chunk, c.source), c.text) << c.chunk;
}

TEST(ApertiumStream, EnglishFormsOfTheSourceWords) {
  // At most one of the two results is filled. The request is a form for the English generator,
  // with tags it has: "sleep" in the first person plural becomes the plain present, while the
  // third person singular keeps its person and number. The phrase is finished English, for forms
  // made with helper words, such as "will go". Both are empty where there is nothing to ask for:
  // an infinitive, a singular noun, a determiner or a word marked as unknown. In a lemma of
  // several words the part after # moves behind the tags.
  struct Case {
    const char* target;
    const char* source;
    const char* request;
    const char* phrase;
  } cases[] = {
      {"sleep<vblex><pri><p3><sg>", "dormir<vblex><pri><p3><sg>", "sleep<vblex><pri><p3><sg>", ""},
      {"sleep<vblex><pri><p1><pl>", "dormir<vblex><pri><p1><pl>", "sleep<vblex><pres>", ""},
      {"be<vbser><pri><p1><sg>", "estar<vblex><pri><p1><sg>", "be<vbser><pri><p1><sg>", ""},
      {"be<vbser><pii><p3><pl>", "ser<vbser><pii><p3><pl>", "be<vbser><past>", ""},
      {"be<vbser><ifi><p3><sg>", "ser<vbser><ifi><p3><sg>", "be<vbser><past><p3><sg>", ""},
      {"can<vbmod><pii><p3><sg>", "poder<vbmod><pii><p3><sg>", "can<vaux><past>", ""},
      {"can<vaux><pii><p3><sg>", "poder<vbmod><pii><p3><sg>", "can<vaux><past>", ""},
      {"want# to<vbmod><pii><p3><sg>", "querer<vbmod><pii><p3><sg>", "want<vbmod><past># to", ""},
      {"can<vaux><fti><p1><sg>", "poder<vbmod><fti><p1><sg>", "", "will be able to"},
      {"can<vaux><cni><p3><sg>", "poder<vbmod><cni><p3><sg>", "", "could"},
      {"be# hungry<vblex><pri><p2><sg>", "tener# hambre<vblex><pri><p2><sg>", "be<vblex><pres># hungry", ""},
      {"go<vblex><fti><p3><sg>", "ir<vblex><fti><p3><sg>", "", "will go"},
      {"go<vblex><inf>", "ir<vblex><inf>", "", ""},
      {"house<n><pl>", "casa<n><f><pl>", "house<n><pl>", ""},
      {"house<n><sg>", "casa<n><f><sg>", "", ""},
      {"the<det><def><pl>", "el<det><def><f><pl>", "", ""},
      {"@cerilla", "cerilla<n><f><sg>", "", ""},
  };
  for (const Case& c : cases) {
    Inflection inflection = EnglishInflection(c.target, c.source);
    EXPECT_EQ(inflection.request, c.request) << c.target;
    EXPECT_EQ(inflection.phrase, c.phrase) << c.target;
  }
}

TEST(ApertiumStream, ModeFileStages) {
  ApertiumPair pair;
  std::string problem;
  ASSERT_TRUE(
      ParseModeFile("lt-proc 'a.bin' | apertium-tagger -g $2 'p.prob' | apertium-pretransfer | lt-proc -b 'b.bin' | "
                    "lrx-proc -m 'l.bin' | apertium-transfer -b 't.t1x' 't.bin' | lt-proc $1 'g.bin'\n",
                    pair, problem))
      << problem;
  // The stages are sorted into groups by their place in the pipeline: the first two analyse, the
  // next three look up words, and the last one generates. The -z added to lt-proc and the tagger
  // makes them flush at each NUL, which is what keeps chunks apart. The placeholder $2 is dropped
  // here, and $1 becomes -g in the generator.
  EXPECT_EQ(pair.analysis, (std::vector<std::vector<std::string>>{{"lt-proc", "-w", "-z", "a.bin"},
                                                                  {"apertium-tagger", "-p", "-z", "-g", "p.prob"}}));
  ASSERT_EQ(pair.lexicon.size(), 3u);
  EXPECT_EQ(pair.lexicon[2][0], "lrx-proc");
  EXPECT_EQ(pair.generation.back(), (std::vector<std::string>{"lt-proc", "-z", "-g", "g.bin"}));
  EXPECT_FALSE(ParseModeFile("lt-proc 'a.bin' | cat", pair, problem));
  // A quote left open makes the file unreadable, so parsing fails instead of taking the rest of
  // the line as a name.
  EXPECT_FALSE(ParseModeFile("lt-proc 'a.bin", pair, problem));
}

TEST(ApertiumStream, PipelineRunsWithoutAShellAndReportsFailure) {
  std::string output, problem;
  // Input must be written while output is being read. Writing the whole megabyte first would block
  // once the pipes were full, with each side waiting for the other.
  std::string big(1 << 20, 'x');  // more than a pipe holds, both ways
  ASSERT_TRUE(RunPipeline({{"cat"}, {"tr", "x", "y"}}, big, output, problem)) << problem;
  EXPECT_EQ(output, std::string(1 << 20, 'y'));
  // The arguments reach the program as they are: a shell would split at the semicolon and run what
  // stands in the brackets.
  ASSERT_TRUE(RunPipeline({{"echo", "a;b", "$(x)"}}, "", output, problem));
  EXPECT_EQ(output, "a;b $(x)\n");
  EXPECT_FALSE(RunPipeline({{"false"}}, "x", output, problem));
  EXPECT_NE(problem.find("false ended with status 1"), std::string::npos);
  // A program that cannot be started is told apart from one that ran and failed: the message names
  // it and gives no status.
  EXPECT_FALSE(RunPipeline({{"no-such-program-here"}}, "x", output, problem));
  EXPECT_NE(problem.find("cannot run no-such-program-here"), std::string::npos);
}

TEST(FreeDictIndex, NumbersLookUpAndBadLines) {
  size_t value = 0;
  EXPECT_TRUE(DecodeIndexNumber("Cjm", value));
  // The index writes numbers in base 64 with the digits A-Z, a-z, 0-9, + and /, the highest first.
  // C is 2, j is 35 and m is 38, which makes 10,470.
  EXPECT_EQ(value, 2u * 64 * 64 + 35 * 64 + 38);
  EXPECT_TRUE(DecodeIndexNumber("/", value));
  EXPECT_EQ(value, 63u);
  EXPECT_FALSE(DecodeIndexNumber("a-b", value));
  EXPECT_FALSE(DecodeIndexNumber("", value));
  FreeDict dict;
  std::string problem;
  dict.text = "casa /kasa/\nhouse\nabandonar /x/\n1. cede, give up\n2. abandon\n";
  // Each line holds a headword, the byte offset of its entry and the entry's length. The entry for
  // "casa" is 18 bytes long, so "abandonar" starts at S, which is 18. The second line for "casa"
  // points into the middle of the text, and the lookup below shows that the first one holds.
  ASSERT_TRUE(ParseFreeDictIndex("casa\tA\tS\nabandonar\tS\tp\ncasa\tB\tC\n", dict, problem)) << problem;
  EXPECT_EQ(LookUpFreeDict(dict, "casa"), "house");
  // A lookup leaves out the line with the headword and gives the first numbered sense without its
  // number.
  EXPECT_EQ(LookUpFreeDict(dict, "abandonar"), "cede, give up");
  EXPECT_EQ(LookUpFreeDict(dict, "perro"), "");
  EXPECT_FALSE(ParseFreeDictIndex("casa\tA\n", dict, problem));
  EXPECT_NE(problem.find("index line 1"), std::string::npos);
}

// Senses whose blanks the dictionary lost are mended from the words of the
// dictionary the other way round and of its own senses of several words, in
// the fewest words, a question's or an exclamation's mark after them; a word
// that dictionary has, and any sense where it is missing, stays as it stands.
TEST(FreeDictIndex, PhrasesWithTheirBlanksLostAreMended) {
  FreeDict dict;
  auto add = [&](const std::string& headword, const std::string& entry) {
    dict.entries[headword] = {dict.text.size(), entry.size()};
    dict.text += entry;
  };
  add("sentarse", "sentarse /s/\nsitdown\n");
  add("mañana", "mañana /m/\n1. morning, inthemorning\n2. tomorrow\n");
  add("sello", "sello /s/\npostagestamp, seal\n");
  add("llegar", "llegar /l/\nbecome, arrive\n");
  add("qué hora es", "qué hora es /k/\nwhattimeisit?\n");
  add("ya", "ya /j/\nalready, now!\n");
  add("tarde", "tarde /t/\nlate, it is late\n");
  EXPECT_EQ(LookUpFreeDict(dict, "sentarse"), "sitdown");
  LearnTargetWords(dict,
                   "sit\tA\tB\ndown\tA\tB\nin\tA\tB\nThe\tA\tB\nmorning\tA\tB\npost\tA\tB\nage\tA\tB\n"
                   "postage\tA\tB\nstamp\tA\tB\nbe\tA\tB\ncome\tA\tB\nbecome\tA\tB\nwhat\tA\tB\n"
                   "time\tA\tB\nnow\tA\tB\nno\tA\tB\nw\tA\tB\n");
  EXPECT_EQ(LookUpFreeDict(dict, "sentarse"), "sit down");
  EXPECT_EQ(FreeDictSenses(dict, "mañana"), (std::vector<std::string>{"morning, in the morning", "tomorrow"}));
  EXPECT_EQ(LookUpFreeDict(dict, "llegar"), "become, arrive");
  EXPECT_EQ(LookUpFreeDict(dict, "sello"), "postage stamp, seal");
  // A phrase's sense keeps its mark, and a word with one stays whole; the
  // words of a sense of several words ("it is late") mend it too.
  EXPECT_EQ(LookUpFreeDict(dict, "qué hora es"), "what time is it?");
  EXPECT_EQ(LookUpFreeDict(dict, "ya"), "already, now!");
}

// Each Title of a long text holds the phrases of its own words, numbered
// from 1 as they first come, so that the phrases of a whole book need not fit
// in one Title.
TEST(DraftTitleSource, EachPartHoldsItsOwnPhrases) {
  Translator translator;
  translator.language = FindLanguage("spa-eng");
  ASSERT_NE(translator.language, nullptr);
  int broken = 0;
  std::vector<DraftParagraph> paragraphs = CutParagraphs("Uno dos.\n\nTres cuatro.\n\nCinco seis.", broken);
  ASSERT_EQ(paragraphs.size(), 3u);
  std::vector<Sentence> sentences = {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}};
  Draft draft;
  draft.phrases = {"uno dos: one two", "tres: three", "cuatro: four", "seis: six"};
  auto word = [](const char* text, int phrase) {
    WordSource w;
    w.text = text;
    w.phrase = phrase;
    return w;
  };
  draft.sentenceWords = {
      {word("Uno", 1), word("dos.", 1)}, {word("Tres", 2), word("cuatro.", 3)}, {word("Cinco", 0), word("seis.", 4)}};
  draft.translations = {"One two.", "Three four.", "Five six."};
  draft.clauseTexts.assign(3, {});
  TitleSource whole = MakeSource({}, translator, draft, paragraphs, sentences, 0, 3);
  EXPECT_EQ(whole.phrases, draft.phrases);
  TitleSource second = MakeSource({}, translator, draft, paragraphs, sentences, 1, 3);
  EXPECT_EQ(second.phrases, (std::vector<std::string>{"tres: three", "cuatro: four", "seis: six"}));
  ASSERT_EQ(second.paragraphs.size(), 2u);
  EXPECT_EQ(second.paragraphs[0][0].words[0].phrase, 1);
  EXPECT_EQ(second.paragraphs[0][0].words[1].phrase, 2);
  EXPECT_EQ(second.paragraphs[1][0].words[0].phrase, 0);
  EXPECT_EQ(second.paragraphs[1][0].words[1].phrase, 3);
  // Phrases past the room of a Title's phrase texts are left out and counted.
  draft.phrases = {std::string(30000, 'a'), std::string(30000, 'b'), std::string(5533, 'c'), "seis: six"};
  size_t dropped = 0;
  TitleSource full = MakeSource({}, translator, draft, paragraphs, sentences, 0, 3, &dropped);
  EXPECT_EQ(dropped, 1u);
  ASSERT_EQ(full.phrases.size(), 3u);
  EXPECT_EQ(full.phrases[2], "seis: six");
  EXPECT_EQ(full.paragraphs[1][0].words[1].phrase, 0);
  EXPECT_EQ(full.paragraphs[2][0].words[1].phrase, 3);
  TitleImage image;
  std::string problem;
  EXPECT_TRUE(BuildTitleImage(full, image, problem)) << problem;
  // Phrases that fill the room exactly, each with its line end, are kept.
  draft.phrases = {std::string(30000, 'a'), std::string(30000, 'b'), std::string(5531, 'c'), "d"};
  TitleSource exact = MakeSource({}, translator, draft, paragraphs, sentences, 0, 3, &dropped);
  EXPECT_EQ(dropped, 1u);
  ASSERT_EQ(exact.phrases.size(), 3u);
  EXPECT_EQ(exact.phrases[2], std::string(5531, 'c'));
  EXPECT_TRUE(BuildTitleImage(exact, image, problem)) << problem;
}

TEST(FreeDictDraft, WordsAndTheDictionarysPhrases) {
  Translator translator;
  std::string problem;
  // The index below depends on these lengths: the first entry is 17 bytes, R, and the second
  // starts there and is 22 bytes, W. A change to the text needs new numbers.
  translator.dict.text = "maison /m/\nhouse\nparce que /p/\nbecause\n";
  ASSERT_TRUE(ParseFreeDictIndex("maison\tA\tR\nparce que\tR\tW\n", translator.dict, problem)) << problem;
  int broken = 0;
  std::vector<DraftParagraph> paragraphs = CutParagraphs("Je reste parce que la maison.", broken);
  std::vector<Sentence> sentences = {{0, 0, paragraphs[0].words.size()}};
  Draft draft;
  DraftFromFreeDict(paragraphs, sentences, {}, translator, draft);
  ASSERT_EQ(draft.sentenceWords.size(), 1u);
  const std::vector<WordSource>& words = draft.sentenceWords[0];
  ASSERT_EQ(words.size(), 6u);
  EXPECT_EQ(words[5].translation, "house");
  // The headword of two words is matched against neighbouring words of the sentence, and both get
  // the number of the one phrase. Neither "parce" nor "que" is then counted as unknown.
  EXPECT_EQ(words[2].phrase, 1);
  EXPECT_EQ(words[3].phrase, 1);
  EXPECT_EQ(words[4].phrase, 0);
  EXPECT_EQ(draft.phrases, std::vector<std::string>{"parce que: because"});
  // A word neither knows stays, with note 1 and no translation.
  EXPECT_EQ(words[0].text, "Je");
  EXPECT_EQ(words[0].notes, std::vector<int>{1});
  EXPECT_EQ(draft.unknownWords, 3);  // Je, reste, la
}

// The paragraphs of a source are made on several threads and written in
// their order: the JSON is that of one thread, whatever the count.
TEST(SourceJson, ParagraphsOnThreadsAreWrittenInOrder) {
  TitleSource source;
  source.info[0] = "T\xA1tulo";
  source.notes = {"not in the dictionary\x14"};
  source.phrases = {"de nuevo: again"};
  // The paragraphs differ in size, with one to three sentences of one to four words, so threads
  // finish at different times and a wrong order would show. Some words carry a root, a phrase or a
  // note and others do not, and the bytes 7F and 14 test characters outside plain text.
  for (int p = 0; p < 37; ++p) {
    source.paragraphs.emplace_back();
    for (int s = 0; s <= p % 3; ++s) {
      SegmentSource segment{"Sentence " + std::to_string(p) + "." + std::to_string(s), {}};
      for (int w = 0; w <= (p + s) % 4; ++w)
        segment.words.push_back({"w" + std::to_string(p * 10 + w) + (w == 2 ? "\x7F" : ""), "word",
                                 w == 1 ? "root" : "", w == 1, w == 3 ? 1 : 0, 0,
                                 w == 0 ? std::vector<int>{1} : std::vector<int>{}});
      source.paragraphs.back().push_back(segment);
    }
  }
  std::string one = SourceToJson(source);
  TitleSource back;
  std::string problem;
  ASSERT_TRUE(ParseSourceJson(one, back, problem)) << problem;
  // Reading the JSON back and writing it again must give the same bytes, so nothing that is
  // written gets lost in the reading.
  EXPECT_EQ(SourceToJson(back), one);
  ASSERT_EQ(back.paragraphs.size(), 37u);
  EXPECT_EQ(back.paragraphs[36][0].sentence, "Sentence 36.0");
  // 37 paragraphs divide evenly among none of these counts, and 64 is more threads than there are
  // paragraphs.
  for (int jobs : {2, 3, 8, 64}) EXPECT_EQ(SourceToJson(source, jobs), one) << jobs << " threads";
  source.paragraphs.clear();
  EXPECT_EQ(SourceToJson(source, 4), SourceToJson(source, 1));
}

// A phrase text used again takes its first number, but where the same
// sentence already uses that one it gets a new line, so that two units
// stay apart.
TEST(DraftWords, PhrasesAreNumberedByTheirFirstUseAndApartInOneSentence) {
  const std::vector<std::vector<std::string>> sentences = {
      {"de nuevo: again", "por fin: at last", "de nuevo: again"},
      {"de nuevo: again", "por fin: at last"},
      {"de nuevo: again", "de nuevo: again", "de nuevo: again"},
  };
  const std::vector<std::vector<int>> numbers = {{1, 2, 3}, {1, 2}, {1, 4, 5}};
  Draft draft;
  for (size_t s = 0; s < sentences.size(); ++s) {
    // The numbers already used are kept for one sentence and must start empty for the next, while
    // the draft keeps its phrases through all of them. Carried over, they would give the second
    // sentence new lines instead of 1 and 2.
    std::vector<int> sentenceNumbers, got;
    for (const std::string& text : sentences[s]) got.push_back(PhraseNumber(draft, text, sentenceNumbers));
    EXPECT_EQ(got, numbers[s]) << "sentence " << s + 1;
  }
  EXPECT_EQ(draft.phrases, (std::vector<std::string>{"de nuevo: again", "por fin: at last", "de nuevo: again",
                                                     "de nuevo: again", "de nuevo: again"}));
}

}  // namespace
