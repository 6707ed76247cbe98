// options.cpp -- the command line and the settings file: one table of options serves both
#include "platform/sdl/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace platform::sdl::options {
namespace {

constexpr std::string_view kYesNo = "yes or no";

// How the command line gives an option's value.
enum class Form {
  kValue,   // --name VALUE or --name=VALUE
  kSwitch,  // yes or no: --name alone is yes, else --name=yes or --name=no
};

// An option of the command line, and the key of the same name in the settings file.
struct Option {
  std::string_view name;
  Form form;
  std::string_view value_name;  // the value in help's forms: N, integer|sharp...
  std::string_view valid;       // the values it takes, for messages and help
  std::string_view default_value;
  std::string_view help;
  bool (*apply)(std::string_view value, Settings& settings);  // false: a bad value
};

bool YesNo(std::string_view value, bool& setting) {
  if (value != "yes" && value != "no") return false;
  setting = value == "yes";
  return true;
}

bool ApplyScale(std::string_view value, Settings& settings) {
  int scale = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
  if (error != std::errc{} || end != value.data() + value.size()) return false;
  if (scale < 1 || scale > kMaxScale) return false;
  settings.scale = scale;
  return true;
}

// The meaning of the value among the names, into setting; false when it is none of them.
template <typename Meaning, typename Setting>
bool OneOf(std::string_view value,
           std::initializer_list<std::pair<std::string_view, Meaning>> names, Setting& setting) {
  for (const auto& [name, meaning] : names) {
    if (value == name) {
      setting = meaning;
      return true;
    }
  }
  return false;
}

bool ApplyScaling(std::string_view value, Settings& settings) {
  return OneOf<Scaling>(value, {{"integer", Scaling::kInteger}, {"sharp", Scaling::kSharp}},
                        settings.scaling);
}

bool ApplyRenderer(std::string_view value, Settings& settings) {
  return OneOf<Renderer>(value,
                         {{"auto", Renderer::kAuto},
                          {"software", Renderer::kSoftware},
                          {"accelerated", Renderer::kAccelerated}},
                         settings.renderer);
}

constexpr std::array<Option, 7> kOptions = {{
    {"fullscreen", Form::kSwitch, "yes|no", kYesNo, "no", "start in full screen (no: in a window)",
     [](std::string_view v, Settings& s) { return YesNo(v, s.fullscreen); }},
    {"scale", Form::kValue, "N", "a whole number from 1 to 16", "the largest that fits",
     "the window's size, in multiples of 640 x 480, at most what fits the screen", ApplyScale},
    {"scaling", Form::kValue, "integer|sharp", "integer or sharp",
     "integer in a window, sharp in full screen",
     "integer: whole multiples only; sharp: the largest whole multiple, smoothed to fill",
     ApplyScaling},
    {"mute", Form::kSwitch, "yes|no", kYesNo, "no", "no sound",
     [](std::string_view v, Settings& s) { return YesNo(v, s.mute); }},
    {"pause-on-focus-loss", Form::kValue, "yes|no", kYesNo, "yes",
     "pause a game when the window loses focus",
     [](std::string_view v, Settings& s) { return YesNo(v, s.pause_on_focus_loss); }},
    {"catch-clicks", Form::kValue, "yes|no", kYesNo, "no",
     "count a click that falls between two mouse readings",
     [](std::string_view v, Settings& s) { return YesNo(v, s.catch_clicks); }},
    {"renderer", Form::kValue, "auto|software|accelerated", "auto, software or accelerated", "auto",
     "what draws the window; auto: the GPU where there is one, else software without GL",
     ApplyRenderer},
}};

// Command-line words that take no value: a request of their own, or one option's value.
struct Flag {
  std::string_view name;
  Request request;
  std::string_view option;  // with kPlay: the option it sets, to value
  std::string_view value;
  std::string_view help;
};
constexpr std::array<Flag, 3> kFlags = {{
    {"window", Request::kPlay, "fullscreen", "no", "start in a window"},
    {"help", Request::kHelp, {}, {}, "this text"},
    {"version", Request::kVersion, {}, {}, "the game's version"},
}};

template <typename Entry, std::size_t size>
const Entry* Named(const std::array<Entry, size>& table, std::string_view name) {
  for (const Entry& entry : table) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::string BadValue(const Option& option, std::string_view value, std::string_view where) {
  return std::string(where) + ": bad value '" + std::string(value) + "' for " +
         std::string(option.name) + " (valid: " + std::string(option.valid) + ")";
}

std::string Dashed(std::string_view name) {
  return "--" + std::string(name);
}

// "--a, --b and --c"
std::string Listed(const std::vector<std::string_view>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += Dashed(names[i]);
  }
  return text;
}

std::vector<std::string_view> AllNames() {
  std::vector<std::string_view> names;
  for (const Option& option : kOptions) names.push_back(option.name);
  for (const Flag& flag : kFlags) names.push_back(flag.name);
  return names;
}

// The value into settings; false when the option does not take it. The scale keeps how it
// was given (written before the value): the window may find it too large for the screen.
bool Apply(const Option& option, std::string_view value, const std::string& given,
           Settings& settings) {
  if (!option.apply(value, settings)) return false;
  if (option.name == "scale") settings.scale_given = given + std::string(value);
  return true;
}

// A word that takes no value: what it asks for, or kError when it came with one.
Request ApplyFlag(const Flag& flag, std::optional<std::string_view> value, Settings& settings,
                  std::string& error) {
  if (value) {
    error = Dashed(flag.name) + " takes no value";
    return Request::kError;
  }
  if (flag.request == Request::kPlay) Named(kOptions, flag.option)->apply(flag.value, settings);
  return flag.request;
}

// An option at index i, its value after an = or else the next word (a switch: yes); false
// with error.
bool ApplyOption(const Option& option, std::optional<std::string_view> value,
                 std::span<const std::string_view> arguments, std::size_t& i, Settings& settings,
                 std::string& error) {
  if (!value && option.form == Form::kSwitch) value = "yes";
  if (!value) {
    if (i + 1 == arguments.size()) {
      error = Dashed(option.name) + " needs a value (valid: " + std::string(option.valid) + ")";
      return false;
    }
    value = arguments[++i];
  }
  if (Apply(option, *value, Dashed(option.name) + " ", settings)) return true;
  error = BadValue(option, *value, Dashed(option.name));
  return false;
}

// A word at index i that is no option; after a switch, the form its value wanted.
std::string Unexpected(std::span<const std::string_view> arguments, std::size_t i) {
  const std::string word(arguments[i]);
  std::string error = "unexpected argument '" + word + "'";
  const Option* before = i > 0 && arguments[i - 1].starts_with("--")
                             ? Named(kOptions, arguments[i - 1].substr(2))
                             : nullptr;
  if (before != nullptr && before->form == Form::kSwitch) {
    const std::string name = Dashed(before->name);
    error += " (" + name + " takes its value after an =: " + name + "=" + word + ")";
  }
  return error;
}

// One word of the command line at index i (and its value after it): what it asks for.
Request ParseWord(std::span<const std::string_view> arguments, std::size_t& i, Settings& settings,
                  std::string& error) {
  const std::string_view word = arguments[i];
  if (!word.starts_with("--") || word == "--") {
    error = Unexpected(arguments, i);
    return Request::kError;
  }
  std::string_view name = word.substr(2);
  std::optional<std::string_view> value;
  if (const auto equals = name.find('='); equals != std::string_view::npos) {
    value = name.substr(equals + 1);
    name = name.substr(0, equals);
  }
  if (const Flag* flag = Named(kFlags, name)) return ApplyFlag(*flag, value, settings, error);
  const Option* option = Named(kOptions, name);
  if (option == nullptr) {
    error = "unknown option '" + std::string(word) + "' (valid: " + Listed(AllNames()) + ")";
    return Request::kError;
  }
  return ApplyOption(*option, value, arguments, i, settings, error) ? Request::kPlay
                                                                    : Request::kError;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// How the command line gives the option: "--scale N, --scale=N", "--mute, --mute=yes|no".
std::string Forms(const Option& option) {
  const std::string name = Dashed(option.name);
  const std::string value(option.value_name);
  const std::string alone = option.form == Form::kSwitch ? name : name + " " + value;
  return alone + ", " + name + "=" + value;
}

// The one rule of the forms, with the switches and the flags of the tables.
std::string FormsRule() {
  std::vector<std::string_view> switches;
  for (const Option& option : kOptions) {
    if (option.form == Form::kSwitch) switches.push_back(option.name);
  }
  std::vector<std::string_view> flags;
  for (const Flag& flag : kFlags) flags.push_back(flag.name);
  return "An option's value is the next word or follows an = (--scale 2, --scale=2);\n" +
         Listed(switches) + " alone mean yes, and take yes or no only after an =;\n" +
         Listed(flags) + " take no value.\n";
}

// One line of the settings file, at where (its name and line); false with the fault in warning.
bool ApplyLine(std::string_view line, const std::string& where, Settings& settings,
               std::string& warning) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) {
    warning = "expected 'key = value'";
    return false;
  }
  const std::string_view key = Trimmed(line.substr(0, equals));
  const std::string_view value = Trimmed(line.substr(equals + 1));
  const Option* option = Named(kOptions, key);
  if (option == nullptr) {
    warning = "unknown key '" + std::string(key) + "'";
    return false;
  }
  if (Apply(*option, value, where + ": " + std::string(key) + " = ", settings)) return true;
  warning = BadValue(*option, value, "value");
  return false;
}

