// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an EPUB book with libzip (the container) and libxml2 (the
// package document and the chapters).
#include "epub_book.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

#include "html_text.h"
#include "markup.h"

namespace {

// Opens a book as a zip archive and brings back the title, the author and the text of its chapters
// in reading order. ReadEpub leads: it checks the member names, follows the container document to
// the package document, and lets SpineDocuments choose the documents and add up their sizes before
// one is unpacked. ContentsLabels supplies chapter titles from the navigation document. References
// go through ResolvePath, so that paths from different documents can be compared as strings, and
// members are read through ReadMember, which keeps to the size limit. The archive stays open until
// ReadEpub returns.
struct ArchiveDiscard {
  // Discarding closes the archive without writing anything back, which suits a book that is only
  // read.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscard>;

// A member's path from a reference in the document at base ("OEBPS/a.opf"):
// the fragment dropped, %-escapes decoded, "." and ".." resolved. False when
// the path would leave the book or is absolute.
bool ResolvePath(const std::string& base, const std::string& reference, std::string& path) {
  std::string decoded;
  // Without a "#", find gives npos and substr keeps the whole reference.
  std::string href = reference.substr(0, reference.find('#'));
  for (size_t i = 0; i < href.size(); ++i) {
    // Only a "%" with two hex digits after it is decoded, so "a%20b" becomes "a b" while "100%"
    // stays as it is. Testing the digits first also keeps stoi from throwing.
    if (href[i] == '%' && i + 2 < href.size() && std::isxdigit(static_cast<unsigned char>(href[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(href[i + 2]))) {
      decoded += static_cast<char>(std::stoi(href.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += href[i];
    }
  }
  // A reference that is only a fragment, such as "#note", is empty by now and refused. A colon is
  // refused anywhere, which rules out URLs with a scheme.
  if (decoded.empty() || decoded[0] == '/' || decoded.find(':') != std::string::npos) return false;
  std::vector<std::string> parts;
  // The reference counts from the folder of base. For "OEBPS/a.opf" that is "OEBPS/", so
  // "../img/p.html" gives "OEBPS/../img/p.html" and in the end "img/p.html". Without a slash in
  // base, rfind gives npos, and adding 1 wraps to 0, an empty folder.
  std::string joined = base.substr(0, base.rfind('/') + 1) + decoded;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    std::string part = joined.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Nothing is left to go up from, so the path would leave the book. Because the escapes were
      // decoded before the split, "%2e%2e" is treated just like "..".
      if (parts.empty()) return false;
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
  }
  path.clear();
  for (const std::string& part : parts) path += (path.empty() ? "" : "/") + part;
  // A reference that comes down to the root itself, such as ".", names no member and is refused.
  return !path.empty();
}

// The size a member unpacks to; false with the reason when it lacks or is
// larger than a member may be.
bool MemberSize(zip_t* archive, const std::string& name, uint64_t& size, std::string& problem) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive, name.c_str(), 0, &stat) != 0) {
    problem = "the book lacks its member " + name;
    return false;
  }
  // An archive that does not tell the size is refused with the same message, since the limit could
  // not be held without it.
  if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > maxEpubMemberBytes) {
    problem = name + " unpacks to more than " + std::to_string(maxEpubMemberBytes >> 20) + " MB";
    return false;
  }
  size = stat.size;
  return true;
}

// Asks for the size first and allocates only then, so the buffer never exceeds the limit for a
// member.
bool ReadMember(zip_t* archive, const std::string& name, std::string& bytes, std::string& problem) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (!MemberSize(archive, name, stat.size, problem)) return false;
  zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
  bytes.resize(stat.size);
  // A member that does not open counts as -1 bytes read, so it fails the comparison below just as
  // a short read does. An empty member reads 0 of 0 bytes and succeeds.
  zip_int64_t got = file ? zip_fread(file, bytes.data(), stat.size) : -1;
  if (file) zip_fclose(file);
  if (got != static_cast<zip_int64_t>(stat.size)) {
    problem = name + " cannot be unpacked (the archive is damaged or the member is encrypted)";
    return false;
  }
  return true;
}

