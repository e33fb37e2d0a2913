/*
 * Turns the numbers of messages and questions into the texts shown to the user. Two constant
 * tables pair numbers with texts, and one search function serves both the lookups and the tests
 * whether a number exists. A number without an entry still gets a general sentence that names it,
 * so a caller always has something to show. Question texts may hold the marks %1 and %2, which are
 * replaced by the caller's strings. Nothing here changes between calls, so the functions can be
 * called in any order.
 */
#include "panels/msgtexts.h"

#include <cstdio>

const char* const MSGCAPTION = "Talven Message!";
const char* const QUESTIONCAPTION = "Talven Question!";

namespace {

// An entry is found by its n and not by its place in the table, so numbers may have gaps and a new
// entry can stand anywhere.
struct Texttype {
  int n;
  const char* text;
};

// The numbers are what callers pass, so changing one here means changing its callers too. A number
// used twice would show only the first text. Gaps such as 28 and 31 are allowed and lead to the
// general sentence of fnmsgtext.
const Texttype messages[] = {
    {1, "No more nets can be loaded or built: 100 nets are in memory.\n"
        "Delete a net first."},
    {2, "The net could not be loaded."},
    {3, "The head of the net file could not be read.\n"
        "The file is missing, damaged or not a net file."},
    {4, "The net could not be saved to its file in the NET folder."},
    {5, "A net of this name is loaded already.\nChoose another name."},
    {6, "No new net can be defined: the net list is full or memory is short."},
    {7, "The net could not be removed from memory."},
    {8, "The net could not be built."},
    {9, "The neurons and connections of the net could not be made.\n"
        "The net is too large, memory is short, or the work was suspended."},
    {10, "The list of loaded nets could not be made."},
    {11, "The description of the net could not be read from memory."},
    {12, "The net could not be trained."},
    {13, "No more pattern tables can be opened: 100 tables are open.\n"
         "Close a table first."},
    {14, "This pattern file is open in a table.\n"
         "Close that table first, or choose another file."},
    {15, "No window number is free: the window list is full or memory is short."},
    {16, "The object of the new window could not be found."},
    {17, "The window could not be created."},
    {18, "The dialog could not be shown."},
    {19, "The sizes of the pattern file could not be read.\n"
         "The file is missing, damaged or not a pattern file."},
    {20, "The training state read from the net file could not be given to the net."},
    {21, "The training patterns of the net could not be read.\n"
         "They belong in the PATTERN folder, in a file of the net's name."},
    {22, "The net could not be tested."},
    {23, "The test patterns of the net could not be read.\n"
         "They belong in the INPUT folder, in a file of the net's name."},
    {24, "The results of the test could not be written to the OUTPUT folder."},
    {25, "The results of the training could not be given to the net."},
    {26, "This net is being trained in a training window.\nChoose another net."},
    {27, "The training patterns could not be given to the net."},
    {29, "The net could not be found in memory."},
    {30, "This net is being trained in a training window and cannot be deleted.\n"
         "Stop its training first."},
    {32, "The list of pattern tables was damaged and has been emptied."},
    {33, "The list of training windows was damaged and has been emptied.\n"
         "The training windows it still held were closed."},
    {34, "The saved state of the net could not be recorded."},
    {35, "The pattern file could not be deleted."},
    {36, "The pattern file could not be copied."},
    {37, "Talven is suspended or busy and cannot end now.\n"
         "End the suspension first (menu Suspend)."},
    {38, "The net file could not be copied."},
    {39, "The net file could not be deleted."},
    {40, "The structure of the net could not be shown."},
    {41, "The list of graph windows was damaged and has been emptied."},
    {42, "No more training windows can be opened: 100 are open.\n"
         "Close one first."},
    {43, "This net is shown in a graph window and cannot be deleted.\n"
         "Close the graph window first."},
    {44, "This net is being trained in a training window and cannot be tested now.\n"
         "Choose another net."},
    {45, "The CSV file could not be imported into the pattern file."},
    {46, "The pattern file could not be exported as a CSV file."},
    {47, "The net could not be exported as an ONNX model."},
    {48, "A noisy copy is made of binary values only.\n"
         "Choose a pattern file whose input (or, without inputs, output) values are binary."},
    {56, "The patterns could not be generated."},
    {57, "The data file could not be imported into the pattern file."},
    {60, "This net has no weights to show: it is of a kind without connections."},
    {61, "This net is shown in a weight window and cannot be deleted.\n"
         "Close the weight window first."},
    {62, "The list of weight windows was damaged and has been emptied."},
    {70, "The validation file could not be read.\n"
         "It must be a training pattern file in the PATTERN folder, with the inputs and outputs of the net."},
    {71, "The net was tested against the labelled file:"},
    {72, "The labelled file could not be read.\n"
         "It must be a training pattern file in the PATTERN folder, with the inputs and outputs of the net."},
    {75, "Talven opens net files (.NET), pattern files (.PAT, .INP) and CSV files (.csv).\n"
         "This file is none of them."},
    {76, "The file's name is no name a net or pattern file of Talven can have.\n"
         "Rename it (at most 8 letters, digits, _ or -) and try again."},
    {77, "The file could not be copied into the workspace."},
};

// %1 and %2 stand for the question's two strings.
const Texttype questions[] = {
    {1, "The net \"%1\" has not been saved.\nDelete it anyway?"},
    {2, "A net file \"%1\" exists already; saving the new net will overwrite it.\n"
        "Build the net under this name?"},
    {3, "A pattern file \"%1\" exists already.\nOverwrite it?"},
    {4, "The net file \"%1\" exists already.\nOverwrite it?"},
    {5, "This net has been trained already.\nTrain it again?"},
    {6, "The net \"%1\" could not be saved.\nEnd Talven anyway, losing its changes?"},
    {7, "The net \"%1\" has not been saved.\nSave it before Talven ends?"},
    {8, "%1 pattern file \"%2\" is open in a table.\n"
        "Close the table, dropping its changes, and delete the file?"},
    {9, "Delete the %1 pattern file \"%2\"?"},
    {10, "%1 pattern file \"%2\" is open in a table; changes not saved there are not copied.\n"
         "Copy the file?"},
    {11, "The %1 pattern file \"%2\" exists already.\nOverwrite it?"},
    {12, "The net file \"%1\" exists already.\nOverwrite it with the copy?"},
    {13, "Delete the net file \"%1\"?"},
    {14, "This net has not been trained yet.\nTest it anyway?"},
    {15, "The file \"%1\" exists already.\nReplace it?"},
    {16, "The net file \"%1\" was changed outside Talven since the net was loaded or saved: "
         "overwrite, or keep the other and close?\n"
         "Yes overwrites it with the net; No keeps the other file and closes the net, unsaved; "
         "Cancel does neither."},
    {20, "The file \"%1\" lies outside the workspace.\nCopy it to %2 and open it there?"},
};

// Searches from the front and returns the first match, or null when there is none. The pointer
// leads to a string literal, so it stays valid and must not be freed. The count is passed along
// because the table arrives as a plain pointer without its length.
const char* fnfind(const Texttype* table, size_t count, int n) {
  for (size_t i = 0; i < count; i++)
    if (table[i].n == n) return table[i].text;
  return nullptr;
}

}  // namespace

