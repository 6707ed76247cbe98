// options_test.cpp -- the command line and the settings file, and the first wins
#include "platform/sdl/options.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace {

using platform::sdl::options::ApplySettingsFile;
using platform::sdl::options::kMaxSettingsFileSize;
using platform::sdl::options::ParseCommandLine;
using platform::sdl::options::ReadSettingsFile;
using platform::sdl::options::Renderer;
using platform::sdl::options::Request;
using platform::sdl::options::Scaling;
using platform::sdl::options::Settings;

// Checks how the settings are built up from defaults, the lines of a settings file and the words
// of the command line. Both parsers write into a Settings object that the caller owns, so the file
// is applied first and the command line after it, over the same object. They treat faults
// differently: a wrong command line returns an error with a message, while a wrong line in the
// file adds a warning and the other lines still count. Further tests cover reading the file from
// disk, finding its path from the environment, and the help text.
Request Parse(std::vector<std::string_view> arguments, Settings& settings, std::string& error) {
  return ParseCommandLine(arguments, settings, error);
}

TEST(Options, DefaultsAreTheFaithfulGameInAWindow) {
  const Settings settings;
  EXPECT_FALSE(settings.fullscreen);
  // Zero lies outside the 1 to 16 that the options accept, so it stands for no scale chosen.
  EXPECT_EQ(settings.scale, 0);
  // With no scaling chosen the answer depends on the argument. The tests below therefore ask with
  // the argument whose default is the other one: sharp is checked with false and integer with
  // true, or the check would pass without the option having done anything.
  EXPECT_EQ(settings.ScalingFor(false), Scaling::kInteger);
  EXPECT_EQ(settings.ScalingFor(true), Scaling::kSharp);
  EXPECT_FALSE(settings.mute);
  EXPECT_TRUE(settings.pause_on_focus_loss);
  EXPECT_FALSE(settings.catch_clicks);
  EXPECT_EQ(settings.renderer, Renderer::kAuto);
}

