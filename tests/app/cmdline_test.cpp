// The command line: options, the folder, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cmdline.h"

namespace {

struct Parsedtype {
  Boolean ok;
  Cmdlinetype cl;
  std::string err;
};

// Puts the program name in front as argv[0], so an empty list still gives an argument count of 1.
// No null pointer follows the last argument: the count alone bounds the array.
Parsedtype fnparse(std::vector<const char*> args) {
  args.insert(args.begin(), "talven");
  Parsedtype p;
  p.ok = fnparsecmdline((int)args.size(), const_cast<char* const*>(args.data()), &p.cl, &p.err);
  return p;
}

}  // namespace

TEST(Cmdline, OptionsAndTheFolder) {
  Parsedtype p = fnparse({});
  ASSERT_TRUE(p.ok);
  EXPECT_FALSE(p.cl.help);
  EXPECT_FALSE(p.cl.version);
  EXPECT_EQ(p.cl.dir, nullptr);
  EXPECT_EQ(p.cl.ncommands, 0);
  EXPECT_EQ(p.cl.screenshot, nullptr);

  EXPECT_TRUE(fnparse({"--help"}).cl.help);
  EXPECT_TRUE(fnparse({"-h"}).cl.help);
  EXPECT_TRUE(fnparse({"--version"}).cl.version);

  // The folder stands between two options here, so it need not come last, and the commands keep
  // the order in which they were given.
  p = fnparse({"--command", "30201", "work", "--command", "105", "--screenshot", "a.png"});
  ASSERT_TRUE(p.ok) << p.err;
  EXPECT_STREQ(p.cl.dir, "work");
  ASSERT_EQ(p.cl.ncommands, 2);
  EXPECT_EQ(p.cl.commands[0], 30201);
  EXPECT_EQ(p.cl.commands[1], 105);
  EXPECT_STREQ(p.cl.screenshot, "a.png");

  // After "--" a name beginning with '-' is the folder; "-" is one anyway.
  p = fnparse({"--", "-odd"});
  ASSERT_TRUE(p.ok);
  EXPECT_STREQ(p.cl.dir, "-odd");
  EXPECT_STREQ(fnparse({"-"}).cl.dir, "-");
}

// Each text needs to occur only somewhere in the error. For a bad value just the option's name is
// looked for; the values 0 and 65536 lie directly outside the nonzero 16-bit numbers.
TEST(Cmdline, WhatIsRefusedSaysWhy) {
  struct Casetype {
    std::vector<const char*> args;
    const char* says;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--help=1"}, "unknown option '--help=1'"},
      {{"a", "b"}, "more than one folder given: 'b'"},
      {{"--command"}, "--command"},
      {{"--command", "0"}, "--command"},
      {{"--command", "65536"}, "--command"},
      {{"--command", "12x"}, "--command"},
      {{"--command", ""}, "--command"},
      {{"--screenshot"}, "--screenshot"},
      {{"--screenshot", ""}, "--screenshot"},
  };
  for (const Casetype& c : cases) {
    Parsedtype p = fnparse(c.args);
    EXPECT_FALSE(p.ok) << c.says;
    EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
  }
  // Each pair has the form accepted above, so it is their number, 17, that gets the line refused.
  std::vector<const char*> many;
  for (int i = 0; i < 17; i++) {
    many.push_back("--command");
    many.push_back("101");
  }
  EXPECT_FALSE(fnparse(many).ok);
}

TEST(Cmdline, HelpNamesEveryOptionAndVersionTheRelease) {
  std::string usage = fnusagetext();
  // Searching backwards from position 0 can match only at the very start, so the result 0 means
  // that the text begins with this line.
  EXPECT_EQ(usage.rfind("Usage: talven [OPTION]... [DIR]\n", 0), 0u);
  for (const char* opt : {"--help", "--version", "--command", "--screenshot", "~/Talven"})
    EXPECT_NE(usage.find(opt), std::string::npos) << opt;
  EXPECT_STREQ(fnversiontext(), "Talven 1.0\n");
}
