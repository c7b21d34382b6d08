// SPDX-License-Identifier: GPL-3.0-or-later
// Running a pair's pipeline without a shell, and reading its stream.
#include "apertium.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

constexpr const char* reservedCharacters = "^$/@<>[]{}\\~";

bool IsProgram(const std::vector<std::string>& command, const char* name) {
  return !command.empty() && command[0] == name;
}

bool HasArgument(const std::vector<std::string>& command, const char* argument) {
  for (size_t i = 1; i < command.size(); ++i)
    if (command[i] == argument) return true;
  return false;
}

// The commands of a shell pipeline: "|" between commands, blanks between
// arguments, quotes around an argument.
bool SplitPipeline(const std::string& text, std::vector<std::vector<std::string>>& commands) {
  commands.assign(1, {});
  std::string argument;
  bool inArgument = false;
  char quote = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else {
        argument += c;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
      inArgument = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '|') {
      if (inArgument) commands.back().push_back(argument);
      argument.clear();
      inArgument = false;
      if (c == '|') commands.emplace_back();
    } else {
      argument += c;
      inArgument = true;
    }
  }
  if (quote) return false;
  if (inArgument) commands.back().push_back(argument);
  for (const auto& command : commands)
    if (command.empty()) return false;
  return true;
}

}  // namespace

