// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in help text, in code page 437. Arrows are the code page's
// arrow characters (\x18 up, \x19 down, \x1a right, \x1b left).
#include "help/help_text.h"

#include <initializer_list>

#include "console/help_topic.h"

namespace {

// One topic's pages: each page a line "." and its title, then its body lines.
struct HelpTopicText {
  // Its integer value becomes the first number of every header line made from this entry, so that
  // number follows the enumerator and not the entry's place in the table. Moving an entry changes
  // where its lines are found; renumbering the enumeration changes what its headers say.
  HelpTopicId topic;
  // Pages follow one another here with no marker but the dot, so the first line must be a header,
  // and a body line must not start with a dot or it would count as a new page. The body lines keep
  // to this by being empty or starting with spaces. Adjacent literals with no comma between them
  // join into one line, so a row with arrow characters, written in several pieces, still counts
  // once; a comma too many or too few shifts the index of every line after it.
  std::initializer_list<const char*> lines;
};

// In the order of the topics, as the viewer's scan relies on.
constexpr HelpTopicText helpTopics[] = {
    {HelpTopicId::basics,
     {
         ".THE BASICS - page 1 of 4",
         "",
         "   Welcome to Quorvane, a reader for bilingual study texts called Titles.",
         "   A Title holds a story in a foreign language in which every word carries",
         "   its own translation.",
         "",
         "   Press Esc to open the menu at the top of the screen. Choose a selection",
         "   with the arrow keys and press Enter to run it; Esc closes the menu again.",
         "   While a selection is highlighted, F1 explains what it does.",
         "",
         "   To begin, press Esc, choose GET NEW TITLE under GENERAL and press Enter.",
         "   Pick a Title from the list with the arrow keys and press Enter. Wait for",
         "   it to load, then press any key to start reading.",
         "",
         "   The story fills the upper box. Move the cursor to any word or passage",
         "   that puzzles you and read the boxes below: the word's translation, the",
         "   translation of its phrase or word group, of the whole sentence or",
         "   clause, and notes such as its root word or infinitive.",
         "",
         "   New to the language? Read a sentence through in the original first and",
         "   look down at the boxes only where you are stuck. Reading a little every",
         "   day does more than reading a lot once a week.",
         "",
         ".THE BASICS - page 2 of 4",
         "",
         "   Moving through the text:",
         "      "
         "\x1b"
         " / "
         "\x1a"
         "            one word back / forward (Space also moves forward)",
         "      "
         "\x18"
         " / "
         "\x19"
         "            one line up / down",
         "      PgUp / PgDn      half a screen back / forward",
         "      Shift+Tab / Tab  one segment back / forward",
         "      Home / End       the start / the end of the Title",
         "      R / V            read the segment / say the word aloud",
         "",
         "   A segment is a sentence, or a meaningful part of a long sentence. The",
         "   Sentence or Clause box translates the segment the cursor is in.",
         "",
         "   The menu has five headings:",
         "      GENERAL   a new Title, key repeat, mouse and speech speeds, this program",
         "      DISPLAY   colours, box titles, hiding boxes, cursor and highlights",
         "      FIND      the bookmark, word and root searches, going to a segment",
         "      HELP      these pages",
         "      QUIT      leaving Quorvane",
         "",
         "   A key in brackets beside a selection, such as [F3], runs it from the",
         "   reading screen; in an open menu, the first letter of a selection runs it.",
         "",
         ".THE BASICS - page 3 of 4",
         "",
         "   For help on any menu selection, highlight it and press F1. In help,",
         "   PgDn and PgUp turn the pages and Esc takes you back.",
         "",
         "   The mouse works in terminals that report it (most terminal windows do):",
         "    - A left click on a word explains it and brings it to the centre line.",
         "    - Both buttons pressed together open the menu, and so does a click on",
         "      \"Esc=Menu\" at the bottom of the screen.",
         "    - In the menu, a left click chooses a selection; a right click leaves.",
         "    - A left click on the title bar of an information box hides that box,",
         "      or shows it again.",
         "    - A left click on the bar at the very top hides or shows all boxes.",
         "    - The right edge of the text box has three parts. The left button",
         "      moves half a screen back, a word back and half a screen forward;",
         "      the right button a line up, a word forward and a line down.",
         "    - A click on \"Location\" at the bottom asks for a place to go to.",
         "",
         "   Notes that do not fit their box go on: press M for more and U to go",
         "   back up, or click [More] and [Up] at the bottom of the screen.",
         "",
         "   H, ? and / also show these pages. Q leaves the program.",
         "",
         ".THE BASICS - page 4 of 4",
         "",
         "   Thank you for reading with Quorvane. We hope its Titles give you many",
         "   hours of good reading in a new language.",
         "",
         "   There is no printed guide. The README that comes with the program and",
         "   its manual page (type  man zuz  at a shell prompt) tell more about",
         "   every part of the reader, and about qvtool, which makes Titles from an",
         "   authoring source of your own.",
         "",
         "   Quorvane is free software under the GNU General Public License,",
         "   version 3 or any later version: you may copy, change and pass it on",
         "   under its terms, with no warranty. The full text is the file LICENSE",
         "   of its sources; installed, share/doc/zuz/copyright names the terms.",
         "",
         "   A Title's story and translations are its own matter: its loading",
         "   screen shows who wrote, translated and presented it.",
         "",
         "   Esc closes help and takes you back to where you were.",
         "",
         "   Your words: K marks the word under the cursor known, T learning (each",
         "   press a level up), I ignored, E new again; Y marks every new word of the",
         "   screen known. VIEW WORD STATUS under DISPLAY colours them (F1 there).",
     }},
    {HelpTopicId::getNewFile,
     {
         ".GET NEW FILE",
         "",
         "   Choose a new Title to read. The first list shows the Titles in the",
         "   current folder (where you started zuz), or the sample Titles that come",
         "   with Quorvane when that folder holds none; a folder named on the",
         "   command line comes first. To look elsewhere, press C and type the path",
         "   of another folder, then follow the instructions on the screen.",
     }},
    {HelpTopicId::keyRepeatSpeed,
     {
         ".KEY REPEAT SPEED",
         "",
         "   How fast the cursor moves while a movement key is held down: type a key",
         "   speed from 1 (slowest) to 1000 (fastest) and press Enter.",
         "",
     }},
    {HelpTopicId::mouseSpeed,
     {
         ".MOUSE SPEED",
         "",
         "   The speed of the mouse cursor, across and up and down (2 to 250 each).",
         "   A terminal moves the pointer at its own speed; the values are kept.",
         "",
     }},
    {HelpTopicId::thisProgram,
     {
         ".THIS PROGRAM",
         "",
         "   Shows the notice page about Quorvane: its rights notice, thanks, and",
         "   where to send suggestions.",
         "",
     }},
    {HelpTopicId::changeColors,
     {
         ".CHANGE COLORS",
         "",
         "   Customise the colours of every part of the screen and of the highlights",
         "   on a sample that shows the result at once. See also RESET COLORS.",
         "",
     }},
    {HelpTopicId::resetColors,
     {
         ".RESET COLORS",
         "",
         "   Go back to one of the four ready-made colour schemes: one for monochrome",
         "   displays and three for colour displays. Press the number of a scheme to",
         "   choose it.",
         "   For full customising of every colour use CHANGE COLORS.",
         "",
     }},
    {HelpTopicId::titleNames,
     {
         ".TITLE NAMES ON/OFF",
         "",
         "   Removes the title bars of the boxes, or puts them back.",
         "",
     }},
    {HelpTopicId::unhideHide,
     {
         ".UNHIDE/HIDE",
         "",
         "   Hide or reveal the information boxes in any combination, to test",
         "   yourself. The quick keys on the reading screen are W, P, S and N for",
         "   the word, phrase, sentence and notes boxes, and A for all of them.",
         "",
     }},
    {HelpTopicId::wordCursor,
     {
         ".WORD-CURSOR ON/OFF",
         "",
         "   Switches between the normal cursor and the special cursor that",
         "   highlights the full word. Quick key F5.",
         "",
     }},
    {HelpTopicId::phraseHighlight,
     {
         ".PHRASE / WORD-GROUP HIGHLIGHT ON/OFF",
         "",
         "   Highlights idiomatic phrases and significant word groupings in the text,",
         "   or stops highlighting them. Quick key F6.",
         "",
     }},
    {HelpTopicId::setBookmark,
     {
         ".SET BOOKMARK",
         "",
         "   Sets the bookmark of this Title at the word under the cursor. FIND",
         "   BOOKMARK takes you back to it, even in a later session. Quick key B.",
         "",
     }},
    {HelpTopicId::findBookmark,
     {
         ".FIND BOOKMARK",
         "",
         "   Moves the cursor to the bookmark set with SET BOOKMARK.",
         "   Quick key F.",
         "",
     }},
    {HelpTopicId::wordSearch,
     {
         ".WORD SEARCH",
         "",
         "   Searches the text for a word, or for part of a word marked with \"*\":",
         "      la      finds the word la",
         "      la*     finds words beginning with la",
         "      *la     finds words ending with la",
         "      *la*    finds words containing la",
         "   The search starts after the word under the cursor, goes on through the",
         "   whole Title and stops at the first word found, which becomes the",
         "   current word. Esc stops a long search.",
         "   F10 repeats the search, to step from one word found to the next.",
         "",
         "   To type a letter variation such as an accent: type the base letter,",
         "   put the cursor under it with the left arrow, and change it with the up",
         "   and down arrows. For example, \"e\" becomes \""
         "\x88"
         "\" with two presses of the",
         "   up arrow. Then move on with the right arrow.",
         "",
         "   Quick key F3.",
         "",
     }},
    {HelpTopicId::rootSearch,
     {
         ".ROOT SEARCH",
         "",
         "   Searches for all the words that have the same root word or infinitive",
         "   as shown in the notes boxes. In English, \"went\" and \"gone\" both show",
         "   the root \"go\", so a root search for go finds both.",
         "   Type the root itself, not the form of the word you saw in the text.",
         "",
         "   Partial words with \"*\" and letter variations work as for WORD SEARCH",
         "   (see its help). The search starts after the word under the cursor, and",
         "   F10 repeats it, to step from one word found to the next.",
         "",
         "   Quick key F4.",
         "",
     }},
    {HelpTopicId::locateSegment,
     {
         ".LOCATE A SEGMENT",
         "",
         "   The location at the lower right of the screen shows Segment-Word: the",
         "   number of the segment and of the word in it. To go to a place, type",
         "   its location, for example \"21-5\" for segment 21, word 5. Quick key L.",
         "   Home and End go to the start and the end of the Title.",
         "",
     }},
    {HelpTopicId::help,
     {
         ".HELP",
         "",
         "   Basic information on using the program, over four pages.",
         "   Quick key F1.",
         "",
     }},
    {HelpTopicId::quit,
     {
         ".QUIT",
         "",
         "   Leaves the program, after asking whether you are sure.",
         "",
     }},
    {HelpTopicId::welcome,
     {
         ".WELCOME TO QUORVANE(tm)",
         "",
         "   Quorvane, a reader for bilingual study texts.",
         "",
         "   Quorvane is free software under the GNU General Public License,",
         "   version 3 or any later version, with no warranty: the file LICENSE",
         "   of its sources holds the terms, share/doc/zuz/copyright of an",
         "   installation names them. Each Title's loading screen shows who wrote,",
         "   translated and presented it.",
         "",
         "   Thanks go to the authors, translators and presenters of the Titles,",
         "   and to the makers of the free software that Quorvane is built with.",
         "",
         "   More about the reader is in the README and in its manual page: type",
         "     man zuz",
         "   at a shell prompt.",
         "",
         "   Press Esc to return.",
         "",
         "",
         "",
     }},
    {HelpTopicId::segmentHighlight,
     {
         ".SEGMENT HIGHLIGHT",
         "",
         "   Highlights the whole segment in the original-language text, until the",
         "   cursor moves to a new word. Quick key F7.",
         "",
     }},
    {HelpTopicId::speechSpeed,
     {
         ".SPEECH SPEED",
         "",
         "   How fast R reads the segment and V says the word aloud: type a speed",
         "   from 80 to 450 words a minute and press Enter. It is kept in speech.cfg.",
         "",
     }},
    {HelpTopicId::viewWordStatus,
     {
         ".VIEW WORD STATUS",
         "",
         "   Shows how well you know each word of the text: new words in the phrase",
         "   highlight's colours, words you are learning in the cursor's, known and",
         "   ignored words as plain text. Choose it again to turn it off; the choice",
         "   is kept in words.cfg. Mark the word under the cursor with K (known),",
         "   T (learning, a level up each press), I (ignored) or E (new again), and",
         "   every new word of the screen with Y. Marking a word marks its root, so",
         "   every form of it, in every Title of its language. The list is kept in",
         "   ~/.local/share/zuz/words.sqlite from the first word you mark on, and",
         "   qvtool words imports the words of an Anki deck or a list into it.",
         "",
     }},
    {HelpTopicId::titleStatistics,
     {
         ".TITLE STATISTICS",
         "",
         "   What the open Title asks of you: its running words and distinct roots,",
         "   the share of its running words you know already, the new roots and the",
         "   roots you are learning (the first ones that fit), and for its language",
         "   the roots known, being learnt and seen. qvtool words stats TITLE prints",
         "   the same.",
         "",
     }},
};

// Gives the total that operator[] writes into each header of the topic. It takes a pass of its own
// because the scan there has only seen the pages up to the line asked for: at the first header of
// the basics it has counted one page, and the other three still lie ahead.
int PageCount(const HelpTopicText& topic) {
  // The total follows the table by itself, but the words "page 1 of 4" inside the titles of the
  // basics are plain text. A fifth page there would make this count 5, while the titles would have
  // to be edited by hand.
  int pages = 0;
  // The comparison gives 0 or 1, which is added as a number: the four dots of the basics make 4,
  // the single one of GET NEW FILE makes 1. An empty body line adds nothing, as its first
  // character is the terminating null; a null pointer in the list could not be read this way.
  for (const char* line : topic.lines) pages += line[0] == '.';
  // At least 1 for the topics of the table, as each of them opens with a header line.
  return pages;
}

}  // namespace

