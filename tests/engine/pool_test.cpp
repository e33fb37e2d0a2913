// The block pool: sizes, blocks, limits, rounding, faults and interruption.
#include <algorithm>

#include "enginetest.h"

namespace {

// Checks the block pool by asking for memory and then reading the pool's public counters.
// fninitmem obtains block 0, fnalloc cuts requests from the current block or opens the next one,
// and fnresetmem gives the blocks back, after which the same pool can be initialised again. The
// block limit and the armed allocation failure are set outside any pool object, so tests that
// raise the limit set it back to 0.
class Pooltest : public Enginetest {};

TEST_F(Pooltest, StartsWithOneBlock) {
  Memclass pool;
  pool.fninitmem();
  EXPECT_EQ(pool.index, 0);
  EXPECT_EQ(pool.restsize, 16384);
  EXPECT_EQ(pool.memindex, 0);
  EXPECT_NE(pool.memar[0], nullptr);
  pool.fnresetmem();
  EXPECT_EQ(pool.index, -1);
  expectnoleak();
}

TEST_F(Pooltest, SizeLimits) {
  Memclass pool;
  pool.fninitmem();
  EXPECT_EQ(pool.fnalloc(0), nullptr);
  EXPECT_EQ(pool.fnalloc(-5), nullptr);
  EXPECT_EQ(pool.fnalloc(16385), nullptr);
  char* a = pool.fnalloc(100);
  ASSERT_NE(a, nullptr);
  char* b = pool.fnalloc(16384);  // a whole new block
  ASSERT_NE(b, nullptr);
  // Block 1 is the first one opened since fninitmem, so the three refused sizes above used none.
  EXPECT_EQ(pool.index, 1);
  EXPECT_EQ(b, pool.memar[1]);
  EXPECT_EQ(pool.restsize, 0);
  pool.fnresetmem();
  expectnoleak();
}

TEST_F(Pooltest, RestOfBlockIsAbandoned) {
  Memclass pool;
  pool.fninitmem();
  char* a = pool.fnalloc(10000);
  char* b = pool.fnalloc(10000);
  EXPECT_EQ(a, pool.memar[0]);
  EXPECT_EQ(b, pool.memar[1]);
  EXPECT_EQ(pool.restsize, 6384);
  // A small request now goes into block 1, never back into block 0.
  char* c = pool.fnalloc(8);
  EXPECT_EQ(c, pool.memar[1] + 10000);
  pool.fnresetmem();
}

TEST_F(Pooltest, RoundsToEightBytesAndCountsRoundedSizes) {
  struct Case {
    long32 size, rounded;
  } cases[] = {{1, 8}, {7, 8}, {8, 8}, {9, 16}, {20, 24}, {1000, 1000}};
  for (const Case& c : cases) {
    Memclass pool;
    pool.fninitmem();
    char* a = pool.fnalloc(c.size);
    char* b = pool.fnalloc(1);
    // Size 9 takes 16 bytes and the one-byte request another 8, so memindex ends at 24 and b lies
    // 16 bytes after a.
    EXPECT_EQ(pool.memindex, c.rounded + 8) << c.size;
    EXPECT_EQ(b - a, c.rounded) << c.size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 8, 0u);
    pool.fnresetmem();
  }
  // 16383 rounds to a full block: the next request opens block 1.
  Memclass pool;
  pool.fninitmem();
  // The smallest size that fills a block: 2047 * 8 = 16376 is one byte short, so 16377 rounds up
  // to 16384.
  pool.fnalloc(16377);
  EXPECT_EQ(pool.restsize, 0);
  pool.fnresetmem();
}

TEST_F(Pooltest, BlockLimit) {
  fnsetpoolmaxblocks(MEMMAXBLOCKS);
  Memclass pool;
  pool.fninitmem();
  // Each request leaves 384 bytes, too few for the next 16000, so every pass uses up one block.
  for (int k = 0; k < 2048; k++) ASSERT_NE(pool.fnalloc(16000), nullptr) << k;
  EXPECT_EQ(pool.index, 2047);
  EXPECT_EQ(pool.fnalloc(392), nullptr);  // does not fit into the last 384 bytes
  EXPECT_NE(pool.fnalloc(384), nullptr);  // still fits
  // One byte rounds to 8, but the 384 bytes just handed out were the last of the last block.
  EXPECT_EQ(pool.fnalloc(1), nullptr);
  pool.fnresetmem();
  expectnoleak();
  // A higher limit: the table of blocks grows past 2048 up to it.
  fnsetpoolmaxblocks(5000);
  EXPECT_EQ(fnpoolmaxblocks(), 5000);
  pool.fninitmem();
  for (int k = 0; k < 5000; k++) ASSERT_NE(pool.fnalloc(16000), nullptr) << k;
  EXPECT_EQ(pool.index, 4999);
  EXPECT_EQ(pool.fnalloc(392), nullptr);
  EXPECT_NE(pool.fnalloc(384), nullptr);
  pool.fnresetmem();
  expectnoleak();
  // The limit outlives the pool; without this reset later tests would run with 5000.
  fnsetpoolmaxblocks(0);
}

