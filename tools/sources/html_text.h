// SPDX-License-Identifier: GPL-3.0-or-later
// The reading text of an HTML or XHTML document: its headings and
// paragraphs as paragraphs of plain UTF-8 text, without scripts, styles,
// navigation, forms, footnotes and their reference marks.
#pragma once

#include <string>
#include <vector>

#include "markup.h"

struct HtmlText {
  std::string title, author;            // the document's <title> and author meta data
  std::string firstHeading;             // the text of its first heading
  std::vector<std::string> headings;    // the text of every heading, in order
  std::vector<std::string> paragraphs;  // blanks collapsed; never empty texts
};

// The text of a parsed document; of its first <article> or <main> where it
// has one, else of its body.
HtmlText ExtractHtmlText(xmlDoc* document);
