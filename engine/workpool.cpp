/*
 * Spreads numbered work items over the calling thread and helper threads that sleep between jobs.
 * fnrun publishes a job under mtx, raises generation to wake the workers, takes items itself as
 * worker 0 and waits until busy is 0. A work function must not start another threaded run, because
 * runmtx stays held until its own run ends.
 */
#include "engine/workpool.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// One run at a time: the workers sleep between runs and are kept for the
// next one; the pool grows to the largest thread count asked for.
class Workpoolclass {
 public:
  ~Workpoolclass() {
    {
      std::lock_guard<std::mutex> lock(mtx);
      quit = true;
    }
    wake.notify_all();
    for (std::thread& t : threads) t.join();
  }

  void fnrun(long32 nthreads, long32 count, void (*f)(void*, long32, long32), void* c) {
    std::lock_guard<std::mutex> one(runmtx);
    // A thread the system refuses leaves the work to those there are.
    while ((long32)threads.size() < nthreads - 1) {
      long32 w = (long32)threads.size() + 1;
      try {
        threads.emplace_back([this, w] { fnworker(w); });
      } catch (const std::system_error&) {
        break;
      }
    }
    // Asked for 8 with only 3 workers, the run uses 4; otherwise busy would count threads that do
    // not exist and the wait would never end.
    if (nthreads - 1 > (long32)threads.size()) nthreads = (long32)threads.size() + 1;
    {
      std::lock_guard<std::mutex> lock(mtx);
      fn = f;
      ctx = c;
      items = count;
      next.store(0);
      active = nthreads - 1;
      busy = nthreads - 1;
      generation++;
    }
    wake.notify_all();
    fntake(0);
    std::unique_lock<std::mutex> lock(mtx);
    // Running out of items is not enough: a worker may still be in its last one, or about to read
    // fn and ctx.
    done.wait(lock, [this] { return busy == 0; });
  }

 private:
  void fntake(long32 worker) {
    // Each thread overshoots once: 10 items on 4 threads leave next at 14.
    for (long32 i = next.fetch_add(1); i < items; i = next.fetch_add(1)) fn(ctx, worker, i);
  }

  void fnworker(long32 worker) {
    unsigned long seen = 0;
    for (;;) {
      std::unique_lock<std::mutex> lock(mtx);
      // A worker numbered above active sleeps through the run and is not counted in busy. A newly
      // added one, with seen 0, also waits here, as earlier runs had a smaller active.
      wake.wait(lock, [&] { return quit || (generation != seen && worker <= active); });
      if (quit) return;
      seen = generation;
      lock.unlock();
      fntake(worker);
      lock.lock();
      if (--busy == 0) done.notify_one();
    }
  }

  std::mutex runmtx, mtx;
  std::condition_variable wake, done;
  std::vector<std::thread> threads;
  void (*fn)(void*, long32, long32) = nullptr;
  void* ctx = nullptr;
  long32 items = 0;
  std::atomic<long32> next{0};
  long32 active = 0, busy = 0;
  unsigned long generation = 0;
  bool quit = false;
};

Workpoolclass& fnpool() {
  static Workpoolclass pool;
  return pool;
}

}  // namespace

void fnworkrun(long32 threads, long32 count, void (*fn)(void* ctx, long32 worker, long32 item),
               void* ctx) {
  // Also covers count 0: threads becomes at most 0 and the loop does nothing.
  if (threads > count) threads = count;
  if (threads < 2) {
    for (long32 i = 0; i < count; i++) fn(ctx, 0, i);
    return;
  }
  fnpool().fnrun(threads, count, fn, ctx);
}

long32 fnworkcores() {
  // Asked once: the question costs a system call.
  static const long32 cores = [] {
    unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? (long32)n : 1;
  }();
  return cores;
}