// Up to limit bytes of the open file into text; false with why when it holds more or fails.
// A file that grows after its size was looked at is caught here, not trusted.
bool ReadAtMost(int file, std::size_t limit, std::string& text, std::string& why) {
  std::array<char, 4096> buffer;
  ssize_t got = 0;
  while ((got = read(file, buffer.data(), buffer.size())) > 0) {
    text.append(buffer.data(), static_cast<std::size_t>(got));
    if (text.size() > limit) {
      why = "larger than " + std::to_string(limit / 1024) + " KiB";
      return false;
    }
  }
  if (got < 0) why = std::strerror(errno);
  return got == 0;
}

// The name messages give the program: the one its launcher was called by, which sh can't put
// in the game's argv[0], or else argv[0]; either without its folder.
std::string ProgramName(const char* argv0) {
  const char* called = std::getenv("ZURPILONEROS_PROGRAM_NAME");
  const char* name = called != nullptr && *called != '\0' ? called : argv0;
  if (name == nullptr || *name == '\0') return "juego";
  const char* slash = std::strrchr(name, '/');
  return slash == nullptr ? name : slash + 1;
}

Settings current;
std::string program_name = "juego";

}  // namespace

bool ReadSettingsFile(const std::string& path, std::string& text, std::string& why) {
  // Non-blocking, so that a FIFO in its place can't hold the game before any window.
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) {
    if (errno == ENOENT) return true;  // no settings file: the defaults
    why = std::strerror(errno);
    return false;
  }
  struct stat status {};
  if (fstat(file, &status) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(status.st_mode)) {
    why = std::strerror(EISDIR);
  } else if (!S_ISREG(status.st_mode)) {
    why = "not a regular file";
  } else if (!ReadAtMost(file, kMaxSettingsFileSize, text, why)) {
    text.clear();
  }
  close(file);
  return why.empty();
}

