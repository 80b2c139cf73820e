#include "platform/forms/message_box.h"

#include <string>

namespace forms {
namespace {

// Carriage return and line feed make one line break on the screen; a lone carriage return too.
std::string ForDisplay(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      shown.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      shown.push_back(text[i]);
    }
  }
  return shown;
}

}  // namespace

void ShowMessageBox(Application& app, std::string_view caption, std::string_view text) {
  app.Call({"::forms::MessageBox", caption, text, ForDisplay(text)});
}

std::optional<OpenMessage> CurrentMessageBox(Application& app) {
  if (app.Call({"::forms::MessageOpen"}) != "1") return std::nullopt;
  return OpenMessage{app.Call({"::forms::OpenCaption"}), app.Call({"::forms::OpenText"})};
}

void PressMessageBoxOk(Application& app) { app.Call({"::forms::PressOk"}); }

}  // namespace forms
