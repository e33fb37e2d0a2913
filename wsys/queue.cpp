/*
 * Keeps posted messages in one first-in, first-out queue and hands them to the procedures
 * registered by window handle. A main loop takes a message with fnget, passes it to fntranslate
 * and then to fndispatch, while fnsend bypasses the queue. Paint requests wait as marks in a
 * separate list, so they yield to posted messages. The state is global and unlocked, so calls must
 * not overlap across threads.
 */
#include "wsys/queue.h"

#include <chrono>
#include <deque>
#include <map>
#include <vector>

namespace wsys {
namespace {

std::deque<Msgtype> queue;
std::map<Handle, Wndproctype> procs;
std::vector<Handle> invalid;  // windows waiting for a paint message, oldest first
Pumphooktype pumphook = nullptr;
Clockhooktype clockhook = nullptr;
Waithooktype waithook = nullptr;

void fnpump(Boolean wait) {
  if (pumphook) pumphook(wait);
}

Boolean fntakepaint(Msgtype* m) {
  if (invalid.empty()) return F;
  Handle h = invalid.front();
  invalid.erase(invalid.begin());
  *m = Msgtype{h, WMPAINT, 0, 0};
  return T;
}

}  // namespace

void fnpost(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  queue.push_back(Msgtype{hwnd, msg, wprm, lprm});
}

// The exit code is cut to 16 bits: -1 arrives as 65535.
void fnpostquit(int exitcode) { fnpost(0, WMQUIT, (uint16_t)exitcode, 0); }

long32 fnsend(Handle hwnd, uint16_t msg, uint16_t wprm, int32_t lprm) {
  auto it = procs.find(hwnd);
  if (hwnd == 0 || it == procs.end() || !it->second) return 0;
  return it->second(hwnd, msg, wprm, lprm);
}

// Returns T for a quit message too; only fnget turns that into F.
Boolean fnpeek(Msgtype* m) {
  fnpump(F);
  if (!queue.empty()) {
    *m = queue.front();
    queue.pop_front();
    return T;
  }
  return fntakepaint(m);
}

Boolean fnget(Msgtype* m) {
  while (!fnpeek(m)) {
    // Without a backend nothing can arrive; a quit keeps loops from hanging.
    if (!pumphook) {
      *m = Msgtype{0, WMQUIT, 0, 0};
      break;
    }
    fnpump(T);
  }
  return m->msg == WMQUIT ? F : T;
}

void fntranslate(const Msgtype* m) {
  if (m->msg != WMKEYDOWN) return;
  // The unsigned cast keeps the sign bit from spreading: lprm 0x00410001 gives character 0x41 with
  // repeat count 1.
  uint16_t ch = (uint16_t)((uint32_t)m->lprm >> 16);
  // The character is the next message taken, ahead of keys already queued,
  // so fast typing keeps its order.
  if (ch) queue.push_front(Msgtype{m->hwnd, WMCHAR, ch, m->lprm & 0xffff});
}

long32 fndispatch(const Msgtype* m) {
  // The mark goes before the procedure runs, so an fninvalidate made while painting survives and
  // brings another paint.
  if (m->msg == WMPAINT) fnvalidate(m->hwnd);
  return fnsend(m->hwnd, m->msg, m->wprm, m->lprm);
}

void fnsetwndproc(Handle hwnd, Wndproctype proc) {
  if (hwnd) procs[hwnd] = proc;
}

void fnremovewnd(Handle hwnd) {
  procs.erase(hwnd);
  fnvalidate(hwnd);
  for (auto it = queue.begin(); it != queue.end();) {
    if (it->hwnd == hwnd) it = queue.erase(it);
    else ++it;
  }
}

// A window holds at most one mark and keeps its place in the order, so repeated calls cost one
// paint.
void fninvalidate(Handle hwnd) {
  for (Handle h : invalid)
    if (h == hwnd) return;
  invalid.push_back(hwnd);
}

void fnvalidate(Handle hwnd) {
  for (auto it = invalid.begin(); it != invalid.end(); ++it)
    if (*it == hwnd) {
      invalid.erase(it);
      return;
    }
}

void fnsetpumphook(Pumphooktype hook) { pumphook = hook; }

int64_t fntickms() {
  if (clockhook) return clockhook();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void fnwait(long32 ms) {
  if (waithook && ms > 0) waithook(ms);
}

void fnsetclockhook(Clockhooktype hook) { clockhook = hook; }
void fnsetwaithook(Waithooktype hook) { waithook = hook; }

long32 fnqueued() { return (long32)queue.size(); }

// The three hooks stay installed.
void fnresetqueue() {
  queue.clear();
  procs.clear();
  invalid.clear();
}

// Reads the queue directly, so paint marks stay pending until fnpeek or fnget runs.
Boolean fnpumpabort() {
  Msgtype m;
  for (;;) {
    fnpump(F);
    if (queue.empty()) return T;
    m = queue.front();
    queue.pop_front();
    // Messages behind the command stay queued.
    if (m.msg == WMCOMMAND && m.wprm == SUSPENDCOMMAND) return F;
    if (m.msg == WMQUIT) {
      // The main loop must still see the quit message.
      queue.push_front(m);
      return T;
    }
    fntranslate(&m);
    fndispatch(&m);
  }
}

}  // namespace wsys