Scaling Settings::ScalingFor(bool full_screen) const {
  return scaling.value_or(full_screen ? Scaling::kSharp : Scaling::kInteger);
}

Request ParseCommandLine(std::span<const std::string_view> arguments, Settings& settings,
                         std::string& error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (const Request request = ParseWord(arguments, i, settings, error);
        request != Request::kPlay) {
      return request;
    }
  }
  return Request::kPlay;
}

void ApplySettingsFile(std::string_view text, std::string_view file_name, Settings& settings,
                       std::vector<std::string>& warnings) {
  // Some editors begin a UTF-8 file with a byte-order mark; it is no part of the first line.
  if (constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
      text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  int number = 0;
  while (!text.empty()) {
    ++number;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    line = Trimmed(line.substr(0, line.find('#')));
    const std::string where = std::string(file_name) + ":" + std::to_string(number);
    std::string warning;
    if (!line.empty() && !ApplyLine(line, where, settings, warning)) {
      warnings.push_back(where + ": " + warning);
    }
  }
}

std::string Help(std::string_view program) {
  std::string text = "usage: " + std::string(program) +
                     " [OPTION]...\n"
                     "Zurpiloneros: smash the enemies before they spoil every computer.\n\n" +
                     FormsRule() + "\nOptions:\n";
  for (const Option& option : kOptions) {
    text += "  " + Forms(option) + "\n      " + std::string(option.help) +
            "\n      file: " + std::string(option.name) + " = " + std::string(option.valid) +
            "; default: " + std::string(option.default_value) + "\n";
  }
  for (const Flag& flag : kFlags) {
    const std::string name = Dashed(flag.name);
    text += "  " + name + std::string(11 - name.size(), ' ') + std::string(flag.help);
    if (flag.request == Request::kPlay)
      text += " (" + Dashed(flag.option) + "=" + std::string(flag.value) + ")";
    text += "\n";
  }
  text +=
      "\nSettings file: $XDG_CONFIG_HOME/zurpiloneros/zurpiloneros.conf\n"
      "(~/.config/zurpiloneros/zurpiloneros.conf); the command line wins.\n\n"
      "Keys in the window:\n"
      "  F11, Alt+Enter  full screen or window\n"
      "  Pause           pause, and again (or a click) to go on\n"
      "  F9              sound off or on\n"
      "  F12             screenshot (zurpiloneros-NNN.png in the folder the game plays in)\n";
  return text;
}

std::string SettingsFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return {};
    folder = std::string(home) + "/.config";
  }
  return folder + "/zurpiloneros/zurpiloneros.conf";
}

