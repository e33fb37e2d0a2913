// The text file layer: paths and names, the buffer, copy, the tokenizer and
// the number readers, each reading rule as a table of cases.
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/store/storefixture.h"

namespace {

using Textfile = Storefixture;

// Opens text as a file for reading through f.
void fnopentext(Fileclass& f, const std::string& text) {
  // The file is written with a forward slash and opened with a backslash, the form fnfopen takes
  // here. F opens for reading. The helper returns void because ASSERT_TRUE needs that, and a
  // failure leaves just this helper, not the calling test.
  Storefixture::put("PATTERN/T.PAT", text);
  ASSERT_TRUE(f.fnfopen("PATTERN\\T.PAT", F));
}

// What one reading call must give. The text is compared even when the result is F, because F can
// still deliver characters.
struct Tokentype {
  Boolean result;
  std::string msg;
};

// The tokens are expected from successive calls on one open file, so their order matters. A list
// may stop before the file is used up.
struct Tokencasetype {
  std::string text;
  std::vector<Tokentype> tokens;  // successive results
};

TEST_F(Textfile, LinesByTheLineRules) {
  // The two lengths sit on either side of the limit. With 79 characters the outcome depends on
  // what follows: the end of the file makes a line, while one more character, even a line end, is
  // the 80th stored and gives F.
  const std::string l78(78, 'x'), l79(79, 'x');
  const std::vector<Tokencasetype> cases = {
      {"HOP\r\n\r\n\r\nUNIPOL", {{T, "HOP"}, {T, "UNIPOL"}, {F, ""}}},  // empty lines go with a line
      {"\nHOP\n", {{F, ""}, {T, "HOP"}, {F, ""}}},                      // empty first line
      {"   \nX\n", {{F, ""}, {T, "X"}}},                                // blanks only
      {"  abc  \n", {{T, "abc  "}}},                                   // trailing blanks stay
      {"\tindented\rnext", {{T, "indented"}, {T, "next"}, {F, ""}}},     // last line without line end
      {"a\n\r\n\rb\n", {{T, "a"}, {T, "b"}, {F, ""}}},
      {"", {{F, ""}}},
      {"  " + l79, {{T, l79}}},                  // the file ends before 80 are stored
      {l79 + "x", {{F, l79 + "x"}}},             // 80 stored: too long
      {l79 + "\r", {{F, l79 + "\r"}}},         // the 80th is the line end
  };
  for (const Tokencasetype& c : cases) {
    Fileclass f;
    fnopentext(f, c.text);
    for (const Tokentype& t : c.tokens) {
      // Room for the longest text a call stores: 80 characters and the terminating zero.
      char msg[81];
      EXPECT_EQ(f.fnfgetline(msg), t.result) << c.text;
      EXPECT_EQ(std::string(msg), t.msg) << c.text;
    }
    f.fnfclose(F);
  }
  // 78 characters from the first non-blank are a line, 79 are too long.
  for (const std::string& lead : {std::string(""), std::string("   ")}) {
    // Three leading blanks must not count towards the length, so both leads have to give the same
    // results.
    Fileclass f;
    char msg[81];
    fnopentext(f, lead + l78 + "\n" + l79 + "\nz\n");
    EXPECT_TRUE(f.fnfgetline(msg));
    EXPECT_EQ(std::string(msg), l78);
    EXPECT_FALSE(f.fnfgetline(msg));
    f.fnfclose(F);
  }
}

// T means that a blank or tab ended the word. F means that the line or file ended it, or that
// there was no word, so a caller has to look at the text too: the last word of a line comes with F
// and its characters.
TEST_F(Textfile, WordsByTheWordRules) {
  // A word of 79 characters is delivered, one of 80 gives F and an empty text. An overlong line,
  // by contrast, leaves its 80 stored characters behind.
  const std::string w79(79, 'w'), w80(80, 'w');
  const std::vector<Tokencasetype> cases = {
      {"0.5 0.7\r\n", {{T, "0.5"}, {F, "0.7"}, {F, ""}}},
      {"0.5   \n0.6", {{T, "0.5"}, {F, ""}, {F, "0.6"}}},  // a line end after the blanks
      {"a\t  b", {{T, "a"}, {F, "b"}}},                       // the file ends the word
      {"\n\n\nx y", {{F, ""}, {T, "x"}, {F, "y"}}},
      {"   ", {{F, ""}}},
      {w79 + " z", {{T, w79}, {F, "z"}}},
      {w80 + " z", {{F, ""}}},  // too long
      {w79, {{F, w79}}},        // the file ends the longest word
      {w80, {{F, ""}}},
      {"  \r\n\nx", {{F, ""}, {F, "x"}}},  // nothing more on the line; the line end is consumed
  };
  for (const Tokencasetype& c : cases) {
    Fileclass f;
    fnopentext(f, c.text);
    for (const Tokentype& t : c.tokens) {
      char msg[81];
      EXPECT_EQ(f.fnfgetword(msg), t.result) << c.text;
      EXPECT_EQ(std::string(msg), t.msg) << c.text;
    }
    f.fnfclose(F);
  }
}

// Blanks may surround the number but tabs may not, and a minus must touch its digits. A negative
// zero is refused in each spelling. Leading zeros are free, so a long row of them before a 1 is
// still 1: the value is what overflows, not the length.
TEST_F(Textfile, IntegerGrammar) {
  struct Casetype {
    const char* text;
    Boolean ok;
    long32 value;
  };
  const Casetype cases[] = {
      {"12", T, 12},         {"  42", T, 42},       {"12  ", T, 12},      {"-7", T, -7},
      {"  -5 ", T, -5},      {"0", T, 0},           {"00", T, 0},         {"007", T, 7},
      {"2147483647", T, INT32_MAX},                 {"-2147483648", T, INT32_MIN},
      {"000000000000000000000000000000000000000000001", T, 1},
      {"", F, 0},            {"   ", F, 0},         {"1 2", F, 0},        {"4 2", F, 0},
      {"+5", F, 0},          {"- 5", F, 0},         {"5-", F, 0},         {"-0", F, 0},
      {"-00", F, 0},         {"-", F, 0},           {"1.0", F, 0},        {"0x10", F, 0},
      {"\t5", F, 0},         {"5\t", F, 0},         {"--5", F, 0},        {"2147483648", F, 0},
      {"-2147483649", F, 0}, {"99999999999", F, 0}, {"10000000000000000000000", F, 0},
      {"-01", T, -1},        {"  -0010  ", T, -10}, {"1-", F, 0},         {"5 -", F, 0},
  };
  // No file is opened for this object: the conversion works on the given text alone.
  Fileclass f;
  for (const Casetype& c : cases) {
    // No case expects 99, so a T that forgot to store its value would show. After F the value is
    // not checked.
    long32 v = 99;
    EXPECT_EQ(f.fnatoi(&v, c.text), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// A point needs a digit after it but none before it: .5 is read, 5. is refused. Exponents, a plus
// sign and negative zero are refused as well.
TEST_F(Textfile, FloatGrammar) {
  struct Casetype {
    const char* text;
    Boolean ok;
    float value;
  };
  // The digits are gathered as one whole number first: 5 followed by 38 zeros is 5e38, above the
  // largest float of about 3.4e38, so 0.5 written this way is refused. The string must outlive the
  // table, which keeps a pointer into it.
  const std::string over = "0.5" + std::string(38, '0');  // overflows before the division
  const Casetype cases[] = {
      {"0.5", T, 0.5f},     {".5", T, 0.5f},       {"-.5", T, -0.5f},   {"-1.000", T, -1.0f},
      {"  0.25  ", T, 0.25f}, {"0.1", T, 0.1f},    {"3", T, 3.0f},      {"-0.3000", T, -0.3f},
      {"16777217", T, 16777216.0f},  // rounded to float digit by digit
      {"-0.001", T, -0.001f}, {"00.50", T, 0.5f},  {"-.05", T, -0.05f},
      {"0.5.", F, 0},         {"1..5", F, 0},      {"5 .", F, 0},       {"0.5\t", F, 0},
      {"340282350000000000000000000000000000000", T, 3.4028235e38f},
      {"1e3", F, 0},        {"+1", F, 0},          {"5.", F, 0},        {"1.2.3", F, 0},
      {"-0.000", F, 0},     {"-0", F, 0},          {"-0.0", F, 0},      {"", F, 0},
      {".", F, 0},          {"-", F, 0},           {"1,5", F, 0},       {"1 .5", F, 0},
      {"nan", F, 0},        {"inf", F, 0},         {over.c_str(), F, 0},
      {"400000000000000000000000000000000000000", F, 0},
  };
  Fileclass f;
  for (const Casetype& c : cases) {
    float v = 99;
    EXPECT_EQ(f.fnatof(&v, c.text), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      // Compared without tolerance, so the digit by digit result must be the very float of the
      // literal. 16777217 is 2^24 + 1, which a float cannot hold, and becomes 16777216.
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST_F(Textfile, OneNumberPlaceAndRange) {
  struct Casetype {
    const char* text;
    float min, max;
    // With bin T the value must be min or max, and test T then admits the middle too: 0.5 for 0 to
    // 1, 0 for -1 to 1. With bin F the whole range counts, ends included. last says whether the
    // number must end its line: T refuses a second word but accepts trailing blanks, F refuses a
    // number with nothing after it.
    Boolean bin, test, last, ok;
  };
  const Casetype cases[] = {
      {"1.000\n", 0, 1, T, F, T, T},     {"0.000\n", 0, 1, T, F, T, T},
      {"1\n", 0, 1, T, F, T, T},         {"0.500\n", 0, 1, T, F, T, F},
      {"0.500\n", 0, 1, T, T, T, T},     {"0.999\n", 0, 1, T, T, T, F},
      {"0\n", -1, 1, T, T, T, T},        {"0\n", -1, 1, T, F, T, F},
      {"-1\n", -1, 1, T, F, T, T},       {"0.5\n", -1, 1, T, T, T, F},
      {"0\n", 0, 1, F, F, T, T},         {"0.0001\n", 0, 1, F, F, T, T},
      {"-1.000\n", -1, 1, F, F, T, T},   {"1.000\n", -1, 1, F, F, T, T},
      {"1.001\n", -1, 1, F, F, T, F},    {"-1.5\n", -1, 1, F, F, T, F},
      {"0.3 0.4\n", 0, 1, F, F, T, F},   {"0.3\n", 0, 1, F, F, F, F},
      {"0.3   \n", 0, 1, F, F, T, T},    {"0.3", 0, 1, F, F, T, T},
      {"0.3 0.4", 0, 1, F, F, F, T},     {"0.3\t0.4", 0, 1, F, F, F, T},
      {"x 0.4", 0, 1, F, F, F, F},       {"\n0.3\n", 0, 1, F, F, T, F},
  };
  for (const Casetype& c : cases) {
    Fileclass f;
    fnopentext(f, c.text);
    float v = -9;
    EXPECT_EQ(f.fnfgetfloat(&v, c.min, c.max, c.bin, c.test, c.last), c.ok)
        << '"' << c.text << "\" bin " << c.bin << " test " << c.test << " last " << c.last;
    f.fnfclose(F);
  }
}

// A name has one to eight characters. Inner blanks, signs such as ~*$ and bytes above 0x7f pass;
// dots, slashes, backslashes and control characters do not. A refused name gives the empty path,
// and the file operations on it return F.
TEST_F(Textfile, NamesCannotLeaveTheirFolder) {
  Fileclass f;
  char path[81];
  const struct {
    Filetype ftp;
    const char* name;
    const char* path;
  } good[] = {{FNET, "A", "NET\\A.NET"},
              {FPAT, "net_1-x", "PATTERN\\net_1-x.PAT"},
              {FINP, "12345678", "INPUT\\12345678.INP"},
              {FOUT, "Res", "OUTPUT\\Res.OUT"},
              {FNET, "a b", "NET\\a b.NET"},
              {FNET, "~*$", "NET\\~*$.NET"},
              {FNET, "\xc3\xa9t\xc3\xa9", "NET\\\xc3\xa9t\xc3\xa9.NET"}};
  for (const auto& g : good) {
    f.fnfgetpath(path, g.ftp, g.name);
    EXPECT_STREQ(path, g.path);
  }
  // A file type without a folder gives the empty path, like a bad name.
  f.fnfgetpath(path, Filetype(4), "A");
  EXPECT_STREQ(path, "");
  const char* bad[] = {"", "..", ".", "../x", "a/b", "a\\b", "abc.def", "123456789", "\x01",
                       "a\tb", "\x7f", ".hidden", "NUL\n", "x\r"};
  // A.NET has to exist, so that the copies below fail for the bad name and not for a missing
  // source.
  put("NET/A.NET", "x");
  for (const char* name : bad) {
    f.fnfgetpath(path, FNET, name);
    EXPECT_STREQ(path, "") << name;
    EXPECT_FALSE(f.fnfileexists(FNET, name)) << name;
    EXPECT_FALSE(f.fnfdel(FNET, name)) << name;
    // The target comes before the source: here the bad name is the target, in the next call the
    // source.
    EXPECT_FALSE(f.fnfcopy(FNET, name, "A")) << name;
    EXPECT_FALSE(f.fnfcopy(FNET, "A", name)) << name;
  }
  EXPECT_EQ(listing("NET"), std::set<std::string>{"A.NET"});
  // A name such as ../x would leave its file here, beside the four folders.
  EXPECT_EQ(listing("."), (std::set<std::string>{"NET", "PATTERN", "INPUT", "OUTPUT"}));
}

TEST_F(Textfile, ExistsAndDelete) {
  Fileclass f;
  EXPECT_FALSE(f.fnfileexists(FNET, "A"));
  EXPECT_FALSE(f.fnfdel(FNET, "A"));
  put("NET/A.NET", "x");
  EXPECT_TRUE(f.fnfileexists(FNET, "A"));
  // The existence check must leave no file open in the object; -1 stands for none.
  EXPECT_EQ(f.hfile, -1);
  EXPECT_TRUE(f.fnfdel(FNET, "A"));
  EXPECT_FALSE(exists("NET/A.NET"));
}

TEST_F(Textfile, BufferDeliversAcrossRefillsAndClosesAtTheEnd) {
  std::string text;
  // The letters repeat after 26 characters and a buffer holds 256, which is no multiple of 26, so
  // a buffer skipped or delivered twice would shift the text and show.
  for (int i = 0; i < 1000; i++) text += char('a' + i % 26);
  Fileclass f;
  fnopentext(f, text);
  std::string got;
  char block[300];
  ASSERT_TRUE(f.fnfread(block, 1));
  EXPECT_TRUE(f.fnfclose(T));  // a read file has nothing to flush: closed, T
  EXPECT_EQ(f.hfile, -1);
  EXPECT_EQ(slurp("PATTERN/T.PAT"), text);
  fnopentext(f, text);
  ASSERT_TRUE(f.fnfread(block, 300));
  got.append(block, 300);
  EXPECT_EQ(f.fnowpos, 44);  // 256 + 44
  // Going back works within the present buffer: one step takes the position from 44 to 43, and 45
  // steps would pass its start and are refused.
  EXPECT_TRUE(f.fnfdec(1));
  EXPECT_FALSE(f.fnfdec(45));
  // The refused step must not move the position: 256 + 43 is character 299, read a second time. It
  // is already in got and is not appended again, so the loop goes on at 300.
  ASSERT_TRUE(f.fnfread(block, 1));
  EXPECT_EQ(block[0], text[299]);
  while (f.fnfread(block, 1)) got += block[0];
  EXPECT_EQ(got, text);
  EXPECT_EQ(f.hfile, -1);  // the end closed it
  EXPECT_FALSE(f.fnfread(block, 1));
  EXPECT_TRUE(f.fnfclose(T));  // harmless
}

TEST_F(Textfile, WriterFlushesFullBuffersAndReplacesOnlyOnSuccess) {
  smallblocks();
  put("OUTPUT/W.OUT", "old\n");
  const std::string text(600, 'q');
  {
    Fileclass f;
    ASSERT_TRUE(f.fnfopen("OUTPUT\\W.OUT", T));
    ASSERT_TRUE(f.fnfwrite(text.c_str()));
    // Two full blocks of 256 have gone out and 88 characters wait for the close.
    EXPECT_EQ(f.fbufpos, 600 - 512);
    EXPECT_EQ(slurp("OUTPUT/W.OUT"), "old\n");  // nothing replaced before the close
    EXPECT_TRUE(f.fnfclose(T));
    EXPECT_EQ(slurp("OUTPUT/W.OUT"), text);
  }
  {
    Fileclass f;  // the second block write fails: the write fails, the file stays
    put("OUTPUT/W.OUT", "old\n");
    ASSERT_TRUE(f.fnfopen("OUTPUT\\W.OUT", T));
    // The 600 characters cause two block writes inside fnfwrite, so the fault strikes there and
    // not at the close.
    wsys::fnsetwritefault(2);
    EXPECT_FALSE(f.fnfwrite(text.c_str()));
    // A failed write closes the file itself; the owner need not call fnfclose.
    EXPECT_EQ(f.hfile, -1);
    EXPECT_EQ(slurp("OUTPUT/W.OUT"), "old\n");
  }
  {
    Fileclass f;  // the final flush fails
    ASSERT_TRUE(f.fnfopen("OUTPUT\\W.OUT", T));
    ASSERT_TRUE(f.fnfwrite("short"));
    // Five characters do not fill a block, so the first write happens in fnfclose, and its result
    // is where the failure shows.
    wsys::fnsetwritefault(1);
    EXPECT_FALSE(f.fnfclose(T));
    EXPECT_EQ(slurp("OUTPUT/W.OUT"), "old\n");
  }
  {
    Fileclass f;  // abandoned by its owner going away
    ASSERT_TRUE(f.fnfopen("OUTPUT\\X.OUT", T));
    ASSERT_TRUE(f.fnfwrite("partial"));
  }
  // Neither the failed writes nor the abandoned X.OUT may leave a target or a temporary file.
  EXPECT_EQ(listing("OUTPUT"), std::set<std::string>{"W.OUT"});
}

TEST_F(Textfile, CopyReplacesTargetOnlyWhenComplete) {
  smallblocks();
  std::string big;
  // The bytes run from 1 to 251 and repeat out of step with the 256 blocks, so exchanged blocks
  // would differ. The zero bytes added next must not end the copy early.
  for (int i = 0; i < 5000; i++) big += char(i % 251 + 1);
  big += std::string(3, '\0') + "tail";  // any byte is copied
  put("PATTERN/SRC.PAT", big);
  Fileclass f;
  ASSERT_TRUE(f.fnfcopy(FPAT, "DST", "SRC"));
  EXPECT_EQ(slurp("PATTERN/DST.PAT"), big);
  put("PATTERN/DST.PAT", "old target");
  ASSERT_TRUE(f.fnfcopy(FPAT, "DST", "SRC"));  // an existing target is replaced
  EXPECT_EQ(slurp("PATTERN/DST.PAT"), big);

  put("PATTERN/DST.PAT", "old target");
  // Two blocks are written before the third fails, so a half-made copy exists at that moment, and
  // the old target must still survive.
  wsys::fnsetwritefault(3);
  EXPECT_FALSE(f.fnfcopy(FPAT, "DST", "SRC"));
  EXPECT_EQ(slurp("PATTERN/DST.PAT"), "old target");

  EXPECT_FALSE(f.fnfcopy(FPAT, "SRC", "SRC"));  // onto itself: refused, source intact
  EXPECT_EQ(slurp("PATTERN/SRC.PAT"), big);
  EXPECT_FALSE(f.fnfcopy(FPAT, "NEW", "MISSING"));
  // The missing source created no NEW, and the failed copy left no temporary file.
  EXPECT_EQ(listing("PATTERN"), (std::set<std::string>{"SRC.PAT", "DST.PAT"}));
}

TEST_F(Textfile, SuspendStopsCopyAndLeavesNoTarget) {
  smallblocks();
  // 10000 characters make 40 blocks of 256, enough for the copy to reach the fifth interruption
  // check before it is done.
  put("NET/SRC.NET", std::string(10000, 'n'));
  Fileclass f;
  suspendafter(5);
  EXPECT_FALSE(f.fnfcopy(FNET, "NEW", "SRC"));
  EXPECT_EQ(listing("NET"), std::set<std::string>{"SRC.NET"});
  EXPECT_EQ(wsys::fnqueued(), 0);  // the Suspend command was consumed

  put("NET/OLD.NET", "previous");
  // The counter ran down to 0 in the first copy and has to be set again. This time a target exists
  // and must keep its text.
  suspendafter(5);
  EXPECT_FALSE(f.fnfcopy(FNET, "OLD", "SRC"));
  EXPECT_EQ(slurp("NET/OLD.NET"), "previous");
}

TEST_F(Textfile, SuspendFailsReadingEvenAtTheLastWord) {
  // The last number fills the buffer exactly: the refill after its line end
  // is where Suspend arrives, and the number must not count as read.
  const std::string text = std::string(250, ' ') + "0.125\n";
  // The run with 0 has no Suspend and must succeed, which shows that the text itself is valid and
  // that Suspend alone makes the other run fail.
  for (long32 at : {0, 2}) {
    Fileclass f;
    fnopentext(f, text);
    // Set after the file is open, so that the count begins with the reading.
    if (at) suspendafter(at);
    float v;
    EXPECT_EQ(f.fnfgetfloat(&v, 0, 1, F, F, T), at ? F : T);
    f.fnfclose(F);
  }
}

}  // namespace

// At start the store sweeps the temporary files of killed writes from its
// four folders; a save under way keeps its own.
TEST_F(Textfile, CleanRemovesStaleTemporaryFilesOfTheFourFolders) {
  // A temporary file is named by a dot, the final name with the folder's own extension, another
  // dot and a suffix. Each folder gets one.
  const char* const stale[] = {"NET/.A.NET.q1w2e3", "PATTERN/.A.PAT.q1w2e3", "INPUT/.A.INP.q1w2e3",
                               "OUTPUT/.A.OUT.q1w2e3"};
  for (const char* p : stale) put(p, "half a file");
  put("NET/.A.PAT.q1w2e3", "not a temporary file of NET");
  put("TFILE", "the table's");
  Fileclass writer;
  // The writer stays open during the sweep, so its temporary file lies in PATTERN among the stale
  // ones.
  ASSERT_TRUE(writer.fnfopen("PATTERN\\B.PAT", T));
  ASSERT_TRUE(writer.fnfwrite("0 1 F F F T 0\n\n"));
  Fileclass f;
  // Another object does the sweep, so a file in use must be recognised beyond the object that
  // writes it. The count covers the four stale files, not the writer's or the one with the foreign
  // extension.
  EXPECT_EQ(f.fnfclean(), 4);
  EXPECT_EQ(listing("NET"), std::set<std::string>{".A.PAT.q1w2e3"});
  EXPECT_EQ(listing("INPUT"), std::set<std::string>{});
  EXPECT_EQ(listing("OUTPUT"), std::set<std::string>{});
  EXPECT_EQ(listing("PATTERN").size(), 1u);  // the save's own
  // The close can put B.PAT in place only if the sweep spared the temporary file.
  EXPECT_TRUE(writer.fnfclose(T));
  EXPECT_EQ(listing("PATTERN"), std::set<std::string>{"B.PAT"});
  EXPECT_TRUE(exists("TFILE"));
  // A second sweep finds nothing, though .A.PAT.q1w2e3 still lies in NET.
  EXPECT_EQ(f.fnfclean(), 0);
}
