// SPDX-License-Identifier: GPL-3.0-or-later
// XML and HTML documents read with libxml2 so that nothing outside the
// given bytes is ever read: no network, no external entity or DTD, no
// entity expansion beyond HTML's own named characters.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

struct XmlDocumentFree {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocumentFree>;

// The most attributes one element may hold, and the deepest a page's
// elements may nest: the parser checks each attribute against the others of
// its element, so that a page of 300,000 on one would take it minutes, and
// the walks through a tree take a step of the stack a level.
inline constexpr size_t maxMarkupAttributes = 1000;
inline constexpr size_t maxMarkupDepth = 10000;

// Null when the bytes are not well-formed XML, or are refused (problem, when
// given, says why: an element of too many attributes).
XmlDocument ParseXml(const std::string& bytes, std::string* problem = nullptr);
// HTML as browsers take it: errors recovered, the encoding from the page's
// charset declaration (UTF-8 without one, Latin-1 for bytes that are not
// UTF-8), nested as deep as it is. Null when refused, with the reason in
// problem when given: an element of too many attributes, or elements nested
// too deep.
XmlDocument ParseHtml(const std::string& bytes, std::string* problem = nullptr);

// An element's name without its namespace prefix, in small letters.
std::string LocalName(const xmlNode* node);
// An attribute's value by its local name (any namespace), or empty.
std::string Attribute(const xmlNode* node, const char* name);
// The first element below node (node included) of the local name, or null.
xmlNode* FindElement(xmlNode* node, const char* name);
// Every element below node (node included) of the local name, in document order.
std::vector<xmlNode*> Elements(xmlNode* node, const char* name);
// The text inside a node, blanks collapsed and trimmed.
std::string NodeText(const xmlNode* node);