TEST_F(Pooltest, TheLimitIsAQuarterOfTheMachineAndASettingWithinIt) {
  long32 machine = fnmachineblocks();
  ASSERT_GT(machine, 0);
  fnsetpoolmaxblocks(0);
  EXPECT_EQ(fnpoolmaxblocks(), std::max<long32>(MEMMAXBLOCKS, machine / 4));
  // A setting below MEMMAXBLOCKS is raised to it, one in range is taken as it is, and one beyond
  // the machine is cut to the machine's blocks.
  const struct {
    long32 set, got;
  } cases[] = {{1, MEMMAXBLOCKS}, {MEMMAXBLOCKS + 1, MEMMAXBLOCKS + 1}, {0x7fffffff, machine}};
  for (const auto& c : cases) {
    fnsetpoolmaxblocks(c.set);
    EXPECT_EQ(fnpoolmaxblocks(), c.got) << c.set;
  }
  fnsetpoolmaxblocks(0);
}

TEST_F(Pooltest, RefusedBlockFailsEveryLaterRequest) {
  Memclass pool;
  pool.fninitmem();
  pool.fnalloc(8);
  // Armed only after fninitmem has its block, so the refusal hits block 1.
  Memclass::fnfailalloc(1);
  EXPECT_EQ(pool.fnalloc(16384), nullptr);
  EXPECT_EQ(pool.memar[1], nullptr);
  // Block 0 still had 16376 bytes free, yet 8 bytes are refused: unlike reaching the block limit,
  // a refused block closes the pool until it is reset.
  EXPECT_EQ(pool.fnalloc(8), nullptr);
  pool.fnresetmem();
  expectnoleak();

  // Armed before fninitmem this time, so block 0 itself is missing; fnalloc and fnresetmem must
  // cope with that.
  Memclass::fnfailalloc(1);
  Memclass refused;
  refused.fninitmem();
  EXPECT_EQ(refused.memar[0], nullptr);
  EXPECT_EQ(refused.fnalloc(8), nullptr);
  refused.fnresetmem();
  expectnoleak();
}

TEST_F(Pooltest, SuspendFailsTheRequestNeedingABlockAndIsConsumed) {
  dispatched = 0;
  wsys::fnsetwndproc(1, fncountproc);
  Memclass pool;
  pool.fninitmem();
  pool.fnalloc(16000);
  wsys::fnpost(1, wsys::WMPAINT, 0, 0);
  wsys::fnpost(1, wsys::WMCOMMAND, wsys::SUSPENDCOMMAND, 0);
  wsys::fnpost(1, wsys::WMLBUTTONDOWN, 0, 0);
  EXPECT_NE(pool.fnalloc(8), nullptr);  // fits: no check
  EXPECT_EQ(wsys::fnqueued(), 3);
  // Only 384 - 8 = 376 bytes are left, so this request needs a block, and that is when the queue
  // is read. Reading stops at the suspend command, which leaves the button message queued.
  EXPECT_EQ(pool.fnalloc(1000), nullptr);
  EXPECT_EQ(dispatched, 1);  // the paint before it; the command never arrives
  EXPECT_EQ(wsys::fnqueued(), 1);
  // The pool stays usable.
  EXPECT_NE(pool.fnalloc(1000), nullptr);
  // Opening block 1 read the queue again and dispatched the button message.
  EXPECT_EQ(dispatched, 2);
  EXPECT_EQ(pool.index, 1);
  pool.fnresetmem();
}

TEST_F(Pooltest, OtherMessagesAreDispatched) {
  dispatched = 0;
  wsys::fnsetwndproc(1, fncountproc);
  wsys::fnpost(1, wsys::WMPAINT, 0, 0);
  wsys::fnpost(1, wsys::WMCOMMAND, 101, 0);
  Memclass pool;
  EXPECT_EQ(pool.fnabort(), T);
  EXPECT_EQ(dispatched, 2);
  EXPECT_EQ(wsys::fnqueued(), 0);
}

TEST_F(Pooltest, TemporaryBlocks) {
  Memclass pool;
  // Larger than a block and asked of a pool without fninitmem: temporary memory does not come from
  // the blocks, and the caller returns it with fntempfree.
  char* p = pool.fntempalloc(100000);
  ASSERT_NE(p, nullptr);
  pool.fntempfree(p);
  pool.fntempfree(nullptr);
  EXPECT_EQ(pool.fntempalloc(0), nullptr);
  Memclass::fnfailalloc(1);
  EXPECT_EQ(pool.fntempalloc(10), nullptr);
  expectnoleak();
}

}  // namespace