// Matches whole words between blanks: "toc" is found in "landmarks toc" but not in "toc-brief",
// which a plain substring search would accept.
bool HasWord(const std::string& list, const std::string& word) {
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(' ', start);
    if (end == std::string::npos) end = list.size();
    if (list.compare(start, end - start, word) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Every member's name must stay inside the book; a folder's name ends in "/".
bool CheckMemberNames(zip_t* archive, std::string& problem) {
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    // An entry whose name cannot be had is treated as an empty name, which ResolvePath refuses.
    const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    std::string name = raw ? raw : "", path;
    std::string file = !name.empty() && name.back() == '/' ? name.substr(0, name.size() - 1) : name;
    if (ResolvePath("", file, path)) continue;
    problem = "the member \"" + name + "\" lies outside the book; it is refused";
    return false;
  }
  return true;
}

// The members the book's encryption document names (fonts obfuscated by
// the publisher included).
std::set<std::string> EncryptedMembers(zip_t* archive) {
  std::set<std::string> members;
  std::string bytes, problem;
  if (zip_name_locate(archive, "META-INF/encryption.xml", 0) < 0 ||
      !ReadMember(archive, "META-INF/encryption.xml", bytes, problem))
    return members;
  XmlDocument document = ParseXml(bytes);
  for (xmlNode* reference : Elements(document ? xmlDocGetRootElement(document.get()) : nullptr, "cipherreference")) {
    std::string path;
    // Stored in resolved form, the same form the manifest paths have, so that SpineDocuments can
    // look them up directly. These references count from the root of the book, hence the empty
    // base.
    if (ResolvePath("", Attribute(reference, "URI"), path)) members.insert(path);
  }
  return members;
}

// The labels of the navigation document's table of contents by member.
std::map<std::string, std::string> ContentsLabels(zip_t* archive, const std::string& navPath) {
  // Labels are optional: without a navigation document, or with one that cannot be read, the map
  // stays empty and chapters take their first heading as title.
  std::map<std::string, std::string> labels;
  std::string bytes, problem;
  if (navPath.empty() || !ReadMember(archive, navPath, bytes, problem)) return labels;
  XmlDocument document = ParseHtml(bytes);
  std::vector<xmlNode*> navs = Elements(document ? xmlDocGetRootElement(document.get()) : nullptr, "nav");
  // The first nav element serves when none is marked "toc"; with several marked, the last one is
  // taken.
  xmlNode* toc = navs.empty() ? nullptr : navs[0];
  for (xmlNode* nav : navs)
    if (HasWord(Attribute(nav, "type"), "toc")) toc = nav;
  for (xmlNode* link : Elements(toc, "a")) {
    std::string path;
    // Links count from the navigation document's own folder. Fragments are dropped, so
    // "c1.xhtml#a" and "c1.xhtml#b" share one key, and emplace keeps the label of the link that
    // comes first.
    if (ResolvePath(navPath, Attribute(link, "href"), path)) labels.emplace(path, NodeText(link));
  }
  return labels;
}

struct ManifestItem {
  std::string path, type, properties;
};

// The documents of the spine in reading order, each once, and the
// navigation document of the manifest; their sizes told before any is read.
// False with the reason: a member outside the book, an encrypted one, a
// spine too long or too large.
bool SpineDocuments(zip_t* zip, xmlNode* packageRoot, const std::string& opfPath, std::string& navPath,
                    std::vector<std::string>& documents, std::string& problem) {
  // Filled completely before the spine is walked, because the spine names its documents by
  // manifest id and the navigation document has to be known to be left out.
  std::map<std::string, ManifestItem> manifest;
  if (xmlNode* items = FindElement(packageRoot, "manifest"))
    for (xmlNode* item = items->children; item; item = item->next) {
      // The children include text nodes such as the white space between elements, which have to be
      // stepped over.
      if (item->type != XML_ELEMENT_NODE || LocalName(item) != "item") continue;
      ManifestItem entry{"", Attribute(item, "media-type"), Attribute(item, "properties")};
      std::string href = Attribute(item, "href");
      // A resource elsewhere ("https://...") is never fetched; the book's
      // own members must stay inside it.
      if (href.find("://") != std::string::npos) continue;
      if (!ResolvePath(opfPath, href, entry.path)) {
        problem = "the package document names \"" + href + "\", which lies outside the book";
        return false;
      }
      if (HasWord(entry.properties, "nav")) navPath = entry.path;
      manifest[Attribute(item, "id")] = entry;
    }
  std::set<std::string> encrypted = EncryptedMembers(zip);
  std::set<std::string> named;
  uint64_t textBytes = 0;
  xmlNode* spine = FindElement(packageRoot, "spine");
  // Entries marked linear="no" are left out, as they are not part of the main reading order.
  for (xmlNode* itemref = spine ? spine->children : nullptr; itemref; itemref = itemref->next) {
    if (itemref->type != XML_ELEMENT_NODE || LocalName(itemref) != "itemref" || Attribute(itemref, "linear") == "no")
      continue;
    auto item = manifest.find(Attribute(itemref, "idref"));
    // An id the manifest does not have is passed over without an error; so is the navigation
    // document, whose list of links is no chapter.
    if (item == manifest.end() || item->second.path == navPath) continue;
    const ManifestItem& entry = item->second;
    if (entry.type != "application/xhtml+xml" && entry.type != "text/html") continue;
    // One encrypted document refuses the whole book. Encrypted members that the spine does not use
    // as text, such as fonts, do no harm.
    if (encrypted.count(entry.path)) {
      problem = "the book is protected by DRM (" + entry.path + " is encrypted); only books without it can be read";
      return false;
    }
    // The spine's text as it names it, a document named again counted
    // again, though it is read once.
    uint64_t size = 0;
    if (!MemberSize(zip, entry.path, size, problem)) return false;
    textBytes += size;
    if (textBytes > maxEpubTextBytes) {
      problem = "the documents of the spine unpack to more than " + std::to_string(maxEpubTextBytes >> 20) +
                " MB together, more than drafting reads";
      return false;
    }
    // The set drops repeats, while the vector beside it keeps the order of reading.
    if (!named.insert(entry.path).second) continue;
    // Tested after the insertion, so exactly maxSpineEntries different documents are still
    // accepted.
    if (named.size() > maxSpineEntries) {
      problem = "the spine names more than " + std::to_string(maxSpineEntries) + " documents, more than drafting reads";
      return false;
    }
    documents.push_back(entry.path);
  }
  return true;
}

// A chapter is a document with text beyond its headings and the book's
// title and author, which a title page holds alone.
bool HasTextBeyondTitles(const HtmlText& text, const EpubBook& book) {
  // One paragraph that is none of the known titles is enough. A page holding just the book's title
  // and author gives false, and so does a page without paragraphs.
  for (const std::string& paragraph : text.paragraphs)
    if (paragraph != book.title && paragraph != book.author && paragraph != text.title &&
        std::find(text.headings.begin(), text.headings.end(), paragraph) == text.headings.end())
      return true;
  return false;
}

}  // namespace

