/*
 * Builds the window from the layout table and turns a press into a handler run. The constructor
 * makes one button per row, whose callback carries the row's Handler value into Click. Click lends
 * the handler the object source and a presenter that ends in `show_`.
 */
#include "sample/form1.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/component/text.h"
#include "platform/forms/message_box.h"

namespace sample {

Form1::Form1(forms::Application& app, ObjectSource& objects, Show show)
    : app_(app),
      objects_(objects),
      show_(std::move(show)),
      window_(app, kForm1Caption, kForm1ClientWidth, kForm1ClientHeight) {
  if (!show_) {
    show_ = [this](std::string_view caption, std::u16string_view text) {
      forms::ShowMessageBox(app_, caption, component::Utf8FromUtf16(text));
    };
  }
  buttons_.reserve(std::size(kForm1Buttons));
  for (const ButtonRow& row : kForm1Buttons) {
    // The callback holds this copy and `this`, so the form must stay at one address; its deleted
    // copy operations ensure that.
    const Handler handler = row.handler;
    buttons_.push_back(std::make_unique<forms::Button>(window_, row.name, row.caption, row.Place(),
                                                       row.tooltip,
                                                       [this, handler] { Click(handler); }));
  }
  label1_ = std::make_unique<forms::Label>(window_, kLabel1Name, kLabel1Text, kLabel1Place);
}

void Form1::Open() { window_.Show(); }

// Scans in table order; an unknown name gives null. The form keeps ownership of the button.
forms::Button* Form1::FindButton(std::string_view name) const noexcept {
  for (const auto& button : buttons_) {
    if (button->Name() == name) return button.get();
  }
  return nullptr;
}

void Form1::Click(Handler handler) {
  const auto present = [this](std::u16string_view message) { show_(kProgramTitle, message); };
  try {
    // Failed library calls are already reported inside RunHandler, so only other exceptions arrive
    // here.
    RunHandler(handler, objects_, present);
  } catch (const forms::Error&) {
    throw;  // the window itself failed; the toolkit reports it
  } catch (const std::exception& e) {
    // Out of memory or the like inside a handler: report it and go on.
    std::string what = e.what();
    present(u"The handler failed: " + component::Utf16FromUtf8(what));
  }
}

}  // namespace sample
