// Linked into every executable of a sanitizer build: the leak checker reads
// the project's suppressions for system libraries without any environment.
extern "C" const char* __lsan_default_options() { return "suppressions=" TALVEN_LSAN_SUPP; }
