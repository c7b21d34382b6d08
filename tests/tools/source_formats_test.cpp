// SPDX-License-Identifier: GPL-3.0-or-later
// The formats a draft starts from: an EPUB book, a web page and SubRip
// subtitles made here, each read into exactly the chapters, paragraphs and
// information it must give; and the books and files that are refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

#include "draft_source.h"
#include "epub_book.h"
#include "html_text.h"
#include "subrip.h"

namespace {

// Builds books, pages and subtitles in memory, writes them to temporary files and compares what
// the readers return with exact texts. Book() gives a readable EPUB as a map from member name to
// bytes; a test changes a few members, and WriteZip, often through ReadBook, packs the map into
// the archive that is then opened by its path. Pages and subtitles are mostly written as they are
// to a TemporaryFile, whose suffix can help decide the format, while a few tests hand strings
// straight to a parser. Refusals are checked by a false result together with the text left in
// problem.
const char* const container =
    "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
    "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
    "</rootfiles></container>";

// The manifest lists two.xhtml before one.xhtml and the spine has them the other way round, so a
// reader that took the manifest's order would swap the chapters. The hrefs are relative to OEBPS,
// the folder of this document. Tests edit the text by searching for exact pieces of it: if a piece
// is reworded here, find returns npos and replace throws std::out_of_range.
const char* const packageDocument =
    "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">"
    "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>El faro</dc:title>"
    "<dc:creator>Ana Autora</dc:creator></metadata><manifest>"
    "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>"
    "<item id=\"c2\" href=\"text/two.xhtml\" media-type=\"application/xhtml+xml\"/>"
    "<item id=\"c1\" href=\"text/one.xhtml\" media-type=\"application/xhtml+xml\"/>"
    "<item id=\"notes\" href=\"text/notes.xhtml\" media-type=\"application/xhtml+xml\"/>"
    "</manifest><spine><itemref idref=\"nav\"/><itemref idref=\"c1\"/><itemref idref=\"c2\"/>"
    "<itemref idref=\"notes\" linear=\"no\"/></spine></package>";

// The titles here are longer than the chapters' own headings, "Uno: la isla" against "Uno", so a
// test can tell which of the two was used. The second link carries a fragment, which must not keep
// it from matching two.xhtml.
const char* const navigation =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><body>"
    "<nav epub:type=\"toc\"><ol><li><a href=\"text/one.xhtml\">Uno: la isla</a></li>"
    "<li><a href=\"text/two.xhtml#start\">Dos: el mar</a></li></ol></nav></body></html>";

// The note's mark stands inside a sentence and its text between two paragraphs, so leaving either
// in would show in the result. The last paragraph has runs of blanks and a line break that must
// shrink to single blanks.
const char* const chapterOne =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><body>"
    "<h1>Uno</h1><p>Hab&#237;a un faro<a epub:type=\"noteref\" href=\"notes.xhtml#n1\">1</a> blanco.</p>"
    "<aside epub:type=\"footnote\" id=\"n1\"><p>Un faro de piedra.</p></aside>"
    "<p>El mar   estaba\n tranquilo.</p></body></html>";

const char* const chapterTwo =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><section><h2>Dos</h2>"
    "<p>Llegó la noche.</p></section></body></html>";

const char* const notesPage =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>Notas del libro.</p></body></html>";

using Members = std::map<std::string, std::string>;

// Returned by value, so a test can change, add or erase members without touching the book of
// another test.
Members Book() {
  return {{"mimetype", "application/epub+zip"},   {"META-INF/container.xml", container},
          {"OEBPS/content.opf", packageDocument}, {"OEBPS/nav.xhtml", navigation},
          {"OEBPS/text/one.xhtml", chapterOne},   {"OEBPS/text/two.xhtml", chapterTwo},
          {"OEBPS/text/notes.xhtml", notesPage}};
}

// A file of the test's own, removed at the end.
struct TemporaryFile {
  std::string path;
  explicit TemporaryFile(const std::string& suffix) {
    char name[] = "/tmp/qv-source-XXXXXX";
    int fd = mkstemp(name);
    close(fd);
    unlink(name);
    // mkstemp takes only a template that ends in the six X, so the suffix is added to the name it
    // chose. No file exists at this path until Write or WriteZip makes one.
    path = std::string(name) + suffix;
  }
  ~TemporaryFile() { unlink(path.c_str()); }
  void Write(const std::string& bytes) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
};

void WriteZip(const TemporaryFile& file, const Members& members) {
  int error = 0;
  zip_t* archive = zip_open(file.path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, bytes] : members) {
    // The last argument, 0, leaves the bytes with the caller. libzip reads them only when
    // zip_close writes the archive, so members must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
  }
  ASSERT_EQ(zip_close(archive), 0);
}

