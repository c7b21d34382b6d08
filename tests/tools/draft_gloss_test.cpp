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
#include "source_json.h"

namespace {

const char* const writtenAgainst =
    "apertium 3.8.3-1+b2, apertium-eng-spa 0.8.1-2, lttoolbox 3.7.1-1+b2, dict-freedict-spa-eng 2022.04.21-1";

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
  // Drafts the rows' texts as the command does, one paragraph each.
  void DraftRows(const std::vector<Row>& rows) {
    std::string text;
    for (const Row& row : rows) text += std::string(row.text) + "\n\n";
    std::string normalised, problem;
    std::vector<Replacement> replacements;
    size_t line = 0, column = 0;
    ASSERT_TRUE(NormaliseText(text, normalised, replacements, line, column));
    int broken = 0;
    paragraphs = CutParagraphs(normalised, broken);
    ASSERT_EQ(paragraphs.size(), rows.size());
    ASSERT_EQ(SetUpTranslator("spa-eng", translator, problem), 0)
        << problem << " (rows written against " << writtenAgainst << ")";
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

  void Check(const std::vector<Row>& rows) {
    DraftRows(rows);
    if (HasFatalFailure()) return;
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

  std::vector<DraftParagraph> paragraphs;
  std::vector<Sentence> sentences;
  Translator translator;
  Draft draft;
};

TEST_F(DraftGlosses, CapitalsWithAccentsAreAnalysedAsWritten) {
  Check({
      {"Íbamos al río.", "Íbamos", Field::translation, "went", nullptr},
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
      {"Marina se acercó al faro.", "se", Field::translation, "itself", "oneself"},
      {"Marina se acercó al faro.", "acercó", Field::phrase, "%se acercó: approached (acercarse)", nullptr},
      {"Ellos se levantan temprano.", "se", Field::translation, "themselves", nullptr},
      {"Quiere sentarse aquí.", "sentarse", Field::root, "sentarse", nullptr},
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
      {"Se lo dije ayer.", "lo", Field::translation, "him", "the"},
  });
}

TEST_F(DraftGlosses, ModalsKeepTheirTense) {
  Check({
      {"No podía dormir.", "podía", Field::translation, "could", nullptr},
      {"Quería dormir.", "Quería", Field::translation, "wanted to", nullptr},
      {"Mañana podré ir.", "podré", Field::translation, "will be able to", nullptr},
      {"Él duerme.", "duerme.", Field::translation, "sleeps", nullptr},
  });
}

TEST_F(DraftGlosses, WordsReadInTheirSentence) {
  Check({
      {"No había un faro.", "había", Field::translation, "there was", "had"},
      {"Había árboles.", "Había", Field::translation, "there were", nullptr},
      {"Él había llegado.", "había", Field::translation, "had", nullptr},
      {"No duerme.", "No", Field::translation, "not", nullptr},  // "no" before a verb
      {"No, gracias.", "No,", Field::translation, "no", nullptr},
  });
}

TEST_F(DraftGlosses, CliticPronounsKeepTheirGender) {
  Check({
      {"Quiero verla.", "verla.", Field::translation, "see her", "it"},
      {"Quiero verlas.", "verlas.", Field::translation, "see them", nullptr},
      {"Quería dárselo a ella.", "dárselo", Field::translation, "give him/her/them it", "oneself"},
      {"Dáselo a ella.", "ella.", Field::translation, "her", "she"},
  });
}

TEST_F(DraftGlosses, SeveralSensesMostLikelyFirst) {
  Check({
      {"La cocina es grande.", "cocina", Field::translation, "kitchen, cookery, cooking", nullptr},
      {"Espero aquí.", "Espero", Field::translation, "expect, wait, hope", nullptr},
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

TEST_F(DraftGlosses, ShortenedWordsEndNoSentence) {
  Check({
      {"El Sr. Soler llegó.", "Soler", Field::startsSentence, "no", nullptr},
      {"El Sr. Soler llegó.", "Sr.", Field::translation, "Mr.", nullptr},
      {"El Sr. Soler llegó.", "Sr.", Field::root, "", nullptr},
      {"El 3 de mar. de 2020 llovió.", "de", Field::startsSentence, "no", nullptr},
      {"Vive en EE. UU. desde mayo.", "UU.", Field::startsSentence, "no", nullptr},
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
  });
}

TEST_F(DraftGlosses, UnknownWordsAreKeptWithNote1) {
  Check({
      {"Encendió una cerilla.", "cerilla.", Field::note, "yes", nullptr},
      {"Encendió una cerilla.", "cerilla.", Field::translation, "", nullptr},
  });
}

}  // namespace
