// The numbered object list: owns up to 100 objects numbered 1 to 100. A number
// stays with its object; a freed number goes to the back of the free queue.
// Creating and destroying elements needs the complete element class only where
// fnnew, fndel, fnempty or the destructor is used.
#ifndef ENGINE_NUMLIST_H
#define ENGINE_NUMLIST_H

#include <new>

#include "base/talven.h"

const long32 NUMLISTMAX = 100;

template <class Eltype>
class Numlistclass {
 public:
  struct Listtype {
    Eltype* el;
    long32 nr;
    Listtype* next;
  };

  Numlistclass() { fnclear(); }
  ~Numlistclass() { fnempty(); }

  Boolean fnmaxnel() const { return nel == maxnel ? T : F; }

  long32 fnnel() {
    curlist = stlist;
    return nel;
  }

  // Appends at the tail, so the new node's position is nel - 1 and its number is numlist[nel - 1].
  // Returns 0, with the list unchanged, when the list is full or an allocation fails; 0 is never a
  // valid number.
  long32 fnnew() {
    static_assert(sizeof(Eltype) > 0, "element class must be complete here");
    if (nel >= maxnel) return 0;
    Listtype* node = new (std::nothrow) Listtype;
    if (!node) return 0;
    Eltype* el = new (std::nothrow) Eltype;
    if (!el) {
      delete node;
      return 0;
    }
    node->el = el;
    node->next = nullptr;
    if (!stlist) {
      stlist = node;
    } else {
      Listtype* last = stlist;
      while (last->next) last = last->next;
      last->next = node;
    }
    nel++;
    node->nr = numlist[nel - 1];
    return node->nr;
  }

  // Hands out the element at the cursor; fnnel must be called first to set the cursor to the head.
  // The cursor moves on before the return, so the caller may delete the element it just got and
  // carry on.
  long32 fngetnext(Eltype** el) {
    if (!curlist) {
      *el = nullptr;
      return 0;
    }
    *el = curlist->el;
    long32 nr = curlist->nr;
    curlist = curlist->next;
    return nr;
  }

  Eltype* fnnrget(long32 nr) const {
    for (Listtype* node = stlist; node; node = node->next)
      if (node->nr == nr) return node->el;
    return nullptr;
  }

  Boolean fndel(long32 nr) {
    static_assert(sizeof(Eltype) > 0, "element class must be complete here");
    Listtype* prev = nullptr;
    Listtype* node = stlist;
    long32 p = 0;
    while (node && node->nr != nr) {
      prev = node;
      node = node->next;
      p++;
    }
    if (!node) return F;
    if (prev)
      prev->next = node->next;
    else
      stlist = node->next;
    // Keeps a traversal in progress from reading the node about to be freed.
    if (curlist == node) curlist = node->next;
    delete node->el;
    delete node;
    nel--;
    // Closes the gap at position p, so the first nel entries still match the live nodes in list
    // order, and queues nr last. With 1, 2 and 3 live, deleting 2 leaves 1, 3, 4, ..., 100, 2, and
    // the next fnnew gives 4.
    for (long32 k = p; k < NUMLISTMAX - 1; k++) numlist[k] = numlist[k + 1];
    numlist[NUMLISTMAX - 1] = nr;
    return T;
  }

  void fnempty() {
    static_assert(sizeof(Eltype) > 0, "element class must be complete here");
    Listtype* node = stlist;
    while (node) {
      Listtype* next = node->next;
      delete node->el;
      delete node;
      node = next;
    }
    // Also restores the number order, so the next element is number 1 again.
    fnclear();
  }

  long32 numlist[NUMLISTMAX];
  long32 maxnel;
  Listtype* stlist;
  Listtype* curlist;
  long32 nel;

 private:
  // The list owns its nodes, so a copy would delete them a second time.
  Numlistclass(const Numlistclass&) = delete;
  Numlistclass& operator=(const Numlistclass&) = delete;

  void fnclear() {
    for (long32 k = 0; k < NUMLISTMAX; k++) numlist[k] = k + 1;
    maxnel = NUMLISTMAX;
    stlist = nullptr;
    curlist = nullptr;
    nel = 0;
  }
};

#endif
