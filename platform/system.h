// system.h -- what the game needs of the speaker, the clock, chance, the heap and files
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string_view>

namespace platform {

// Sound and time ----------------------------------------------------------------

// Sounds the frequency for the given time, then silence; 18 Hz or less is silent.
// Returns when the time is over.
void Beep(std::uint16_t frequency, std::uint16_t milliseconds);
// Waits about that long; 0 returns at once.
void Delay(std::uint16_t milliseconds);
// The time of day, in hundredths of a second or coarser steps.
void GetTime(std::uint16_t& hours, std::uint16_t& minutes, std::uint16_t& seconds,
             std::uint16_t& hundredths);
// A uniformly drawn whole number 0 .. n - 1 (0 when n is 0).
std::uint16_t Random(std::uint16_t n);
// Seeds Random from the time of day.
void Randomize();

// What closing the window, Ctrl+C or SIGTERM does; without a handler the program just ends.
// The handler is expected to end the program with ExitProgram.
void SetQuitHandler(void (*handler)());
// Ends the program at once with this exit status.
[[noreturn]] void ExitProgram(int status);

// Memory ------------------------------------------------------------------------

// The heap can hold a block of n bytes: the machine has given it, for the next allocation.
bool HeapHasRoom(std::size_t bytes);
// Called only after HeapHasRoom said yes, so it never fails.
void* HeapAllocate(std::size_t bytes);
// Gives the block back; the handle becomes none.
void HeapRelease(void*& block, std::size_t bytes);

// A value-initialised T on the heap, after HeapHasRoom(sizeof(T)) said yes.
template <class T>
T* HeapNew() {
  return new (HeapAllocate(sizeof(T))) T{};
}

// Releases what HeapNew<T> gave; the handle becomes nullptr.
template <class T>
void HeapDelete(T*& handle) {
  handle->~T();
  void* block = handle;
  HeapRelease(block, sizeof(T));
  handle = nullptr;
}

// Files -------------------------------------------------------------------------
// Names are bare names in the current directory. A failing operation is not
// reported to the game: the platform tells the player and ends the program.

struct File;  // a handle; only the platform knows what is behind it

// A regular file of that name exists.
bool FileExists(std::string_view name);
// An existing file for reading, at its start.
File* OpenFile(std::string_view name);
// A new empty file that replaces one of the same name when it is closed.
File* CreateFile(std::string_view name);
// Holds the name for this program alone until UnlockFile: another program locking it waits.
// Locking a name this program holds already changes nothing.
void LockFile(std::string_view name);
void UnlockFile(std::string_view name);
// The handle becomes nullptr.
void CloseFile(File*& file);

// The byte that ends a text (Ctrl+Z), as the text readers below read it.
inline constexpr char kEndOfText = 26;

// The bytes delivered; fewer than asked only at the end of the file.
std::size_t FileReadBytes(File& file, std::span<std::uint8_t> buffer);
// The text readers below end a text at its first kEndOfText as at the end of the file:
// nothing behind it is read. FileReadBytes reads every byte.

// The next byte; at the end of the text kEndOfText, and the end flag is set.
char FileReadChar(File& file);
// The end flag: a read has met the end of the file or of its text.
bool FileAtEnd(const File& file);
// Skips blanks, tabs, CR and LF, reads a word of at most 80 characters and converts it
// as ReadNumber does; consumes the separator that ends it, and after a CR also the next
// byte. The rest of a longer word stays for the next read.
std::uint16_t FileReadNumber(File& file);
// Up to the next LF or the end of the text; CR and LF are not stored; stops when the
// buffer is full, leaving the rest of the line. A NUL follows a shorter text.
void FileReadLine(File& file, std::span<char> buffer);

// The value's decimal digits, no sign, no leading zeros.
void FileWriteNumber(File& file, std::uint16_t value);
void FileWriteChar(File& file, char c);
// The characters up to the first NUL.
void FileWriteText(File& file, std::string_view text);
// The bytes 13 and 10.
void FileWriteLineEnd(File& file);

}  // namespace platform
