// options.h -- the command line and the settings file: how the window, pointer and sound behave
//
// The game never sees these: they shape the window and the devices around it. This header
// includes no SDL, so the game binary's main can hand it the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdl::options {

enum class Scaling {
  kInteger,  // whole multiples of 640 x 480 only
  kSharp,    // the largest whole multiple, then smoothed up to the largest 4:3 that fits
};

// Which of SDL's renderers draws the window.
enum class Renderer {
  kAuto,         // the accelerated one on a GPU, the software one where GL is only software
  kSoftware,     // SDL's software renderer, shown without GL
  kAccelerated,  // SDL's GPU renderer (OpenGL or GLES), whatever draws it
};

struct Settings {
  bool fullscreen = false;
  int scale = 0;  // the window's size in multiples of 640 x 480; 0: the largest that fits
  // How the player gave the scale, for a word about it: "--scale 16", or the settings file's
  // name and line and "scale = 16".
  std::string scale_given;
  std::optional<Scaling> scaling;  // unset: integer in a window, sharp in full screen
  bool mute = false;
  bool pause_on_focus_loss = true;
  bool catch_clicks = false;
  Renderer renderer = Renderer::kAuto;

  Scaling ScalingFor(bool full_screen) const;
};

inline constexpr int kMaxScale = 16;
// A settings file larger than this is refused whole: no player writes one so long.
inline constexpr std::size_t kMaxSettingsFileSize = 64 * 1024;

// What a command line asks of the program.
enum class Request { kPlay, kHelp, kVersion, kError };

// Applies the command line (without the program's name) over settings. An option's value is
// the next word or follows an =; a yes/no switch alone is yes and takes a value only after an
// =; --window, --help and --version take none. On kError, error is one line naming the fault
// and the valid values.
Request ParseCommandLine(std::span<const std::string_view> arguments, Settings& settings,
                         std::string& error);
// Applies a settings file's text over settings. Each line it cannot take becomes one
// warning naming the file and the line, and leaves that setting as it was.
void ApplySettingsFile(std::string_view text, std::string_view file_name, Settings& settings,
                       std::vector<std::string>& warnings);
// The settings file's text into text; true when it is missing too (the defaults). False,
// with why, when it is no regular file (a FIFO is never waited on), is larger than
// kMaxSettingsFileSize or can't be read.
bool ReadSettingsFile(const std::string& path, std::string& text, std::string& why);
// The help text: every option with its default, and the window's keys.
std::string Help(std::string_view program);
// $XDG_CONFIG_HOME/zurpiloneros/zurpiloneros.conf, ~/.config/... when that is unset, empty
// or relative; empty when there is no HOME either.
std::string SettingsFilePath();

// The program's start: the settings file, then the command line over it. Help, version
// and a wrong command line are answered here and end the program (status 0 or 2).
void Take(int argc, char** argv);
// What Take settled on (the defaults before it).
const Settings& Current();
// One line on stderr after the program's name, as the settings file's warnings are.
void Warn(const std::string& message);

}  // namespace platform::sdl::options
