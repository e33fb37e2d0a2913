/*
 * Turns a pair of IDX files, images and labels, into the rows of a pattern file. Scan and
 * conversion both start at fnopenset, which opens the two files, holds their heads against each
 * other and against the bytes on disk, and reads the labels, leaving the image reader at the first
 * pixel. fnidxscan then settles widths and flags in netpat; fnidxconvert needs these, so it scans
 * first, opens the pair again with fresh readers and streams one image at a time into the
 * Fileclass. Failures return F with the reason in *why.
 */
#include "interchange/idx.h"

#include <algorithm>
#include <vector>

#include "interchange/csv.h"
#include "store/failure.h"
#include "wsys/files.h"

namespace {

const int64_t MAXINPUTS = 999999;
const long32 IDXBLOCK = 1 << 20;

// Big-endian: bytes 00 00 08 03 give 0x00000803. Each byte is widened before its shift, as a first
// byte of 0x80 or more would overflow a signed int.
uint32_t fnbig32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// An open IDX file read a block at a time.
class Idxfileclass {
 public:
  ~Idxfileclass() {
    if (h >= 0) wsys::fnclose(h, F);
  }
  Boolean fnopen(const char* p, std::string* why) {
    path = p;
    h = wsys::fnopenread(p);
    if (h < 0) {
      *why = path + " could not be opened: " + wsys::fnlasterror();
      return F;
    }
    size = wsys::fnfilesize(h);
    buf.resize(size_t(IDXBLOCK));
    return T;
  }
  // The next n bytes into out; F at a short file or an error.
  Boolean fnread(unsigned char* out, size_t n) {
    // A request may span two blocks. With 28 x 28 images the first block holds the 16-byte head
    // and 1337 images, so image 1338 gets 352 bytes from it and 432 from the next.
    while (n > 0) {
      if (pos == len) {
        long32 got = wsys::fnreadblock(h, buf.data(), long32(buf.size()));
        if (got <= 0) return F;
        pos = 0;
        len = size_t(got);
      }
      size_t take = std::min(n, len - pos);
      std::copy(buf.data() + pos, buf.data() + pos + take, out);
      out += take;
      pos += take;
      n -= take;
    }
    return T;
  }
  // The head of a file of want dimensions.
  Boolean fnhead(int want, Idxheadtype* head, std::string* why) {
    unsigned char b[16] = {0};
    // Asks for no more than the file holds, so that a short file reaches fnidxhead with its real
    // length and gets a precise reason, not a read error. b has room for three dimensions, 4 + 4 *
    // 3 bytes.
    size_t avail = size < 0 ? 0 : size_t(std::min<int64_t>(4 + 4 * want, size));
    if (avail > 0 && !fnread(b, avail)) {
      *why = path + " could not be read";
      return F;
    }
    if (!fnidxhead(b, avail, want, head, why)) {
      *why = path + ": " + *why;
      return F;
    }
    return T;
  }

  std::string path;
  int16 h = -1;
  int64_t size = -1;

 private:
  std::vector<unsigned char> buf;
  size_t pos = 0, len = 0;
};

// Both files opened and checked against each other; the labels read whole.
struct Idxsettype {
  Idxfileclass images, labels;
  Idxheadtype ihead, lhead;
  std::vector<unsigned char> label;
  long32 n = 0, npixels = 0;
};

Boolean fnopenset(const char* images, const char* labels, const Idxopttype& opt, Idxsettype* s,
                  std::string* why) {
  if (!s->images.fnopen(images, why) || !s->images.fnhead(3, &s->ihead, why) ||
      !s->labels.fnopen(labels, why) || !s->labels.fnhead(1, &s->lhead, why))
    return F;
  const long32* d = s->ihead.dims;
  // Multiplied in 64 bits, since each size may be as large as INT32_MAX; once the product is
  // within the limit, the plain one below fits.
  if (int64_t(d[1]) * d[2] < 1 || int64_t(d[1]) * d[2] > MAXINPUTS) {
    *why = std::string(images) + ": images of " + std::to_string(d[1]) + " x " + std::to_string(d[2]) +
           " pixels; a pattern has 1 to 999999 inputs";
    return F;
  }
  s->npixels = d[1] * d[2];
  if (s->lhead.dims[0] != d[0]) {
    *why = std::string(labels) + " holds " + std::to_string(s->lhead.dims[0]) + " labels, " + images + " " +
           std::to_string(d[0]) + " images";
    return F;
  }
  // 16 and 8 are the lengths of the two heads. 60000 images of 28 x 28 need 47040016 bytes and
  // their labels 60008; one byte more or less is refused.
  int64_t iwant = 16 + int64_t(d[0]) * s->npixels, lwant = 8 + int64_t(d[0]);
  for (int k = 0; k < 2; k++) {
    int64_t want = k ? lwant : iwant, has = k ? s->labels.size : s->images.size;
    if (has != want) {
      *why = std::string(k ? labels : images) + (has < want ? ": truncated, " : ": longer than its head says, ") +
             std::to_string(has) + " bytes, " + std::to_string(want) + " expected";
      return F;
    }
  }
  // A count of 0, or one beyond the file, takes all images. The check below also guarantees at
  // least one label, which fnidxscan relies on for its maximum.
  s->n = opt.count > 0 && opt.count < d[0] ? opt.count : d[0];
  if (s->n < 1 || s->n > 9999999) {
    *why = std::string(images) + " holds " + std::to_string(d[0]) + " images; 1 to 9999999 are taken";
    return F;
  }
  // Only the labels of the images taken are read, so a count also limits which labels decide the
  // number of outputs.
  s->label.resize(size_t(s->n));
  if (!s->labels.fnread(s->label.data(), s->label.size())) {
    *why = std::string(labels) + " could not be read";
    return F;
  }
  return T;
}

}  // namespace

