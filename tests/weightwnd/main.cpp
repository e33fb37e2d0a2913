// The weight-window tests run with one QApplication on the offscreen platform.
#include "tests/common/qtmain.h"

int main(int argc, char** argv) { return fnrunqtsuite(argc, argv); }
