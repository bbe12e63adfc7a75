/*
 * Checks how a program ends: chained steps run newest first, then the exit code comes out. Each
 * test makes a FakePlatform, clears the shared string, chains steps that append a letter, and ends
 * the program inside RunUntilEnd, which returns the code. The string then shows which steps ran
 * and in what order.
 */
#include "support/exit_chain.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_platform.h"

namespace {
std::string order;
ExitStep first, second, third;

TEST(ExitChain, RunsMostRecentlyChainedFirstThenEndsWithTheCode) {
  testing_support::FakePlatform platform;
  // The string is shared by the tests in this file, so each one must empty it before chaining its
  // steps.
  order.clear();
  ChainExitStep(first, [] { order += "1"; });
  ChainExitStep(second, [] { order += "2"; });
  ChainExitStep(third, [] { order += "3"; });
  auto code = testing_support::FakePlatform::RunUntilEnd([] { EndProgram(7); });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(order, "321");
}

const Text IndexName("C:\\KV\\MSGS\\KVMSG01.IDX");

TEST(ExitChain, FatalIoErrorIsReportedThenEndsWithTheIoResultAfterTheSteps) {
  testing_support::FakePlatform platform;
  order.clear();
  SetFatalIoReport([](DosResult result, const FileOperation& failed) {
    char file[Text::Capacity + 1];
    failed.file.CopyTerminated(file, sizeof file);
    order += std::to_string(CodeOf(result)) + " " + failed.operation + " " + file + ";";
  });
  ChainExitStep(first, [] { order += "x"; });
  auto code = testing_support::FakePlatform::RunUntilEnd(
      [] { FatalIoError(static_cast<DosResult>(103), "read", IndexName); });
  // The DosResult itself becomes the exit code, and the report comes before the chained "x".
  EXPECT_EQ(code, 103);
  EXPECT_EQ(order, "103 read C:\\KV\\MSGS\\KVMSG01.IDX;x");
}

TEST(ExitChain, AFatalIoErrorWhileTheReportIsMadeEndsWithTheFirstCode) {
  testing_support::FakePlatform platform;
  order.clear();
  SetFatalIoReport([](DosResult result, const FileOperation&) {
    order += std::to_string(CodeOf(result)) + ";";
    // The second error, raised inside the report, neither starts another report nor replaces code
    // 31.
    FatalIoError(DosResult::AccessDenied, "write", Text("HEYSYSOP.LOG"));
  });
  auto code = testing_support::FakePlatform::RunUntilEnd(
      [] { FatalIoError(DosResult::GeneralFailure, "close", IndexName); });
  EXPECT_EQ(code, 31);
  EXPECT_EQ(order, "31;");
}

TEST(ExitChain, AStepThatEndsTheProgramDoesNotRunTwice) {
  testing_support::FakePlatform platform;
  order.clear();
  ChainExitStep(first, [] { order += "a"; });
  ChainExitStep(second, [] {
    order += "b";
    // Ending again from within a step goes on with the steps left: "b" is not repeated, "a" still
    // runs, and 3 replaces 0.
    EndProgram(3);
  });
  auto code = testing_support::FakePlatform::RunUntilEnd([] { EndProgram(0); });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(order, "ba");
}
}  // namespace