// A figure of /proc/self/status in kilobytes ("VmRSS:", "VmHWM:"), -1 when
// it is not there.
long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  // A line such as "VmRSS:    5120 kB" gives 5120: stol skips the blanks after the field's name
  // and stops before the unit.
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return -1;
}

// The book of these members, written to a file and read.
bool ReadBook(const Members& members, EpubBook& book, std::string& problem) {
  TemporaryFile file(".epub");
  WriteZip(file, members);
  return ReadEpub(file.path, book, problem);
}

TEST(EpubBook, SpineChaptersWithTitlesWithoutNotesOrNavigation) {
  EpubBook book;
  std::string problem;
  ASSERT_TRUE(ReadBook(Book(), book, problem)) << problem;
  EXPECT_EQ(book.title, "El faro");
  EXPECT_EQ(book.author, "Ana Autora");
  // The spine has four entries. The navigation document and the notes page, marked linear="no",
  // give no chapter.
  ASSERT_EQ(book.chapters.size(), 2u);
  EXPECT_EQ(book.chapters[0].title, "Uno: la isla");
  EXPECT_EQ(book.chapters[0].paragraphs,
            (std::vector<std::string>{"Uno", "Había un faro blanco.", "El mar estaba tranquilo."}));
  EXPECT_EQ(book.chapters[1].title, "Dos: el mar");
  EXPECT_EQ(book.chapters[1].paragraphs, (std::vector<std::string>{"Dos", "Llegó la noche."}));
}

// An EPUB 2 book as pandoc writes it: a title page of the book's title and
// author, which is no chapter, and notes marked by their classes instead of
// EPUB 3's types, left out with their marks and back-links.
TEST(EpubBook, TitlePagesAndNotesByTheirClasses) {
  Members members = Book();
  members["OEBPS/nav.xhtml"] = "<html><body><p>Contenido</p></body></html>";
  std::string& opf = members["OEBPS/content.opf"];
  // Without this property nav.xhtml is an ordinary manifest item, and its new content has no list
  // of links either, so the chapter titles have to come from the headings. The reference opf stays
  // valid while members are added below, since a std::map does not move its elements.
  opf.replace(opf.find(" properties=\"nav\""), 17, "");
  opf.replace(opf.find("</manifest>"), 0,
              "<item id=\"title\" href=\"title.xhtml\" media-type=\"application/xhtml+xml\"/>");
  opf.replace(opf.find("<itemref idref=\"nav\"/>"), 22, "<itemref idref=\"title\"/>");
  members["OEBPS/title.xhtml"] =
      "<html><body><h1 class=\"title\">El faro</h1><p class=\"author\">Ana Autora</p></body></html>";
  // The notes' container has two classes, so the class attribute has to be taken as a list of
  // words and not compared whole. The back-link lies inside the note and has to go with it.
  members["OEBPS/text/one.xhtml"] =
      "<html><body><div class=\"section level1\"><h1>Uno</h1><p>Había un faro<a href=\"#fn1\" "
      "class=\"footnote-ref\" id=\"fnref1\">1</a> blanco.</p></div><div class=\"footnotes "
      "footnotes-end-of-document\"><hr /><ol><li id=\"fn1\"><p>Un faro de piedra.<a href=\"#fnref1\" "
      "class=\"footnote-back\">↩︎</a></p></li></ol></div></body></html>";
  EpubBook book;
  std::string problem;
  ASSERT_TRUE(ReadBook(members, book, problem)) << problem;
  ASSERT_EQ(book.chapters.size(), 2u);
  EXPECT_EQ(book.chapters[0].title, "Uno");
  EXPECT_EQ(book.chapters[0].paragraphs, (std::vector<std::string>{"Uno", "Había un faro blanco."}));
  EXPECT_EQ(book.chapters[1].title, "Dos");
}

TEST(EpubBook, ChapterTitleFromTheFirstHeadingWithoutANavigationDocument) {
  Members members = Book();
  members.erase("OEBPS/nav.xhtml");
  // Only the spine entry is taken out. The manifest still names nav.xhtml, whose member is gone,
  // and the book must be read all the same, with the titles taken from the headings.
  std::string opf = packageDocument;
  opf.replace(opf.find("<itemref idref=\"nav\"/>"), 22, "");
  members["OEBPS/content.opf"] = opf;
  EpubBook book;
  std::string problem;
  ASSERT_TRUE(ReadBook(members, book, problem)) << problem;
  ASSERT_EQ(book.chapters.size(), 2u);
  EXPECT_EQ(book.chapters[0].title, "Uno");
  EXPECT_EQ(book.chapters[1].title, "Dos");
}

