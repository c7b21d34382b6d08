// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the file a draft starts from, in any of its formats.
#include "draft_source.h"

#include <strings.h>

#include <cctype>

#include "epub_book.h"
#include "html_text.h"
#include "platform/files.h"
#include "subrip.h"
#include "utf8_text.h"

namespace {

// Turns a file in any accepted format into chapters of plain text. ReadDraftSource calls
// ReadFormat, which looks at the size and the first 4096 bytes, settles the format and hands the
// content to the reader for it. The readers return paragraphs, which JoinParagraphs puts into one
// string a chapter; plain text skips that step. Composed then goes over the title, the author and
// each chapter. The first failure ends the work with a reason that callers complete with the
// file's name.
bool EndsWith(const std::string& path, const char* suffix) {
  size_t length = std::char_traits<char>::length(suffix);
  // The length test comes first because the subtraction would wrap for a path shorter than the
  // suffix. For "BOOK.EPUB" and ".epub" the comparison starts at 9 - 5 = 4, and letter case does
  // not count.
  return path.size() >= length && strcasecmp(path.c_str() + path.size() - length, suffix) == 0;
}

bool LooksLikeHtml(const std::string& head) {
  // A UTF-8 byte order mark is stepped over, as it is not among the blanks skipped next and would
  // hide the "<".
  size_t start = head.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  start = head.find_first_not_of(" \t\r\n", start);
  if (start == std::string::npos || head[start] != '<') return false;
  std::string lower;
  // Only 512 bytes from the first "<" are lowered and searched. The cast to unsigned char is
  // needed because tolower is undefined for negative values, which bytes of UTF-8 letters can have
  // as plain char.
  for (char c : head.substr(start, 512)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* mark : {"<!doctype html", "<html", "<head", "<body", "<?xml"})
    if (lower.compare(0, std::char_traits<char>::length(mark), mark) == 0) return true;
  // A comment may come before the page's first tag. It does not prove HTML by itself, so "<html"
  // has to follow within the same 512 bytes.
  return lower.compare(0, 4, "<!--") == 0 && lower.find("<html") != std::string::npos;
}

// Each paragraph is followed by a blank line, the last one too: "A" and "B" give "A\n\nB\n\n". No
// paragraphs give an empty string.
std::string JoinParagraphs(const std::vector<std::string>& paragraphs) {
  std::string text;
  for (const std::string& paragraph : paragraphs) text += paragraph + "\n\n";
  return text;
}

}  // namespace

// On an unknown name the format is left as it was. The automatic format has no name here, so a
// caller gets it only by setting it itself.
bool ParseSourceFormat(const std::string& name, SourceFormat& format) {
  if (name == "text") return format = SourceFormat::text, true;
  if (name == "epub") return format = SourceFormat::epub, true;
  if (name == "html") return format = SourceFormat::html, true;
  if (name == "srt") return format = SourceFormat::subrip, true;
  return false;
}

// Content is asked before the name, so a zip archive called story.txt is read as a book. The
// extension decides only when no content test matches, and what is left is plain text; the result
// is never automatic.
SourceFormat SniffSourceFormat(const std::string& head, const std::string& path) {
  if (LooksLikeZip(head)) return SourceFormat::epub;
  if (LooksLikeHtml(head)) return SourceFormat::html;
  if (LooksLikeSubRip(head)) return SourceFormat::subrip;
  if (EndsWith(path, ".epub")) return SourceFormat::epub;
  if (EndsWith(path, ".srt")) return SourceFormat::subrip;
  if (EndsWith(path, ".html") || EndsWith(path, ".htm") || EndsWith(path, ".xhtml")) return SourceFormat::html;
  return SourceFormat::text;
}

namespace {

bool ReadFormat(const std::string& path, SourceFormat format, DraftSource& source, std::string& problem) {
  FileStream* file = OpenFileRead(path);
  // A file that did not open and one whose size cannot be told both become -1, so the single test
  // below covers them.
  int64_t size = file ? FileSize(file) : -1;
  std::string head(4096, '\0');
  // A file shorter than 4096 bytes leaves a shorter head, without the zero bytes the string was
  // filled with.
  head.resize(file ? ReadBytes(file, head.data(), head.size()) : 0);
  if (file) CloseFile(file);
  if (size < 0) {
    problem = "cannot read the file";
    return false;
  }
  // Tested before the file is read whole, to bound the memory used. The cast is sound only because
  // negative sizes have returned above.
  if (static_cast<uint64_t>(size) > maxSourceBytes) {
    problem = "the file is larger than " + std::to_string(maxSourceBytes >> 20) + " MB, more than drafting reads";
    return false;
  }
  source.format = format == SourceFormat::automatic ? SniffSourceFormat(head, path) : format;
  std::vector<uint8_t> bytes;
  // A book is not loaded here, since ReadEpub opens it by its path; its content string stays
  // empty.
  if (source.format != SourceFormat::epub && !ReadWholeFile(path, bytes)) {
    problem = "cannot read the file";
    return false;
  }
  std::string content(bytes.begin(), bytes.end());
  switch (source.format) {
    case SourceFormat::epub: {
      EpubBook book;
      if (!ReadEpub(path, book, problem)) return false;
      source.title = book.title;
      source.author = book.author;
      for (const EpubChapter& chapter : book.chapters)
        source.chapters.push_back({chapter.title, JoinParagraphs(chapter.paragraphs)});
      return true;
    }
    case SourceFormat::html: {
      std::string refused;
      XmlDocument document = ParseHtml(content, &refused);
      if (!refused.empty()) {
        problem = refused;
        return false;
      }
      // A page without a document is treated as one without paragraphs, so both end in the same
      // message.
      HtmlText text = document ? ExtractHtmlText(document.get()) : HtmlText{};
      if (text.paragraphs.empty()) {
        problem = "the page holds no text";
        return false;
      }
      source.title = text.title;
      source.author = text.author;
      source.chapters.push_back({"", JoinParagraphs(text.paragraphs)});
      return true;
    }
    case SourceFormat::subrip: {
      // Checked here, where its lines are still the file's.
      size_t line = 0, column = 0;
      if (FindNonUtf8(content, line, column)) {
        problem = "line " + std::to_string(line) + ", column " + std::to_string(column) +
                  ": not UTF-8 text; save the subtitles as UTF-8";
        return false;
      }
      std::vector<std::string> paragraphs;
      if (!ReadSubRip(content, paragraphs, problem)) return false;
      source.chapters.push_back({"", JoinParagraphs(paragraphs)});
      return true;
    }
    // Plain text becomes a single chapter without a title, its blank lines left in place as the
    // paragraph breaks.
    default:
      source.chapters.push_back({"", content});
      return true;
  }
}

}  // namespace

// On failure the source may already have its format set, so callers should use it only after true.
bool ReadDraftSource(const std::string& path, SourceFormat format, DraftSource& source, std::string& problem) {
  if (!ReadFormat(path, format, source, problem)) return false;
  // An accent written as a letter and a separate mark is joined to it here,
  // once for every format, so that the dictionaries and the analyser see the
  // word they know and the Title gets the letter code page 437 has.
  source.title = Composed(source.title);
  source.author = Composed(source.author);
  for (SourceChapter& chapter : source.chapters) {
    chapter.title = Composed(chapter.title);
    chapter.text = Composed(chapter.text);
  }
  return true;
}
