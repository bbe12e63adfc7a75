/*
 * Pins down what a failed file operation shows: the text for a numeric result, and the report that
 * ends the run. The first test feeds plain codes to IoErrorText and needs no platform. The two
 * IoCheck tests run IoCheckOrHalt inside RunUntilEnd, which turns the end of the run into a value,
 * and then read console bytes and tones back from the fake platform.
 */
#include "share/io_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"

namespace {

// Built from pointer and length, so the comparison does not depend on a terminating zero in Text.
std::string Str(const Text& text) { return std::string(text.text, text.length); }

struct ErrorTextCase {
  uint16_t code;
  const char* expected;
};

TEST(IoErrorText, GivesTheNumberAndTheTableText) {
  // Many codes sit on both sides of an edge between known and unknown ranges: 106 has a text of
  // its own and 107 falls to the general one, as 143 does just before 144. Each string is compared
  // whole, so its spelling and the trailing blank of the general text count too.
  for (ErrorTextCase c : {
           ErrorTextCase{0, "0: No Error Occurred"},
           {5, "5: Access denied"},
           {8, "8: Insufficient Memory"},
           {14, "14: Unknown unit"},
           {20, "20: Unknow unit"},
           {22, "22: Unknown command"},
           {31, "31: General Failure!"},
           {36, "36: Sharing buffer exceeded"},
           {37, "37: Reserved error code"},
           {49, "49: Reserved error code"},
           {50, "50: Unsupported Network Request"},
           {53, "53: Network name not found"},
           {67, "67: Network name not found"},
           {72, "72: Print or disk redirection paused"},
           {73, "73: Reserved error code"},
           {79, "79: Reserved error code"},
           {80, "80: File already exists"},
           {81, "81: Reserved error code"},
           {83, "83: Fail on Int 24H (critical error)"},
           {87, "87: Inavlid parameter"},
           {88, "88: Net write fault"},
           {89, "89: Unknown error occurred - save number! "},
           {99, "99: Unknown error occurred - save number! "},
           {100, "100: Disk Read Error"},
           {106, "106: Invalid Numeric Format"},
           {107, "107: Unknown error occurred - save number! "},
           {143, "143: Unknown error occurred - save number! "},
           {144, "144: Record length mismatch"},
           {145, "145: Seek beyond end-of-file"},
           {146, "146: Unknown error occurred - save number! "},
           {150, "150: Disk is write-protected"},
           {153, "153: Unexpected end of file"},
           {162, "162: Hardware failure"},
           {163, "163: Unknown error occurred - save number! "},
           {199, "199: Unknown error occurred - save number! "},
           {200, "200: Division by zero"},
           {209, "209: Overlay file read error"},
           {210, "210: Unknown error occurred - save number! "},
           {240, "240: Disk Write Error!"},
           {243, "243: Too many open files"},
           {244, "244: Unknown error occurred - save number! "},
           {254, "254: Unknown error occurred - save number! "},
           {255, "255: File disappeared"},
           {256, "256: Unknown error occurred - save number! "},
           {65535, "65535: Unknown error occurred - save number! "},
       })
    EXPECT_EQ(Str(IoErrorText(static_cast<DosResult>(c.code))), c.expected) << c.code;
}

class IoCheck : public ::testing::Test {
 protected:
  testing_support::FakePlatform platform;
};

TEST_F(IoCheck, IoCheckOrHaltAfterSuccessWritesNothingAndReturns) {
  auto ended = testing_support::FakePlatform::RunUntilEnd(
      [] { IoCheckOrHalt(DosResult::Success, "Unable to create the file KVDOORS.DAT"); });
  EXPECT_EQ(platform.ConsoleBytes(), "");
  // No value means that the lambda returned normally; an ended run would give its exit code, as in
  // the next test.
  EXPECT_FALSE(ended.has_value());
  EXPECT_TRUE(platform.Tones().empty());
}

TEST_F(IoCheck, IoCheckOrHaltReportsBeepsAndEndsWithCode1) {
  auto ended = testing_support::FakePlatform::RunUntilEnd(
      [] { IoCheckOrHalt(DosResult::AccessDenied, "Unable to create the file KVDOORS.DAT"); });
  // The report opens with a line end, so its first text starts on a fresh line whatever stood on
  // the screen before. The code appears twice, once with its text and once as a bare number.
  EXPECT_EQ(platform.ConsoleBytes(),
            "\r\n"
            "Unable to create the file KVDOORS.DAT\r\n"
            "An unexpected I/O error has occurred\r\n"
            "5: Access denied\r\n"
            "IO code of 5 was returned\r\n");
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(platform.Tones(), (std::vector<hosted::Tone>{{800, 150}, {600, 100}}));
}

}  // namespace