Boolean fnidxhead(const unsigned char* data, size_t size, int want, Idxheadtype* head, std::string* why) {
  if (size < 4) {
    *why = std::to_string(size) + " bytes, too short for an IDX file";
    return F;
  }
  // Tested before the magic, so that a packed file is told apart from a foreign one.
  if (data[0] == 0x1f && data[1] == 0x8b) {
    *why = "compressed with gzip: unpack it first (gunzip)";
    return F;
  }
  uint32_t magic = fnbig32(data);
  if (data[0] != 0 || data[1] != 0 || data[3] < 1 || data[3] > 3) {
    char m[16];
    std::snprintf(m, sizeof m, "0x%08x", magic);
    *why = std::string("not an IDX file (magic ") + m + ")";
    return F;
  }
  if (data[2] != 0x08) {
    *why = "IDX values of type " + std::to_string(data[2]) + "; only unsigned bytes (type 8) are read";
    return F;
  }
  if (data[3] != want) {
    *why = "an IDX file of " + std::to_string(data[3]) + (data[3] == 1 ? " dimension, " : " dimensions, ") +
           (want == 3 ? "images have 3 (count, rows, columns)" : "labels have 1 (count)");
    return F;
  }
  if (size < size_t(4 + 4 * want)) {
    *why = "truncated in its head";
    return F;
  }
  head->ndims = want;
  for (int k = 0; k < want; k++) {
    uint32_t v = fnbig32(data + 4 + 4 * k);
    // Refused before the cast, so that no dimension turns negative and upsets the size sums in
    // fnopenset.
    if (v > uint32_t(INT32_MAX)) {
      *why = "a size of " + std::to_string(v) + " in its head";
      return F;
    }
    head->dims[k] = long32(v);
  }
  return T;
}

Boolean fnidxscan(const char* images, const char* labels, const Idxopttype& opt, Netpattype* netpat,
                  std::string* why) {
  Idxsettype s;
  if (!fnopenset(images, labels, opt, &s, why)) return F;
  long32 top = *std::max_element(s.label.begin(), s.label.end());
  // Labels 0 to 9 give 10 outputs. The check below can fail only when opt.noutneu is set, say 5
  // outputs with a label 7.
  long32 nout = opt.noutneu > 0 ? opt.noutneu : top + 1;
  if (top >= nout) {
    long32 at = long32(std::find(s.label.begin(), s.label.end(), (unsigned char)top) - s.label.begin());
    *why = std::string(labels) + ": label " + std::to_string(top) + " of image " + std::to_string(at + 1) +
           ", beyond the " + std::to_string(nout) + " outputs";
    return F;
  }
  netpat->ninneu = s.npixels;
  netpat->noutneu = nout;
  netpat->npat = s.n;
  // Grey levels lie between the two levels, so input columns can be binary only when thresholded.
  netpat->inbin = opt.binary && opt.inbin ? T : F;
  netpat->outbin = opt.outbin;
  netpat->asinp = netpat->output = netpat->test = F;
  if (int64_t(s.n) * (int64_t(s.npixels) + nout) > INT32_MAX) {
    *why = std::to_string(s.n) + " images of " + std::to_string(s.npixels) +
           " pixels are more values than a pattern file holds; take fewer (--count)";
    return F;
  }
  return T;
}

// The caller sets fname and unipol in netpat beforehand; the scan fills in the rest that is used
// here.
Boolean fnidxconvert(Fileclass* fs, const char* images, const char* labels, const Idxopttype& opt,
                     Netpattype* netpat, std::string* why) {
  if (!fnidxscan(images, labels, opt, netpat, why)) return F;
  Idxsettype s;
  if (!fnopenset(images, labels, opt, &s, why)) return F;
  netpat->table = nullptr;
  // Takes the failure text before clearing it, and returns F so that callers can return its result
  // directly.
  auto unwritten = [netpat, why] {
    *why = std::string("the pattern file ") + netpat->fname + " could not be written";
    if (fnhasfailure()) *why += ": " + fnfailuretext();
    fnclearfailure();
    return F;
  };
  if (!fs->fnfcreatepatrows(netpat)) return unwritten();
  float lo = netpat->unipol ? 0.0f : -1.0f;
  std::vector<unsigned char> pix(size_t(s.npixels));
  std::vector<float> row(size_t(s.npixels + netpat->noutneu));
  for (long32 i = 0; i < s.n; i++) {
    if (!s.images.fnread(pix.data(), pix.size())) {
      // Once the rows are begun, each way out of the loop must end them: F gives the file up, T
      // below completes it.
      fs->fnfendpatrows(F);
      *why = std::string(images) + ": image " + std::to_string(i + 1) + " could not be read";
      return F;
    }
    for (long32 k = 0; k < s.npixels; k++) {
      float g = float(pix[size_t(k)]);
      // Grey byte 51 becomes 0.2 in the range 0..1 and -0.6 in -1..1. When thresholded, a byte
      // equal to the threshold is already high.
      row[size_t(k)] = opt.binary ? (pix[size_t(k)] >= opt.threshold ? 1.0f : lo) : lo + (1.0f - lo) * g / 255.0f;
    }
    // Label 3 of 10 puts 1 in the fourth output column and lo in the other nine.
    for (long32 o = 0; o < netpat->noutneu; o++) row[size_t(s.npixels + o)] = o == s.label[size_t(i)] ? 1.0f : lo;
    if (!fs->fnfputpatrow(netpat, row.data(), i)) {
      fs->fnfendpatrows(F);
      return unwritten();
    }
  }
  if (!fs->fnfendpatrows(T)) return unwritten();
  return T;
}
