// The block under the buffer: files larger than a block written and read the
// same at every block size, words and numbers across block ends, the n-th
// platform read or write failing, one event pass per block, and the number
// readers' quick path against the digit-by-digit rule.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/store/netfixture.h"
#include "tests/store/storefixture.h"

namespace {

using Blocks = Storefixture;

const long32 BLOCK = 65536;  // the default block
const long32 SIZES[] = {256, 257, 300, 1000, 4099, 0};  // 0: the default

uint64_t fndigest(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// A 100-60-10 net with every weight and threshold drawn by r, trained.
void fnbignet(Netbasclass& net, Netdattype& d, Randtype& r) {
  ASSERT_TRUE(fnmakenet(net, d, "BIG", MULPER, 100, {60}, 10));
  for (Neurontype* n : fnneurons(d)) {
    n->thres = r.value();
    for (auto* i = n->neuinlist; i; i = i->next) i->weight = r.value();
  }
  d.trained = T;
  d.nit = 12345;
  d.lrnrte = 0.3f;
  d.errte = 0.01f;
  d.er = 0.00731f;
}

// The table record of npat patterns of 40 inputs and 4 outputs in vals.
void fnbigpatrec(Netpattype* p, float* vals, long32 npat, Boolean outbin) {
  std::memset(p, 0, sizeof *p);
  std::strcpy(p->fname, "BIG");
  p->ninneu = 40;
  p->noutneu = 4;
  p->npat = npat;
  p->outbin = outbin;
  p->unipol = T;
  p->table = vals;
}

// 3000 patterns of 40 continuous inputs and 4 binary outputs (about 15
// blocks), and a result file of the same shape.
struct Bigfilestype {
  explicit Bigfilestype(Randtype& r) : vals(size_t(3000) * 44), in(size_t(3000) * 40), out(size_t(3000) * 4) {
    for (size_t k = 0; k < vals.size(); k++)
      vals[k] = k % 44 >= 40 ? float(r.below(2)) : float(r.below(2001)) / 2000.0f;
    for (float& v : in) v = r.value() / 4096.0f;
    for (float& v : out) v = float(r.below(1000000)) / 999983.0f;
  }
  void fnpatrec(Netpattype* p) { fnbigpatrec(p, vals.data(), 3000, T); }
  void fnresultrec(Netdattype* d) {
    fnclearrecord(d, "BIG");
    d->nettp = MULPER;
    d->ninneu = 40;
    d->noutneu = 4;
    d->npat = 3000;
    d->unipol = T;
    d->inpat = reinterpret_cast<float*>(Memclass::fnsysalloc(long32(in.size() * sizeof(float))));
    d->outpat = reinterpret_cast<float*>(Memclass::fnsysalloc(long32(out.size() * sizeof(float))));
    std::memcpy(d->inpat, in.data(), in.size() * sizeof(float));
    std::memcpy(d->outpat, out.data(), out.size() * sizeof(float));
  }
  std::vector<float> vals, in, out;
};

// The engine's record for reading the big pattern file.
void fntrainrec(Netdattype* d) {
  fnclearrecord(d, "BIG");
  d->nettp = MULPER;
  d->ninneu = 40;
  d->noutneu = 4;
  d->outbin = T;
  d->unipol = T;
}

void fnfreepat(Netdattype* d) {
  Memclass::fnsysfree(reinterpret_cast<char*>(d->inpat));
  Memclass::fnsysfree(reinterpret_cast<char*>(d->outpat));
  d->inpat = d->outpat = nullptr;
}

// The three files written at every block size are the very bytes the
// writers have always made (digests recorded from the one-call-per-256
// writer), and read back to the same values.
TEST_F(Blocks, LargeFilesAreTheSameBytesAtEveryBlockSize) {
  for (long32 size : SIZES) {
    Fileblockclass::fnsetsize(size);
    std::string what = "block " + std::to_string(Fileblockclass::fngetsize());
    Randtype r(11);
    Netbasclass net;
    Netdattype d;
    fnbignet(net, d, r);
    Fileclass f;
    ASSERT_TRUE(f.fnsavenet(&d)) << what;
    std::string netfile = slurp("NET/BIG.NET");
    EXPECT_EQ(netfile.size(), 108569u) << what;
    EXPECT_EQ(fndigest(netfile), 0x6def3f4adf368298ull) << what;
    Bigfilestype b(r);
    Netpattype p;
    b.fnpatrec(&p);
    ASSERT_TRUE(f.fnfputpat(&p)) << what;
    EXPECT_EQ(fndigest(slurp("PATTERN/BIG.PAT")), 0x3465bf018995e8adull) << what;
    Netdattype o;
    b.fnresultrec(&o);
    ASSERT_TRUE(f.fnsaveoutpat(&o)) << what;
    EXPECT_EQ(fndigest(slurp("OUTPUT/BIG.OUT")), 0x67c1bb259ff34bf7ull) << what;

    Netbasclass n2;
    Netdattype d2;
    ASSERT_TRUE(fnloadseq(f, n2, d2, "BIG")) << what;
    std::strcpy(d2.netname, "BIG2");
    ASSERT_TRUE(f.fnsavenet(&d2)) << what;
    EXPECT_EQ(slurp("NET/BIG2.NET"), netfile) << what;
    std::vector<float> back(b.vals.size(), -5.0f);
    p.table = back.data();
    ASSERT_TRUE(f.fnfgetpat(&p)) << what;
    Netdattype t;
    fntrainrec(&t);
    ASSERT_TRUE(f.fnloadtrainpat(&t)) << what;
    for (size_t k = 0; k < back.size(); k++) {
      ASSERT_NEAR(back[k], b.vals[k], 0.00051f) << what << " value " << k;
      float eng = k % 44 < 40 ? t.inpat[k / 44 * 40 + k % 44] : t.outpat[k / 44 * 4 + k % 44 - 40];
      ASSERT_EQ(fnbits(eng), fnbits(back[k])) << what << " value " << k;
    }
    fnfreepat(&t);
    ASSERT_TRUE(f.fnfcopy(FPAT, "COPY", "BIG")) << what;
    EXPECT_EQ(slurp("PATTERN/COPY.PAT"), slurp("PATTERN/BIG.PAT")) << what;
  }
}

// A fixed walk through a text of lines, words, numbers, blank runs and runs
// of line ends: every result and word of it.
std::string fnwalk(const std::string& text, uint64_t seed) {
  Storefixture::put("PATTERN/W.PAT", text);
  Fileclass f;
  if (!f.fnfopen("PATTERN\\W.PAT", F)) return "no file";
  Randtype r(seed);
  std::string log;
  for (int step = 0; step < 200000 && f.hfile >= 0; step++) {
    char msg[81] = "";
    switch (r.below(4)) {
      case 0:
        log += std::to_string(f.fnfgetline(msg)) + "L" + msg + "|";
        break;
      case 1:
        log += std::to_string(f.fnfgetword(msg)) + "W" + msg + "|";
        break;
      default: {
        float v = -9;
        Boolean last = r.below(2) ? T : F;
        Boolean ok = f.fnfgetfloat(&v, -1e9f, 1e9f, F, F, last);
        log += std::to_string(ok) + "F" + std::to_string(fnbits(v)) + "|";
      }
    }
  }
  return log;
}

std::string fnwalktext(Randtype& r, size_t size) {
  static const char* const pieces[] = {" ", "  ", "\t", "\n", "\r\n", "\r\n\r\n", "\n\n\r",
                                       "0.5", "-0.1234", "1", "0", "-0", ".5", "5.", "12345678",
                                       "16777217", "0.0000001", "1e3", "HIDDEN", "x", "-",
                                       "2147483648", "0.1.2", ""};
  std::string text;
  while (text.size() < size) {
    long32 k = r.below(long32(sizeof pieces / sizeof pieces[0]));
    if (k == 23) text += '\0';  // the last piece: a zero byte
    else text += pieces[k];
    if (r.below(500) == 0) text += std::string(size_t(70 + r.below(15)), 'y');  // near the length limits
  }
  return text;
}

// The reading rules do not depend on where the blocks and buffers end: the
// same walk gives the same results at every block size.
TEST_F(Blocks, ReadingIsTheSameAtEveryBlockSize) {
  for (uint64_t seed = 1; seed <= 3; seed++) {
    Randtype r(seed);
    std::string text = fnwalktext(r, size_t(BLOCK) * 2 + 5000);
    Fileblockclass::fnsetsize(256);
    std::string expect = fnwalk(text, seed);
    for (long32 size : SIZES) {
      Fileblockclass::fnsetsize(size);
      EXPECT_EQ(fnwalk(text, seed), expect) << "seed " << seed << " block " << size;
    }
  }
}

// A number, a word, a line end and a line lying across the end of the
// buffer or of the block, at every offset.
TEST_F(Blocks, TokensAcrossTheEndOfABlock) {
  for (long32 end : {long32(256), BLOCK})
    for (int off = 1; off <= 12; off++) {
      std::string what = "end " + std::to_string(end) + " offset " + std::to_string(off);
      std::string text = std::string(size_t(end - off), ' ') + "-0.1234 16777217\r\n\r\n0.5 HIDDEN\n";
      Fileclass f;
      put("PATTERN/S.PAT", text);
      ASSERT_TRUE(f.fnfopen("PATTERN\\S.PAT", F));
      float v;
      EXPECT_TRUE(f.fnfgetfloat(&v, -1, 1, F, F, F)) << what;
      EXPECT_EQ(v, -0.1234f) << what;
      EXPECT_TRUE(f.fnfgetfloat(&v, 0, 2e7f, F, F, T)) << what;
      EXPECT_EQ(v, 16777216.0f) << what;
      char msg[81];
      EXPECT_TRUE(f.fnfgetword(msg)) << what;
      EXPECT_STREQ(msg, "0.5") << what;
      EXPECT_FALSE(f.fnfgetword(msg)) << what;
      EXPECT_STREQ(msg, "HIDDEN") << what;
      EXPECT_FALSE(f.fnfgetline(msg)) << what;
      EXPECT_EQ(f.hfile, -1) << what;
      // A line begun before the end: the one before it takes every line end
      // up to it.
      put("PATTERN/S.PAT", "a" + std::string(size_t(end - off - 1), '\n') + "  a line across\r\nlast");
      ASSERT_TRUE(f.fnfopen("PATTERN\\S.PAT", F));
      EXPECT_TRUE(f.fnfgetline(msg)) << what;
      EXPECT_STREQ(msg, "a") << what;
      EXPECT_TRUE(f.fnfgetline(msg)) << what;
      EXPECT_STREQ(msg, "a line across") << what;
      EXPECT_TRUE(f.fnfgetline(msg)) << what;
      EXPECT_STREQ(msg, "last") << what;
      f.fnfclose(F);
    }
}

// Reads, writes and event passes of a file of 3.5 blocks: the n-th platform
// call fails the operation while there is one, the old file stays, and an
// event pass comes before each block, not before each buffer.
TEST_F(Blocks, NthPlatformCallOfALargeFileFails) {
  Randtype r(3);
  std::vector<float> vals(size_t(650) * 44);
  for (float& v : vals) v = float(r.below(2001)) / 2000.0f;
  Netpattype p;
  fnbigpatrec(&p, vals.data(), 650, F);
  {
    Fileclass f;
    ASSERT_TRUE(f.fnfputpat(&p));
  }
  const std::string good = slurp("PATTERN/BIG.PAT");
  const long32 blocks = long32((good.size() + BLOCK - 1) / BLOCK);
  ASSERT_EQ(blocks, 4);
  ASSERT_GT(good.size() % size_t(BLOCK), 256u);  // the last block is not full
  Fileclass f;
  auto readall = [&](Boolean table) {
    if (table) {
      std::vector<float> back(vals.size());
      Netpattype q = p;
      q.table = back.data();
      return f.fnfgetpat(&q);
    }
    Netdattype d;
    fntrainrec(&d);
    d.outbin = F;
    Boolean ok = f.fnloadtrainpat(&d);
    if (ok) fnfreepat(&d);
    return ok;
  };
  for (Boolean table : {F, T}) {
    // The blocks and the read that meets the end of the file.
    for (long32 n = 1; n <= blocks + 1; n++) {
      wsys::fnsetreadfault(n);
      EXPECT_FALSE(readall(table)) << "read " << n;
      EXPECT_EQ(f.hfile, -1);
    }
    wsys::fnsetreadfault(blocks + 2);
    EXPECT_TRUE(readall(table));
    wsys::fnsetreadfault(0);
    for (long32 n = 1; n <= blocks + 1; n++) {
      suspendafter(n);
      EXPECT_FALSE(readall(table)) << "event pass " << n;
      EXPECT_EQ(wsys::fnqueued(), 0);
    }
    suspendafter(blocks + 2);
    EXPECT_TRUE(readall(table));
  }
  wsys::fnsetpumphook(nullptr);

  // Writing: a block written each time one fills, the rest at the close.
  for (long32 n = 1; n <= blocks; n++) {
    put("PATTERN/BIG.PAT", "old");
    wsys::fnsetwritefault(n);
    EXPECT_FALSE(f.fnfputpat(&p)) << "write " << n;
    EXPECT_EQ(slurp("PATTERN/BIG.PAT"), "old") << "write " << n;
  }
  wsys::fnsetwritefault(blocks + 1);
  ASSERT_TRUE(f.fnfputpat(&p));
  EXPECT_EQ(slurp("PATTERN/BIG.PAT"), good);
  wsys::fnsetwritefault(0);
  for (long32 n = 1; n < blocks; n++) {
    put("PATTERN/BIG.PAT", "old");
    suspendafter(n);
    EXPECT_FALSE(f.fnfputpat(&p)) << "event pass " << n;
    EXPECT_EQ(slurp("PATTERN/BIG.PAT"), "old");
  }
  suspendafter(blocks);
  ASSERT_TRUE(f.fnfputpat(&p));
  wsys::fnsetpumphook(nullptr);
  EXPECT_EQ(slurp("PATTERN/BIG.PAT"), good);
  EXPECT_EQ(listing("PATTERN"), std::set<std::string>{"BIG.PAT"});
}

// The net file: the n-th write of a save and the n-th read of a load fail
// them; the old file stays and a failed load leaves the file closed.
TEST_F(Blocks, NthPlatformCallOfANetFileFails) {
  Randtype r(5);
  Netbasclass net;
  Netdattype d;
  fnbignet(net, d, r);
  Fileclass f;
  ASSERT_TRUE(f.fnsavenet(&d));
  const std::string good = slurp("NET/BIG.NET");
  const long32 blocks = long32((good.size() + BLOCK - 1) / BLOCK);
  ASSERT_EQ(blocks, 2);
  for (long32 n = 1; n <= blocks; n++) {
    wsys::fnsetwritefault(n);
    EXPECT_FALSE(f.fnsavenet(&d)) << n;
    EXPECT_EQ(slurp("NET/BIG.NET"), good);
  }
  wsys::fnsetwritefault(0);
  for (long32 n = 1; n <= blocks + 1; n++) {
    Netbasclass n2;
    Netdattype d2;
    ASSERT_TRUE(fnbuildfromhead(f, n2, d2, "BIG"));
    wsys::fnsetreadfault(n);
    EXPECT_FALSE(f.fnloadnet(&d2)) << n;
    EXPECT_EQ(f.hfile, -1);
  }
  wsys::fnsetreadfault(0);
  EXPECT_EQ(listing("NET"), std::set<std::string>{"BIG.NET"});
}

// ---------------------------------------------------------------- number readers

// The readers' rule as written down: digits taken from the right, the
// running value rounded to float after each digit, the point's power of ten
// divided out at the end.
bool fnruleatof(const std::string& s, float* out) {
  long n = long(s.size());
  while (n > 0 && s[size_t(n - 1)] == ' ') n--;
  float v = 0;
  double p = 1;
  int k = 0, ndec = -1;
  bool nonzero = false;
  long i = n - 1;
  for (; i >= 0; i--) {
    char c = s[size_t(i)];
    if (c >= '0' && c <= '9') {
      if (c != '0') v = float(double(v) + (c - '0') * p);
      nonzero = nonzero || c != '0';
      p *= 10;
      k++;
    } else if (c == '.') {
      if (ndec >= 0 || k == 0) return false;
      ndec = k;
    } else {
      break;
    }
  }
  if (k == 0) return false;
  if (i >= 0 && s[size_t(i)] == '-') {
    if (!nonzero) return false;
    v = -v;
    i--;
  }
  for (; i >= 0; i--)
    if (s[size_t(i)] != ' ') return false;
  if (ndec > 0) {
    double d = 1;
    for (int j = 0; j < ndec; j++) d *= 10;
    v = float(double(v) / d);
  }
  if (!std::isfinite(v)) return false;
  *out = v;
  return true;
}

std::string fnnumbertext(Randtype& r) {
  std::string s;
  if (r.below(8) == 0) s += std::string(size_t(r.below(3)), ' ');
  if (r.below(3) == 0) s += '-';
  long32 left = r.below(4) == 0 ? r.below(30) : r.below(9);
  for (long32 j = 0; j < left; j++) s += char('0' + (r.below(3) == 0 ? 0 : r.below(10)));
  if (r.below(3) != 0) {
    s += '.';
    long32 right = r.below(6) == 0 ? r.below(30) : r.below(7);
    for (long32 j = 0; j < right; j++) s += char('0' + r.below(10));
  }
  if (r.below(20) == 0) s.insert(size_t(r.below(long32(s.size()) + 1)), 1, "x.- +"[r.below(5)]);
  if (r.below(8) == 0) s += std::string(size_t(r.below(3)), ' ');
  return s;
}

TEST_F(Blocks, NumberReadersFollowTheDigitByDigitRule) {
  Fileclass f;
  Randtype r(99);
  for (int k = 0; k < 300000; k++) {
    std::string s = fnnumbertext(r);
    float want = 0, got = 0;
    bool ok = fnruleatof(s, &want);
    ASSERT_EQ(f.fnatof(&got, s.c_str()) ? true : false, ok) << '"' << s << '"';
    if (ok) {
      ASSERT_EQ(fnbits(got), fnbits(want)) << '"' << s << '"';
    }
    // Integers: the same texts without the point, against exact arithmetic.
    std::string t = s;
    t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
    long32 iv = 0;
    bool iok = fnruleatof(t, &want) && t.find('.') == std::string::npos;
    size_t first = t.find_first_not_of(" -");
    if (iok) {
      size_t lastd = t.find_last_not_of(' ');
      std::string digits = t.substr(first, lastd + 1 - first);
      size_t nz = digits.find_first_not_of('0');
      digits = nz == std::string::npos ? "0" : digits.substr(nz);
      iok = digits.size() <= 10 && std::stoll(digits) <= (t.find('-') != std::string::npos ? 2147483648ll : 2147483647ll);
      if (iok) {
        long long exact = std::stoll(digits) * (t.find('-') != std::string::npos ? -1 : 1);
        ASSERT_TRUE(f.fnatoi(&iv, t.c_str())) << '"' << t << '"';
        ASSERT_EQ(iv, exact) << '"' << t << '"';
      }
    }
    if (!iok) {
      ASSERT_FALSE(f.fnatoi(&iv, t.c_str())) << '"' << t << '"';
    }
  }
}

}  // namespace
