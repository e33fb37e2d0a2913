// The texts of the dialog library's numbered messages and questions.
// Qt-free, so that they can be checked without a display.
#ifndef PANELS_MSGTEXTS_H
#define PANELS_MSGTEXTS_H

#include <string>

#include "base/talven.h"

// Caption of every numbered message and of every question.
extern const char* const MSGCAPTION;       // "Talven Message!"
extern const char* const QUESTIONCAPTION;  // "Talven Question!"

// Text of message n; a general text naming the number when n is unknown.
std::string fnmsgtext(int n);
// Text of question n with s1 and s2 put in place of its "%1" and "%2"
// (null counts as empty); a general text when n is unknown.
std::string fnquestiontext(int n, const char* s1, const char* s2);
// T when n is a message (question) number that the program uses.
Boolean fnismsg(int n);
Boolean fnisquestion(int n);
// T when question n destroys on Yes, so that Return answers No.
Boolean fnquestiondefaultno(int n);

#endif