// These four bytes begin a zip archive's first local file header. A shorter head does not match.
bool LooksLikeZip(const std::string& head) { return head.compare(0, 4, "PK\x03\x04") == 0; }

// On false the book may hold a title, an author and some chapters already, so callers should use
// it only after true.
bool ReadEpub(const std::string& path, EpubBook& book, std::string& problem) {
  int error = 0;
  Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
  if (!archive) {
    // A file that is no archive gets a message of its own; other errors, such as a missing file,
    // are given in libzip's words.
    if (error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS) {
      problem = "not an EPUB book: not a zip archive";
    } else {
      zip_error_t zipError;
      zip_error_init_with_code(&zipError, error);
      problem = std::string("cannot open the book: ") + zip_error_strerror(&zipError);
      zip_error_fini(&zipError);
    }
    return false;
  }
  zip_t* zip = archive.get();
  // Done before any member is unpacked, so a single name outside the book refuses all of it.
  if (!CheckMemberNames(zip, problem)) return false;
  std::string container;
  if (!ReadMember(zip, "META-INF/container.xml", container, problem)) {
    // Replaces ReadMember's reason: without a readable container document the file is not taken
    // for a book at all.
    problem = "not an EPUB book: no package document (META-INF/container.xml is missing)";
    return false;
  }
  XmlDocument containerDocument = ParseXml(container);
  xmlNode* rootfile =
      containerDocument ? FindElement(xmlDocGetRootElement(containerDocument.get()), "rootfile") : nullptr;
  std::string opfPath, opf;
  // The container names the package document from the root of the book. It is looked up at once,
  // so that a path leading nowhere is reported as a file that is no book, not as a missing member.
  if (!rootfile || !ResolvePath("", Attribute(rootfile, "full-path"), opfPath) ||
      zip_name_locate(zip, opfPath.c_str(), 0) < 0) {
    problem = "not an EPUB book: no package document";
    return false;
  }
  // Rights information alone is enough to refuse the book, before the package document is read.
  if (zip_name_locate(zip, "META-INF/rights.xml", 0) >= 0) {
    problem = "the book is protected by DRM; only books without it can be read";
    return false;
  }
  if (!ReadMember(zip, opfPath, opf, problem)) return false;
  std::string refused;
  XmlDocument package = ParseXml(opf, &refused);
  xmlNode* packageRoot = package ? xmlDocGetRootElement(package.get()) : nullptr;
  if (!packageRoot) {
    problem = "the package document " + opfPath + (refused.empty() ? " is not XML" : ": " + refused);
    return false;
  }
  // Both are optional and stay empty when absent. They are set before the chapters because
  // HasTextBeyondTitles compares paragraphs with them.
  if (xmlNode* metadata = FindElement(packageRoot, "metadata")) {
    if (xmlNode* title = FindElement(metadata, "title")) book.title = NodeText(title);
    if (xmlNode* creator = FindElement(metadata, "creator")) book.author = NodeText(creator);
  }
  std::string navPath;
  std::vector<std::string> documents;
  if (!SpineDocuments(zip, packageRoot, opfPath, navPath, documents, problem)) return false;
  std::map<std::string, std::string> labels = ContentsLabels(zip, navPath);
  for (const std::string& member : documents) {
    // Bytes and parsed document live for one turn only, so the memory needed follows the largest
    // document and not the whole book.
    std::string bytes;
    if (!ReadMember(zip, member, bytes, problem)) return false;
    XmlDocument document = ParseHtml(bytes, &refused);
    if (!refused.empty()) {
      problem = member + ": " + refused;
      return false;
    }
    HtmlText text = ExtractHtmlText(document.get());
    if (!HasTextBeyondTitles(text, book)) continue;
    auto label = labels.find(member);
    // The label from the contents comes first; if there is none or it is empty, the document's
    // first heading is used, which can be empty itself.
    book.chapters.push_back(
        {label != labels.end() && !label->second.empty() ? label->second : text.firstHeading, text.paragraphs});
  }
  // Reached when the spine gave no documents, or only ones such as title pages that were skipped
  // above.
  if (book.chapters.empty()) {
    problem = "the book holds no text in its spine";
    return false;
  }
  return true;
}
