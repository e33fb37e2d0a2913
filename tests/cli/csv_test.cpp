// CSV import and export of pattern files: round trips of every file shape
// and flag, the forms a spreadsheet writes, and refused rows by line and
// column.
#include <gtest/gtest.h>

#include "interchange/csv.h"
#include "tests/cli/clirun.h"

namespace {

class Csvtest : public Workspacetest {};

// One CSV text with the counts and flags needed to import it. The text is also the expected
// export, so it has to be written exactly as the exporter writes: an I1.. O1.. header, three
// decimals in continuous groups, whole numbers in binary ones.
struct Shapetype {
  long32 nin, nout;
  // Selects --input-file in both directions, and INPUT/P.INP instead of PATTERN/P.PAT as the file
  // to check. Such shapes have nout 0.
  bool input;  // input file (no outputs)
  bool unipol, inbin, outbin;
  const char* csv;
};

TEST_F(Csvtest, RoundTripsOfEveryShapeAndFlag) {
  const Shapetype shapes[] = {
      {2, 1, false, true, false, false, "I1,I2,O1\n0.000,0.250,1.000\n1.000,0.000,0.125\n"},
      {2, 1, false, false, false, false, "I1,I2,O1\n-1.000,0.250,-0.500\n1.000,-0.001,0.125\n"},
      {3, 2, false, true, true, true, "I1,I2,I3,O1,O2\n0,1,1,1,0\n1,0,0,0,1\n"},
      {3, 2, false, false, true, false, "I1,I2,I3,O1,O2\n-1,1,1,0.500,-0.750\n"},
      {2, 2, false, false, false, true, "I1,I2,O1,O2\n0.300,-0.300,1,-1\n"},
      {0, 4, false, false, true, true, "O1,O2,O3,O4\n1,-1,-1,1\n-1,1,1,-1\n"},
      {3, 0, true, false, true, false, "I1,I2,I3\n-1,0,1\n1,1,-1\n"},
      {2, 0, true, true, false, false, "I1,I2\n0.900,0.100\n"},
      {2, 0, true, true, true, false, "I1,I2\n0,1\n1,1\n"},
      // The mid value of a binary group in an input file keeps its decimals.
      {2, 0, true, true, true, false, "I1,I2\n0.500,1\n1,0\n"},
  };
  for (const Shapetype& s : shapes) {
    SCOPED_TRACE(s.csv);
    fnwritefile("in.csv", s.csv);
    // Every flag is passed in one of its two forms, so no shape leans on a default. All shapes
    // import to the same name P, hence --force: from the second training shape on, the file
    // already exists.
    std::vector<std::string> words{"patterns", "import", "in.csv", "P", "--inputs",
                                   std::to_string(s.nin), "--outputs", std::to_string(s.nout),
                                   s.unipol ? "--unipolar" : "--bipolar",
                                   s.inbin ? "--binary-inputs" : "--continuous-inputs",
                                   s.outbin ? "--binary-outputs" : "--continuous-outputs", "--force"};
    if (s.input) words.push_back("--input-file");
    Clirestype imp = fncli(words);
    ASSERT_EQ(imp.status, 0) << imp.err;
    std::vector<std::string> back{"patterns", "export", "P", "out.csv"};
    if (s.input) back.push_back("--input-file");
    Clirestype exp = fncli(back);
    ASSERT_EQ(exp.status, 0) << exp.err;
    EXPECT_EQ(fnreadfile("out.csv"), s.csv);
    // The pattern file carries the counts and flags.
    std::string file = fnreadfile(s.input ? "INPUT/P.INP" : "PATTERN/P.PAT");
    char info[64];
    // The first line of a pattern file holds inputs, outputs, F, then binary inputs, binary
    // outputs and unipolar, an order unlike Shapetype's. The first shape gives "2 1 F F F T ".
    std::snprintf(info, sizeof info, "%ld %ld F %s %s %s ", long(s.nin), long(s.nout),
                  s.inbin ? "T" : "F", s.outbin ? "T" : "F", s.unipol ? "T" : "F");
    // rfind with position 0 can match only at the start, so this is a prefix test; what follows
    // the flags on that line is left open.
    EXPECT_EQ(file.rfind(info, 0), 0u) << file;
  }
}

// The columns an import dialog proposes inputs from: the first data row's
// fields, by the separator of the first line.
TEST_F(Csvtest, ColumnsOfTheFirstRowAndTheInputsProposed) {
  // The proposal is the columns less the outputs, but at least 1: 4 columns with 1 output give 3,
  // while 1 column with 1 output would give 0 and is raised to 1. In the semicolon row 0,25 is a
  // single field, so it has 4 columns and not 5.
  const struct {
    const char* csv;
    long32 ncol, train, test;  // columns; inputs proposed with 1 output, with none
  } cases[] = {
      {"I1,I2,O1\n0,1,1\n", 3, 2, 3},  // a header, then the row
      {"\n0.5;0,25;1;0\n", 4, 3, 4},   // blank line first; semicolons
      {"1\t2\n", 2, 1, 2},            {"7\n", 1, 1, 1},  // one column: still 1 input
      {"", 0, 1, 1},                   {"A,B\n", 0, 1, 1},  // no row at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.csv);
    fnwritefile("in.csv", c.csv);
    EXPECT_EQ(fncsvcolumns("in.csv"), c.ncol);
    EXPECT_EQ(fncsvproposedinputs(c.ncol, 1), c.train);
    EXPECT_EQ(fncsvproposedinputs(c.ncol, 0), c.test);
  }
  // A file that can't be found counts as 0 columns, the same answer as for a file without a data
  // row.
  EXPECT_EQ(fncsvcolumns("missing.csv"), 0);
}

TEST_F(Csvtest, WhatSpreadsheetsWrite) {
  // Semicolons, CRLF, no header, quoted cells, blanks, an empty last line.
  const char* forms[] = {
      "0;0;0\r\n0;1;1\r\n1;0;1\r\n1;1;0\r\n",
      "\"a\";\"b\";\"out\"\n0.0;0.0;0.0\n0;1;1\n1;0;1\n1;1;0\n\n",
      " I1 , I2 , O1 \n 0 , 0 , 0 \n\"0\",\"1\",\"1\"\n1,0,1\n1,1,0",
      "\xEF\xBB\xBF" "0,0,0\n0,1,1\n1,0,1\n1,1,0\n",  // UTF-8 with a byte-order mark
      "a\tb\tout\r\n0\t0\t0\r\n0\t1\t1\r\n1\t0\t1\r\n1\t1\t0\r\n",  // copied from a spreadsheet
      "a;b;out\n0,0;0;0\n0;1,0;1\n1;0;1,000\n1;1;0\n",                // decimal commas
  };
  // The parser takes the counts and flags from p, not from the text: three values a row,
  // continuous, 0 to 1.
  Netpattype p{};
  p.ninneu = 2;
  p.noutneu = 1;
  p.unipol = T;
  for (const char* f : forms) {
    SCOPED_TRACE(f);
    std::vector<float> table;
    long32 npat = 0;
    std::string why;
    ASSERT_EQ(fncsvparse(f, &p, &table, &npat, &why), T) << why;
    EXPECT_EQ(npat, 4);
    // The table is flat, pattern after pattern, with the inputs before the output: 0,0,0 then
    // 0,1,1 and so on, 4 x 3 = 12 values. In the decimal comma form the semicolons separate, so
    // 1,000 is read as 1 and not as a thousand.
    EXPECT_EQ(table, (std::vector<float>{0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0}));
  }
}

// Lines are counted as they stand in the file, header and blank lines included, and columns from
// 1. Only the first line may be a header; a second one is refused as text. In a comma file a
// decimal comma just makes one field more, so 0,0,0,5 is 4 values.
TEST_F(Csvtest, BadRowsAreRefusedByLineAndColumn) {
  struct Badtype {
    // test is F in these cases: they are training files, where a binary group refuses the mid
    // value (0.5, or 0 when bipolar). An input file accepts it, as RoundTripsOfEveryShapeAndFlag
    // shows.
    Boolean unipol, inbin, test;
    const char* csv;
    const char* why;
  } bad[] = {
      {T, F, F, "I1,I2,O1\n0,0,0\n0,1\n", "line 3: 2 values, 3 expected"},
      {T, F, F, "0,0,0\n0,1,1,1\n", "line 2: 4 values, 3 expected"},
      {T, F, F, "0,0,0\n1\n", "line 2: 1 value, 3 expected"},
      {T, F, F, "0;0;0\n0,5;1,2,3;1\n", "line 2, column 2: \"1,2,3\" is not a number (digits with a decimal point)"},
      {T, F, F, "0,0,0\n0,1.5,1\n", "line 2, column 2: 1.5 is outside 0 to 1"},
      {F, F, F, "0,0,0\n\n-1,0,-1.25\n", "line 3, column 3: -1.25 is outside -1 to 1"},
      {T, F, F, "0,0,0\n0,x,1\n", "line 2, column 2: \"x\" is not a number (digits with a decimal point)"},
      {T, F, F, "0,0,0\n0,1e-3,1\n", "line 2, column 2: \"1e-3\" is not a number (digits with a decimal point)"},
      {T, F, F, "0,0,0\n0,0,0,5\n", "line 2: 4 values, 3 expected"},
      {T, T, F, "0,1,0\n0,0.5,1\n", "line 2, column 2: 0.5 is not a binary value (0 or 1)"},
      {F, T, F, "-1,1,0\n0,1,1\n", "line 2, column 1: 0 is not a binary value (-1 or 1)"},
      {T, F, F, "I1,I2,O1\nI1,I2,O1\n", "line 2, column 1: \"I1\" is not a number (digits with a decimal point)"},
      {T, F, F, "", "the file holds no patterns"},
      {T, F, F, "I1,I2,O1\r\n\r\n;;\n", "the file holds no patterns"},
  };
  for (const Badtype& b : bad) {
    SCOPED_TRACE(b.csv);
    Netpattype p{};
    p.ninneu = 2;
    p.noutneu = 1;
    p.unipol = b.unipol;
    p.inbin = b.inbin;
    p.test = b.test;
    std::vector<float> table;
    long32 npat = 0;
    std::string why;
    EXPECT_EQ(fncsvparse(b.csv, &p, &table, &npat, &why), F);
    EXPECT_EQ(why, b.why);
  }
  // Through the tool: the file named, nothing written.
  fnwritefile("bad.csv", "0,0,0\n0,2,1\n");
  // Without a polarity flag the import is unipolar, which is why 2 is measured against 0 to 1.
  Clirestype r = fncli({"patterns", "import", "bad.csv", "P", "--inputs", "2", "--outputs", "1"});
  // Status 1 is a command that ran and failed; fncli gives 2 when the arguments themselves don't
  // parse.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "talven-cli: bad.csv, line 2, column 2: 2 is outside 0 to 1\n");
  EXPECT_FALSE(fnexists("PATTERN/P.PAT"));
  // A file of a header alone leaves the training file it was to replace.
  fnwritefile("empty.csv", "I1,I2,O1\n");
  fncopyexample("XOR");
  std::string before = fnreadfile("PATTERN/XOR.PAT");
  // With --force the existing XOR.PAT is no obstacle, so the refusal can come only from the empty
  // contents, and it has to come before the old file is touched.
  r = fncli({"patterns", "import", "empty.csv", "XOR", "--inputs", "2", "--outputs", "1", "--force"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "talven-cli: empty.csv, the file holds no patterns\n");
  EXPECT_EQ(fnreadfile("PATTERN/XOR.PAT"), before);
}

TEST_F(Csvtest, DecimalCommasSeparatorsAndNulBytes) {
  Netpattype p{};
  p.ninneu = 2;
  p.noutneu = 1;
  p.unipol = T;
  std::vector<float> table;
  long32 npat = 0;
  std::string why;
  ASSERT_EQ(fncsvparse("0,5;0,25;1\n", &p, &table, &npat, &why), T) << why;
  EXPECT_EQ(table, (std::vector<float>{0.5f, 0.25f, 1}));
  // A header with a semicolon would mislead the guess; the separator given holds.
  const char* misleading = "a;b,c,d\n0,0,0\n";
  // The guess takes the semicolon from the header, so 0,0,0 becomes one field. With the comma
  // given, the header splits into "a;b", "c" and "d", and the row into three zeros.
  EXPECT_EQ(fncsvparse(misleading, &p, &table, &npat, &why), F);
  EXPECT_EQ(why, "line 2: 1 value, 3 expected");
  ASSERT_EQ(fncsvparse(misleading, &p, &table, &npat, &why, ','), T) << why;
  // A NUL is shown, not an end of the message, and makes no number.
  struct Nultype {
    // The length 13 is needed: built from the literal alone, the string would end at its NUL. It
    // counts 6 characters for the first line and 7 for the second, NUL and newline included, so it
    // must follow any edit of the text.
    std::string csv, why;
  } nuls[] = {{std::string("0,0,0\n0,\0x,1\n", 13), "line 2, column 2: \"\\0x\" is not a number (digits with a decimal point)"},
              {std::string("0,0,0\n0,1\0,1\n", 13), "line 2, column 2: \"1\\0\" is not a number (digits with a decimal point)"}};
  for (const Nultype& n : nuls) {
    EXPECT_EQ(fncsvparse(n.csv, &p, &table, &npat, &why), F);
    EXPECT_EQ(why, n.why);
  }
  // Through the tool: --separator, and a tab file from a pipe.
  fnwritefile("m.csv", misleading);
  Clirestype r = fncli({"patterns", "import", "m.csv", "P", "--inputs", "2", "--outputs", "1", "--separator", ","});
  EXPECT_EQ(r.status, 0) << r.err;
  // P exists by now and --force is absent, yet the message expected is the one about the
  // separator.
  r = fncli({"patterns", "import", "m.csv", "P", "--inputs", "2", "--outputs", "1", "--separator", "x"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--separator needs , or ; or tab"), std::string::npos) << r.err;
}

TEST_F(Csvtest, ExportOfABrokenFileSaysWhereItBreaks) {
  fnwritefile("PATTERN/XOR.PAT", "2 1 F F F T 4\n h\n 0 0 0\n 0 1\n");
  Clirestype r = fncli({"patterns", "export", "XOR", "out.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "talven-cli: the training file XOR could not be read: PATTERN/XOR.PAT, line 4: pattern 2, "
                   "value 2: the line ends after \"1\"\n");
  // A pattern that reads well before the break must not leave a partial CSV file behind.
  EXPECT_FALSE(fnexists("out.csv"));
}

TEST_F(Csvtest, ExportOfAResultFileWithAssociatedInputs) {
  fncopyexample("PAIRS");
  // The test command has to run first: it writes the result file that --result exports.
  ASSERT_EQ(fncli({"test", "PAIRS"}).status, 0);
  Clirestype r = fncli({"patterns", "export", "PAIRS", "pairs.csv", "--result"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string csv = fnreadfile("pairs.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "I1,I2,I3,I4,I5,I6,AI1,AI2,AI3,AI4,AI5,AI6,O1,O2,O3,O4");
  // Every row: 16 binary values.
  size_t rows = 0, pos = csv.find('\n') + 1;
  // Each row must end in a newline, the last one too, for pos to land on csv.size() and end the
  // loop. 6 + 6 + 4 columns make 15 commas a row, and the missing decimal point shows that binary
  // groups are written whole.
  while (pos < csv.size()) {
    size_t end = csv.find('\n', pos);
    std::string row = csv.substr(pos, end - pos);
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), 15) << row;
    EXPECT_EQ(row.find('.'), std::string::npos) << row;
    rows++;
    pos = end + 1;
  }
  EXPECT_EQ(rows, 3u);
}

// A bipolar net's output of exactly the threshold is the mid value 0.
TEST_F(Csvtest, ExportOfAResultFileHoldingTheMidValue) {
  // The flags read continuous inputs, binary outputs, bipolar. The 0 among outputs of -1 and 1 is
  // accepted here, though a training file's import refuses it in a binary group, and it is
  // exported as plain 0.
  fnwritefile("OUTPUT/BIP.OUT",
              "2 1 F F T F 2\n"
              "    I1      I2    O1\n"
              "  -1.000   1.000  -1\n"
              "   1.000   1.000   0\n");
  Clirestype r = fncli({"patterns", "export", "BIP", "bip.csv", "--result"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fnreadfile("bip.csv"), "I1,I2,O1\n-1.000,1.000,-1\n1.000,1.000,0\n");
}

TEST_F(Csvtest, ASampleTrainingFileRoundTripsThroughCsv) {
  for (std::string name : {"XOR", "LETTERS", "PAIRS", "AND"}) {
    fncopyexample(name);
    std::string pat = fnreadfile("PATTERN/" + name + ".PAT");
    ASSERT_EQ(fncli({"patterns", "export", name, "a.csv"}).status, 0);
    long nin = 0, nout = 0;
    char asinp, inbin, outbin, unipol;
    // The CSV file carries neither the split into inputs and outputs nor the flags, so they are
    // taken from the original's first line and handed back to the import.
    ASSERT_EQ(std::sscanf(pat.c_str(), "%ld %ld %c %c %c %c", &nin, &nout, &asinp, &inbin, &outbin, &unipol), 6);
    Clirestype r = fncli({"patterns", "import", "a.csv", name, "--inputs", std::to_string(nin),
                          "--outputs", std::to_string(nout), unipol == 'T' ? "--unipolar" : "--bipolar",
                          inbin == 'T' ? "--binary-inputs" : "--continuous-inputs",
                          outbin == 'T' ? "--binary-outputs" : "--continuous-outputs", "--force"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The import has overwritten the file it came from, so pat, read beforehand, is the only copy
    // of the original. The comparison covers the heading and layout as well as the values.
    EXPECT_EQ(fnreadfile("PATTERN/" + name + ".PAT"), pat) << name;
  }
}

}  // namespace
