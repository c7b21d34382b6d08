// SPDX-License-Identifier: GPL-3.0-or-later
// What a draft glosses, against the installed Apertium pair and FreeDict
// dictionary: for each kind of fault a draft is prone to, a table of short
// sentences and what a word of each must (and must not) get. The rows were
// written against the Debian packages named in writtenAgainst; a row that
// fails names them, since a new version of a package may change its answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "cp437_text.h"
#include "draft_apertium.h"
#include "neighbour_senses.h"
#include "placed_rules.h"
#include "verb_senses.h"
#include "source_json.h"

namespace {

const char* const writtenAgainst =
    "apertium 3.8.3-1+b2, apertium-eng-spa 0.8.1-2, lttoolbox 3.7.1-1+b2, dict-freedict-spa-eng 2022.04.21-1, "
    "apertium-eng-cat 1.0.1-5";

enum class Field { translation, root, infinitive, phrase, samePhrase, sentence, note, startsSentence };

struct Row {
  const char* text;  // one paragraph
  const char* word;  // as it stands in the text, punctuation included
  Field field;
  const char* must;     // the field's whole value ("" for none); for samePhrase the other word
  const char* mustNot;  // a text the field must not hold, or null
};

// One drafted word and what the draft says around it.
struct DraftedWord {
  const WordSource* word = nullptr;
  std::string phrase, sentence;
  bool startsSentence = false;
  const std::vector<WordSource>* sentenceWords = nullptr;
};

class DraftGlosses : public ::testing::Test {
 protected:
  // Drafts the rows' texts as the command does, one paragraph each, with
  // the pair; a pair other than the one CI installs is skipped where absent.
  void DraftRows(const std::vector<Row>& rows, const std::string& pair) {
    std::string text;
    for (const Row& row : rows) text += std::string(row.text) + "\n\n";
    std::string normalised, problem;
    std::vector<Replacement> replacements;
    size_t line = 0, column = 0;
    ASSERT_TRUE(NormaliseText(text, normalised, replacements, line, column));
    int broken = 0;
    paragraphs = CutParagraphs(normalised, broken);
    ASSERT_EQ(paragraphs.size(), rows.size());
    int status = SetUpTranslator(pair, translator, problem);
    if (status == 2 && pair != "spa-eng") GTEST_SKIP() << problem;
    ASSERT_EQ(status, 0) << problem << " (rows written against " << writtenAgainst << ")";
    WordReadings readings;
    ASSERT_TRUE(AnalyseWords(paragraphs, translator, readings, problem)) << problem;
    for (size_t p = 0; p < paragraphs.size(); ++p) {
      size_t first = 0;
      for (size_t end : SentenceEnds(paragraphs[p].words, readings.abbreviations)) {
        sentences.push_back({p, first, end});
        first = end;
      }
    }
    ASSERT_TRUE(DraftWithApertium(paragraphs, sentences, readings, translator, draft, problem)) << problem;
  }

  DraftedWord Find(size_t paragraph, const std::string& text) const {
    DraftedWord found;
    for (size_t i = 0; i < sentences.size(); ++i) {
      if (sentences[i].paragraph != paragraph) continue;
      const std::vector<WordSource>& words = draft.sentenceWords[i];
      for (size_t w = 0; w < words.size(); ++w) {
        if (words[w].text != ToTitleText(text)) continue;
        found.word = &words[w];
        found.sentence = draft.translations[i];
        found.startsSentence = w == 0;
        found.sentenceWords = &words;
        if (words[w].phrase > 0)
          found.phrase = TitleTextToUtf8(draft.phrases[static_cast<size_t>(words[w].phrase) - 1]);
        return found;
      }
    }
    return found;
  }

  std::string Value(const Row& row, const DraftedWord& found) const {
    const WordSource& word = *found.word;
    switch (row.field) {
      case Field::translation:
        return TitleTextToUtf8(word.translation);
      case Field::root:
        return TitleTextToUtf8(word.root);
      case Field::infinitive:
        return word.infinitive ? "yes" : "no";
      case Field::phrase:
        return found.phrase;
      case Field::sentence:
        return found.sentence;
      case Field::note:
        return word.notes.empty() ? "no" : "yes";
      case Field::startsSentence:
        return found.startsSentence ? "yes" : "no";
      case Field::samePhrase:
        for (const WordSource& other : *found.sentenceWords)
          if (other.text == ToTitleText(row.must))
            return word.phrase > 0 && other.phrase == word.phrase ? row.must : "";
        return "";
    }
    return "";
  }

