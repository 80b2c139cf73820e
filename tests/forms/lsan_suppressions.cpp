// The font library under the window toolkit keeps caches that it never frees. They are the same
// few allocations however many windows, boxes and presses a test makes, so the leak check of the
// sanitizer build leaves them out; every other allocation is still checked.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
