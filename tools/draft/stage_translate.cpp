// SPDX-License-Identifier: GPL-3.0-or-later
// The translate stage: the sentences of the bilingual dictionary's output
// through the pair's transfer and generation, which needs nothing the
// choosing of senses makes, so that the driver runs it beside that.
#include <new>

#include "draft_stages.h"

bool TranslateSentences(const Translator& translator, PipelineJobs& jobs, const AnalysedText& text,
                        std::vector<std::string>& translated, std::string& problem) {
  // It runs on a thread of its own, where running out of memory is the
  // stage's failure, not the program's end.
  try {
    std::string generated;
    if (!RunPipelineInParts(translator.pair.generation, text.looked.substr(0, text.sentenceBytes), jobs, generated,
                            problem))
      return false;
    translated = SplitAtFlushes(generated);
    for (size_t n = 0; n < translated.size(); ++n)
      translated[n] = TranslationText(translated[n], n < text.plains.size() ? text.plains[n] : "");
    return true;
  } catch (const std::bad_alloc&) {
    problem = "not enough memory";
    return false;
  }
}