TEST(EpubBook, RefusedBooks) {
  struct Case {
    const char* name;
    std::function<void(Members&)> change;
    const char* reason;
  } cases[] = {
      {"no container", [](Members& m) { m.erase("META-INF/container.xml"); }, "no package document"},
      {"a container naming no file", [](Members& m) { m.erase("OEBPS/content.opf"); },
       "not an EPUB book: no package document"},
      {"a member outside the book", [](Members& m) { m["../evil.txt"] = "x"; }, "lies outside the book"},
      {"an absolute path in the manifest",
       [](Members& m) {
         std::string& opf = m["OEBPS/content.opf"];
         // Without its leading slash the path would name a member that exists, so this book is
         // refused for the form of the path and not for a missing chapter.
         opf.replace(opf.find("text/one.xhtml"), 14, "/OEBPS/text/one.xhtml");
       },
       "the package document names \"/OEBPS/text/one.xhtml\", which lies outside the book"},
      {"a manifest entry outside the book",
       [](Members& m) {
         std::string& opf = m["OEBPS/content.opf"];
         // Paths start from OEBPS, so the first ".." reaches the root of the book and the second
         // leaves it.
         opf.replace(opf.find("text/one.xhtml"), 14, "../../../etc/passwd");
       },
       "lies outside the book"},
      {"Adobe rights", [](Members& m) { m["META-INF/rights.xml"] = "<rights/>"; }, "protected by DRM"},
      {"an encrypted chapter",
       [](Members& m) {
         m["META-INF/encryption.xml"] =
             "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
             "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData><enc:CipherData>"
             "<enc:CipherReference URI=\"OEBPS/text/one.xhtml\"/></enc:CipherData></enc:EncryptedData></encryption>";
       },
       "protected by DRM (OEBPS/text/one.xhtml is encrypted)"},
      {"a member that unpacks to more than the limit",
       [](Members& m) { m["OEBPS/text/one.xhtml"] = std::string(maxEpubMemberBytes + 1, ' '); },
       "OEBPS/text/one.xhtml unpacks to more than 32 MB"},
      {"a package element of 5000 attributes",
       [](Members& m) {
         std::string attributes;
         // The names are numbered because XML allows no attribute twice on one element; repeated
         // names would make the document malformed before any count mattered.
         for (int i = 0; i < 5000; ++i) attributes += " a" + std::to_string(i) + "=\"x\"";
         std::string& opf = m["OEBPS/content.opf"];
         opf.replace(opf.find("<manifest") + 9, 0, attributes);
       },
       "the package document OEBPS/content.opf: an element holds more than 1000 attributes"},
      {"chapters without text",
       [](Members& m) {
         // Both spine chapters lose their text here. The notes page and the navigation document
         // still have some, but they are no chapters and do not save the book.
         m["OEBPS/text/one.xhtml"] = "<html><body><img src=\"a.png\"/></body></html>";
         m["OEBPS/text/two.xhtml"] = "<html><body><script>x()</script></body></html>";
       },
       "holds no text"},
  };
  for (const Case& c : cases) {
    Members members = Book();
    c.change(members);
    EpubBook book;
    std::string problem;
    EXPECT_FALSE(ReadBook(members, book, problem)) << c.name;
    // Most reasons are only part of the message, so they are searched for; the message is printed
    // when one is not found.
    EXPECT_NE(problem.find(c.reason), std::string::npos) << c.name << ": " << problem;
  }
  TemporaryFile notZip(".epub");
  notZip.Write("This is a plain text.\n");
  EpubBook book;
  std::string problem;
  EXPECT_FALSE(ReadEpub(notZip.path, book, problem));
  EXPECT_EQ(problem, "not an EPUB book: not a zip archive");
}