  void Check(const std::vector<Row>& rows, const std::string& pair = "spa-eng") {
    DraftRows(rows, pair);
    if (HasFatalFailure() || IsSkipped()) return;
    for (size_t r = 0; r < rows.size(); ++r) {
      const Row& row = rows[r];
      DraftedWord found = Find(r, row.word);
      ASSERT_NE(found.word, nullptr) << row.text << ": no word " << row.word;
      std::string value = Value(row, found);
      std::string where = std::string(row.text) + " / " + row.word + " (rows written against " + writtenAgainst + ")";
      if (row.field != Field::sentence) {
        EXPECT_EQ(value, row.must) << where;
      }
      if (row.mustNot) {
        EXPECT_EQ(value.find(row.mustNot), std::string::npos) << where << ": holds " << row.mustNot;
      }
    }
  }

  // Drafts each example's text with the pair: its word's translation must
  // be the example's gloss (must) or must not be it.
  void CheckExamples(const std::vector<RuleExample>& examples, const std::string& pair, bool must) {
    std::vector<Row> rows;
    for (const RuleExample& example : examples)
      rows.push_back({example.text, example.word, Field::translation, example.gloss, nullptr});
    DraftRows(rows, pair);
    if (HasFatalFailure() || IsSkipped()) return;
    for (size_t r = 0; r < rows.size(); ++r) {
      DraftedWord found = Find(r, rows[r].word);
      ASSERT_NE(found.word, nullptr) << rows[r].text << ": no word " << rows[r].word;
      std::string value = Value(rows[r], found);
      std::string where = std::string(pair) + ": " + rows[r].text + " / " + rows[r].word + " (rows written against " +
                          writtenAgainst + ")";
      if (must) {
        EXPECT_EQ(value, rows[r].must) << where;
      } else {
        EXPECT_NE(value, rows[r].must) << where;
      }
    }
  }

