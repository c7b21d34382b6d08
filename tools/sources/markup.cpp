// SPDX-License-Identifier: GPL-3.0-or-later
// Reading markup with libxml2 without reaching outside the document.
#include "markup.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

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

}  // namespace

XmlDocument ParseXml(const std::string& bytes) {
  InstallRefusingLoader();
  return XmlDocument(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA));
}

XmlDocument ParseHtml(const std::string& bytes) {
  InstallRefusingLoader();
  return XmlDocument(htmlReadMemory(
      bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
      HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER | HTML_PARSE_NOIMPLIED));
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
