// tempdir.h -- a fresh current directory for one test, removed afterwards
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Makes a new empty directory, makes it the current directory, and on
// destruction goes back and removes it with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string previous_;
  std::string path_;
};

// Writes bytes to a file of the current directory.
void WriteFile(std::string_view name, std::string_view bytes);
void WriteFile(std::string_view name, const std::vector<std::uint8_t>& bytes);
// The whole content of a file of the current directory ("" when missing).
std::string ReadFile(std::string_view name);
bool Exists(std::string_view name);
// Each name of the current directory, sorted, with what it is: a link's target, a regular
// file's permissions and bytes, or the type of anything else (never opened).
std::vector<std::string> FolderListing();

// The data files the build made (pictures, digits, melodies), copied into the current
// directory; false when there are none.
bool CopyGameFiles();

// The folder for pictures of failing tests: build/test-artifacts (made when needed).
std::string ArtifactPath(std::string_view file_name);

}  // namespace testing_support
