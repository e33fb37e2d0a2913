// talven-cli weights: the CSV against the weights of the net file, the
// pictures written without a display, usage errors and failed writes.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "tests/cli/clirun.h"

namespace {

// Runs the weights command of the program through fncli on example nets copied in by
// fncopyexample, then checks the exit status, the messages and the files it leaves. The CSV test
// reads the net file and the CSV with two small parsers and matches them cell by cell, so the net
// file itself supplies the expected numbers. The picture test looks only at the PNG header and at
// a caption in the SVG. The last test runs a table of commands that must be refused and then
// compares the net file with its earlier text.
class Weightstest : public Workspacetest {};

// The incoming weights and threshold of each neuron of the net file,
// by neuron number: "3 1 SIGM -1.6661 IN 1 -5.7441 2 -5.7876 OUT 6".
std::map<long, std::map<long, std::string>> fnnetweights(const std::string& text) {
  // The threshold is kept under sender 0, beside the weights under their senders' numbers. The
  // sample line above gives in[3] = {0: "-1.6661", 1: "-5.7441", 2: "-5.7876"}.
  std::map<long, std::map<long, std::string>> in;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream w(line);
    std::string nr, one, func, th, word;
    // Lines with fewer than four words or without an IN part are passed over before std::stol,
    // which throws on a word that is not a number.
    if (!(w >> nr >> one >> func >> th) || line.find(" IN ") == std::string::npos) continue;
    long n = std::stol(nr);
    in[n][0] = th;
    while (w >> word && word != "IN") {}
    std::string from, weight;
    while (w >> from && from != "OUT" && w >> weight) in[n][std::stol(from)] = weight;
  }
  return in;
}

// Splits at every comma, with no regard for quotes. An empty cell after a trailing comma is lost,
// because getline finds nothing more to read there.
std::vector<std::vector<std::string>> fnreadcsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream c(line);
    std::string cell;
    while (std::getline(c, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

TEST_F(Weightstest, CsvHoldsTheWeightsOfTheNetFile) {
  fncopyexample("XOR");
  auto net = fnnetweights(fnreadfile("NET/XOR.NET"));
  // Pair 1: hidden 3..5 from inputs 1, 2; pair 2: output 6 from 3..5.
  const struct { const char* layer; long firstrecv, firstsend, nsend, nrecv; } pairs[] = {
      {"1", 3, 1, 2, 3}, {"2", 6, 3, 3, 1}};
  for (auto p : pairs) {
    SCOPED_TRACE(p.layer);
    Clirestype r = fncli({"weights", "XOR", "--layer", p.layer, "--csv", "w.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = fnreadcsv(fnreadfile("w.csv"));
    // One heading row and one row per receiving neuron: 4 rows for pair 1, 2 for pair 2. The
    // assertion also guards the row indexes used below.
    ASSERT_EQ(rows.size(), (size_t)p.nrecv + 1);
    EXPECT_EQ(rows[0].front(), "neuron");
    EXPECT_EQ(rows[0].back(), "threshold");
    for (long r2 = 0; r2 < p.nrecv; r2++) {
      const auto& row = rows[(size_t)r2 + 1];
      ASSERT_EQ(row.size(), (size_t)p.nsend + 2);
      EXPECT_EQ(row[0], std::to_string(r2 + 1));
      // The CSV counts receivers from 1 within their layer, the net file through the whole net: in
      // pair 1 the row labelled 3 belongs to neuron 5.
      const auto& want = net[p.firstrecv + r2];
      for (long s = 0; s < p.nsend; s++)
        EXPECT_EQ(std::stod(row[(size_t)s + 1]), std::stod(want.at(p.firstsend + s)));
      // Both texts are compared as numbers, so they may be spelled differently but must give the
      // same double.
      EXPECT_EQ(std::stod(row.back()), std::stod(want.at(0)));
    }
  }
}

TEST_F(Weightstest, PicturesWithoutADisplay) {
  fncopyexample("LETTERS");
  Clirestype r = fncli({"weights", "LETTERS", "--png", "l.png", "--svg", "l.svg", "--size", "400x300"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("l.png written"), std::string::npos);
  std::string png = fnreadfile("l.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // A PNG holds its width and height as big-endian 32-bit numbers at bytes 16 to 23; 0x190 is 400
  // and 0x12c is 300. The length 8 is needed because the text contains zero bytes.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x90\0\0\x01\x2c", 8));  // 400 x 300
  std::string svg = fnreadfile("l.svg");
  EXPECT_NE(svg.find("fields of 5 x 5"), std::string::npos);
  // Hinton diagrams asked for instead of the fields.
  r = fncli({"weights", "LETTERS", "--svg", "h.svg", "--no-fields"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fnreadfile("h.svg").find("fields of"), std::string::npos);
}

TEST_F(Weightstest, UsageErrorsAndFailuresChangeNothing) {
  fncopyexample("XOR");
  std::string before = fnreadfile("NET/XOR.NET");
  // Status 2 goes with wrong usage, status 1 with a net that is not found or a file that cannot be
  // written.
  const struct { std::vector<std::string> words; int status; const char* err; } cases[] = {
      {{"weights", "XOR"}, 2, "weights needs --png, --svg or --csv"},
      {{"weights", "XOR", "--csv", "w.csv", "--layer", "3"}, 2, "--layer needs a number from 1 to 2"},
      {{"weights", "XOR", "--csv", "w.csv", "--layer", "0"}, 2, "--layer needs a number from 1 to 2"},
      {{"weights", "XOR", "--png", "w.png", "--size", "10x10"}, 2, "--size needs WxH"},
      {{"weights", "XOR", "--png", "w.png", "--size", "800"}, 2, "--size needs WxH"},
      {{"weights", "NONE", "--csv", "w.csv"}, 1, "NONE"},
      {{"weights", "XOR", "--csv", "nodir/w.csv"}, 1, "nodir/w.csv could not be written"},
      {{"weights", "XOR", "--png", "nodir/w.png"}, 1, "nodir/w.png could not be written"},
  };
  for (const auto& c : cases) {
    Clirestype r = fncli(c.words);
    EXPECT_EQ(r.status, c.status) << c.words.back() << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // Some refused commands named w.csv or w.png with a valid folder, so this shows that they
  // stopped before creating the file.
  EXPECT_FALSE(fnexists("w.csv"));
  EXPECT_FALSE(fnexists("w.png"));
  EXPECT_EQ(fnreadfile("NET/XOR.NET"), before);
}

}  // namespace
