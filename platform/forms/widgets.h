#pragma once
// The widgets of the window layer: the main window, push buttons and text labels. Positions and
// sizes are given in twips inside the window's client area.
#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/application.h"
#include "platform/forms/twips.h"

namespace forms {

// The application's main window with a caption and a client area of fixed size (the user cannot
// resize it). The system places it. Closing it ends Application::Run.
class Window {
 public:
  Window(Application& app, std::string_view caption, int client_width_twips,
         int client_height_twips);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Maps the window on the screen and lays it out.
  void Show();

  Application& app() const noexcept { return app_; }
  std::string Caption() const;
  // The client area as the screen shows it (left and top are the window's position on the
  // screen; meaningful once shown).
  PixelRect ClientArea() const;
  bool Resizable() const;

 private:
  Application& app_;
};

// A push button with a caption, a tooltip and a click action.
class Button {
 public:
  // `name` identifies the button (letters, digits and '_'); it becomes the widget's name in
  // lower case.
  Button(Window& window, std::string_view name, std::string_view caption, const TwipsRect& place,
         std::string_view tooltip, std::function<void()> on_click);
  ~Button();
  Button(const Button&) = delete;
  Button& operator=(const Button&) = delete;

  const std::string& Name() const noexcept { return name_; }
  std::string Caption() const;
  std::string Tooltip() const;
  // Position inside the client area and size, in pixels, as laid out.
  PixelRect Geometry() const;

  // Clicks the button as the user would: runs its action (and returns when the action does).
  void Press();
  // Moves the pointer onto the button, which shows its tooltip after the tooltip delay.
  void Hover();
  void Unhover();

 private:
  Application& app_;
  std::string name_;
  std::string path_;
  std::string command_;
};

// A label showing a text, wrapped at its width, from its top left corner.
class Label {
 public:
  Label(Window& window, std::string_view name, std::string_view text, const TwipsRect& place);
  ~Label();
  Label(const Label&) = delete;
  Label& operator=(const Label&) = delete;

  std::string Text() const;
  PixelRect Geometry() const;
  // The width in pixels at which the text wraps.
  int WrapLength() const;

 private:
  Application& app_;
  std::string path_;
};

// The tooltip text on the screen now, or empty when none shows.
std::string ShownTooltip(Application& app);

}  // namespace forms
