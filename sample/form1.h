#pragma once
// Form1: the demonstration window with its fourteen buttons and Label1.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/widgets.h"
#include "sample/form1_layout.h"
#include "sample/handlers.h"

namespace sample {

class Form1 {
 public:
  // Shows a handler's message under the program's title. The default is the modal message box.
  using Show = std::function<void(std::string_view caption, std::u16string_view text)>;

  Form1(forms::Application& app, ObjectSource& objects, Show show = {});
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // Maps the window.
  void Open();

  forms::Window& window() noexcept { return window_; }
  // The buttons in the order of kForm1Buttons.
  const std::vector<std::unique_ptr<forms::Button>>& buttons() const noexcept { return buttons_; }
  forms::Button* FindButton(std::string_view name) const noexcept;
  forms::Label& label1() noexcept { return *label1_; }

  // What a press of the button for `handler` does.
  void Click(Handler handler);

 private:
  forms::Application& app_;
  ObjectSource& objects_;
  Show show_;
  forms::Window window_;
  std::vector<std::unique_ptr<forms::Button>> buttons_;
  std::unique_ptr<forms::Label> label1_;
};

}  // namespace sample
