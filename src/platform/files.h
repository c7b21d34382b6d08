// Files, directories and the program's place on the machine. Paths use "/"
// and are never changed in case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A read-only stream with its own buffer; reads past the end give short counts.
// The position may stand past the end; only a negative one is refused.
struct FileStream;

FileStream* OpenFileRead(const std::string& path);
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

// Writes a whole file through a temporary file in the same folder and a
// rename, so that it is never left half-written. False on failure.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& data);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data);

bool IsDirectory(const std::string& path);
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
std::string ConfigDirectory();      // where the settings file lives

// The memory the block caches may use; tests lower it.
int64_t MemoryBudget();
void SetMemoryBudget(int64_t bytes);
