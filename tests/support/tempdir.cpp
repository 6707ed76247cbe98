// tempdir.cpp -- a fresh current directory for one test
#include "tests/support/tempdir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

// Gives a test its own current directory and the helpers that write, read and list files there.
// The constructor moves the whole process into the new directory, so the relative names passed to
// the other functions resolve there until the destructor moves back. A test therefore creates its
// TempDir before it touches files.
TempDir::TempDir() : previous_(fs::current_path().string()) {
  std::string pattern = (fs::temp_directory_path() / "juego-test-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, which is why it gets a writable buffer and why
  // pattern holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  fs::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Going back comes before removal, so the process does not stand in a deleted directory. The
  // error_code overloads report failure without throwing out of a destructor.
  fs::current_path(previous_, ignored);
  fs::remove_all(path_, ignored);
}

void WriteFile(std::string_view name, std::string_view bytes) {
  std::ofstream out{std::string(name), std::ios::binary | std::ios::trunc};
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(std::string_view name, const std::vector<std::uint8_t>& bytes) {
  WriteFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ReadFile(std::string_view name) {
  std::ifstream in{std::string(name), std::ios::binary};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(std::string_view name) {
  return fs::exists(fs::path(name));
}

std::vector<std::string> FolderListing() {
  std::vector<std::string> listing;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    // symlink_status does not follow links, so a link is listed as itself even when its target is
    // missing.
    const fs::file_status status = entry.symlink_status();
    std::string line = name + ": ";
    if (fs::is_symlink(status)) {
      line += "link to " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_regular_file(status)) {
      // The permission bits come out in decimal: mode 0644 is listed as 420.
      line += std::to_string(static_cast<int>(status.permissions())) + " " + ReadFile(name);
    } else {
      line += "type " + std::to_string(static_cast<int>(status.type()));
    }
    listing.push_back(line);
  }
  // Directory iteration has no specified order; sorting makes two listings comparable.
  std::sort(listing.begin(), listing.end());
  return listing;
}

bool CopyGameFiles() {
  const fs::path dir = JUEGO_GAME_DIR;
  if (!fs::exists(dir / "portada.rle")) return false;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".rle" || ext == ".raw" || ext == ".mus") {
      fs::copy_file(entry.path(), entry.path().filename(), fs::copy_options::overwrite_existing);
    }
  }
  return true;
}

std::string ArtifactPath(std::string_view file_name) {
  const fs::path folder = fs::path(JUEGO_ARTIFACT_DIR);
  fs::create_directories(folder);
  return (folder / file_name).string();
}

}  // namespace testing_support