std::string EscapeStream(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (std::strchr(reservedCharacters, c) && c != '\0') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string UnescapeStream(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

std::vector<StreamChunk> ParseStream(const std::string& output, bool withSurface) {
  std::vector<StreamChunk> chunks(1);
  bool inUnit = false, inSuperblank = false;
  size_t unitStart = 0;
  for (size_t i = 0; i < output.size(); ++i) {
    char c = output[i];
    if (c == '\\' && i + 1 < output.size()) {
      ++i;
    } else if (inUnit) {
      if (c != '$') continue;
      // The unit's fields as they stand between its marks, split at every
      // "/" that no backslash escapes: the surface first where there is one.
      std::string_view unit = std::string_view(output).substr(unitStart, i - unitStart);
      LexicalUnit lexical;
      bool surface = withSurface;
      for (size_t j = 0, fieldStart = 0; j <= unit.size(); ++j) {
        if (j < unit.size() && unit[j] == '\\' && j + 1 < unit.size()) {
          ++j;
          continue;
        }
        if (j < unit.size() && unit[j] != '/') continue;
        std::string field = UnescapeStream(unit.substr(fieldStart, j - fieldStart));
        if (surface) {
          lexical.surface = std::move(field);
          surface = false;
        } else {
          lexical.readings.push_back(std::move(field));
        }
        fieldStart = j + 1;
      }
      chunks.back().units.push_back(std::move(lexical));
      inUnit = false;
    } else if (inSuperblank) {
      if (c == ']') inSuperblank = false;
    } else if (c == '\0') {
      chunks.emplace_back();
    } else if (c == '^') {
      inUnit = true;
      unitStart = i + 1;
    } else if (c == '[') {
      inSuperblank = true;
    }
  }
  while (!chunks.empty() && chunks.back().units.empty()) chunks.pop_back();
  return chunks;
}

std::vector<std::string> ReadingParts(const std::string& reading) {
  std::vector<std::string> parts(1);
  bool inTag = false;
  for (char c : reading) {
    if (c == '<') inTag = true;
    if (c == '>') inTag = false;
    if (c == '+' && !inTag) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

std::string PartLemma(const std::string& part) {
  std::string lemma;
  bool inTag = false;
  for (char c : part) {
    if (c == '<') inTag = true;
    if (!inTag && c != '#' && c != '*' && c != '@') lemma += c;
    if (c == '>') inTag = false;
  }
  return lemma;
}

bool PartHasTag(std::string_view part, std::string_view tag) {
  // The tag's name found between its brackets, without building "<tag>".
  for (size_t at = part.find(tag, 1); at != std::string_view::npos; at = part.find(tag, at + 1))
    if (part[at - 1] == '<' && at + tag.size() < part.size() && part[at + tag.size()] == '>') return true;
  return false;
}

Inflection EnglishInflection(const std::string& target, const std::string& source) {
  Inflection inflection;
  size_t tags = target.find('<');
  if (tags == std::string::npos || target.empty() || target[0] == '@') return inflection;
  std::string lemma = target.substr(0, tags), main = target.substr(tags, target.find('>', tags) + 1 - tags);
  // A verb of several words keeps the words after "#" behind its tags.
  std::string head = lemma.substr(0, lemma.find('#')),
              tail = lemma.find('#') == std::string::npos ? "" : lemma.substr(lemma.find('#'));
  auto has = [&](const char* tag) { return PartHasTag(source, tag); };
  if (main == "<n>") {
    // A noun the dictionary makes plural in English is plural whatever its
    // number in the source ("gente": "people").
    if (has("pl") || PartHasTag(target, "pl")) inflection.request = head + "<n><pl>" + tail;
    return inflection;
  }
  if (main != "<vblex>" && main != "<vbser>" && main != "<vbhaver>" && main != "<vbmod>" && main != "<vaux>")
    return inflection;
  std::string person = has("p1") ? "<p1>" : has("p2") ? "<p2>" : "<p3>", number = has("pl") ? "<pl>" : "<sg>";
  std::string plain = PartLemma(lemma);
  // The English generator knows the person only where English shows it:
  // "sleeps", "am", "is", "was".
  // The dictionary gives a modal as an auxiliary ("can<vaux>", the tenses
  // the generator knows as an auxiliary's) or as a verb with a tail
  // ("want# to<vbmod>", which it inflects as it stands).
  bool modal = main == "<vbmod>" || main == "<vaux>";
  if (modal && tail.empty()) main = "<vaux>";
  bool singular = number == "<sg>" && person != "<p2>";
  std::string form;
  // English auxiliaries have no future or conditional of their own.
  static const struct {
    const char* modal;
    const char* future;
    const char* conditional;
  } modalTenses[] = {{"can", "will be able to", "could"}, {"must", "will have to", "would have to"}};
  if (has("fti") || has("cni")) {
    inflection.phrase = (has("fti") ? "will " : "would ") + plain;
    for (const auto& row : modalTenses)
      if (modal && plain == row.modal) inflection.phrase = has("fti") ? row.future : row.conditional;
  } else if (has("pri") || has("prs")) {
    bool personal = !modal && singular && (person == "<p3>" || main == "<vbser>");
    form = personal ? "<pri>" + person + number : "<pres>";
  } else if (has("pii") || has("ifi") || has("pis")) {
    form = main == "<vbser>" && singular ? "<past>" + person + number : "<past>";
  } else if (has("pp") && !modal) {
    form = "<pp>";
  } else if (has("ger") && !modal) {
    form = "<ger>";
  }
  if (!form.empty()) inflection.request = head + main + form + tail;
  return inflection;
}

std::string WithoutSurfaces(const std::string& stream) {
  std::string out;
  bool inUnit = false, surface = false, inSuperblank = false;
  for (size_t i = 0; i < stream.size(); ++i) {
    char c = stream[i];
    if (c == '\\' && i + 1 < stream.size()) {
      if (!surface) out += stream.substr(i, 2);
      ++i;
      continue;
    }
    if (inSuperblank) {
      inSuperblank = c != ']';
    } else if (!inUnit && c == '[') {
      inSuperblank = true;
    } else if (!inUnit && c == '^') {
      inUnit = surface = true;
      out += c;
      continue;
    } else if (inUnit && surface && c == '/') {
      surface = false;
      continue;
    } else if (inUnit && c == '$') {
      inUnit = surface = false;
    }
    if (!surface) out += c;
  }
  return out;
}

std::vector<std::string> SplitAtFlushes(const std::string& output) {
  std::vector<std::string> chunks;
  for (size_t start = 0; start < output.size();) {
    size_t end = std::min(output.find('\0', start), output.size());
    chunks.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return chunks;
}

std::string TranslationText(const std::string& chunk, const std::string& source) {
  std::string text;
  bool inSuperblank = false;
  auto isWordCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80); };
  for (size_t i = 0; i < chunk.size(); ++i) {
    char c = chunk[i];
    bool wordStart = text.empty() || !isWordCharacter(text.back());
    if (c == '\\' && i + 1 < chunk.size()) {
      // The generator writes the mark of a word the bilingual dictionary
      // lacks as "\@".
      if (!inSuperblank && !(chunk[i + 1] == '@' && wordStart)) text += chunk[i + 1];
      ++i;
    } else if (inSuperblank) {
      inSuperblank = c != ']';
    } else if (chunk.compare(i, 3, "[~]") == 0) {
      // A joining superblank: the word and the mark after it go together.
      i += 2;
    } else if (c == '[') {
      inSuperblank = true;
      text += '\x01';
    } else if (c != '^' && c != '$' && c != '\0') {
      // A word the generator could not inflect is marked with "#", an
      // unknown one with "*", one the bilingual dictionary lacks with "@",
      // after a blank or after the punctuation before the word ("-*Uy!",
      // "(*BOP)"); the reader wants the word itself. A mark the text had
      // itself before that word stays.
      bool mark =
          (c == '#' || c == '*' || c == '@') && wordStart && i + 1 < chunk.size() && isWordCharacter(chunk[i + 1]);
      if (mark && source.find(chunk.substr(i, 2)) == std::string::npos) continue;
      text += c;
    }
  }
  return text;
}

bool ParseModeFile(const std::string& mode, ApertiumPair& pair, std::string& problem) {
  pair = ApertiumPair{};
  std::vector<std::vector<std::string>> commands;
  if (!SplitPipeline(mode, commands)) {
    problem = "the mode file is not a pipeline of commands";
    return false;
  }
  // An older pair's transfer looks its words up in the bilingual dictionary
  // itself ("apertium-transfer t1x bin autobil"); the dictionary is a stage
  // of its own here, so that its units can be read.
  for (size_t i = 0; i < commands.size(); ++i) {
    std::vector<std::string>& command = commands[i];
    if (!IsProgram(command, "apertium-transfer") || HasArgument(command, "-b") || HasArgument(command, "-n") ||
        command.size() < 4 || command.back()[0] == '-')
      continue;
    std::vector<std::string> lookUp = {"lt-proc", "-b", command.back()};
    command.pop_back();
    command.insert(command.begin() + 1, "-b");
    commands.insert(commands.begin() + static_cast<long>(i), lookUp);
    break;
  }
  size_t tagger = commands.size(), lexicon = commands.size();
  for (size_t i = 0; i < commands.size(); ++i) {
    std::vector<std::string> command;
    command.push_back(commands[i][0]);
    command.push_back("-z");
    for (size_t a = 1; a < commands[i].size(); ++a) {
      // $1 is the generator's mode (-g, plain forms); $2 the tagger's extra options.
      if (commands[i][a] == "$1") {
        command.push_back("-g");
      } else if (commands[i][a] != "$2") {
        command.push_back(commands[i][a]);
      }
    }
    // The analyser gives the dictionary's case of a lemma ("dormir" for "DUERME", "ONU" for "ONU").
    if (i == 0 && IsProgram(command, "lt-proc")) command.insert(command.begin() + 1, "-w");
    if (IsProgram(command, "apertium-tagger") && tagger == commands.size()) {
      tagger = i;
      command.push_back("-p");
      // The options come before the file names.
      std::rotate(command.begin() + 1, command.end() - 1, command.end());
    }
    if (IsProgram(command, "lt-proc") && HasArgument(command, "-b") && lexicon == commands.size()) lexicon = i;
    commands[i] = command;
  }
  if (tagger == commands.size() || lexicon == commands.size() || lexicon < tagger) {
    problem = "the mode file has no tagger followed by a bilingual dictionary";
    return false;
  }
  if (lexicon + 1 < commands.size() && IsProgram(commands[lexicon + 1], "lrx-proc")) ++lexicon;
  pair.analysis.assign(commands.begin(), commands.begin() + static_cast<long>(tagger) + 1);
  pair.lexicon.assign(commands.begin() + static_cast<long>(tagger) + 1,
                      commands.begin() + static_cast<long>(lexicon) + 1);
  pair.generation.assign(commands.begin() + static_cast<long>(lexicon) + 1, commands.end());
  return true;
}

bool FindProgram(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = std::min(folders.find(':', start), folders.size());
    // An empty entry is the current folder, as for the shell.
    std::string folder = end == start ? "." : folders.substr(start, end - start);
    if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

namespace {

// Writes input to the pipeline while it reads what the pipeline writes,
// until its output ends; the bytes of input written. Closes the read end,
// and the write end once all is written or the pipeline stops reading
// (toPipeline is then -1).
size_t Exchange(const std::string& input, int& toPipeline, int fromPipeline, std::string& output,
                std::atomic<size_t>* chunksOut) {
  size_t written = 0;
  char buffer[65536];
  while (fromPipeline >= 0) {
    pollfd fds[2] = {{fromPipeline, POLLIN, 0}, {toPipeline, POLLOUT, 0}};
    int count = toPipeline >= 0 ? 2 : 1;
    if (toPipeline >= 0 && written == input.size()) {
      close(toPipeline);
      toPipeline = -1;
      count = 1;
    }
    if (poll(fds, static_cast<nfds_t>(count), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(toPipeline, input.data() + written, std::min<size_t>(input.size() - written, 65536));
      if (n > 0) {
        written += static_cast<size_t>(n);
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        close(toPipeline);
        toPipeline = -1;
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      ssize_t n = read(fromPipeline, buffer, sizeof buffer);
      if (n > 0) {
        output.append(buffer, static_cast<size_t>(n));
        if (chunksOut) *chunksOut += static_cast<size_t>(std::count(buffer, buffer + n, '\0'));
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        close(fromPipeline);
        fromPipeline = -1;
      }
    }
  }
  return written;
}

}  // namespace

bool RunPipeline(const std::vector<std::vector<std::string>>& commands, const std::string& input, std::string& output,
                 std::string& problem, std::atomic<size_t>* chunksOut) {
  output.clear();
  if (commands.empty()) {
    output = input;
    return true;
  }
  // Every pipe is close-on-exec; a child gets only its own two ends, made
  // its standard input and output.
  std::vector<int> ends;  // read end of pipe n at 2n, write end at 2n + 1
  auto closeAll = [&] {
    for (int fd : ends)
      if (fd >= 0) close(fd);
  };
  for (size_t i = 0; i <= commands.size(); ++i) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      problem = std::string("cannot make a pipe: ") + std::strerror(errno);
      closeAll();
      return false;
    }
    ends.push_back(fds[0]);
    ends.push_back(fds[1]);
  }
  std::vector<pid_t> children;
  std::string failure;
  for (size_t i = 0; i < commands.size() && failure.empty(); ++i) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[2 * i], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[2 * (i + 1) + 1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : commands[i]) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      failure = "cannot run " + commands[i][0] + ": " + std::strerror(error);
    } else {
      children.push_back(pid);
    }
  }
  // The parent keeps the write end of the first pipe and the read end of the last.
  int toPipeline = ends[1], fromPipeline = ends[2 * commands.size()];
  for (size_t i = 0; i < ends.size(); ++i)
    if (static_cast<int>(i) != 1 && i != 2 * commands.size()) close(ends[i]);
  if (!failure.empty()) close(toPipeline), toPipeline = -1;
  fcntl(toPipeline, F_SETFL, O_NONBLOCK);
  // A pipeline that stops reading must not end this program with SIGPIPE:
  // the signal is held back in this thread alone, so that pipelines can run
  // side by side in threads of their own.
  sigset_t pipeSignal, previousMask;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
  size_t written = Exchange(input, toPipeline, fromPipeline, output, chunksOut);
  if (toPipeline >= 0) close(toPipeline);
  // A SIGPIPE raised by a write here waits, held back; it is taken before
  // the mask is put back.
  timespec noWait = {};
  while (sigtimedwait(&pipeSignal, nullptr, &noWait) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  for (size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    while (waitpid(children[i], &status, 0) < 0 && errno == EINTR) {
    }
    if (failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      failure = commands[i][0] + (WIFEXITED(status) ? " ended with status " + std::to_string(WEXITSTATUS(status))
                                                    : " was ended by signal " + std::to_string(WTERMSIG(status)));
  }
  if (failure.empty() && written < input.size()) failure = commands[0][0] + " did not read all of its input";
  problem = failure;
  return failure.empty();
}