  std::vector<DraftParagraph> paragraphs;
  std::vector<Sentence> sentences;
  Translator translator;
  Draft draft;
};

// The pair a rule of a source language is drafted with: the first from it.
std::string PairFrom(const std::string& language) {
  for (const LanguagePair& pair : LanguagePairs())
    if (SourceLanguage(pair) == language) return pair.code;
  return "";
}

// Every rule of every table: its language, a name for messages, and its
// two examples.
struct RuleCase {
  const char* language;
  std::string name;
  RuleExample must, mustNot;
};

template <typename Rule>
void AddRules(std::vector<RuleCase>& cases, const std::vector<Rule>& rules, const char* table) {
  for (const Rule& rule : rules)
    cases.push_back({rule.language, std::string(table) + ": " + (rule.must.text ? rule.must.text : "(no example)"),
                     rule.must, rule.mustNot});
}

std::vector<RuleCase> AllRules() {
  std::vector<RuleCase> cases;
  AddRules(cases, PlacedRules(), "placed rules");
  AddRules(cases, NeighbourSenses(), "neighbour senses");
  AddRules(cases, VerbSenses(), "verb senses");
  AddRules(cases, PreteriteSenses(), "preterite senses");
  AddRules(cases, CountedSenses(), "counted senses");
  AddRules(cases, FixedSenses(), "fixed senses");
  AddRules(cases, ReferentSenses(), "referent senses");
  return cases;
}

// A rule cannot be written without both examples, nor for a language no
// pair reads.
TEST(GlossingRules, EveryRowHasALanguageAndBothExamples) {
  for (const RuleCase& rule : AllRules()) {
    ASSERT_NE(rule.language, nullptr) << rule.name;
    EXPECT_NE(PairFrom(rule.language), "") << rule.name;
    for (const RuleExample* example : {&rule.must, &rule.mustNot}) {
      ASSERT_TRUE(example->text && example->word && example->gloss) << rule.name;
      EXPECT_NE(std::string(example->text).find(example->word), std::string::npos) << rule.name;
      EXPECT_NE(std::string(example->gloss), "") << rule.name;
    }
  }
  for (const PlacedRule& rule : PlacedRules()) {
    EXPECT_EQ(rule.word == nullptr, rule.placing == Placing::existential) << rule.language;
    EXPECT_EQ(rule.gloss == nullptr, rule.placing == Placing::existential || rule.placing == Placing::pastOfNext)
        << rule.language;
  }
}

class GlossingRuleExamples : public DraftGlosses, public ::testing::WithParamInterface<bool> {};

// Every rule's must example has its gloss and its must-not example has not,
// drafted with a pair from the rule's language.
TEST_P(GlossingRuleExamples, EveryRowHoldsItsExamples) {
  std::vector<RuleCase> rules = AllRules();
  std::vector<std::string> languages;
  for (const RuleCase& rule : rules)
    if (std::find(languages.begin(), languages.end(), rule.language) == languages.end())
      languages.push_back(rule.language);
  for (const std::string& language : languages) {
    std::vector<RuleExample> examples;
    for (const RuleCase& rule : rules)
      if (rule.language == language) examples.push_back(GetParam() ? rule.must : rule.mustNot);
    SCOPED_TRACE(language);
    paragraphs.clear();
    sentences.clear();
    translator = Translator{};
    draft = Draft{};
    CheckExamples(examples, PairFrom(language), GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(MustAndMustNot, GlossingRuleExamples, ::testing::Bool());

// The rules of one language never touch a text of another: English drafted
// for Spanish speakers keeps the sense of its own "no" ("There is no going
// back" is no "not", as Spanish "no" before a verb would be).
TEST_F(DraftGlosses, RulesOfOneLanguageLeaveAnotherAlone) {
  CheckExamples({{"There is no going back.", "no", "not"}, {"She had no bread.", "no", "not"}}, "eng-spa", false);
}

TEST_F(DraftGlosses, CapitalsWithAccentsAreAnalysedAsWritten) {
  Check({
      {"Íbamos al río.", "Íbamos", Field::translation, "(we) went", nullptr},
      {"Íbamos al río.", "Íbamos", Field::root, "ir", nullptr},
      {"Íbamos al río.", "Íbamos", Field::sentence, "", "Ibamos"},
      {"Árboles altos crecen aquí.", "Árboles", Field::translation, "trees", nullptr},
      {"Último día.", "Último", Field::note, "no", nullptr},
  });
}

TEST_F(DraftGlosses, CaseComesFromTheDictionary) {
  Check({
      {"EL GATO NEGRO DUERME.", "EL", Field::translation, "the", nullptr},
      {"EL GATO NEGRO DUERME.", "GATO", Field::translation, "cat", nullptr},
      {"EL GATO NEGRO DUERME.", "DUERME.", Field::root, "dormir", nullptr},
      {"ÉL DUERME.", "ÉL", Field::translation, "he", "RPERS"},
      {"La ONU y la OTAN hablan.", "ONU", Field::translation, "UN", nullptr},
      {"La ONU y la OTAN hablan.", "OTAN", Field::translation, "NATO", nullptr},
      {"Vino Felipe II en el siglo XXI.", "II", Field::translation, "II", nullptr},
      {"El perro duerme.", "El", Field::sentence, "", "the dog"},
  });
}

TEST_F(DraftGlosses, ReflexiveSeGoesWithItsVerb) {
  Check({
      {"Marina se acercó al faro.", "se", Field::samePhrase, "acercó", nullptr},
      {"Marina se acercó al faro.", "se", Field::translation, "herself", "oneself"},
      {"Marina se acercó al faro.", "acercó", Field::phrase, "%se acercó: approached (acercarse)", nullptr},
      {"Ellos se levantan temprano.", "se", Field::translation, "themselves", nullptr},
      {"Quiere sentarse aquí.", "sentarse", Field::root, "sentarse", nullptr},
      // A verb of feeling goes with the pronoun of whom it is felt by.
      {"Le dolía el pecho.", "Le", Field::samePhrase, "dolía", nullptr},
      {"Le dolía el pecho.", "dolía", Field::phrase, "%le dolía: ached (doler)", nullptr},
      {"Me parece bien.", "Me", Field::samePhrase, "parece", nullptr},
      {"Le dio el libro.", "Le", Field::phrase, "", nullptr},
  });
}

// A verb with its own pronoun joined after it is the pronominal verb, glossed
// as the dictionary gives that verb, with no one it acts on.
TEST_F(DraftGlosses, PronominalVerbsWithTheirOwnPronoun) {
  Check({
      {"Intentó levantarse de la silla.", "levantarse", Field::translation, "get up, rise, stand", "him"},
      {"Quiere sentarse aquí.", "sentarse", Field::translation, "sit down", "sitdown"},
      {"Siguió acercándose al faro.", "acercándose", Field::translation, "approaching, nearing", "him"},
      {"Vamos a quedarnos aquí.", "quedarnos", Field::translation, "remain, stay, stay over", "us"},
      {"Vamos a quedarnos aquí.", "quedarnos", Field::root, "quedarse", nullptr},
      // A finite verb with a pronoun of its own person before it.
      {"Ella se levanta temprano.", "levanta", Field::translation, "gets up, rises, stands", "raises"},
      {"Me levanto temprano.", "levanto", Field::translation, "(I) get up, rise, stand", "raise"},
      // A pronoun of another person says whom the verb acts on.
      {"Me levanta la mano.", "levanta", Field::translation, "raises", "gets up"},
      {"Levanta la mano.", "Levanta", Field::translation, "raises", "gets up"},
  });
}

// "su", "le" and "se", and the article before a part of the body, are taken
// to mean the last person named, by a name, a pronoun or a noun for a person:
// rows in order, since that person is carried from one paragraph to the next.
TEST_F(DraftGlosses, OwnerAndPersonAreTheLastNamed) {
  Check({
      {"Se podía cruzar.", "Se", Field::translation, "itself", nullptr},
      {"Le dio la mano.", "Le", Field::translation, "(to) him, (to) her", "him/her"},  // no one named yet
      {"Abrió los ojos.", "los", Field::translation, "the", nullptr},
      {"Vive con su abuelo.", "su", Field::translation, "his", "her"},
      {"La luz se apagó.", "se", Field::translation, "herself, itself", nullptr},
      {"Marina vivía con su abuelo.", "su", Field::translation, "her, his, their", nullptr},
      {"Su abuelo era el guardián.", "Su", Field::translation, "his, her, their", nullptr},
      {"Tenía la cara roja.", "la", Field::translation, "the (his)", nullptr},
      {"La niña abrió los ojos.", "los", Field::translation, "the (her)", nullptr},
      {"La niña abrió la puerta.", "la", Field::translation, "the", nullptr},
      {"La niña tomó la mano de su madre.", "la", Field::translation, "the", nullptr},
      {"Abrí los ojos.", "los", Field::translation, "the (my)", nullptr},
      {"Te lavas las manos.", "las", Field::translation, "the (your)", nullptr},
      {"La niña le dio la mano.", "le", Field::translation, "(to) her, (to) him", nullptr},
      {"El abuelo le enseñaba a leer.", "le", Field::translation, "(to) her, (to) him", "him/her"},
      {"Ella se levantó.", "se", Field::translation, "herself", "itself"},
      {"El cielo se puso gris.", "se", Field::translation, "himself, itself", nullptr},
      {"Se puso el abrigo.", "Se", Field::translation, "herself", nullptr},
      {"Al subir, se puso el abrigo.", "se", Field::translation, "itself", nullptr},
      {"Julián vivía con su hija.", "su", Field::translation, "his, her, their", nullptr},
      {"Julián sonreía y le daba el paquete.", "le", Field::translation, "(to) her, (to) him", nullptr},  // his daughter
      {"Después él se sentó.", "se", Field::translation, "himself", nullptr},
  });
}

// Words that join others, read by what stands beside them.
TEST_F(DraftGlosses, JoiningWordsByTheirNeighbours) {
  Check({
      {"Y Julián, que era un hombre callado, sonreía.", "que", Field::translation, "who, which", nullptr},
      {"Dijo que venía.", "que", Field::translation, "that", "who"},
      {"Subía para encender la luz.", "para", Field::translation, "to, in order to", nullptr},
      {"Trajo pan para Marina.", "para", Field::translation, "for", nullptr},
      {"Conocía cada piedra.", "cada", Field::translation, "every, each", nullptr},
      {"Pensó en su madre.", "en", Field::translation, "about, of", nullptr},
      {"Vivía en la isla.", "en", Field::translation, "in", nullptr},
      {"Marina tenía que caminar.", "que", Field::translation, "(to)", "that"},
      {"Tuvo que sentarse.", "que", Field::translation, "(to)", nullptr},
      {"A las siete encendió la luz.", "A", Field::translation, "at, to", nullptr},
      {"Fue a la playa.", "a", Field::translation, "to", nullptr},
      {"Un día este faro será tuyo.", "Un", Field::translation, "one, a", nullptr},
      {"Un perro ladraba.", "Un", Field::translation, "a", nullptr},
      {"El viento cambió de dirección.", "de", Field::translation, "(of), of", nullptr},
      {"Era un color entre verde y gris.", "entre", Field::translation, "between, among", nullptr},
      {"Vivía entre los pescadores del pueblo.", "entre", Field::translation, "among", nullptr},
      {"Caminó hasta las rocas.", "hasta", Field::translation, "as far as, to", nullptr},
      {"Esperó hasta la noche.", "hasta", Field::translation, "until", nullptr},
      {"Miró hacia el mar.", "hacia", Field::translation, "towards, to", nullptr},
      {"Fue una niña quien encendió la luz.", "quien", Field::translation, "who, whom", "the one"},
      {"Esa noche llovió.", "Esa", Field::translation, "that", "this"},
      {"Esos barcos son viejos.", "Esos", Field::translation, "those", nullptr},
      {"Este barco es grande.", "Este", Field::translation, "this", nullptr},
  });
}

TEST_F(DraftGlosses, PhrasesReachAsFarAsTheyGo) {
  Check({
      {"Vive al lado de la playa.", "de", Field::samePhrase, "lado", nullptr},  // an adverb's "de"
      {"Vive al lado de la playa.", "de", Field::phrase, "at the side of", nullptr},
      {"Cada vez que llueve, canta.", "que", Field::samePhrase, "vez", nullptr},
      {"Lo dijo otra vez.", "vez.", Field::samePhrase, "otra", nullptr},  // a FreeDict headword
      {"Lo dijo otra vez.", "vez.", Field::phrase, "otra vez: afresh, again, all over again", nullptr},
      {"Llegó por fin a casa.", "fin", Field::phrase, "at last", nullptr},  // the pair's own unit stays
      {"Ella se había ido.", "ido.", Field::samePhrase, "se", nullptr},     // a compound tense
      {"Ella se había ido.", "se", Field::phrase, "%se había ido: had gone", nullptr},
      {"Comió pan, de la casa.", "de", Field::phrase, "", nullptr},  // no phrase across a comma
  });
}

TEST_F(DraftGlosses, PartsOfAUnitAreNotUnknown) {
  Check({
      {"Lo dijo en voz baja.", "baja.", Field::phrase, "in a low voice", nullptr},
      {"Lo dijo en voz baja.", "voz", Field::note, "no", nullptr},
      {"Lo dijo en voz baja.", "baja.", Field::translation, "low, short", "drop"},  // the adjective after its noun
      {"Se lo dije ayer.", "lo", Field::translation, "it, him", "the"},
      {"Se lo dije ayer.", "Se", Field::phrase, "him/her/them it", "him/her/them him"},  // no pronoun twice
      {"Salió por la mañana.", "mañana.", Field::translation, "morning", "tomorrow"},  // the noun after its article
  });
}

// Verbs keep their tense and person: modals, verbs of several words English
// may part ("move away"), and the verbs English says otherwise in the
// preterite ("supo": "found out").
TEST_F(DraftGlosses, VerbsKeepTheirTense) {
  Check({
      {"No podía dormir.", "podía", Field::translation, "could", nullptr},
      {"Quería dormir.", "Quería", Field::translation, "wanted to", nullptr},
      {"Mañana podré ir.", "podré", Field::translation, "(I) will be able to", nullptr},
      {"Él duerme.", "duerme.", Field::translation, "sleeps", nullptr},
      {"El barco se alejó del muelle.", "alejó", Field::translation, "moved away", nullptr},
      {"Luego supo la verdad.", "supo", Field::translation, "found out, learnt", "knew"},
      {"Sabía la verdad.", "Sabía", Field::translation, "knew", nullptr},
      {"Conoció a Julián en el puerto.", "Conoció", Field::translation, "met, got to know", nullptr},
  });
}

// A verb of the first or second person says who its left-out subject is; the
// third person and the first person's forms that are also the third's do not.
TEST_F(DraftGlosses, DroppedSubjectsInBrackets) {
  Check({
      {"¿Qué traes?", "traes?", Field::translation, "(you) bring", nullptr},
      {"Tengo frío.", "Tengo", Field::translation, "(I) have", nullptr},
      {"Vivimos aquí.", "Vivimos", Field::translation, "(we) live", nullptr},
      {"Tú tienes razón.", "tienes", Field::translation, "have", nullptr},  // after its subject
      {"Ella tiene un gato.", "tiene", Field::translation, "has", nullptr},
      {"Dormir es bueno.", "Dormir", Field::translation, "sleep", "(I)"},
  });
}

TEST_F(DraftGlosses, WordsReadInTheirSentence) {
  Check({
      {"No había un faro.", "había", Field::translation, "there was", "had"},
      {"Había árboles.", "Había", Field::translation, "there were", nullptr},
      {"Él había llegado.", "había", Field::translation, "had", nullptr},
      {"No duerme.", "No", Field::translation, "not", nullptr},  // "no" before a verb
      {"No, gracias.", "No,", Field::translation, "no", nullptr},
      {"Lloró, pero no de tristeza.", "no", Field::translation, "not", nullptr},  // "no" before more of its clause
      {"Ya no tenía miedo.", "no", Field::translation, "not", nullptr},
      {"No dijo nada.", "nada.", Field::translation, "nothing", "at all"},  // the object of its verb
      {"No es nada.", "nada.", Field::translation, "nothing", nullptr},
      {"El mar hacía ruido.", "hacía", Field::translation, "made", "did"},  // "hacer" before its object
      {"La palanca hacía girar la luz.", "hacía", Field::translation, "made", nullptr},
      {"Lo hacía su abuelo.", "hacía", Field::translation, "did", nullptr},  // before its subject
      {"Miró el mar.", "Miró", Field::translation, "looked at", nullptr},    // the object after English's preposition
      {"Siguió subiendo la escalera.", "Siguió", Field::translation, "kept (on)", nullptr},
      {"Siguió el camino.", "Siguió", Field::translation, "followed", "kept"},
      {"Sabía nadar.", "Sabía", Field::translation, "knew (how to)", nullptr},
      {"Le contó una historia.", "contó", Field::translation, "told", nullptr},
      {"Contó las monedas.", "Contó", Field::translation, "counted, explained", "told"},
      {"Ella lo esperaba en el muelle.", "esperaba", Field::translation, "waited for", nullptr},
      {"Miró a su abuelo.", "a", Field::translation, "at, to", nullptr},
      {"Se fue sin decir nada.", "decir", Field::translation, "saying, telling", nullptr},
      {"Quiero escucharlo.", "escucharlo.", Field::translation, "listen to it", nullptr},
      {"Esperó el barco.", "Esperó", Field::translation, "waited for", nullptr},
      {"Esperó mucho.", "Esperó", Field::translation, "expected, waited, hoped", nullptr},  // no object
      {"La gente del pueblo.", "gente", Field::translation, "people", "person"},
      {"Vio muchos barcos.", "muchos", Field::translation, "many, a lot of", nullptr},  // a counted plural
      {"Tenía muchas cartas.", "muchas", Field::translation, "many, a lot of", nullptr},
      {"Tenía mucho miedo.", "mucho", Field::translation, "a lot", "many"},  // plural in English
  });
}

TEST_F(DraftGlosses, CliticPronounsKeepTheirGender) {
  Check({
      // A thing as often as a person: "it" first, unless a person of the
      // pronoun's gender was named last (the rows are drafted as one text).
      {"Quiero verla.", "verla.", Field::translation, "see it", "her"},
      {"Dámela.", "Dámela.", Field::translation, "give me it", "her"},
      {"Te la dejaste.", "la", Field::translation, "it, her", nullptr},
      {"Quiero verlas.", "verlas.", Field::translation, "see them", nullptr},
      {"Quería dárselo a ella.", "dárselo", Field::translation, "give him/her/them it", "oneself"},
      {"Quería dárselo a ella.", "dárselo", Field::root, "dar", nullptr},  // "se" stands for her here
      {"Quiere mirarnos.", "mirarnos.", Field::translation, "look at us", nullptr},
      {"Dáselo a ella.", "ella.", Field::translation, "her", "she"},
      // The rows are one text: from here on Marina is the last named.
      {"Marina llegó tarde. Quiero verla.", "verla.", Field::translation, "see her", "it"},
  });
}

TEST_F(DraftGlosses, SeveralSensesMostLikelyFirst) {
  Check({
      {"La cocina es grande.", "cocina", Field::translation, "kitchen, cookery, cooking", nullptr},
      {"Espero aquí.", "Espero", Field::translation, "(I) expect, wait, hope", nullptr},
      {"El barco está en el muelle.", "muelle.", Field::translation, "spring, dock", nullptr},
      {"Vive en la casa.", "en", Field::translation, "in", ","},  // a preposition keeps one
  });
}

TEST_F(DraftGlosses, EveryVerbHasItsRoot) {
  Check({
      {"Mirar es bueno.", "Mirar", Field::root, "mirar", nullptr},
      {"Mirar es bueno.", "Mirar", Field::infinitive, "yes", nullptr},
      {"Las casas son grandes.", "casas", Field::root, "casa", nullptr},
      {"La casa es grande.", "casa", Field::root, "", nullptr},  // a noun in its own form needs none
      {"La casa es grande.", "La", Field::root, "", nullptr},
  });
}

// Quantifiers, ordinals and shortened adjectives agree with their noun as an
// adjective does, and root search finds them under their full form; the
// articles, demonstratives and possessives have no root.
TEST_F(DraftGlosses, AgreeingWordsHaveTheirFullRoot) {
  Check({
      {"Tenía muchas cartas.", "muchas", Field::root, "mucho", nullptr},
      {"Vinieron otros niños.", "otros", Field::root, "otro", nullptr},
      {"Pasó toda la noche allí.", "toda", Field::root, "todo", nullptr},
      {"Toda la noche llovió.", "Toda", Field::root, "todo", nullptr},
      {"Era la primera vez.", "primera", Field::root, "primero", nullptr},
      {"Es un gran barco.", "gran", Field::root, "grande", nullptr},
      {"Hace buen tiempo.", "buen", Field::root, "bueno", nullptr},
      {"Vi unos barcos.", "unos", Field::root, "uno", nullptr},
      {"Vi una casa.", "una", Field::root, "", nullptr},
      {"Estas casas son mías.", "Estas", Field::root, "", nullptr},
      {"Sus casas son grandes.", "Sus", Field::root, "", nullptr},
      {"Las casas son grandes.", "Las", Field::root, "", nullptr},
      {"Mucho ruido.", "Mucho", Field::root, "", nullptr},
  });
}

TEST_F(DraftGlosses, ShortenedWordsEndNoSentence) {
  Check({
      {"El Sr. Soler llegó.", "Soler", Field::startsSentence, "no", nullptr},
      {"El Sr. Soler llegó.", "Sr.", Field::translation, "Mr.", nullptr},
      {"El Sr. Soler llegó.", "Sr.", Field::root, "", nullptr},
      {"El 3 de mar. de 2020 llovió.", "de", Field::startsSentence, "no", nullptr},
      {"Vive en EE. UU. desde mayo.", "UU.", Field::startsSentence, "no", nullptr},
      // A word that is also a shortened one ends its sentence as the word.
      {"Miró hacia el mar. Siguió subiendo.", "mar.", Field::translation, "sea", nullptr},
      {"Miró hacia el mar. Siguió subiendo.", "Siguió", Field::startsSentence, "yes", nullptr},
      {"Miró hacia el mar. Siguió subiendo.", "mar.", Field::sentence, "", "mar."},
      {"Vino. Se fue.", "Se", Field::startsSentence, "yes", nullptr},
  });
}

TEST_F(DraftGlosses, ClosingQuotesStayWithTheirSentence) {
  Check({
      {"Dijo « ¿Dónde vas ? » Ella calló.", "»", Field::startsSentence, "no", nullptr},
      {"Dijo « ¿Dónde vas ? » Ella calló.", "Ella", Field::startsSentence, "yes", nullptr},
  });
}

TEST_F(DraftGlosses, NoTranslatorMarks) {
  Check({
      {"-¡Uy! -dijo.", "-¡Uy!", Field::sentence, "", "*"},
      {"Hizo (BOP) fuerte.", "(BOP)", Field::sentence, "", "*"},
      {"Hizo (BOP) fuerte.", "Hizo", Field::sentence, "", "#"},
  });
}

TEST_F(DraftGlosses, DictionaryCapitalsStay) {
  Check({
      {"El martes llegó.", "martes", Field::translation, "Tuesday", nullptr},
      {"El Sr. Soler llegó.", "Sr.", Field::translation, "Mr.", "mr."},
  });
}

TEST_F(DraftGlosses, EachUnitItsOwnPhrase) {
  Check({
      {"Habló en voz baja y luego en voz baja otra vez.", "Habló", Field::translation, "spoke", nullptr},
  });
  // The two occurrences of "en voz baja" are highlighted apart.
  std::vector<int> numbers;
  for (const WordSource& word : draft.sentenceWords[0])
    if (word.text == "voz") numbers.push_back(word.phrase);
  ASSERT_EQ(numbers.size(), 2u) << writtenAgainst;
  EXPECT_NE(numbers[0], 0);
  EXPECT_NE(numbers[0], numbers[1]) << writtenAgainst;
}

TEST_F(DraftGlosses, NamesAreCopied) {
  Check({
      {"Llamó al señor Soler ayer.", "Soler", Field::translation, "Soler", "be used to"},
      {"Llamó al señor Soler ayer.", "Soler", Field::note, "no", nullptr},
      {"Habló en Radio Levante.", "Levante.", Field::translation, "Levante", "raise"},
      {"Marina vive aquí con Tomás.", "Tomás.", Field::translation, "Tomás", nullptr},
      {"Le dijo: «Escucha bien».", "«Escucha", Field::translation, "listens", "Escucha"},  // a sentence inside quotes
      {"Le dijo: Escucha bien.", "Escucha", Field::translation, "listens", "Escucha"},
  });
}

TEST_F(DraftGlosses, UnknownWordsAreKeptWithNote1) {
  Check({
      {"Encendió una cerilla.", "cerilla.", Field::note, "yes", nullptr},
      {"Encendió una cerilla.", "cerilla.", Field::translation, "", nullptr},
  });
}

// Other pairs glossed by the same engine: Catalan's past made with "anar",
// and English glossed in Spanish for Spanish speakers. "anar" and its
// infinitive are one phrase, the past of the infinitive's verb in the
// person of "anar", both words with its root.
TEST_F(DraftGlosses, CatalanPastWithAnar) {
  Check(
      {
          {"Va obrir la porta.", "Va", Field::translation, "opened", "did"},
          {"Va obrir la porta.", "obrir", Field::translation, "opened", "open,"},
          {"Va obrir la porta.", "obrir", Field::phrase, "%va obrir: opened", nullptr},
          {"Vaig obrir la finestra.", "Vaig", Field::translation, "(I) opened", "did"},
          {"Ens vam quedar a casa.", "vam", Field::phrase, "%vam quedar: (we) stayed", nullptr},
          {"Li va donar la mà.", "va", Field::root, "donar", "anar"},
          {"Va tancar-lo.", "Va", Field::translation, "shut it", "did"},
          // Another verb before an infinitive leaves it as it is.
          {"Vols obrir la porta?", "obrir", Field::translation, "open", "opened"},
          {"El gos dorm a la casa.", "dorm", Field::root, "dormir", nullptr},
      },
      "cat-eng");
}

// The Catalan analyser keeps the text's case: a common word's root is in
// small letters at a sentence's start and after a quote, a name keeps its
// capital.
TEST_F(DraftGlosses, CatalanRootsInSmallLetters) {
  Check(
      {
          {"Estava cansat.", "Estava", Field::root, "estar", "Estar"},
          {"«Semblava fàcil», va dir.", "«Semblava", Field::root, "semblar", "Semblar"},
          {"Va decidir tornar.", "Va", Field::root, "decidir", "Decidir"},
          {"La Marina dorm.", "Marina", Field::translation, "Marina", nullptr},
          {"Va tancar el pont. Volia tancar-lo.", "tancar-lo.", Field::translation, "shut it", "him"},
      },
      "cat-eng");
}

TEST_F(DraftGlosses, EnglishGlossedInSpanish) {
  Check(
      {
          {"They take bread.", "They", Field::translation, "ellos", "they"},
          {"They take bread.", "bread.", Field::translation, "pan", nullptr},
          {"She found it.", "She", Field::translation, "ella", nullptr},
      },
      "eng-spa");
}

}  // namespace
