// sample: the demonstration window of the nuvari library.
#include <cstdio>
#include <exception>

#include "platform/forms/application.h"
#include "sample/form1.h"
#include "sample/handlers.h"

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