TEST(Options, EachOptionSetsItsSetting) {
  struct Case {
    std::vector<std::string_view> arguments;
    // A lambda that captures nothing converts to this plain pointer; a row whose lambda captured
    // something would not compile.
    bool (*holds)(const Settings&);
  };
  // Where two words touch the same setting, the later one wins: --window undoes --fullscreen, and
  // a second --renderer replaces the first. A row that ends at the default, such as --mute=no,
  // shows that the form is accepted and does not turn the setting on.
  const Case cases[] = {
      {{"--fullscreen"}, [](const Settings& s) { return s.fullscreen; }},
      {{"--fullscreen", "--window"}, [](const Settings& s) { return !s.fullscreen; }},
      {{"--fullscreen=yes"}, [](const Settings& s) { return s.fullscreen; }},
      {{"--scale", "3"}, [](const Settings& s) { return s.scale == 3; }},
      {{"--scale=16"}, [](const Settings& s) { return s.scale == 16; }},
      {{"--scale", "1"}, [](const Settings& s) { return s.scale == 1; }},
      {{"--scaling", "sharp"},
       [](const Settings& s) { return s.ScalingFor(false) == Scaling::kSharp; }},
      {{"--scaling=integer"},
       [](const Settings& s) { return s.ScalingFor(true) == Scaling::kInteger; }},
      {{"--mute"}, [](const Settings& s) { return s.mute; }},
      {{"--mute=no"}, [](const Settings& s) { return !s.mute; }},
      {{"--pause-on-focus-loss", "no"}, [](const Settings& s) { return !s.pause_on_focus_loss; }},
      {{"--catch-clicks", "yes"}, [](const Settings& s) { return s.catch_clicks; }},
      {{"--catch-clicks=no"}, [](const Settings& s) { return !s.catch_clicks; }},
      {{"--renderer", "software"},
       [](const Settings& s) { return s.renderer == Renderer::kSoftware; }},
      {{"--renderer=accelerated"},
       [](const Settings& s) { return s.renderer == Renderer::kAccelerated; }},
      {{"--renderer=software", "--renderer", "auto"},
       [](const Settings& s) { return s.renderer == Renderer::kAuto; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    Settings settings;
    std::string error;
    EXPECT_EQ(Parse(c.arguments, settings, error), Request::kPlay) << error;
    EXPECT_TRUE(c.holds(settings));
  }
}

// Help is answered before the unknown word after it can become an error. A valid word before the
// request does not get in its way either, and an empty command line simply means play.
TEST(Options, HelpAndVersionAreAnsweredWhateverFollows) {
  Settings settings;
  std::string error;
  EXPECT_EQ(Parse({"--help", "--bogus"}, settings, error), Request::kHelp);
  EXPECT_EQ(Parse({"--mute", "--version"}, settings, error), Request::kVersion);
  EXPECT_EQ(Parse({}, settings, error), Request::kPlay);
}

TEST(Options, AWrongCommandLineNamesTheFaultAndTheValidValues) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::vector<std::string_view> in_message;
  };
  // An option that needs a value takes the next word whatever it looks like, so --scale -1
  // complains of the value '-1' and not of an unknown option. A switch does not take the next
  // word: in --mute no, the no is a stray word, and the message points to --mute=no. Values must
  // match as a whole and in lower case, so 2x and YES are refused.
  const Case cases[] = {
      {{"--bogus"}, {"'--bogus'", "--scaling", "--catch-clicks"}},
      {{"-f"}, {"'-f'"}},
      {{"extra"}, {"'extra'"}},
      {{"--mute", "no"}, {"'no'", "--mute=no"}},
      {{"--scaling", "sharp", "no"}, {"'no'"}},
      {{"--scale"}, {"--scale", "1 to 16"}},
      {{"--scale", "0"}, {"'0'", "1 to 16"}},
      {{"--scale", "17"}, {"'17'"}},
      {{"--scale", "2x"}, {"'2x'"}},
      {{"--scale", "-1"}, {"'-1'"}},
      {{"--scale="}, {"''"}},
      {{"--scaling", "blur"}, {"'blur'", "integer or sharp"}},
      {{"--mute=maybe"}, {"'maybe'", "yes or no"}},
      {{"--pause-on-focus-loss", "1"}, {"'1'", "yes or no"}},
      {{"--catch-clicks", "YES"}, {"'YES'", "catch-clicks"}},
      {{"--catch-clicks"}, {"--catch-clicks needs a value"}},
      {{"--renderer", "gpu"}, {"'gpu'", "auto, software or accelerated"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    Settings settings;
    std::string error;
    EXPECT_EQ(Parse(c.arguments, settings, error), Request::kError);
    // The message must stay on one line, however many options or values it lists.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // The parts are looked for one by one, so the wording between them can change without touching
    // this table.
    for (const std::string_view part : c.in_message) {
      EXPECT_NE(error.find(part), std::string::npos) << error << " lacks " << part;
    }
  }
}

TEST(Options, AValueIsTheNextWordOrFollowsAnEqualsSign) {
  struct Case {
    std::string_view option;
    std::string_view value;
    bool (*holds)(const Settings&);
  };
  // The options here need a value. The switches --fullscreen and --mute are left out because they
  // do not take the next word; the test after this one covers them.
  const Case cases[] = {
      {"scale", "3", [](const Settings& s) { return s.scale == 3; }},
      {"scaling", "sharp",
       [](const Settings& s) { return s.ScalingFor(false) == Scaling::kSharp; }},
      {"pause-on-focus-loss", "no", [](const Settings& s) { return !s.pause_on_focus_loss; }},
      {"catch-clicks", "yes", [](const Settings& s) { return s.catch_clicks; }},
      {"renderer", "software", [](const Settings& s) { return s.renderer == Renderer::kSoftware; }},
  };
  for (const Case& c : cases) {
    // Both strings are named because the arguments are views into them: a temporary would be gone
    // before the parse.
    const std::string name = "--" + std::string(c.option);
    const std::string joined = name + "=" + std::string(c.value);
    // The same value goes in first as two words, as in --scale 3, and then as one, as in
    // --scale=3.
    for (const std::vector<std::string_view>& arguments :
         {std::vector<std::string_view>{name, c.value}, std::vector<std::string_view>{joined}}) {
      SCOPED_TRACE(testing::PrintToString(arguments));
      Settings settings;
      std::string error;
      EXPECT_EQ(Parse(arguments, settings, error), Request::kPlay) << error;
      EXPECT_TRUE(c.holds(settings));
    }
  }
}

// A switch over what the settings file says: alone it is yes, and =no turns it off.
TEST(Options, ASwitchAloneIsYesAndTakesYesOrNoAfterAnEqualsSign) {
  struct Switch {
    std::string_view name;
    // A pointer to the member lets one loop read either setting.
    bool Settings::*setting;
  };
  struct Form {
    std::string_view in_file;
    std::string_view after_name;
    bool holds;
  };
  // The file starts each form from the opposite value, so the check holds only if the command line
  // changed it: no in the file and a bare --mute must end as true, yes and --mute=no as false.
  const Form forms[] = {{"no", "", true}, {"no", "=yes", true}, {"yes", "=no", false}};
  for (const Switch s :
       {Switch{"fullscreen", &Settings::fullscreen}, Switch{"mute", &Settings::mute}}) {
    for (const Form& form : forms) {
      const std::string word = "--" + std::string(s.name) + std::string(form.after_name);
      SCOPED_TRACE(word + " over " + std::string(s.name) + " = " + std::string(form.in_file));
      Settings settings;
      std::vector<std::string> warnings;
      ApplySettingsFile(std::string(s.name) + " = " + std::string(form.in_file) + "\n", "f",
                        settings, warnings);
      std::string error;
      EXPECT_EQ(Parse({word}, settings, error), Request::kPlay) << error;
      EXPECT_EQ(settings.*s.setting, form.holds);
    }
  }
}

// The equals sign alone is enough to be refused, even with nothing after it, and --window=no is an
// error, not a way to ask for full screen.
TEST(Options, AFlagTakesNoValue) {
  for (const std::string_view word :
       {"--window=yes", "--window=no", "--window=", "--help=x", "--version=1"}) {
    SCOPED_TRACE(word);
    Settings settings;
    std::string error;
    EXPECT_EQ(Parse({word}, settings, error), Request::kError);
    // The message names the flag up to the equals sign and leaves the value out: --window=yes
    // gives "--window takes no value".
    EXPECT_EQ(error, std::string(word.substr(0, word.find('='))) + " takes no value");
  }
}

TEST(SettingsFile, KeysCommentsAndBlanks) {
  Settings settings;
  std::vector<std::string> warnings;
  // One text holds the forms a line may take: a comment of its own or after a value, an empty
  // line, one of blanks only, no spaces round the equals sign, tabs and extra spaces, a carriage
  // return at the end, and a last line that just stops. None of them may give a warning.
  ApplySettingsFile(
      "# the player's choices\n"
      "\n"
      "   \t\n"
      "fullscreen = yes\n"
      "scale=2   # the small window\n"
      "\tscaling =  integer \r\n"
      "mute = yes\n"
      "pause-on-focus-loss = no\n"
      "catch-clicks = yes",  // no newline at the end
      "zurpiloneros.conf", settings, warnings);
  EXPECT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
  EXPECT_TRUE(settings.fullscreen);
  EXPECT_EQ(settings.scale, 2);
  EXPECT_EQ(settings.ScalingFor(true), Scaling::kInteger);
  EXPECT_TRUE(settings.mute);
  EXPECT_FALSE(settings.pause_on_focus_loss);
  EXPECT_TRUE(settings.catch_clicks);
}

// Editors on some systems begin the file with a byte-order mark; only at the start is it one.
TEST(SettingsFile, AByteOrderMarkAtTheStartIsNoPartOfTheFirstLine) {
  Settings settings;
  std::vector<std::string> warnings;
  ApplySettingsFile("\xEF\xBB\xBFmute = yes\r\n\xEF\xBB\xBFscale = 2\r\n", "f", settings, warnings);
  EXPECT_TRUE(settings.mute);
  EXPECT_EQ(settings.scale, 0);
  ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
  EXPECT_TRUE(warnings[0].starts_with("f:2: unknown key")) << warnings[0];
}

TEST(SettingsFile, ALineItCannotTakeIsOneWarningAndKeepsTheDefault) {
  struct Case {
    std::string_view line;
    std::string_view in_warning;
  };
  // Keys are written without dashes, so --mute is unknown here although it is good on the command
  // line, and a bare mute is no switch in a file: each line needs its equals sign.
  const Case cases[] = {
      {"colour = green", "unknown key 'colour'"},
      {"scale = huge", "'huge'"},
      {"scale = 0", "1 to 16"},
      {"mute", "key = value"},
      {"--mute = yes", "unknown key '--mute'"},
      {"pause-on-focus-loss = sometimes", "yes or no"},
      {"window = yes", "unknown key 'window'"},  // a command-line flag, not a key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Settings settings;
    std::vector<std::string> warnings;
    // The line under test is the third, after a comment and a good line. The warning must
    // therefore say 3, which shows that lines are counted from 1 and that comments count too.
    ApplySettingsFile("# first\nscaling = sharp\n" + std::string(c.line) + "\n",
                      "/home/p/zurpiloneros.conf", settings, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("/home/p/zurpiloneros.conf:3: ")) << warnings[0];
    EXPECT_NE(warnings[0].find(c.in_warning), std::string::npos) << warnings[0];
    // These are checked for every row, whichever key its line names: the scaling is the one
    // setting this text may change.
    EXPECT_EQ(settings.scale, 0);
    EXPECT_TRUE(settings.pause_on_focus_loss);
    EXPECT_FALSE(settings.mute);
    EXPECT_EQ(settings.ScalingFor(false), Scaling::kSharp) << "the good lines still count";
  }
}

// Only a regular file of a bounded size is read: anything else is why, and the defaults.
TEST(SettingsFile, OnlyARegularFileOfAtMost64KiBIsRead) {
  namespace fs = std::filesystem;
  const testing_support::TempDir dir;
  // Exactly as long as the limit allows. The limit is inclusive, so this much is read and one byte
  // more is refused.
  const std::string full(kMaxSettingsFileSize, '#');
  struct Case {
    const char* what;
    // A std::function and not a plain pointer, because two of the rows capture the long text by
    // reference.
    std::function<void()> make;
    std::string text;  // what is read, when it is
    const char* why;   // nullptr: it is read
  };
  // A missing file counts as read, with empty text and no reason given. The FIFO and the device
  // need their kind checked before any reading: opening a FIFO normally waits for a writer, and
  // /dev/zero never ends.
  const Case cases[] = {
      {"no file", [] {}, "", nullptr},
      {"a file", [] { testing_support::WriteFile("f", "mute = yes\n"); }, "mute = yes\n", nullptr},
      {"a file of 64 KiB", [&] { testing_support::WriteFile("f", full); }, full, nullptr},
      {"a file a byte longer", [&] { testing_support::WriteFile("f", full + "#"); }, "",
       "larger than 64 KiB"},
      {"a folder", [] { fs::create_directory("f"); }, "", "Is a directory"},
      {"a FIFO", [] { ASSERT_EQ(mkfifo("f", 0600), 0); }, "", "not a regular file"},
      {"a link to /dev/zero", [] { fs::create_symlink("/dev/zero", "f"); }, "",
       "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Creating a folder, a FIFO or a link fails where the last row's f still stands, so it goes
    // first. For a link, this removes the link itself and not what it points to.
    fs::remove_all("f");
    // An ASSERT inside one of these lambdas leaves only the lambda, so the checks below run even
    // if the FIFO could not be made.
    c.make();
    std::string text;
    std::string why;
    EXPECT_EQ(ReadSettingsFile("f", text, why), c.why == nullptr);
    EXPECT_EQ(why, c.why == nullptr ? "" : c.why);
    // On a refusal the text must be empty, so nothing read in part reaches the parser.
    EXPECT_EQ(text, c.text);
  }
}

TEST(SettingsFile, TheCommandLineWins) {
  Settings settings;
  std::vector<std::string> warnings;
  ApplySettingsFile("fullscreen = yes\nscale = 2\nmute = yes\n", "f", settings, warnings);
  std::string error;
  // Parsed over the settings that the file has already filled: --window undoes fullscreen = yes,
  // and the scale goes from 2 to 3.
  ASSERT_EQ(Parse({"--window", "--scale", "3"}, settings, error), Request::kPlay);
  EXPECT_FALSE(settings.fullscreen);
  EXPECT_EQ(settings.scale, 3);
  EXPECT_TRUE(settings.mute) << "what the command line leaves alone stays as the file says";
}

TEST(SettingsFile, ItsPathFollowsTheConfigFolderRules) {
  struct Case {
    const char* config_home;  // nullptr: unset
    const char* home;
    std::string_view path;
  };
  // Only an absolute config folder is used. Unset, empty or relative, it gives way to .config
  // under the home folder, and with no home folder either the path is empty.
  const Case cases[] = {
      {"/x/cfg", "/home/p", "/x/cfg/zurpiloneros/zurpiloneros.conf"},
      {nullptr, "/home/p", "/home/p/.config/zurpiloneros/zurpiloneros.conf"},
      {"", "/home/p", "/home/p/.config/zurpiloneros/zurpiloneros.conf"},
      {"relative", "/home/p", "/home/p/.config/zurpiloneros/zurpiloneros.conf"},
      {nullptr, "", ""},
  };
  // Copied into a string, since the pointer from getenv may no longer hold once setenv has changed
  // the variable.
  const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config_home ? c.config_home : "(unset)");
    if (c.config_home) {
      setenv("XDG_CONFIG_HOME", c.config_home, 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    // The 1 replaces a value already there; with 0 the row before would keep its home folder in
    // place.
    setenv("HOME", c.home, 1);
    EXPECT_EQ(platform::sdl::options::SettingsFilePath(), c.path);
  }
  // The environment belongs to the whole process, so the home folder is put back for the tests
  // that run after this one.
  setenv("HOME", saved_home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
}

// A part that ends in a newline must also end its line in the help, so a form added after it, or a
// description on the same line, fails here. The other parts may stand anywhere in the text.
TEST(Options, HelpListsEveryOptionInItsFormsAndTheWindowKeys) {
  const std::string help = platform::sdl::options::Help("juego");
  for (const std::string_view part :
       {"--fullscreen, --fullscreen=yes|no\n", "--window ", "--scale N, --scale=N\n",
        "--scaling integer|sharp, --scaling=integer|sharp\n", "--mute, --mute=yes|no\n",
        "--pause-on-focus-loss yes|no, --pause-on-focus-loss=yes|no\n",
        "--catch-clicks yes|no, --catch-clicks=yes|no\n",
        "--renderer auto|software|accelerated, --renderer=auto|software|accelerated\n",
        "--fullscreen and --mute alone mean yes", "--window, --help and --version take no value",
        "--help ", "--version ", "default: yes", "F11", "F9", "F12", "Pause",
        "zurpiloneros.conf"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

}  // namespace