void Take(int argc, char** argv) {
  program_name = ProgramName(argc > 0 ? argv[0] : nullptr);
  Settings settings;
  if (const std::string path = SettingsFilePath(); !path.empty()) {
    std::string text;
    std::string why;
    std::vector<std::string> warnings;
    if (ReadSettingsFile(path, text, why)) {
      ApplySettingsFile(text, path, settings, warnings);
    } else {
      warnings.push_back(path + ": " + why + "; the defaults hold");
    }
    for (const std::string& warning : warnings) Warn(warning);
  }
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  switch (ParseCommandLine(arguments, settings, error)) {
    case Request::kPlay:
      current = settings;
      return;
    case Request::kHelp:
      std::fputs(Help(program_name).c_str(), stdout);
      std::exit(std::fflush(stdout) == 0 ? 0 : 1);
    case Request::kVersion:
      std::printf("zurpiloneros %s\n", JUEGO_VERSION);
      std::exit(std::fflush(stdout) == 0 ? 0 : 1);
    case Request::kError:
      std::fprintf(stderr, "%s: %s\nusage: %s [OPTION]... (%s --help lists them)\n",
                   program_name.c_str(), error.c_str(), program_name.c_str(), program_name.c_str());
      std::exit(2);
  }
}

const Settings& Current() {
  return current;
}

void Warn(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program_name.c_str(), message.c_str());
}

}  // namespace platform::sdl::options
