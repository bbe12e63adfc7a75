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

struct RepeatCase {
  int16_t count;
  size_t sweeps;
  uint64_t milliseconds;  // the pauses between sweeps
};

TEST(Sounds, RepeatSweepPausesBetweenSweepsOnly) {
  const size_t sweep = SweepTones(350, 352).size();
  for (RepeatCase c : {RepeatCase{3, 3, 150}, {1, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {-32768, 0, 0}}) {
    testing_support::FakePlatform platform;
    RepeatSweep(350, 352, 75, c.count, true);
    EXPECT_EQ(platform.Tones().size(), c.sweeps * sweep) << c.count;
    EXPECT_EQ(platform.Clock().ElapsedMilliseconds(), c.milliseconds) << c.count;
  }
}

TEST(Sounds, RepeatSweepStopsAfterTheSweepWhenAKeyWaitsAndLeavesIt) {
  testing_support::FakePlatform platform;
  platform.TypeKeys("x");
  RepeatSweep(350, 352, 75, 3, true);
  EXPECT_EQ(platform.Tones(), SweepTones(350, 352));
  EXPECT_EQ(platform.Clock().ElapsedMilliseconds(), 0u);
  EXPECT_EQ(platform.KeysWaiting(), 1);
}

TEST(Sounds, RepeatSweepWithoutKeyStopIgnoresAWaitingKey) {
  testing_support::FakePlatform platform;
  platform.TypeKeys("x");
  RepeatSweep(450, 550, 75, 3, false);
  EXPECT_EQ(platform.Tones().size(), 3 * SweepTones(450, 550).size());
  EXPECT_EQ(platform.Clock().ElapsedMilliseconds(), 150u);
  EXPECT_EQ(platform.KeysWaiting(), 1);
}

}  // namespace
