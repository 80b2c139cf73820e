#pragma once
// A modal message box with one OK button.
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/application.h"

namespace forms {

// Shows `text` in a box captioned `caption` with only an OK button, and returns when the user
// closes it. The main window takes no input meanwhile; events (timers included) go on. A carriage
// return followed by a line feed breaks the line, as a line feed alone does.
void ShowMessageBox(Application& app, std::string_view caption, std::string_view text);

// The message box open now, with its caption and the text as given to ShowMessageBox.
struct OpenMessage {
  std::string caption;
  std::string text;
};
std::optional<OpenMessage> CurrentMessageBox(Application& app);
// Presses OK in the open message box (nothing when none is open).
void PressMessageBoxOk(Application& app);

}  // namespace forms
