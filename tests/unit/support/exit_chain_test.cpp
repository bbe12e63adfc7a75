#include "support/exit_chain.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_platform.h"

namespace {
std::string order;
ExitStep first, second, third;

TEST(ExitChain, RunsMostRecentlyChainedFirstThenEndsWithTheCode) {
  testing_support::FakePlatform platform;
  order.clear();
  ChainExitStep(first, [] { order += "1"; });
  ChainExitStep(second, [] { order += "2"; });
  ChainExitStep(third, [] { order += "3"; });
  auto code = testing_support::FakePlatform::RunUntilEnd([] { EndProgram(7); });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(order, "321");
}

TEST(ExitChain, FatalIoErrorEndsWithTheIoResultAfterTheSteps) {
  testing_support::FakePlatform platform;
  order.clear();
  ChainExitStep(first, [] { order += "x"; });
  auto code = testing_support::FakePlatform::RunUntilEnd([] { FatalIoError(static_cast<DosResult>(103)); });
  EXPECT_EQ(code, 103);
  EXPECT_EQ(order, "x");
}

TEST(ExitChain, AStepThatEndsTheProgramDoesNotRunTwice) {
  testing_support::FakePlatform platform;
  order.clear();
  ChainExitStep(first, [] { order += "a"; });
  ChainExitStep(second, [] {
    order += "b";
    EndProgram(3);
  });
  auto code = testing_support::FakePlatform::RunUntilEnd([] { EndProgram(0); });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(order, "ba");
}
}  // namespace
