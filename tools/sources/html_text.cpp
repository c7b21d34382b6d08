// SPDX-License-Identifier: GPL-3.0-or-later
// Walking an HTML tree for the text a reader reads.
#include "html_text.h"

namespace {

// Elements whose content is not reading text.
const char* const droppedElements[] = {"script", "style",    "noscript", "template", "nav",    "form",   "button",
                                       "select", "textarea", "input",    "iframe",   "object", "embed",  "svg",
                                       "canvas", "aside",    "footer",   "head",     "math",   "figure", "label"};
// Elements that end a paragraph before and after them.
const char* const blockElements[] = {"p",          "h1",      "h2",         "h3",  "h4",  "h5",      "h6",
                                     "li",         "dt",      "dd",         "div", "pre", "section", "article",
                                     "main",       "header",  "blockquote", "td",  "th",  "tr",      "caption",
                                     "figcaption", "address", "body",       "ul",  "ol",  "table",   "hr"};
// Roles and EPUB types of notes, navigation and their reference marks.
const char* const droppedKinds[] = {"footnote",    "endnote",      "rearnote",  "note",         "noteref",
                                    "toc",         "landmarks",    "page-list", "navigation",   "doc-footnote",
                                    "doc-endnote", "doc-noteref",  "doc-toc",   "doc-pagelist", "doc-endnotes",
                                    "footnotes",   "endnotes",     "rearnotes", "banner",       "search",
                                    "pagebreak",   "doc-pagebreak"};

// Classes that writers give notes and their marks where EPUB 3 has types:
// pandoc's EPUB 2 ("footnote-ref", a "footnotes" block, "footnote-back").
const char* const droppedClasses[] = {"footnote-ref", "footnote-back", "footnotes", "footnote", "noteref", "endnotes"};

// The comparison is exact. Element names come from LocalName in small letters, while attribute
// values are matched as the page spells them.
bool IsOneOf(const std::string& name, const char* const* list, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (name == list[i]) return true;
  return false;
}

// True when a word of the blank-separated list is one of the given ones.
template <size_t count>
bool HasOneOf(const std::string& words, const char* const (&list)[count]) {
  // Two blanks in a row give an empty word, which matches no entry. After the last word start
  // becomes size + 1, which ends the loop.
  size_t start = 0;
  while (start < words.size()) {
    size_t end = words.find(' ', start);
    if (end == std::string::npos) end = words.size();
    if (IsOneOf(words.substr(start, end - start), list, count)) return true;
    start = end + 1;
  }
  return false;
}

bool IsDroppedKind(const std::string& kinds) { return HasOneOf(kinds, droppedKinds); }

// The state of one walk, shared by all levels of the recursion: current holds the paragraph being
// built, so that text split over inline elements, as in "a <i>b</i> c", comes out as one
// paragraph.
struct Walk {
  HtmlText& out;
  std::string current;

  void EndParagraph() {
    // With nothing collected this pushes nothing, so nested blocks that open and close together, a
    // div around a p, leave no empty paragraphs.
    size_t last = current.find_last_not_of(' ');
    current.resize(last == std::string::npos ? 0 : last + 1);
    if (!current.empty()) out.paragraphs.push_back(current);
    current.clear();
  }

  void AddText(const char* text) {
    for (const char* p = text; *p; ++p) {
      unsigned char c = static_cast<unsigned char>(*p);
      // A no-break blank (U+00A0) separates words as a blank does.
      bool noBreak = c == 0xC2 && static_cast<unsigned char>(p[1]) == 0xA0;
      // Steps over the second byte of the pair; left in, 0xA0 alone would be broken UTF-8. At the
      // end of the text p[1] is the closing zero, so the test reads no further.
      if (noBreak) ++p;
      if (noBreak || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        // Looks at current, not at this piece of text, so blanks also collapse across nodes: "a "
        // followed by " b" gives "a b". A paragraph never starts with a blank.
        if (!current.empty() && current.back() != ' ') current += ' ';
      } else {
        current += static_cast<char>(c);
      }
    }
  }

  // Takes a step of the stack for each level; for pages from ParseHtml, maxMarkupDepth bounds
  // that.
  void Visit(const xmlNode* node) {
    for (const xmlNode* child = node->children; child; child = child->next) {
      if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
        AddText(reinterpret_cast<const char*>(child->content));
        continue;
      }
      if (child->type != XML_ELEMENT_NODE) continue;
      std::string name = LocalName(child);
      // Leaves out the whole subtree without ending the paragraph: a note mark inside a sentence
      // vanishes and the words around it stay together. Attribute goes by local name, so "type"
      // finds epub:type too. For "hidden" the attribute's presence counts, and Attribute returns
      // an empty text both for a missing and for a valueless one.
      if (IsOneOf(name, droppedElements, std::size(droppedElements)) || IsDroppedKind(Attribute(child, "type")) ||
          IsDroppedKind(Attribute(child, "role")) || HasOneOf(Attribute(child, "class"), droppedClasses) ||
          xmlHasProp(child, BAD_CAST "hidden"))
        continue;
      if (name == "br") {
        AddText(" ");
        continue;
      }
      bool block = IsOneOf(name, blockElements, std::size(blockElements));
      // Loose text before a nested block becomes a paragraph of its own: "a<p>b</p>c" in a div
      // gives "a", "b" and "c".
      if (block) EndParagraph();
      if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
        // The heading is recorded here and, through the Visit below, also becomes a paragraph.
        // NodeText takes all text inside, including elements that Visit drops.
        out.headings.push_back(NodeText(child));
        // A heading without text, such as one around an image, enters headings as an empty text
        // but leaves firstHeading to the next.
        if (out.firstHeading.empty()) out.firstHeading = out.headings.back();
      }
      Visit(child);
      if (block) EndParagraph();
    }
  }
};

}  // namespace

HtmlText ExtractHtmlText(xmlDoc* document) {
  HtmlText text;
  xmlNode* root = xmlDocGetRootElement(document);
  if (!root) return text;
  if (xmlNode* title = FindElement(root, "title")) text.title = NodeText(title);
  // Only direct children of the head are looked at, and the last author entry wins. Without a head
  // the loop does not run.
  for (xmlNode *head = FindElement(root, "head"), *meta = head ? head->children : nullptr; meta; meta = meta->next)
    if (meta->type == XML_ELEMENT_NODE && LocalName(meta) == "meta" && Attribute(meta, "name") == "author")
      text.author = Attribute(meta, "content");
  // Only the first article is read, even where a page has several. The root is the last resort
  // because ParseHtml passes HTML_PARSE_NOIMPLIED, so a fragment gets no body added.
  xmlNode* body = FindElement(root, "article");
  if (!body) body = FindElement(root, "main");
  if (!body) body = FindElement(root, "body");
  if (!body) body = root;
  Walk walk{text, ""};
  walk.Visit(body);
  // Text after the last block, or in a body without blocks, is still in current and would be lost
  // without this.
  walk.EndParagraph();
  return text;
}
