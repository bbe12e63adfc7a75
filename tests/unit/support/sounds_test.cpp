/*
 * Checks the speaker effects by the list of tones the FakePlatform records and by the virtual time
 * that passes. ExpectSweeps holds the common shape, alternating rising and falling sweeps without
 * pauses, and serves the plain sweep, the siren and the repeated sweep. The siren also depends on
 * the command tail, and the repeated sweep on its count and on waiting keys.
 */
#include "support/sounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"

namespace {

using hosted::Tone;

// Tones in one sweep from `low` to `high` in 1 Hz steps, both included.
size_t StepsPerSweep(uint16_t low, uint16_t high) { return static_cast<size_t>(high - low) + 1; }

// `sweeps` sweeps of 1 Hz steps, the first rising: each starts and ends on
// the two frequencies in turn, every tone lies between them and none waits.
void ExpectSweeps(const std::vector<Tone>& tones, uint16_t low, uint16_t high, size_t sweeps) {
  const size_t steps = StepsPerSweep(low, high);
  // The size must be right before the list is indexed below. A failed ASSERT leaves this helper
  // only; the calling test goes on.
  ASSERT_EQ(tones.size(), sweeps * steps);
  for (size_t sweep = 0; sweep < sweeps; ++sweep) {
    // Even sweeps rise and odd ones fall, so the turning frequency is played twice in a row, once
    // by each sweep.
    const bool rising = sweep % 2 == 0;
    EXPECT_EQ(tones[sweep * steps].hertz, rising ? low : high) << "start of sweep " << sweep;
    EXPECT_EQ(tones[sweep * steps + steps - 1].hertz, rising ? high : low) << "end of sweep " << sweep;
  }
  for (const Tone& tone : tones) {
    EXPECT_TRUE(tone.hertz >= low && tone.hertz <= high) << tone.hertz;
    EXPECT_EQ(tone.milliseconds, 0u);
  }
}

TEST(Sounds, ErrorBeepIsTwoTonesOfAQuarterSecond) {
  testing_support::FakePlatform platform;
  ErrorBeep();
  EXPECT_EQ(platform.Tones(), (std::vector<Tone>{{800, 150}, {600, 100}}));
}

TEST(Sounds, FrequencySweepPlaysFivePassesOfFourSweepsBothEndsIncluded) {
  testing_support::FakePlatform platform;
  FrequencySweep(350, 353);
  // Five passes of four sweeps make 20, and 350 to 353 is four tones a sweep, 80 in all.
  ExpectSweeps(platform.Tones(), 350, 353, 20);
  EXPECT_EQ(platform.Tones()[1].hertz, 351) << "1 Hz steps";
  EXPECT_EQ(platform.Clock().ElapsedMilliseconds(), 0u);
}

TEST(Sounds, FrequencySweepWithLowAboveHighOnlyStopsTheTone) {
  testing_support::FakePlatform platform;
  FrequencySweep(550, 350);
  EXPECT_TRUE(platform.Tones().empty());
}

TEST(Sounds, FrequencySweepReachesTheTopFrequency) {
  testing_support::FakePlatform platform;
  // 65535 is the largest 16-bit value: a 16-bit counter stepped past it would wrap to 0 and never
  // end the sweep.
  FrequencySweep(65534, 65535);
  ExpectSweeps(platform.Tones(), 65534, 65535, 20);
}

struct SirenCase {
  const char* tail;
  bool plays;
};

TEST(Sounds, AlertSirenIsSilencedOnlyByAnExactFirstParameter) {
  // Blanks and tabs around the parameter do not matter, but case and length do: "/shhh", "/SHHHH"
  // and "/SHH" all leave the siren on. So does the right word in second place.
  for (const SirenCase& c : {SirenCase{" /SHHH", false}, {"/SHHH", false}, {" /SHHH /LOG=X", false},
                             {"  /SHHH\t", false}, {" /shhh", true}, {" /LOG=X /SHHH", true}, {" /SHHHH", true},
                             {" /SHH", true}, {"", true}}) {
    testing_support::FakePlatform platform;
    platform.SetCommandTail(c.tail);
    AlertSiren();
    if (c.plays) {
      SCOPED_TRACE(c.tail);
      ExpectSweeps(platform.Tones(), 1760, 3520, 20);
    }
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
  // One call of the sweep gives 20 times three tones, 60.
  const size_t sweep = 20 * StepsPerSweep(350, 352);
  // Three sweeps have two pauses of 75 ms between them, 150 in all. A count of 0 still plays once,
  // while a negative count plays nothing.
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
  // The key is there before the first tone, yet that sweep is played to its end. The pause after
  // it is skipped, and the key stays for whoever reads next.
  RepeatSweep(350, 352, 75, 3, true);
  ExpectSweeps(platform.Tones(), 350, 352, 20);
  EXPECT_EQ(platform.Clock().ElapsedMilliseconds(), 0u);
  EXPECT_EQ(platform.KeysWaiting(), 1);
}

TEST(Sounds, RepeatSweepWithoutKeyStopIgnoresAWaitingKey) {
  testing_support::FakePlatform platform;
  platform.TypeKeys("x");
  RepeatSweep(450, 550, 75, 3, false);
  // Each repeat holds an even number of sweeps and ends on a falling one, so the rising and
  // falling pattern runs on unbroken through all 60.
  ExpectSweeps(platform.Tones(), 450, 550, 3 * 20);
  EXPECT_EQ(platform.Clock().ElapsedMilliseconds(), 150u);
  EXPECT_EQ(platform.KeysWaiting(), 1);
}

}  // namespace
