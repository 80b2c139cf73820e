// Form1 as the real window, under a display of its own (Xvfb when DISPLAY is unset).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/component/text.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/widgets.h"
#include "sample/form1.h"
#include "tests/forms/window_testing.h"
#include "tests/sample/sample_testing.h"

namespace {

// Initialized before main runs, so the display is ready before any test creates an Application.
// Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool kDisplay = forms_testing::UseVirtualDisplay();

class Form1WindowTest : public sample_testing::RegisteredLibraryTest {
 protected:
  // The order matters: the form is built on the application and the recording source, so both must
  // exist first. The short tooltip delay keeps the hover checks quick.
  void SetUp() override {
    app_ = std::make_unique<forms::Application>("sample");
    app_->SetTooltipDelay(5);
    form_ = std::make_unique<sample::Form1>(*app_, source_);
    form_->Open();
  }
  void TearDown() override {
    // The form goes first because it was given a reference to the application.
    form_.reset();
    app_.reset();
  }

  // Presses the button and returns the message box it opened (caption and text), if any.
  std::optional<forms::OpenMessage> PressAndRead(forms::Button& button) {
    std::optional<forms::OpenMessage> seen;
    // The watch is set before the press, because the press returns only once its handler is done.
    // It writes to the local variable seen by reference, so it must not outlive this function.
    auto watch = forms_testing::WhenMessageBoxOpens(
        *app_, [&seen](const forms::OpenMessage& m) { seen = m; });
    button.Press();
    watch->Cancel();  // a press that showed nothing leaves no watch behind
    return seen;
  }

  sample_testing::RecordingSource source_;
  std::unique_ptr<forms::Application> app_;
  std::unique_ptr<sample::Form1> form_;
};

// One expected button. The rows of kButtons stand in the same order as the form's buttons(), since
// the layout test compares them by index, and places are in twips.
struct ButtonCase {
  const char* name;
  const char* caption;
  forms::TwipsRect place;
  const char* tooltip;
};

// clang-format off
constexpr ButtonCase kButtons[] = {
  {"AltAzm",     "Calc Alt/Azm",  {0,    0,    1215, 495}, "Calculates the Altitude and Azimuth of an object"},
  {"JulGreg",    "Jul-->Greg",    {1320, 0,    1215, 495}, "Converts a Julian date to a calendar date"},
  {"HourAngle",  "Hour Ang",      {2640, 0,    1215, 495}, "Calculates the hour angle"},
  {"Chart",      "Chart#",        {0,    600,  1215, 495}, "Calculates the Sky Atlas and Uranometria chart #'s"},
  {"ToUT",       "To UT",         {1320, 600,  1215, 495}, "Converts local time to GMT"},
  {"RiseSet",    "Rise/Set",      {2640, 600,  1215, 495}, "Calculates the rise and set times for any object"},
  {"CalcJulian", "Calc Julian",   {0,    1200, 1215, 495}, "Calculates the Julian date from a calendar date"},
  {"FromDec",    "From Dec",      {1320, 1200, 1215, 495}, "Converts a decimal number into h,m,s"},
  {"ToDec",      "To Dec",        {2640, 1200, 1215, 495}, "Converts a number in h,m,s to decimal format"},
  {"Precess",    "Precess",       {0,    1800, 1215, 495}, "Precesses the coordinates of an object"},
  {"Sun",        "Sun",           {1320, 1800, 1215, 495}, "Calculates data for the sun"},
  {"Planet",     "Planet",        {2640, 1800, 1215, 495}, "Calculates data for a planet"},
  {"Moon",       "moon",          {0,    2400, 1215, 495}, "Calculates data for the moon"},
  {"SunEphem",   "Sun Ephemeris", {1320, 2400, 1215, 495}, "Calculates an ephemeris using several calls to the dll"},
};
// clang-format on

TEST_F(Form1WindowTest, WindowButtonsAndLabelAreLaidOutAsDesigned) {
  EXPECT_EQ(form_->window().Caption(), "Form1");
  const forms::PixelRect client = form_->window().ClientArea();
  // Expected sizes go through the application's own conversion, so the test holds at any display
  // resolution.
  EXPECT_EQ(client.width, app_->ToPixels(3915));
  EXPECT_EQ(client.height, app_->ToPixels(3990));
  EXPECT_FALSE(form_->window().Resizable());

  // Fatal, because the loop below indexes the form's buttons by the length of the table.
  ASSERT_EQ(form_->buttons().size(), std::size(kButtons));
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    const ButtonCase& c = kButtons[i];
    SCOPED_TRACE(c.name);
    forms::Button& button = *form_->buttons()[i];
    EXPECT_EQ(button.Name(), c.name);
    EXPECT_EQ(button.Caption(), c.caption);
    EXPECT_EQ(button.Geometry(), app_->ToPixels(c.place));
    EXPECT_EQ(button.Tooltip(), c.tooltip);
    button.Hover();
    // The tooltip appears only after its delay, so events are processed until it shows the
    // expected text or the limit runs out.
    EXPECT_TRUE(
        app_->ProcessEventsUntil([&] { return forms::ShownTooltip(*app_) == c.tooltip; }, 3000));
    button.Unhover();
  }

