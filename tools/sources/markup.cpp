// SPDX-License-Identifier: GPL-3.0-or-later
// Reading markup with libxml2 without reaching outside the document.
#include "markup.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cctype>

namespace {

// Every external entity, DTD or stylesheet libxml2 might want is refused,
// whatever options a caller passes.
xmlParserInputPtr RefuseExternal(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void InstallRefusingLoader() {
  static const bool installed = (xmlSetExternalEntityLoader(RefuseExternal), true);
  (void)installed;
}

void AppendText(const xmlNode* node, std::string& out) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      out += reinterpret_cast<const char*>(child->content);
    } else if (child->type == XML_ELEMENT_NODE) {
      AppendText(child, out);
    }
  }
}

bool StartsWithin(const std::string& bytes, size_t at, const char* text) {
  for (size_t i = 0; text[i]; ++i)
    if (at + i >= bytes.size() || std::tolower(static_cast<unsigned char>(bytes[at + i])) != text[i]) return false;
  return true;
}

// The most attributes a start tag of the bytes holds, read as the parsers
// read tags: names after blanks, values quoted or up to a blank; comments
// and the text of scripts and styles, where "<" starts no tag, skipped.
size_t MostAttributes(const std::string& bytes) {
  size_t most = 0;
  for (size_t i = bytes.find('<'); i < bytes.size(); i = bytes.find('<', i + 1)) {
    if (StartsWithin(bytes, i, "<!--")) {
      i = bytes.find("-->", i);
      if (i == std::string::npos) break;  // the comment runs to the end
      continue;
    }
    if (i + 1 >= bytes.size() || !std::isalpha(static_cast<unsigned char>(bytes[i + 1]))) continue;
    const char* rawText = StartsWithin(bytes, i, "<script")  ? "</script"
                          : StartsWithin(bytes, i, "<style") ? "</style"
                                                             : nullptr;
    size_t count = 0;
    bool blank = false, valueNext = false, inValue = false;  // a value after "=", and one unquoted
    for (++i; i < bytes.size() && bytes[i] != '>'; ++i) {
      char c = bytes[i];
      if (c == '"' || c == '\'') {
        i = bytes.find(c, i + 1);
        if (i == std::string::npos) return most;
        valueNext = false;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        blank = true;
        inValue = false;
      } else if (c == '=') {
        valueNext = true;
      } else if (c != '/') {
        if (valueNext) {
          inValue = true;
        } else if (blank && !inValue) {
          ++count;
        }
        valueNext = false;
        blank = false;
      }
    }
    most = std::max(most, count);
    if (rawText) {
      while (i < bytes.size() && !StartsWithin(bytes, i, rawText)) i = bytes.find('<', i + 1);
      if (i == std::string::npos) break;  // the script runs to the end
    }
  }
  return most;
}

// False with the reason when the bytes have an element of more attributes
// than a parser is given.
bool WithinAttributeLimit(const std::string& bytes, std::string* problem) {
  if (MostAttributes(bytes) <= maxMarkupAttributes) return true;
  if (problem)
    *problem = "an element holds more than " + std::to_string(maxMarkupAttributes) + " attributes; it is refused";
  return false;
}

// How deep the elements of a tree nest, walked without a step of the stack
// a level.
size_t TreeDepth(const xmlNode* root) {
  size_t depth = 0, most = 0;
  for (const xmlNode* node = root; node;) {
    if (node->children) {
      node = node->children;
      most = std::max(most, ++depth);
      continue;
    }
    while (node && !node->next && depth > 0) {
      node = node->parent;
      --depth;
    }
    node = node && depth > 0 ? node->next : nullptr;
  }
  return most;
}

}  // namespace

XmlDocument ParseXml(const std::string& bytes, std::string* problem) {
  InstallRefusingLoader();
  if (!WithinAttributeLimit(bytes, problem)) return nullptr;
  return XmlDocument(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA));
}

XmlDocument ParseHtml(const std::string& bytes, std::string* problem) {
  InstallRefusingLoader();
  if (!WithinAttributeLimit(bytes, problem)) return nullptr;
  // Without the huge option the parser stops at 256 levels and drops the
  // rest of the page without a word; the depth is bounded here instead.
  XmlDocument document(htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                      HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                          HTML_PARSE_RECOVER | HTML_PARSE_NOIMPLIED | XML_PARSE_HUGE));
  if (document && TreeDepth(xmlDocGetRootElement(document.get())) > maxMarkupDepth) {
    if (problem)
      *problem = "its elements nest more than " + std::to_string(maxMarkupDepth) + " levels deep; it is refused";
    return nullptr;
  }
  return document;
}

std::string LocalName(const xmlNode* node) {
  std::string name = node->name ? reinterpret_cast<const char*>(node->name) : "";
  size_t colon = name.find(':');  // the HTML parser keeps "epub:type" whole
  if (colon != std::string::npos) name = name.substr(colon + 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::string Attribute(const xmlNode* node, const char* name) {
  for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
    std::string attributeName = reinterpret_cast<const char*>(attribute->name);
    size_t colon = attributeName.find(':');
    if (colon != std::string::npos) attributeName = attributeName.substr(colon + 1);
    if (attributeName != name || !attribute->children) continue;
    xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
  }
  return "";
}

xmlNode* FindElement(xmlNode* node, const char* name) {
  if (!node) return nullptr;
  if (node->type == XML_ELEMENT_NODE && LocalName(node) == name) return node;
  for (xmlNode* child = node->children; child; child = child->next)
    if (xmlNode* found = FindElement(child, name)) return found;
  return nullptr;
}

std::vector<xmlNode*> Elements(xmlNode* node, const char* name) {
  std::vector<xmlNode*> found;
  if (!node) return found;
  if (node->type == XML_ELEMENT_NODE && LocalName(node) == name) found.push_back(node);
  for (xmlNode* child = node->children; child; child = child->next)
    for (xmlNode* element : Elements(child, name)) found.push_back(element);
  return found;
}

std::string NodeText(const xmlNode* node) {
  std::string raw, text;
  AppendText(node, raw);
  for (char c : raw) {
    bool blank = std::isspace(static_cast<unsigned char>(c));
    if (blank && (text.empty() || text.back() == ' ')) continue;
    text += blank ? ' ' : c;
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
