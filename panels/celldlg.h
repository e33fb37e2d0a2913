// The part of a plot-cell page that the training plot settings and the graph
// settings share: the layer choice, the number of lines with the line table
// (x neuron, y neuron, plotted neuron) and the pattern data. The caller puts
// its own kind fields above it and decides when the part is enabled.
#ifndef PANELS_CELLDLG_H
#define PANELS_CELLDLG_H

#include <QString>
#include <functional>
#include <string>

#include "base/talven.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;
struct Trcntrltype;
struct Celldattype;

struct Celllinestype {
  QRadioButton* inputlay;
  QRadioButton* hidlay;
  QSpinBox* hidnr;
  QCheckBox* pat;
  QCheckBox* regions;   // the region map of line 1's neuron
  QSpinBox* nln;
  QLabel* note;         // above the line table
  QTableWidget* lines;  // columns: x neuron, y neuron, plotted neuron
  QSpinBox* in1;
  QSpinBox* in2;
  QSpinBox* out;
};

// A spin box named name with the range lo..hi, value clamped into it.
QSpinBox* fncellspin(QWidget* parent, const QString& name, long32 lo, long32 hi, long32 value);
// Adds the shared widgets of cell cd to lay on page; prefix starts every
// object name; note is the text over the line table.
void fncelllines(QWidget* page, QVBoxLayout* lay, const QString& prefix, const Trcntrltype* trc,
                 const Celldattype* cd, const QString& note, Celllinestype* w);
// Calls update when the layer or the pattern flag changes; the line table
// follows the number of lines (new rows get defaults).
void fncelllinesconnect(QWidget* page, Celllinestype* w, const std::function<void()>& update);
long32 fncelllinesnlay(const Celllinestype& w);  // 0 = input layer, k = hidden layer k
// The line table's headings name the ranges of the chosen layer.
void fncelllinesheadings(const Trcntrltype* trc, Celllinestype* w);
void fncelllinesenable(const Trcntrltype* trc, Celllinestype* w, bool line);
// The widgets' values into cd (all but kind and update rate); false when a
// line entry is no number.
bool fncelllinesread(const Celllinestype& w, Celldattype* cd);

// The check of a dialog with one tab per cell: readcell(k, cd) reads tab k
// into trial's cell k, then error judges trial. "" when trial can be
// accepted, else the reason, with "Cell N: " when it concerns a cell, whose
// tab is then brought to the front.
QString fncellscheck(QTabWidget* tabs, Trcntrltype* trial,
                     const std::function<bool(int k, Celldattype* cd)>& readcell,
                     std::string (*error)(const Trcntrltype* trc, int* cellnr));

#endif