  forms::Label& label = form_->label1();
  EXPECT_EQ(label.Text(),
            "This sample program shows how you could easily integrate these calculations into "
            "your own programs.  Just use the examples as your guide to creating your own "
            "programs.");
  EXPECT_EQ(label.Geometry(), app_->ToPixels(forms::TwipsRect{120, 3120, 3615, 855}));
  // The wrap length equals the label's width of 3615 twips, so the text breaks into lines inside
  // the label.
  EXPECT_EQ(label.WrapLength(), app_->ToPixels(3615));
}

// At the usual 96 dots per inch a twip is a fifteenth of a pixel.
TEST_F(Form1WindowTest, GeometryInPixelsAtNinetySixDotsPerInch) {
  // The pixel numbers below are fixed for 96 dots per inch, so on other displays the test is
  // skipped and not failed.
  if (app_->DotsPerInch() != 96) GTEST_SKIP() << "display at " << app_->DotsPerInch() << " dpi";
  // 3915 / 15 is 261, and the height is 3990 / 15 = 266.
  EXPECT_EQ(form_->window().ClientArea().width, 261);
  EXPECT_EQ(form_->window().ClientArea().height, 266);
  // Divided by 15, the design place {2640, 600, 1215, 495} gives {176, 40, 81, 33}.
  EXPECT_EQ(form_->FindButton("RiseSet")->Geometry(), (forms::PixelRect{176, 40, 81, 33}));
  EXPECT_EQ(form_->FindButton("SunEphem")->Geometry(), (forms::PixelRect{88, 160, 81, 33}));
}

class Form1PressTest : public Form1WindowTest,
                       public ::testing::WithParamInterface<sample_testing::MessageCase> {};

// The real button, the real handler, the real message box: its caption is the program's title.
TEST_P(Form1PressTest, PressShowsTheMessageInABoxCaptionedSample) {
  const sample_testing::MessageCase& c = GetParam();
  forms::Button* button = form_->FindButton(c.name);
  ASSERT_NE(button, nullptr);
  const std::optional<forms::OpenMessage> seen = PressAndRead(*button);
  ASSERT_TRUE(seen.has_value()) << "no message box";
  EXPECT_EQ(seen->caption, "sample");
  // The expected message is UTF-16 and the box reports UTF-8, so one of them is converted.
  EXPECT_EQ(seen->text, component::Utf8FromUtf16(c.message));
  // The box must be closed by the time the press returns, or it would still be open for the next
  // press.
  EXPECT_FALSE(forms::CurrentMessageBox(*app_).has_value());
  // The source counts the objects it handed out: one for this press, with none still alive after
  // the handler.
  EXPECT_EQ(source_.created, 1);
  EXPECT_EQ(source_.live, 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, Form1PressTest,
                         ::testing::ValuesIn(sample_testing::kDemonstrationMessages),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Form1WindowTest, SunEphemerisMakesAYearOfSunCallsAndShowsNothing) {
  const std::optional<forms::OpenMessage> seen = PressAndRead(*form_->FindButton("SunEphem"));
  // The streamed text is evaluated only when the check fails, which is exactly when seen holds a
  // message, so following it is valid there.
  EXPECT_FALSE(seen.has_value()) << seen->text;
  const std::vector<std::u16string> expected = sample_testing::EphemerisDates();
  // Both end dates are included, so the year has 365 + 1 calls. The check is fatal because front
  // and back below need a list that is not empty.
  ASSERT_EQ(source_.sun_dates.size(), 366u);
  EXPECT_EQ(source_.sun_dates, expected);
  EXPECT_EQ(component::Utf8FromUtf16(source_.sun_dates.front()), "12/01/1997");
  EXPECT_EQ(component::Utf8FromUtf16(source_.sun_dates.back()), "12/01/1998");
  // One object for the press and two for each date: 1 + 732 = 733.
  EXPECT_EQ(source_.created, 1 + 2 * 366);
  EXPECT_EQ(source_.live, 0);
}

// Every button, again and again: each press releases its objects (the sanitizer build checks
// that no text or object is left behind at exit).
TEST_F(Form1WindowTest, EveryButtonManyTimesInARow) {
  constexpr int kRounds = 8;
  int messages = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (const auto& button : form_->buttons()) {
      if (PressAndRead(*button)) ++messages;
      // Checked after each press and fatal, so the message names the first button that left an
      // object alive and the round it happened in.
      ASSERT_EQ(source_.live, 0) << button->Name() << " in round " << round;
    }
  }
  // 13 of the 14 buttons show a message. The ephemeris button shows none.
  EXPECT_EQ(messages, kRounds * 13);
  // A round creates 13 objects for the message buttons and 1 + 732 for the ephemeris, 746 in all,
  // so eight rounds make 5968.
  EXPECT_EQ(source_.created, kRounds * (13 + 1 + 2 * 366));
  // Each round adds the 366 ephemeris dates and one more from the message buttons, 367 in all, so
  // eight rounds make 2936.
  EXPECT_EQ(source_.sun_dates.size(), static_cast<std::size_t>(kRounds * (1 + 366)));
}

// Closing the window ends the program's event loop.
TEST_F(Form1WindowTest, ClosingTheWindowEndsTheEventLoop) {
  // Scheduled before Run, because Run returns only when the loop ends. In Tk "." is the main
  // window, and destroying it stands in for the user closing it.
  app_->After(20, [this] { app_->Call({"destroy", "."}); });
  app_->Run();
  // Getting here at all shows that the loop ended. TearDown still destroys the form and the
  // application afterwards, so both must cope with a window that is already gone.
  EXPECT_FALSE(app_->MainWindowExists());
}

}  // namespace
