/*
 * Checks when counted output stops for the More prompt and what each answer does to PauseState.
 * WriteCounted adds a text's line feeds to LinesShown and pauses once the count reaches a page.
 * The prompt flushes the keyboard first, so a test schedules its answer a millisecond ahead with
 * AnswerWith before it writes.
 */
#include "terminal/pause.h"

#include <gtest/gtest.h>

#include "terminal_fixture.h"

namespace {

using terminal_testing::RunToEnd;

class Pause : public terminal_testing::LocalRun {
 protected:
  // Keys typed after the prompt's input flush.
  void AnswerWith(const std::string& keys) { platform.TypeKeysAt(platform.Clock().ElapsedMilliseconds() + 1, keys); }
};

const std::string Prompt = "More: <S>top, <N>onStop, < ENTER > to continue? ";
// The prompt is 48 characters long, so 48 spaces cover it and the second carriage return leaves
// the cursor at the line's start.
const std::string Erase = "\r" + std::string(48, ' ') + "\r";

Text Lines(int count) {
  Text text;
  for (int i = 0; i < count; ++i) text.Append("x\n");
  return text;
}

TEST_F(Pause, ThePagePausesAfterTheTextThatFillsIt) {
  SetLinesShown(20);
  AnswerWith(" ");
  WriteCounted(0, "a\r\nb\r\nc\r\n");
  EXPECT_EQ(platform.ConsoleBytes(), "a\r\nb\r\nc\r\n" + Prompt + Erase);
  EXPECT_EQ(PauseState.LinesShown, 0);
}

// The count is compared after the whole text, not at each line feed, so 30 lines pause once and
// use up one key.
TEST_F(Pause, ATextWithManyLineFeedsGivesOnePause) {
  AnswerWith("\r");
  WriteCounted(0, Lines(30));
  EXPECT_EQ(platform.ConsoleBytes(), std::string(Lines(30).text, 60) + Prompt + Erase);
  EXPECT_EQ(platform.KeysWaiting(), 0);
}

TEST_F(Pause, TextWithoutLineFeedsNeverPauses) {
  for (int i = 0; i < 10; ++i) WriteCounted(0, Text(std::string(200, 'y').c_str()));
  EXPECT_EQ(platform.ConsoleBytes(), std::string(2000, 'y'));
}

TEST_F(Pause, TheCountWrapsPast255) {
  SetLinesShown(250);
  WriteCounted(0, Lines(10));  // 260 wraps to 4: no pause
  EXPECT_EQ(PauseState.LinesShown, 4);
  EXPECT_EQ(platform.ConsoleBytes().find("More"), std::string::npos);
}

// The page is full at 23 lines: 14 + 8 = 22 does not pause, one more does.
TEST_F(Pause, AShorterFirstPageAfterTheStatistics) {
  SetLinesShown(14);
  AnswerWith(" ");
  WriteCounted(0, Lines(8));
  EXPECT_EQ(platform.ConsoleBytes().find("More"), std::string::npos);
  WriteCounted(0, Lines(1));
  EXPECT_NE(platform.ConsoleBytes().find(Prompt), std::string::npos);
}

TEST_F(Pause, KeysTypedAheadDoNotAnswerThePrompt) {
  platform.TypeKeys("n");
  EXPECT_EQ(RunToEnd([] { PauseMore(); }), 0);  // no key after the flush: logged off
  EXPECT_FALSE(PauseState.NonStop);
}

struct AnswerCase {
  std::string keys;
  bool nonStop, stopRequested;
};

TEST_F(Pause, TheAnswersAtThePrompt) {
  for (AnswerCase c : {AnswerCase{"xqN", true, false}, AnswerCase{"s", false, true}, AnswerCase{"\r", false, false},
                       AnswerCase{"Q ", false, false}}) {
    // Without this the N of the first case would suppress the prompt in the cases after it.
    ResetPause();
    platform.ConsoleBytes().clear();
    AnswerWith(c.keys);
    PauseMore();
    EXPECT_EQ(PauseState.NonStop, c.nonStop) << c.keys;
    EXPECT_EQ(PauseState.StopRequested, c.stopRequested) << c.keys;
    EXPECT_EQ(platform.ConsoleBytes(), Prompt + Erase);
  }
}

TEST_F(Pause, AfterNNoPromptIsShownForTheRestOfTheRun) {
  AnswerWith("n");
  PauseMore();
  platform.ConsoleBytes().clear();
  WriteCounted(0, Lines(30));
  PauseMore();
  EXPECT_EQ(platform.ConsoleBytes(), std::string(Lines(30).text, 60));
  EXPECT_EQ(PauseState.LinesShown, 30);  // still counted
}

}  // namespace