// Books that would unpack to far more than they hold are refused from their
// package document alone, in a child whose peak memory is its own: one
// large chapter named again and again, and chapters too large together.
// A small chapter named twice is one chapter.
TEST(EpubBook, BombsAreRefusedBeforeTheyUnpack) {
  // 30 MB is below the 32 MB a single member may unpack to, so the refusal has to come from the
  // sum. One such chapter with the small ones beside it would still fit, which means that a
  // chapter named 300 times is counted each time it is named.
  auto large = [] { return std::string(30u << 20, 'a'); };
  auto spineOf = [](const std::string& itemrefs, const std::string& items) {
    std::string opf = packageDocument;
    opf.replace(opf.find("<itemref idref=\"c1\"/>"), 0, itemrefs);
    opf.replace(opf.find("</manifest>"), 0, items);
    return opf;
  };
  std::string again, distinct, items;
  for (int i = 0; i < 300; ++i) again += "<itemref idref=\"big\"/>";
  for (int i = 0; i < 3; ++i) {
    distinct += "<itemref idref=\"big" + std::to_string(i) + "\"/>";
    items += "<item id=\"big" + std::to_string(i) + "\" href=\"big" + std::to_string(i) +
             ".xhtml\" media-type=\"application/xhtml+xml\"/>";
  }
  struct Case {
    const char* name;
    std::function<Members()> members;
  } cases[] = {
      {"one chapter named 300 times",
       [&] {
         Members m = Book();
         m["OEBPS/content.opf"] =
             spineOf(again, "<item id=\"big\" href=\"big.xhtml\" media-type=\"application/xhtml+xml\"/>");
         m["OEBPS/big.xhtml"] = large();
         return m;
       }},
      {"three chapters of 30 MB",
       [&] {
         Members m = Book();
         m["OEBPS/content.opf"] = spineOf(distinct, items);
         for (int i = 0; i < 3; ++i) m["OEBPS/big" + std::to_string(i) + ".xhtml"] = large();
         return m;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFile file(".epub");
    // The members are built only here and freed at the end of this statement, after zip_close has
    // read them. The child forked below therefore does not start with up to 90 MB of test data in
    // use.
    WriteZip(file, c.members());
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child's own peak from here on: what it holds as a copy of this
      // process (more under the sanitizer, after other tests) is left out.
      std::ofstream("/proc/self/clear_refs") << "5";
      // This is the level the peak is measured from, so it has to be read after the reset and
      // before the book is opened.
      long before = StatusKilobytes("VmRSS:");
      EpubBook book;
      std::string problem;
      bool read = ReadEpub(file.path, book, problem);
      std::string said = std::to_string(StatusKilobytes("VmHWM:") - before) + " " + problem;
      ssize_t written = write(report[1], said.data(), said.size());
      // _exit runs no destructors and flushes no inherited buffers; a normal return would delete
      // the parent's temporary file and carry on with the tests in a second process. Status 0
      // means that the book was refused and the report was written.
      _exit(read || written < 0 ? 1 : 0);
    }
    // While the parent held the writing end open, a child that died without a word would leave the
    // read below waiting for ever instead of meeting the end of the pipe.
    close(report[1]);
    std::string said(512, '\0');
    // read gives -1 on an error, which as a size_t would be an enormous length, so it is raised to
    // 0 first. The assertion on the blank then fails with an empty report.
    said.resize(static_cast<size_t>(std::max<ssize_t>(read(report[0], said.data(), said.size()), 0)));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    // The report is the growth in kilobytes, one blank and the problem's text, so the first blank
    // parts the two even though the text has blanks of its own.
    size_t blank = said.find(' ');
    ASSERT_NE(blank, std::string::npos) << said;
    EXPECT_EQ(said.substr(blank + 1),
              "the documents of the spine unpack to more than 32 MB together, more than drafting reads");
    // The figure is growth over the child's starting level, not its whole size; 100 * 1024
    // kilobytes are 100 MB.
    EXPECT_LT(std::stol(said.substr(0, blank)), 100 * 1024) << "kilobytes taken at the peak";
  }
  Members twice = Book();
  std::string& opf = twice["OEBPS/content.opf"];
  // The spine now reads nav, c1, c1, c2 and notes. The repeated chapter must neither appear twice
  // nor shift the titles of those after it.
  opf.replace(opf.find("<itemref idref=\"c2\"/>"), 0, "<itemref idref=\"c1\"/>");
  EpubBook book;
  std::string problem;
  ASSERT_TRUE(ReadBook(twice, book, problem)) << problem;
  ASSERT_EQ(book.chapters.size(), 2u);
  EXPECT_EQ(book.chapters[0].title, "Uno: la isla");
  EXPECT_EQ(book.chapters[1].title, "Dos: el mar");
}

TEST(EpubBook, ObfuscatedFontsAreNoProtection) {
  Members members = Book();
  members["OEBPS/font.otf"] = "font";
  // An encryption.xml alone does not make a book protected. Unlike the one in RefusedBooks, this
  // names the IDPF font algorithm and points at a font, not at a chapter.
  members["META-INF/encryption.xml"] =
      "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
      "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
      "<enc:EncryptionMethod Algorithm=\"http://www.idpf.org/2008/embedding\"/><enc:CipherData>"
      "<enc:CipherReference URI=\"OEBPS/font.otf\"/></enc:CipherData></enc:EncryptedData></encryption>";
  EpubBook book;
  std::string problem;
  EXPECT_TRUE(ReadBook(members, book, problem)) << problem;
  EXPECT_EQ(book.chapters.size(), 2u);
}

TEST(EpubBook, NoEntityOrExternalReferenceIsFetched) {
  // The file exists and can be read, so an entity that was resolved would bring the word SECRET
  // into the result. With a missing file the test would pass whatever the parser did.
  TemporaryFile secret(".txt");
  secret.Write("SECRET");
  Members members = Book();
  members["OEBPS/text/one.xhtml"] = "<?xml version=\"1.0\"?><!DOCTYPE html [<!ENTITY x SYSTEM \"file://" + secret.path +
                                    "\">]><html><body><p>Antes &x; despu&#233;s.</p></body></html>";
  std::string opf = packageDocument;
  // The document type has to stand after the XML declaration and before the root element, hence
  // the insertion just ahead of the package element.
  opf.insert(opf.find("<package"), "<!DOCTYPE package [<!ENTITY t SYSTEM \"file://" + secret.path + "\">]>");
  opf.replace(opf.find("El faro"), 7, "&t;");
  members["OEBPS/content.opf"] = opf;
  EpubBook book;
  std::string problem;
  ASSERT_TRUE(ReadBook(members, book, problem)) << problem;
  EXPECT_EQ(book.title.find("SECRET"), std::string::npos);
  for (const std::string& paragraph : book.chapters[0].paragraphs)
    EXPECT_EQ(paragraph.find("SECRET"), std::string::npos) << paragraph;
}

TEST(DraftSource, AWebPageGivesItsArticlesText) {
  TemporaryFile page(".txt");  // the content, not the name, says it is HTML
  // Menu, form, style, script and footer must leave nothing behind. Text directly in a div is a
  // paragraph like any other, inline bold does not split it, and the br inside it becomes a blank.
  // The title comes from the head, not from the h1.
  page.Write(
      "<!DOCTYPE html><html><head><title>Noticias</title><meta name=\"author\" content=\"Luis\">"
      "<style>p { color: red }</style><script>alert('x')</script></head><body>"
      "<nav><ul><li><a href=\"/\">Inicio</a></li><li>Deportes</li></ul></nav>"
      "<form><input name=q><button>Buscar</button></form>"
      "<h1>El tiempo</h1><p>Ma&ntilde;ana llover&aacute; &amp; har&aacute; fr&iacute;o&nbsp;hoy.</p>"
      "<div>Texto <b>suelto</b><br>aqu&iacute;.</div><footer>Copyright</footer></body></html>");
  DraftSource source;
  std::string problem;
  ASSERT_TRUE(ReadDraftSource(page.path, SourceFormat::automatic, source, problem)) << problem;
  EXPECT_EQ(source.format, SourceFormat::html);
  EXPECT_EQ(source.title, "Noticias");
  EXPECT_EQ(source.author, "Luis");
  ASSERT_EQ(source.chapters.size(), 1u);
  EXPECT_EQ(source.chapters[0].text, "El tiempo\n\nMañana lloverá & hará frío hoy.\n\nTexto suelto aquí.\n\n");
}

// Accents written as separate marks, or as references to them, are joined
// to their letters in every format, in a book's information as well.
TEST(DraftSource, AccentsWrittenAsMarksAreJoinedInEveryFormat) {
  struct Case {
    const char* suffix;
    std::string content, title, text;
  } cases[] = {
      {".txt", "Jose\u0301 come\u0301.\n", "", "José comé.\n"},
      {".html", "<html><head><title>Cafe\u0301</title></head><body><p>Jose&#x301; come\u0301.</p></body></html>",
       "Café", "José comé.\n\n"},
      {".srt", "1\n00:00:01,000 --> 00:00:02,000\nJose\u0301 come\u0301.\n", "", "José comé.\n\n"},
  };
  for (const Case& c : cases) {
    TemporaryFile file(c.suffix);
    file.Write(c.content);
    DraftSource source;
    std::string problem;
    ASSERT_TRUE(ReadDraftSource(file.path, SourceFormat::automatic, source, problem)) << problem;
    EXPECT_EQ(source.title, c.title) << c.suffix;
    ASSERT_EQ(source.chapters.size(), 1u) << c.suffix;
    EXPECT_EQ(source.chapters[0].text, c.text) << c.suffix;
  }
  // The text is taken by value, so the shared constants stay as they are. Only the first match is
  // replaced, which is enough because each piece is searched for in the one document that a check
  // below reads.
  auto decomposed = [](std::string text, const std::string& composed, const std::string& marked) {
    return text.replace(text.find(composed), composed.size(), marked);
  };
  Members members = Book();
  members["OEBPS/content.opf"] = decomposed(packageDocument, "Ana Autora", "Ana Autora Mun\u0303oz");
  members["OEBPS/nav.xhtml"] = decomposed(navigation, "la isla", "la i\u0301sla");
  members["OEBPS/text/two.xhtml"] = decomposed(chapterTwo, "Llegó", "Llego\u0301");
  TemporaryFile book(".epub");
  WriteZip(book, members);
  DraftSource source;
  std::string problem;
  ASSERT_TRUE(ReadDraftSource(book.path, SourceFormat::automatic, source, problem)) << problem;
  EXPECT_EQ(source.author, "Ana Autora Muñoz");
  ASSERT_EQ(source.chapters.size(), 2u);
  EXPECT_EQ(source.chapters[0].title, "Uno: la ísla");
  EXPECT_EQ(source.chapters[1].text, "Dos\n\nLlegó la noche.\n\n");
}

TEST(DraftSource, APagesDeclaredEncoding) {
  struct Case {
    // The first page declares nothing and is read as UTF-8. In the others single bytes stand for
    // letters: 0xF1 is ñ in ISO-8859-1, and 0x93 and 0x94 are curly quotes in windows-1252. The
    // second literal is split after \xf1 because the "a" that follows would be read as another
    // hexadecimal digit.
    const char* page;
    const char* text;
  } cases[] = {
      {"<html><body><p>Mañana</p></body></html>", "Mañana\n\n"},
      {"<html><head><meta charset=\"iso-8859-1\"></head><body><p>Ma\xf1"
       "ana</p></body></html>",
       "Mañana\n\n"},
      {"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"></head>"
       "<body><p>\x93S\xed\x94</p></body></html>",
       "“Sí”\n\n"},
  };
  for (const Case& c : cases) {
    TemporaryFile page(".html");
    page.Write(c.page);
    DraftSource source;
    std::string problem;
    ASSERT_TRUE(ReadDraftSource(page.path, SourceFormat::automatic, source, problem)) << problem;
    EXPECT_EQ(source.chapters[0].text, c.text) << c.page;
  }
}

TEST(DraftSource, SubtitlesGiveCueTextsAndScenes) {
  TemporaryFile film(".srt");
  // Cue 2 starts half a second after cue 1 ends and joins its paragraph; cue 3 comes eight seconds
  // after cue 2 and opens a new one. The byte order mark, the CRLF line ends, the italics and the
  // {\an8} override must not reach the text.
  film.Write(
      "\xEF\xBB\xBF"
      "1\r\n00:00:01,000 --> 00:00:02,500\r\n<i>¿Dónde</i> estás?\r\n\r\n"
      "2\r\n00:00:03,000 --> 00:00:04,000\r\nAquí,\r\nen casa.\r\n\r\n"
      "3\r\n00:00:12,000 --> 00:00:14,000\r\n{\\an8}Otro día.\r\n");
  DraftSource source;
  std::string problem;
  ASSERT_TRUE(ReadDraftSource(film.path, SourceFormat::automatic, source, problem)) << problem;
  EXPECT_EQ(source.format, SourceFormat::subrip);
  ASSERT_EQ(source.chapters.size(), 1u);
  EXPECT_EQ(source.chapters[0].text, "¿Dónde estás? Aquí, en casa.\n\nOtro día.\n\n");
}

// The limits of cues: the last minute and second of an hour, a cue that
// ends as it starts, a pause of exactly the scene gap (a new paragraph) and
// one a millisecond shorter (none), and braces without the override's
// backslash, which are text.
TEST(DraftSource, SubtitlesAtTheirLimits) {
  // The second cue starts 4.999 seconds after the first ends, at 01:00:03,999 against
  // 00:59:59,000, and stays in its paragraph. The third starts exactly 5 seconds after
  // 01:00:04,000 and begins another, so the gap counts from 5 seconds on, that limit included.
  std::vector<std::string> paragraphs;
  std::string problem;
  ASSERT_TRUE(
      ReadSubRip("1\n00:59:59,000 --> 00:59:59,000\nUno.\n\n"
                 "2\n01:00:03,999 --> 01:00:04,000\nDos {sin barra}.\n\n"
                 "3\n01:00:09,000 --> 01:00:10,000\nTres.\n",
                 paragraphs, problem))
      << problem;
  EXPECT_EQ(paragraphs, (std::vector<std::string>{"Uno. Dos {sin barra}.", "Tres."}));
}

TEST(DraftSource, BrokenTimesAndEmptyPagesAreRefused) {
  struct Case {
    const char* suffix;
    std::string content;
    // Where only "cue 1:" is given, the number of the cue is checked and not the wording. One bad
    // cue refuses the whole file, even after a good one. The column of the bad byte counts from 1:
    // in "Bi\xE9n." it is the third.
    const char* reason;
  } cases[] = {
      {".srt", "1\n00:00:01,000 --> 00:00:02,500\nBien.\n\n2\n00:00:0x,000 --> 00:00:04,000\nMal.\n",
       "cue 2: \"00:00:0x,000 --> 00:00:04,000\" is not a SubRip time line"},
      {".srt", "1\n00:00:05,000 --> 00:00:02,000\nAl revés.\n", "cue 1:"},
      {".srt", "1\n00:61:00,000 --> 00:62:00,000\nMinutos.\n", "cue 1:"},
      {".srt", "1\n00:59:59,000 --> 00:60:00,000\nMinuto 60.\n", "cue 1:"},
      {".srt", "1\n00:00:59,000 --> 00:00:60,000\nSegundo 60.\n", "cue 1:"},
      {".srt", "1\n00:00:01,000 --> 00:00:02,000\nBi\xE9n.\n", "line 3, column 3: not UTF-8 text"},
      {".srt", "", "the subtitles hold no text"},
      {".srt", "1\n00:00:01,000 --> 00:00:02,000\n<i></i>\n", "the subtitles hold no text"},
      {".html", "<html><body><script>x()</script><nav>Menú</nav></body></html>", "the page holds no text"},
  };
  for (const Case& c : cases) {
    TemporaryFile file(c.suffix);
    file.Write(c.content);
    DraftSource source;
    std::string problem;
    EXPECT_FALSE(ReadDraftSource(file.path, SourceFormat::automatic, source, problem)) << c.content;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
  }
}

// A page nested deeper than the parser's own 256 levels is read whole; one
// that would take the parser minutes or the walks through it the stack is
// refused, saying why; and "<" in a script starts no tag.
TEST(DraftSource, PagesNestedDeepOrOfManyAttributes) {
  auto nested = [](size_t levels, const std::string& text) {
    std::string open, close;
    // Open and close grow together through the comma operator, so the tags always balance and the
    // paragraph lies inside exactly this many div elements.
    for (size_t i = 0; i < levels; ++i) open += "<div>", close += "</div>";
    return open + "<p>" + text + "</p>" + close;
  };
  std::string attributes;
  for (int i = 0; i < 5000; ++i) attributes += " a" + std::to_string(i) + "=\"x\"";
  std::string bare;  // values unquoted, and a name alone
  // Each round adds two attributes, one with a value and one without, which makes 5000 in all.
  for (int i = 0; i < 2500; ++i) bare += " a" + std::to_string(i) + "=x b" + std::to_string(i);
  // If the "<b" in the script were taken for a tag, these 2000 words would count as its attributes
  // and exceed the limit of 1000, and the page would be refused.
  std::string spaces;
  for (int i = 0; i < 2000; ++i) spaces += " x";
  struct Case {
    const char* name;
    std::string body;
    // The cases stand on both sides of the limits. Cutting the list before a1000 leaves a0 to
    // a999, exactly 1000 attributes, which are still read. 1000 levels are read and 10001 refused.
    // What is left open swallows the closing tags of the page as well, without losing the
    // paragraph before it.
    const char* text;    // what is read, or empty
    const char* reason;  // why it is refused, or empty
  } cases[] = {
      {"text 300 levels deep, then a paragraph", nested(300, "Muy hondo.") + "<p>Al final.</p>",
       "Muy hondo.\n\nAl final.\n\n", ""},
      {"all the text 1000 levels deep", nested(1000, "Solo hondo."), "Solo hondo.\n\n", ""},
      {"a script with a < and many blanks", "<script>if (a <b" + spaces + ") {}</script><p>Hola.</p>", "Hola.\n\n", ""},
      {"a comment left open", "<p>Hola.</p><!-- <p>sin fin", "Hola.\n\n", ""},
      {"a script left open", "<p>Hola.</p><script>if (a <b) {", "Hola.\n\n", ""},
      {"a style left open", "<p>Hola.</p><style>p <", "Hola.\n\n", ""},
      {"1000 attributes", "<p" + attributes.substr(0, attributes.find(" a1000=")) + ">Bien.</p>", "Bien.\n\n", ""},
      {"5000 attributes on one element", "<p" + attributes + ">Mal.</p>", "",
       "an element holds more than 1000 attributes; it is refused"},
      {"5000 attributes without quotes or values", "<p" + bare + ">Mal.</p>", "",
       "an element holds more than 1000 attributes; it is refused"},
      {"text 10001 levels deep", nested(10001, "Demasiado."), "",
       "its elements nest more than 10000 levels deep; it is refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFile file(".html");
    file.Write("<html><body>" + c.body + "</body></html>");
    DraftSource source;
    std::string problem;
    bool read = ReadDraftSource(file.path, SourceFormat::automatic, source, problem);
    EXPECT_EQ(read, *c.reason == '\0') << problem;
    // For a page that is read the reason is empty, so this also checks that success leaves no
    // problem behind.
    EXPECT_EQ(problem, c.reason);
    if (read) {
      EXPECT_EQ(source.chapters.at(0).text, c.text);
    }
  }
}

// A file of exactly the size drafting reads is read; a byte more is not.
TEST(DraftSource, TheSizeLimitIsExact) {
  for (uint64_t size : {maxSourceBytes, maxSourceBytes + 1}) {
    SCOPED_TRACE(size);
    TemporaryFile file(".txt");
    file.Write("Hola.");
    // truncate lengthens the five written bytes with zeros up to the size, so the test needs no
    // buffer of 32 MB. The file has to exist first, which is what the Write above is for.
    ASSERT_EQ(truncate(file.path.c_str(), static_cast<off_t>(size)), 0);
    DraftSource source;
    std::string problem;
    bool read = ReadDraftSource(file.path, SourceFormat::automatic, source, problem);
    EXPECT_EQ(read, size == maxSourceBytes) << problem;
    if (!read) {
      EXPECT_EQ(problem, "the file is larger than 32 MB, more than drafting reads");
    }
  }
}

// Hidden elements are left out, and a page's first heading names it.
TEST(DraftSource, HiddenTextAndTheFirstHeading) {
  // The attribute counts as set both bare and with a value, and it hides what is nested inside the
  // element too.
  XmlDocument document = ParseHtml(
      "<html><body><p hidden>Oculto.</p><h2>Primero</h2><div hidden=\"hidden\"><p>Tampoco.</p></div>"
      "<h1>Segundo</h1><p>Visible.</p></body></html>");
  HtmlText text = ExtractHtmlText(document.get());
  // The first heading is the first in the page's order, not the highest in rank: the h2 wins over
  // the later h1. Headings are also kept as paragraphs.
  EXPECT_EQ(text.firstHeading, "Primero");
  EXPECT_EQ(text.headings, (std::vector<std::string>{"Primero", "Segundo"}));
  EXPECT_EQ(text.paragraphs, (std::vector<std::string>{"Primero", "Segundo", "Visible."}));
}

TEST(DraftSource, FormatFromContentThenName) {
  struct Case {
    // What the content shows goes before the name: a zip signature in book.txt is an EPUB, and
    // HTML in a.srt is HTML. Leading blanks and the case of letters do not matter. A "<" that
    // starts no tag or a number without a time line below it proves nothing, so "<3 Hola." and "12
    // monos" are left to their names and are text.
    const char* head;
    const char* path;
    SourceFormat format;
  } cases[] = {
      {"PK\x03\x04rest", "book.txt", SourceFormat::epub},
      {"  <!DOCTYPE HTML>", "page", SourceFormat::html},
      {"<html><body>", "a.srt", SourceFormat::html},
      {"1\n00:00:01,000 --> 00:00:02,000\n", "film.txt", SourceFormat::subrip},
      {"Hola.", "book.EPUB", SourceFormat::epub},
      {"Hola.", "film.srt", SourceFormat::subrip},
      {"Hola.", "page.htm", SourceFormat::html},
      {"<3 Hola.", "story.txt", SourceFormat::text},
      {"12 monos\n", "story.txt", SourceFormat::text},
  };
  for (const Case& c : cases) EXPECT_EQ(SniffSourceFormat(c.head, c.path), c.format) << c.head;
}

}  // namespace
