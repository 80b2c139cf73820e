/*
 * Tests the forms layer in three parts: twips-to-pixel conversion, opening an application without
 * a display, and the behaviour of real windows, buttons, labels, message boxes and timers. A
 * static initializer registers the display environment, which googletest sets up before the first
 * test, so the window tests have a screen to open on. The window tests share a fixture that builds
 * a fresh application for each test and destroys it afterwards. Tests of modal boxes queue a
 * watcher first and then make the blocking call, because the watcher has to press OK from inside
 * that call's event loop.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/twips.h"
#include "platform/forms/widgets.h"
#include "tests/forms/window_testing.h"

namespace {

// Only the initializer's side effect matters. It must run before the tests start, since googletest
// takes global environments only up to then; the display server itself starts later, in the
// environment's SetUp.
[[maybe_unused]] const bool kDisplay = forms_testing::UseVirtualDisplay();

// One conversion row. There are 1440 twips to an inch, so 1215 twips at 96 dots per inch give 1215
// * 96 / 1440 = 81 pixels.
struct TwipsCase {
  const char* name;
  int twips;
  int dots_per_inch;
  int pixels;
};

// Names the row in test listings.
inline void PrintTo(const TwipsCase& row, std::ostream* os) { *os << row.name; }

class TwipsToPixelsTest : public ::testing::TestWithParam<TwipsCase> {};

TEST_P(TwipsToPixelsTest, RoundsToNearestPixel) {
  const TwipsCase& c = GetParam();
  EXPECT_EQ(forms::TwipsToPixels(c.twips, c.dots_per_inch), c.pixels);
}

// The rows around one half fix the rounding: 7 twips at 96 give 0.47 and so 0, 8 give 0.53 and so
// 1, while 15 at 48 is exactly 0.5 and goes to 1, and -15 to -1. The huge rows would give about
// seven times the int range, so they must clamp instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Conversions, TwipsToPixelsTest,
    ::testing::Values(TwipsCase{"OneInch", 1440, 96, 96}, TwipsCase{"ButtonWidth", 1215, 96, 81},
                      TwipsCase{"ClientWidth", 3915, 96, 261},
                      TwipsCase{"ClientWidthAt120", 3915, 120, 326}, TwipsCase{"Zero", 0, 96, 0},
                      TwipsCase{"BelowHalfPixel", 7, 96, 0}, TwipsCase{"AboveHalfPixel", 8, 96, 1},
                      TwipsCase{"HalfGoesAwayFromZero", 15, 48, 1},
                      TwipsCase{"NegativeHalf", -15, 48, -1}, TwipsCase{"Negative", -1215, 96, -81},
                      TwipsCase{"HugeClamps", INT_MAX, 10000, INT_MAX},
                      TwipsCase{"HugeNegativeClamps", INT_MIN, 10000, INT_MIN}),
    [](const auto& row) { return std::string(row.param.name); });

struct NoDisplayCase {
  const char* name;
  const char* display;  // null: unset
};

// Names the row in test listings.
inline void PrintTo(const NoDisplayCase& row, std::ostream* os) { *os << row.name; }

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

// Without a display the layer reports a clear error and leaves the process able to go on.
TEST_P(NoDisplayTest, OpeningFailsWithAClearReason) {
  // Must precede the Application, which looks for the display while it is constructed. The
  // destructor puts the old DISPLAY back even when FAIL returns early, so later window tests still
  // find their screen.
  forms_testing::ScopedEnv env("DISPLAY", GetParam().display);
  try {
    forms::Application app("forms_test");
    FAIL() << "a window application opened without a display";
  } catch (const forms::DisplayError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("cannot open a window"), std::string::npos) << what;
    EXPECT_NE(what.find("DISPLAY"), std::string::npos) << what;
  }
  // A constructor that threw must not leave itself registered as the current application.
  EXPECT_EQ(forms::Application::Current(), nullptr);
}

// Unset and empty are separate rows because ScopedEnv calls unsetenv for null but sets an empty
// value for "".
INSTANTIATE_TEST_SUITE_P(Displays, NoDisplayTest,
                         ::testing::Values(NoDisplayCase{"Unset", nullptr},
                                           NoDisplayCase{"Empty", ""},
                                           NoDisplayCase{"NotAnswering", ":65000"}),
                         [](const auto& row) { return std::string(row.param.name); });

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<forms::Application>("forms_test");
    app_->SetTooltipDelay(10);
  }
  // Runs after the test body, so windows and widgets local to a test are destroyed before their
  // application. It does nothing if the test has already reset app_.
  void TearDown() override { app_.reset(); }

  // Callers may drop the returned watch, since the queued poll holds its own reference. Polling
  // starts only once the event loop runs.
  std::shared_ptr<forms_testing::MessageBoxWatch> WhenMessageBoxOpens(
      std::function<void(const forms::OpenMessage&)> inspect) {
    return forms_testing::WhenMessageBoxOpens(*app_, std::move(inspect));
  }

  std::unique_ptr<forms::Application> app_;
};

TEST_F(WindowTest, WindowHasCaptionAndFixedClientArea) {
  forms::Window window(*app_, "Form1", 3915, 3990);
  window.Show();
  EXPECT_EQ(window.Caption(), "Form1");
  const forms::PixelRect client = window.ClientArea();
  // Expected sizes go through the application's own conversion, so the test holds at whatever
  // resolution the screen reports; at 96 dots per inch the width is 261.
  EXPECT_EQ(client.width, app_->ToPixels(3915));
  EXPECT_EQ(client.height, app_->ToPixels(3990));
  EXPECT_FALSE(window.Resizable());
  EXPECT_GE(app_->DotsPerInch(), 1);
}

TEST_F(WindowTest, ButtonShowsCaptionGeometryTooltipAndRunsItsAction) {
  forms::Window window(*app_, "Buttons", 3915, 3990);
  int clicks = 0;
  forms::Button button(window, "HourAngle", "Hour Ang", {2640, 600, 1215, 495},
                       "Calculates the hour angle", [&clicks] { ++clicks; });
  window.Show();
  EXPECT_EQ(button.Caption(), "Hour Ang");
  EXPECT_EQ(button.Tooltip(), "Calculates the hour angle");
  EXPECT_EQ(button.Geometry(), app_->ToPixels(forms::TwipsRect{2640, 600, 1215, 495}));

  button.Press();
  button.Press();
  EXPECT_EQ(clicks, 2);

  // Checked before hovering, so that the text found later must come from Hover.
  EXPECT_EQ(forms::ShownTooltip(*app_), "");
  button.Hover();
  // The tooltip appears after a delay, so events have to be processed until it shows; the limit
  // keeps a missing tooltip from hanging the test.
  EXPECT_TRUE(app_->ProcessEventsUntil(
      [&] { return forms::ShownTooltip(*app_) == "Calculates the hour angle"; }, 3000));
  button.Unhover();
  EXPECT_TRUE(app_->ProcessEventsUntil([&] { return forms::ShownTooltip(*app_).empty(); }, 3000));
}

// Captions, tooltips and messages are shown as they are: nothing in them runs as a command.
TEST_F(WindowTest, TextsWithCommandCharactersAreShownVerbatim) {
  // Mixes Tcl's special characters; if the text were evaluated, the bracketed part would end the
  // test program.
  const std::string hostile = "[exit 3] $argv0 {unbalanced \\ \"quote\" ;";
  forms::Window window(*app_, hostile, 1440, 1440);
  forms::Button button(window, "b1", hostile, {0, 0, 720, 360}, hostile, [] {});
  forms::Label label(window, "l1", hostile, {0, 400, 1440, 400});
  window.Show();
  EXPECT_EQ(window.Caption(), hostile);
  EXPECT_EQ(button.Caption(), hostile);
  EXPECT_EQ(button.Tooltip(), hostile);
  EXPECT_EQ(label.Text(), hostile);

  std::optional<forms::OpenMessage> seen;
  // Queue this before ShowMessageBox, which returns only after the box is closed. The message is
  // copied out for the checks that follow.
  WhenMessageBoxOpens([&](const forms::OpenMessage& m) { seen = m; });
  forms::ShowMessageBox(*app_, hostile, hostile);
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->caption, hostile);
  EXPECT_EQ(seen->text, hostile);
}

TEST_F(WindowTest, MessageBoxIsModalUntilOkAndBreaksLinesAtCrLf) {
  forms::Window window(*app_, "Form1", 3915, 3990);
  int clicks = 0;
  forms::Button button(window, "b1", "Press", {0, 0, 1215, 495}, "tip", [&clicks] { ++clicks; });
  window.Show();

  std::optional<forms::OpenMessage> seen;
  std::string shown;
  std::string grabbed;
  // The box's widgets and its grab exist only while it is open, so they are read here, before the
  // watcher presses OK.
  WhenMessageBoxOpens([&](const forms::OpenMessage& m) {
    seen = m;
    shown = app_->Call({".forms_message.text", "cget", "-text"});
    grabbed = app_->Call({"grab", "current"});
    EXPECT_EQ(app_->Call({"winfo", "exists", ".forms_message.ok"}), "1");
    EXPECT_EQ(app_->Call({".forms_message.ok", "cget", "-text"}), "OK");
  });
  forms::ShowMessageBox(*app_, "sample", "first line\r\nsecond line");
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->caption, "sample");
  EXPECT_EQ(seen->text, "first line\r\nsecond line");
  // The message keeps its CR LF, but the widget receives a single LF for each line break.
  EXPECT_EQ(shown, "first line\nsecond line");
  EXPECT_EQ(grabbed, ".forms_message");  // the main window takes no input while it is open
  EXPECT_FALSE(forms::CurrentMessageBox(*app_).has_value());
  EXPECT_EQ(app_->Call({"grab", "current"}), "");
  EXPECT_EQ(clicks, 0);
}

TEST_F(WindowTest, FailingActionIsReportedAndTheWindowGoesOn) {
  forms::Window window(*app_, "Form1", 3915, 3990);
  int clicks = 0;
  forms::Button failing(window, "bad", "Bad", {0, 0, 1215, 495}, "",
                        [] { throw std::runtime_error("the action failed"); });
  forms::Button good(window, "good", "Good", {1320, 0, 1215, 495}, "", [&clicks] { ++clicks; });
  window.Show();
  try {
    // The action's exception must come out of Press as a forms::Error that still carries the
    // original text.
    failing.Press();
    FAIL() << "the failure was lost";
  } catch (const forms::Error& e) {
    EXPECT_NE(std::string(e.what()).find("the action failed"), std::string::npos);
  }
  good.Press();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, LabelWrapsAtItsWidth) {
  forms::Window window(*app_, "Form1", 3915, 3990);
  forms::Label label(window, "Label1", "a b c d e f g h i j k l m n o p q r s t u v w x y z",
                     {120, 3120, 3615, 855});
  window.Show();
  EXPECT_EQ(label.Geometry(), app_->ToPixels(forms::TwipsRect{120, 3120, 3615, 855}));
  // Wrapping follows the label's width, the third number: 3615 twips, or 241 pixels at 96 dots per
  // inch.
  EXPECT_EQ(label.WrapLength(), app_->ToPixels(3615));
}

TEST_F(WindowTest, BadWidgetNamesAreRefused) {
  forms::Window window(*app_, "Form1", 3915, 3990);
  // Covers an empty name, Tk's path separator, a leading digit, a blank and a command separator.
  for (const char* name : {"", "a.b", "9lives", "a b", "x;destroy ."}) {
    EXPECT_THROW(forms::Button(window, name, "c", {0, 0, 10, 10}, "", [] {}), forms::Error) << name;
  }
  // Stays alive so that the second button collides with it; the refusal must leave this one
  // intact.
  forms::Button first(window, "twice", "c", {0, 0, 10, 10}, "", [] {});
  EXPECT_THROW(forms::Button(window, "twice", "c", {0, 0, 10, 10}, "", [] {}), forms::Error);
  EXPECT_EQ(first.Caption(), "c");
}

TEST_F(WindowTest, TimersRunInOrderAndPendingOnesGoWithTheApplication) {
  std::string order;
  // Registered before the timer that is due first, so "ab" proves order by due time and not by
  // registration.
  app_->After(20, [&] { order += "b"; });
  app_->After(0, [&] { order += "a"; });
  app_->After(60000, [&] { order += "never"; });
  EXPECT_TRUE(app_->ProcessEventsUntil([&] { return order == "ab"; }, 3000));
  app_.reset();  // drops the pending timer without running it
  EXPECT_EQ(order, "ab");
}

}  // namespace
