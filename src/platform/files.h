// SPDX-License-Identifier: GPL-3.0-or-later
// Files, directories and the program's place on the machine. Paths use "/"
// and are never changed in case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A read-only stream with its own buffer; reads past the end give short counts.
// The position may stand past the end; only a negative one is refused.
struct FileStream;

FileStream* OpenFileRead(const std::string& path);
// Why OpenFileRead gives no stream for path: the error number of the system,
// EISDIR for a folder, ENODEV for another kind of file that is not a
// regular one; 0 when it would open now.
int OpenReadError(const std::string& path);
void CloseFile(FileStream* file);
size_t ReadBytes(FileStream* file, void* buffer, size_t count);
int ReadByte(FileStream* file);  // -1 at end of file
// Up to count bytes from the position, held by the stream until its next
// read; fewer only where the file ends. The position does not move.
size_t ViewBytes(FileStream* file, size_t count, const uint8_t** data);
bool SeekAbsolute(FileStream* file, int64_t offset);
bool SeekRelative(FileStream* file, int64_t offset);
int64_t FilePosition(FileStream* file);
int64_t FileSize(FileStream* file);
// What tells one version of a file from another: its size and the time it
// was last changed, in nanoseconds.
struct FileStamp {
  int64_t size = -1;
  int64_t modified = -1;
};
FileStamp StampOf(FileStream* file);

// What became of WriteBytesAt.
enum class WriteAtResult { written, notOpened, otherFile, beyondEnd, failed };
// Overwrites count bytes at offset of the file that stream reads, opened
// again by its path, in one write: nothing is created, truncated or
// lengthened, and the stream's position and buffer stay as they are. A file
// put in its place since the stream was opened is left alone (otherFile).
WriteAtResult WriteBytesAt(FileStream* stream, const std::string& path, int64_t offset, const void* bytes,
                           size_t count);
// For tests: from now on one write of WriteBytesAt puts down at most this
// many bytes, as a disc that takes a write in parts does; 0 lifts the limit.
void SetWriteAtPieceLimit(size_t bytes);

// Whether WriteFileAtomically first removes the temporary files that
// earlier writes of the same path left when they were killed.
enum class StaleTemporaries { keep, remove };
// Writes a whole file through a temporary file (path.XXXXXX) in the same
// folder and a rename, so that it is never left half-written. A symbolic
// link is written through: its target is replaced, the link stays. The new
// file keeps the old one's mode, with its owner able to read and write it
// again. False on failure, with the error number in errorNumber when one is
// given, and for a path that is there but not a regular file (a device, a
// pipe, a folder), which the rename would replace. Stale temporaries are
// files of that name pattern, regular, the user's own and unchanged for a
// minute, so that a write running at the same time keeps its own.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& data, int* errorNumber = nullptr,
                         StaleTemporaries stale = StaleTemporaries::keep);
// True when anything is at path, even a link that leads nowhere.
bool PathExists(const std::string& path);
// Writes every file or none: each to a temporary beside it, and only when
// all are written are they renamed into place; links and modes as
// WriteFileAtomically has them. False with the path that failed and the
// error number.
bool WriteFilesAtomically(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                          std::string& failedPath, int& errorNumber);
// True when something other than a regular file is at path (links followed).
bool IsNonRegularFile(const std::string& path);
// True when both paths name one file that is there (the same device and
// inode, whatever links or names lead to it).
bool IsSameFile(const std::string& a, const std::string& b);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data);
// For tests: from now on ReadWholeFile of this path fails, as for a file its
// reader may not read, also for root; an empty path lifts it.
void SetUnreadablePath(const std::string& path);

// An exclusive lock held by the process for a change of the file at path
// that others make too: read, change, write through a rename. It is taken
// on the lock file "path.lock" beside it (made when missing), since the
// rename puts another file at path; it waits while another process holds
// it. The lock's descriptor, or -1 with the error number.
int LockBeside(const std::string& path, int& errorNumber);
// Gives the lock back; the lock file stays for the next change.
void Unlock(int lock);

// Writes all count bytes to the open descriptor fd, through short writes and
// interruptions: 0, or the error number.
int WriteAll(int fd, const void* data, size_t count);
// Writes all of text to standard output and closes it, so that an error the
// file system keeps for the close is seen too: 0, or the error number.
int WriteStandardOutput(std::string_view text);
// Puts a stand-in on each of standard input, output and error that was
// closed when the program started, so that no file opened later takes its
// number; writes to the stand-in fail with EBADF.
void GuardStandardDescriptors();

// A scratch file of the program's own, made in the temporary folder ($TMPDIR
// or /tmp) and unlinked at once: no name is left in any folder, whichever
// way the program ends. -1 when none can be made.
int OpenScratchFile();
bool WriteScratch(int file, const void* data, size_t count);
// False unless all count bytes from offset are read.
bool ReadScratch(int file, int64_t offset, void* data, size_t count);
void CloseScratch(int file);
// For tests: from now on scratch files fail at this step, as on a full or
// failing disc.
enum class ScratchFault { None, Create, Write, Read };
void SetScratchFault(ScratchFault fault);

bool IsDirectory(const std::string& path);
// Creates the folder and the folders above it that are missing: 0, or the
// error number of the step that failed.
int MakeDirectories(const std::string& path);
bool IsReadableDirectory(const std::string& path);
// Regular files of the folder whose names end in suffix in any letter case,
// sorted by name. False when the folder cannot be read.
bool ListFiles(const std::string& folder, const std::string& suffix, std::vector<std::string>& names);
// "~" at the start means the home folder; a relative path is taken from the
// current folder. The result is absolute and without a trailing "/".
std::string ResolvePath(const std::string& path);
std::string JoinPath(const std::string& folder, const std::string& name);
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);

std::string ExecutableDirectory();  // the folder of the running program
// Where the settings file lives; empty when no home folder is known.
std::string ConfigDirectory();
// Where the reader keeps what it must remember and cannot keep elsewhere
// ($XDG_STATE_HOME/zuz, ~/.local/state/zuz); empty without a home folder.
std::string StateDirectory();
// Where the reader keeps what the learner builds up across Titles
// ($XDG_DATA_HOME/zuz, ~/.local/share/zuz); empty without a home folder.
std::string DataDirectory();

// The memory the block caches may use; tests lower it.
int64_t MemoryBudget();
void SetMemoryBudget(int64_t bytes);
// The memory budget, the scratch file's fault and the unreadable path as
// at start-up.
void ResetFilesState();
