#pragma once
// The window layer's connection to the display: one Tcl interpreter with Tk, the event loop,
// timers, and the screen's resolution for converting twips to pixels.
//
// All texts are UTF-8. Every command is passed to the interpreter as a list of separate words,
// never as a script built from texts, so no caption or message can run as a command.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/forms/twips.h"

struct Tcl_Interp;

namespace forms {

// A failure of the toolkit (a command that the interpreter refused).
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No display could be opened: DISPLAY is unset, empty, or names a display that does not answer.
class DisplayError : public Error {
 public:
  using Error::Error;
};

class Application {
 public:
  // Opens the display named by DISPLAY and makes the main window (withdrawn until a Window
  // shows it). `name` is the program's name, used as the window class. Throws DisplayError
  // with the toolkit's reason when there is no display. One Application at a time.
  explicit Application(std::string_view name);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Screen resolution in whole dots per inch (at least 1).
  int DotsPerInch() const noexcept { return dots_per_inch_; }
  int ToPixels(int twips) const noexcept { return TwipsToPixels(twips, dots_per_inch_); }
  PixelRect ToPixels(const TwipsRect& r) const noexcept { return TwipsToPixels(r, dots_per_inch_); }

  // Handles events until the main window is closed.
  void Run();
  // Handles every event that is waiting, then returns (idle work included).
  void ProcessPendingEvents();
  // Handles events until `done` returns true or `timeout_ms` has passed; returns `done()`.
  bool ProcessEventsUntil(const std::function<bool()>& done, int timeout_ms);
  // Whether the main window still exists.
  bool MainWindowExists() const;

  // Runs `task` once from the event loop after `delay_ms` milliseconds (also from inside a modal
  // message box). Pending tasks are dropped when the Application goes.
  void After(int delay_ms, std::function<void()> task);

  // Delay before a tooltip shows, in milliseconds (500 unless set).
  void SetTooltipDelay(int delay_ms);

  // Evaluates one command given as separate words and returns its result; throws Error with the
  // interpreter's message when the command fails.
  std::string Call(std::initializer_list<std::string_view> words);

  // Registers a command named `name` that calls `action`; the command is removed by
  // RemoveCommand or with the interpreter. Exceptions from `action` are caught and turned into a
  // failed command.
  void AddCommand(const std::string& name, std::function<void()> action);
  void RemoveCommand(const std::string& name) noexcept;

  // The Application alive now, or null.
  static const Application* Current() noexcept { return CurrentSlot(); }

 private:
  struct Timer;
  void DropTimers() noexcept;

  Tcl_Interp* interp_ = nullptr;
  int dots_per_inch_ = 96;
  Timer* timers_ = nullptr;  // pending After tasks, in a list of their own
  // The one open application, or null.
  static const Application*& CurrentSlot() noexcept;
};

}  // namespace forms
