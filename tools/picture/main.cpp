// main.cpp -- picture: converts between PNG and the game's .rle and .raw files
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/picture.h"

namespace {

using Reader = std::function<bool(const std::string&, picture::Image&, std::string&)>;
using Writer = std::function<bool(const std::string&, const picture::Image&, std::string&)>;

// One row of the command table: a conversion is a reader and a writer that meet in a
// picture::Image, so neither has to know the other's format.
struct Command {
  std::string_view name;
  Reader read;
  Writer write;
};

// Binds the size a PNG is read with, which gives ReadPng the three-argument shape of Reader. The
// lambda holds both numbers by value, as it outlives this call.
Reader PngReader(int width, int height) {
  return [width, height](const std::string& path, picture::Image& image, std::string& error) {
    return picture::ReadPng(path, width, height, image, error);
  };
}

const Command kCommands[] = {
    {"png2rle", PngReader(platform::kScreenWidth, platform::kScreenHeight), picture::WriteRle},
    {"rle2png", picture::ReadRle, picture::WritePng},
    {"png2raw", PngReader(picture::kDigitSize, picture::kDigitSize), picture::WriteRaw},
    {"raw2png", picture::ReadRaw, picture::WritePng},
};

constexpr const char* kUsage =
    "usage: zurpiloneros-picture COMMAND INPUT OUTPUT\n"
    "       zurpiloneros-picture --help\n"
    "  png2rle  a 640 x 480 PNG to a full-screen .rle picture\n"
    "  rle2png  a .rle picture to an indexed PNG\n"
    "  png2raw  a 24 x 24 PNG to a .raw digit image\n"
    "  raw2png  a .raw digit image to an indexed PNG\n"
    "Colours of a PNG are mapped to the nearest of the 16 VGA colours. OUTPUT is replaced\n"
    "as a whole: a link of that name becomes the new file, and what it pointed to stays.\n";

// Returns the exit status for a wrong command line, 2, so that main can return the call itself; a
// conversion that fails gives 1.
int Usage(const std::string& error) {
  std::fprintf(stderr, "zurpiloneros-picture: %s\n%s", error.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit must fail (EFBIG) and take its error path, on stdout
  // too, instead of ending the program by the signal.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    // Stdout may be buffered, so a failed write of the help may show only at the flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  // The program's name counts too: three words make argc 4. "--help" with one more word makes 3
  // and ends here.
  if (argc != 4) return Usage("it needs a command, an input and an output");
  for (const Command& command : kCommands) {
    if (command.name != argv[1]) continue;
    picture::Image image;
    std::string error;
    // The writer runs only after a successful read, so an input that can't be read never gets as
    // far as replacing OUTPUT.
    if (command.read(argv[2], image, error) && command.write(argv[3], image, error)) return 0;
    std::fprintf(stderr, "zurpiloneros-picture: %s\n", error.c_str());
    return 1;
  }
  return Usage(std::string("no command ") + argv[1]);
}
