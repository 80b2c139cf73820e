// sample: the demonstration window of the nuvari library.
#include <cstdio>
#include <exception>

#include "platform/forms/application.h"
#include "sample/form1.h"
#include "sample/handlers.h"

// Read by the leak check of a sanitizer build only: the font library under the window toolkit
// keeps caches that it never frees, the same few allocations however long the program runs.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

int main() {
  try {
    forms::Application app("sample");
    sample::ActivatedObjects objects;
    sample::Form1 form(app, objects);
    form.Open();
    app.Run();
    return 0;
  } catch (const forms::DisplayError& e) {
    std::fprintf(stderr, "sample: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sample: %s\n", e.what());
    return 1;
  }
}
