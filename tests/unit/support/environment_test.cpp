/*
 * Looks names up in environment blocks and checks the value that comes back. Each row hands its
 * entries to a fresh FakePlatform, asks EnvironmentValue for one name, and compares the returned
 * Text by its length.
 */
#include "support/environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"

namespace {

struct EnvironmentCase {
  std::vector<std::string> entries;
  const char* name;
  std::string expected;
};

TEST(EnvironmentValue, MatchesNamesWithoutCaseAndTrimsSpaces) {
  const std::string longValue(250, 'v');
  // The last matching entry wins, even an empty one: "QJ=1" then "qj=" gives "". Only the first
  // '=' splits an entry, so "C:\KV\=X" keeps its own.
  for (const EnvironmentCase& c : std::vector<EnvironmentCase>{
           {{"PATH=C:\\DOS", "QJ =  ZAP  "}, "QJ", "ZAP"},
           {{"qj=zap"}, "QJ", "zap"},
           {{"QJ=ZAP"}, "qj", "ZAP"},
           {{"QJ=1", "PATH=x", "qj=2"}, "QJ", "2"},
           {{"QJ=1", "qj="}, "QJ", ""},
           {{"QJ="}, "QJ", ""},
           {{"QJ=ZAP"}, "", ""},
           {{"QJ=ZAP"}, " QJ", ""},
           {{"QJ=ZAP"}, "Q", ""},
           {{"QJX=ZAP"}, "QJ", ""},
           {{"QJ"}, "QJ", ""},
           {{"=ZAP"}, "", ""},
           {{"KVPATH=C:\\KV\\=X"}, "KVPATH", "C:\\KV\\=X"},
           {{"A=" + longValue}, "a", longValue},
           {{}, "QJ", ""},
       }) {
    testing_support::FakePlatform platform;
    platform.SetEnvironment(c.entries);
    Text value = EnvironmentValue(c.name);
    EXPECT_EQ(std::string(value.text, value.length), c.expected) << "'" << c.name << "'";
  }
}

}  // namespace
