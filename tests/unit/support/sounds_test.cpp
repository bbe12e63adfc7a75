#include "support/sounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"

namespace {

using hosted::Tone;

// Five passes of up, down, up, down, every step at once after the last.
std::vector<Tone> SweepTones(uint16_t low, uint16_t high) {
  std::vector<Tone> tones;
  for (int pass = 0; pass < 5; ++pass)
    for (int sweep = 0; sweep < 4; ++sweep)
      for (int step = 0; step <= high - low; ++step)
        tones.push_back(Tone{static_cast<uint16_t>(sweep % 2 == 0 ? low + step : high - step), 0});
  return tones;
}

TEST(Sounds, ErrorBeepIsTwoTonesOfAQuarterSecond) {
  testing_support::FakePlatform platform;
  ErrorBeep();
  EXPECT_EQ(platform.Tones(), (std::vector<Tone>{{800, 150}, {600, 100}}));
}

TEST(Sounds, FrequencySweepPlaysFivePassesOfFourSweepsBothEndsIncluded) {
  testing_support::FakePlatform platform;
  FrequencySweep(350, 353);
  EXPECT_EQ(platform.Tones(), SweepTones(350, 353));
  EXPECT_EQ(platform.Clock().ElapsedMilliseconds(), 0u);
}

TEST(Sounds, FrequencySweepWithLowAboveHighOnlyStopsTheTone) {
  testing_support::FakePlatform platform;
  FrequencySweep(550, 350);
  EXPECT_TRUE(platform.Tones().empty());
}

TEST(Sounds, FrequencySweepReachesTheTopFrequency) {
  testing_support::FakePlatform platform;
  FrequencySweep(65534, 65535);
  EXPECT_EQ(platform.Tones(), SweepTones(65534, 65535));
}

struct SirenCase {
  const char* tail;
  bool plays;
};

TEST(Sounds, AlertSirenIsSilencedOnlyByAnExactFirstParameter) {
  for (const SirenCase& c : {SirenCase{" /SHHH", false}, {"/SHHH", false}, {" /SHHH /LOG=X", false},
                             {"  /SHHH\t", false}, {" /shhh", true}, {" /LOG=X /SHHH", true}, {" /SHHHH", true},
                             {" /SHH", true}, {"", true}}) {
    testing_support::FakePlatform platform;
    platform.SetCommandTail(c.tail);
    AlertSiren();
    if (c.plays)
      EXPECT_EQ(platform.Tones(), SweepTones(1760, 3520)) << "'" << c.tail << "'";
    else
      EXPECT_TRUE(platform.Tones().empty()) << "'" << c.tail << "'";
  }
}

}  // namespace