// Walks the table from its start on every call and counts index down to zero, so a call costs more
// the further on its line is. Nothing is kept between calls, and lines may be asked for in any
// order. The result is a string by value because header lines do not exist in the table and are
// put together here. Index 0 is the first header of the basics, 1 the blank line below it and 2
// the welcome line.
std::string HelpTextLines::operator[](int index) const {
  // index is not reset between topics, which makes all their lines one sequence. The basics have
  // four pages of a header and 22 body lines, 92 lines in all, so indexes 0 to 91 fall in them;
  // index 92 reaches the second topic as 0 and finds the header of GET NEW FILE. A line added to
  // the basics moves everything after it by one, so an index written down as a fixed number would
  // no longer fit.
  for (const HelpTopicText& topic : helpTopics) {
    // Set inside the topic loop so that page numbers start again with each topic. Kept outside it,
    // the count would run on from the basics, and GET NEW FILE would come out as page 5 of 1.
    int page = 0;
    // Headers, text and blank lines each use up one index, because a blank line is a row of its
    // page like the others.
    for (const char* line : topic.lines) {
      // Comes before the index test so that a header which is itself the line asked for has
      // already been counted. Index 23, the first line of the basics' second page, finds page at
      // 2; with the two steps swapped it would be numbered 1, and the very first header 0.
      if (line[0] == '.') ++page;
      // Compares the old value and then lowers it, so exactly index lines are passed over: for
      // index 2 the comparisons see 2, 1 and 0, and the third line is taken. A negative index such
      // as -1 only moves further from zero, matches no line and ends like one past the end.
      if (index-- != 0) continue;
      // Body lines go out as they are stored, with their leading spaces and code page bytes. An
      // empty result is therefore a blank row of the page and must not be taken for the end of the
      // text.
      if (line[0] != '.') return line;
      // line + 1 steps over the title's own dot, since a dot already opens the result. The title
      // goes last because it can hold spaces, while the three numbers before it cannot. For index
      // 23 the page and the total are 2 and 4, followed by "THE BASICS - page 2 of 4"; for GET NEW
      // FILE they are 1 and 1. The first to_string makes the sum a std::string, so each later +
      // joins text.
      return "." + std::to_string(static_cast<int>(topic.topic)) + " " + std::to_string(page) + " " +
             std::to_string(PageCount(topic)) + " " + (line + 1);
    }
  }
  // Reached when the table runs out before index does. No line of the text can be mistaken for
  // this: a header has a number after its first dot, and the body lines do not start with one.
  // Every index further on gives the same answer, so reading too far stays at the end.
  return "..";
}