Boolean fnismsg(int n) {
  // The count is worked out from the array itself, so a new entry needs no change here. This works
  // only where the array is visible as an array, not through a pointer.
  return fnfind(messages, sizeof messages / sizeof *messages, n) ? T : F;
}

// Tied to the questions table by number alone: a new question whose Yes loses something must be
// added to this list. The questions about overwriting a file, such as 3 and 4, are not in it and
// give F, as does an unknown number.
Boolean fnquestiondefaultno(int n) {
  // Yes deletes a file, drops a net or a table's changes, or ends with a
  // net unsaved.
  return n == 1 || n == 6 || n == 8 || n == 9 || n == 13 ? T : F;
}

// Messages and questions are numbered separately: 1 is in both tables with different texts, while
// 30 is a message and no question.
Boolean fnisquestion(int n) {
  return fnfind(questions, sizeof questions / sizeof *questions, n) ? T : F;
}

// Works for every number: 28 has no entry and gives "The operation failed (message 28)."
std::string fnmsgtext(int n) {
  const char* text = fnfind(messages, sizeof messages / sizeof *messages, n);
  if (text) return text;
  // Enough for the sentence with the longest int, which takes 43 characters and the closing zero.
  char buf[64];
  std::snprintf(buf, sizeof buf, "The operation failed (message %d).", n);
  return buf;
}

// Copies the text character by character and puts s1 and s2 in place of the marks. Question 9 with
// "training" and "XOR" gives: Delete the training pattern file "XOR"? A mark may occur more than
// once or not at all, and a string without a mark is ignored.
std::string fnquestiontext(int n, const char* s1, const char* s2) {
  const char* text = fnfind(questions, sizeof questions / sizeof *questions, n);
  if (!text) {
    char buf[64];
    // Without an entry there are no marks to fill, so s1 and s2 are left out and only the number
    // is shown.
    std::snprintf(buf, sizeof buf, "Go on? (question %d)", n);
    return buf;
  }
  // The strings are put in as they are: they are never read as a format.
  std::string out;
  for (const char* p = text; *p; p++) {
    // Looking at p[1] stays inside the text, since after its last character comes the closing
    // zero. A % before anything but 1 or 2 is copied as an ordinary character.
    if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
      const char* s = p[1] == '1' ? s1 : s2;
      // A null string adds nothing and its mark disappears, so a question with %1 alone can be
      // asked with s2 null. The loop runs over the table's text only, so a %2 inside s1 is not
      // replaced in turn.
      if (s) out += s;
      // Steps onto the digit; the loop's own step then passes it, so the digit is not copied.
      p++;
    } else {
      out += *p;
    }
  }
  return out;
}
