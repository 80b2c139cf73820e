/*
 * Builds the main window, buttons and labels as Tk widgets and reads their state back from the
 * toolkit. A name becomes a widget path, the path must be unused, and the rectangle goes from
 * twips to pixels before the widget is placed. Nothing about appearance is cached here: captions,
 * sizes and tooltips are asked for through Application::Call. The destructors of buttons and
 * labels first check that their Application is still the live one, so these objects may outlive
 * it.
 */
#include "platform/forms/widgets.h"

#include <string>

namespace forms {
namespace {

// Widget names start with a lower-case letter in the toolkit (upper case names classes).
std::string WidgetPath(std::string_view name) {
  // Guarantees that path[1] exists for the check at the end.
  if (name.empty()) throw Error("a widget needs a name");
  std::string path = ".";
  for (char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    // A dot would separate parent and child in a widget path, so it is refused along with
    // everything else outside this set.
    if (!letter && !digit && c != '_') {
      throw Error("a widget name may hold only letters, digits and '_': " + std::string(name));
    }
    // Lowering makes names that differ only in case the same widget: "Ok_1" and "OK_1" both give
    // ".ok_1", and RequireNewName refuses the second.
    path.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  // Letters are lower case by now, so this one range is enough; it turns away names such as "1st"
  // and "_ok".
  if (!(path[1] >= 'a' && path[1] <= 'z')) throw Error("a widget name starts with a letter");
  return path;
}

int ToInt(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    // Covers both text without a number and a number beyond int, so callers have one exception
    // type to expect.
    throw Error("the window toolkit gave no number: " + text);
  }
}

PixelRect GeometryOf(Application& app, const std::string& path) {
  // Tk computes layout in idle work. Without this a widget just placed could still report its size
  // from before the layout.
  app.Call({"update", "idletasks"});
  return {ToInt(app.Call({"winfo", "x", path})), ToInt(app.Call({"winfo", "y", path})),
          ToInt(app.Call({"winfo", "width", path})), ToInt(app.Call({"winfo", "height", path}))};
}

void Place(Application& app, const std::string& path, const PixelRect& r) {
  app.Call({"place", path, "-x", std::to_string(r.left), "-y", std::to_string(r.top), "-width",
            std::to_string(r.width), "-height", std::to_string(r.height)});
}

// Refuses a second widget of the same name, which would take over the first one's widget.
void RequireNewName(Application& app, const std::string& path) {
  // Paths rather than names are compared, so this must follow WidgetPath. Dropping the first
  // character takes the leading dot out of the message.
  if (app.Call({"winfo", "exists", path}) != "0") {
    throw Error("a widget named " + path.substr(1) + " exists already");
  }
}

// Whether `app` is still the live application, so that a widget outliving it does nothing.
bool Alive(const Application& app) { return Application::Current() == &app; }

}  // namespace

Window::Window(Application& app, std::string_view caption, int client_width_twips,
               int client_height_twips)
    : app_(app) {
  // At 96 dots per inch a width of 4800 twips gives 4800 * 96 / 1440 = 320 pixels.
  const std::string width = std::to_string(app.ToPixels(client_width_twips));
  const std::string height = std::to_string(app.ToPixels(client_height_twips));
  app.Call({"wm", "title", ".", caption});
  app.Call({".", "configure", "-width", width, "-height", height});
  app.Call({"wm", "geometry", ".", width + "x" + height});
  // Equal minimum and maximum sizes pin the client area, in addition to the resizable flags below.
  app.Call({"wm", "minsize", ".", width, height});
  app.Call({"wm", "maxsize", ".", width, height});
  app.Call({"wm", "resizable", ".", "0", "0"});
}

void Window::Show() {
  app_.Call({"wm", "deiconify", "."});
  // The window manager may map the window some time after the request, so events are handled until
  // it has. After 5 seconds Show goes on without an error.
  app_.ProcessEventsUntil([this] { return app_.Call({"winfo", "ismapped", "."}) == "1"; }, 5000);
  // Handles the layout and drawing events that mapping brought, so sizes read afterwards are those
  // on the screen.
  app_.ProcessPendingEvents();
}

std::string Window::Caption() const { return app_.Call({"wm", "title", "."}); }

PixelRect Window::ClientArea() const {
  app_.Call({"update", "idletasks"});
  // Unlike the widgets' geometry, the position here is relative to the screen.
  return {ToInt(app_.Call({"winfo", "rootx", "."})), ToInt(app_.Call({"winfo", "rooty", "."})),
          ToInt(app_.Call({"winfo", "width", "."})), ToInt(app_.Call({"winfo", "height", "."}))};
}

// The toolkit answers with two flags, width then height, so either one set makes the window
// resizable.
bool Window::Resizable() const { return app_.Call({"wm", "resizable", "."}) != "0 0"; }

Button::Button(Window& window, std::string_view name, std::string_view caption,
               const TwipsRect& place, std::string_view tooltip, std::function<void()> on_click)
    : app_(window.app()), name_(name), path_(WidgetPath(name)) {
  RequireNewName(app_, path_);
  // The unique path makes the command name unique too: ".ok" gives "::forms::clickok". It is
  // registered before the widget that refers to it.
  command_ = "::forms::click" + path_.substr(1);
  app_.AddCommand(command_, std::move(on_click));
  try {
    app_.Call({"button", path_, "-text", caption, "-command", command_, "-padx", "0", "-pady", "0",
               "-highlightthickness", "1", "-borderwidth", "1"});
    Place(app_, path_, app_.ToPixels(place));
    app_.Call({"::forms::SetTooltip", path_, tooltip});
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the command and whatever
    // exists of the widget are removed here.
    app_.RemoveCommand(command_);
    if (app_.MainWindowExists()) {
      // A failure while cleaning up is swallowed so that the rethrow below reports the original
      // one.
      try {
        app_.Call({"destroy", path_});
      } catch (const Error&) {
      }
    }
    throw;
  }
}

Button::~Button() {
  // Must come first: `app_` may refer to an Application already gone, and this check compares only
  // its address. In that case the command and widget went with the interpreter.
  if (!Alive(app_)) return;
  app_.RemoveCommand(command_);
  try {
    // Destroying the widget also triggers the script's <Destroy> binding, which forgets the
    // tooltip text and hides a tooltip on show.
    if (app_.MainWindowExists()) app_.Call({"destroy", path_});
  } catch (const Error&) {
    // The widget went with its window already.
  }
}

std::string Button::Caption() const { return app_.Call({path_, "cget", "-text"}); }
std::string Button::Tooltip() const { return app_.Call({"::forms::Tooltip", path_}); }
PixelRect Button::Geometry() const { return GeometryOf(app_, path_); }
// The action runs inside this call. If it throws, CommandThunk makes the command fail and Call
// throws an Error with its message.
void Button::Press() { app_.Call({path_, "invoke"}); }
// Sends the event that the tooltip binding waits for. The tooltip itself appears only once the
// delay has passed and the event loop runs.
void Button::Hover() { app_.Call({"event", "generate", path_, "<Enter>"}); }
void Button::Unhover() { app_.Call({"event", "generate", path_, "<Leave>"}); }

Label::Label(Window& window, std::string_view name, std::string_view text, const TwipsRect& place)
    : app_(window.app()), path_(WidgetPath(name)) {
  RequireNewName(app_, path_);
  // One conversion serves both uses, so the wrap width equals the placed width exactly.
  const PixelRect r = app_.ToPixels(place);
  app_.Call({"label", path_, "-text", text, "-wraplength", std::to_string(r.width), "-justify",
             "left", "-anchor", "nw", "-padx", "0", "-pady", "0", "-borderwidth", "0"});
  Place(app_, path_, r);
}

Label::~Label() {
  // As with Button, no use of `app_` may come before this check.
  if (!Alive(app_)) return;
  try {
    if (app_.MainWindowExists()) app_.Call({"destroy", path_});
  } catch (const Error&) {
  }
}

std::string Label::Text() const { return app_.Call({path_, "cget", "-text"}); }
PixelRect Label::Geometry() const { return GeometryOf(app_, path_); }
int Label::WrapLength() const { return ToInt(app_.Call({path_, "cget", "-wraplength"})); }

std::string ShownTooltip(Application& app) { return app.Call({"::forms::ShownTooltip"}); }

}  // namespace forms
