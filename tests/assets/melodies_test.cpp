// melodies_test.cpp -- the three melody files: valid codes, every note played, their lengths
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "music/musica.h"
#include "platform/sim/sim.h"
#include "tests/support/tempdir.h"

namespace {

// Checks the melody files in two ways: each code is tested against the notation's rules, then each
// tune is played on the simulated speaker and clock. ReadScore parses the file independently of
// the music module, so the tones and the playing time can be compared with what is written. The
// length limits of each melody are inclusive and in simulated milliseconds.
struct MelodyCase {
  const char* name;
  std::uint64_t shortest_ms;
  std::uint64_t longest_ms;
};

constexpr MelodyCase kMelodies[] = {
    {"barbq.mus", 10000, 20000},
    {"starwars.mus", 5000, 10000},
    {"muerto.mus", 2000, 4000},
};

std::string GamePath(const char* name) {
  return std::string(JUEGO_GAME_DIR) + "/" + name;
}

// The file read as its author wrote it: the pause line, then one line of codes.
struct Score {
  // Milliseconds added after each code, rests included; stays 0 when the file doesn't start with a
  // digit.
  std::uint64_t pause = 0;
  std::vector<std::string> codes;
};

Score ReadScore(const char* name) {
  const std::string text = testing_support::ReadFile(GamePath(name));
  Score score;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    score.pause = 10 * score.pause + static_cast<std::uint64_t>(text[i] - '0');
  }
  if (text.compare(i, 2, "\r\n") == 0) i += 2;
  // Without a closing '\r' the count becomes huge and substr stops at the end of the text.
  const std::string line = text.substr(i, text.find('\r', i) - i);
  // Codes are cut every five characters after skipping spaces; a truncated last one is kept short,
  // for Fault to report.
  for (std::size_t at = 0; (at = line.find_first_not_of(' ', at)) != std::string::npos; at += 5) {
    score.codes.push_back(line.substr(at, 5));
  }
  return score;
}

bool IsRest(const std::string& code) {
  return code[3] == 'H';
}
// The first two digits, as a fraction of a second: 08 lasts 1000 / 8 = 125 ms.
int NoteValue(const std::string& code) {
  return 10 * (code[0] - '0') + (code[1] - '0');
}

// Why the code is not one a player hears as written, or "" when it is.
std::string Fault(const std::string& code) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // The length comes first because the later checks index all five characters. "08#C2" passes;
  // "08#E2" fails, as E takes no sharp.
  if (code.size() != 5) return "not five characters";
  if (!digit(code[0]) || !digit(code[1]) || NoteValue(code) == 0) return "note value not 01..99";
  if (code[3] < 'A' || code[3] > 'H') return "letter not A..H";
  if (code[2] != '_' &&
      (code[2] != '#' || std::string_view("ACDFG").find(code[3]) == std::string_view::npos)) {
    return "accidental not _ or a sharp of A, C, D, F, G";
  }
  if (code[4] < '1' || code[4] > '9') return "multiplier not 1..9";
  return "";
}

TEST(Melodies, EveryCodeIsValid) {
  for (const MelodyCase& melody : kMelodies) {
    const Score score = ReadScore(melody.name);
    EXPECT_FALSE(score.codes.empty()) << melody.name;
    for (const std::string& code : score.codes) {
      EXPECT_EQ(Fault(code), "") << melody.name << ": " << code;
    }
  }
}

TEST(Melodies, PlayEveryNoteInTheirLengthWithinTheSpeakersRange) {
  for (const MelodyCase& melody : kMelodies) {
    SCOPED_TRACE(melody.name);
    sim::Reset();
    const Score score = ReadScore(melody.name);
    musica::Melody tune = nullptr;
    bool status = false;
    musica::CreateMelody(tune, status);
    musica::LoadMelody(GamePath(melody.name), tune, status);
    ASSERT_TRUE(status);
    // Taken after loading, so that only playing counts towards the length.
    const std::uint64_t start = sim::NowMs();
    musica::PlayMelody(tune, 0, status);
    const std::uint64_t length = sim::NowMs() - start;
    musica::DestroyMelody(tune);

    const std::vector<sim::Tone>& tones = sim::Tones();
    // Rests are logged as tones too, which keeps tones[i] and codes[i] in step.
    ASSERT_EQ(tones.size(), score.codes.size());
    std::uint64_t written = 0;
    for (std::size_t i = 0; i < tones.size(); ++i) {
      const std::string& code = score.codes[i];
      // Rounded down for each note, not on the total: three notes of 16 give 3 * 62 = 186 ms, plus
      // three pauses.
      written += 1000 / NoteValue(code) + score.pause;
      // A rest counts towards the length, but its frequency isn't checked.
      if (IsRest(code)) continue;
      EXPECT_GE(tones[i].frequency, 100) << code;
      EXPECT_LE(tones[i].frequency, 2500) << code;
    }
    EXPECT_EQ(length, written);
    EXPECT_GE(length, melody.shortest_ms);
    EXPECT_LE(length, melody.longest_ms);
  }
}

}  // namespace
