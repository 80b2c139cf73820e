/*
 * Runs one Tcl interpreter with Tk behind a C++ object: the constructor starts both libraries,
 * loads the tooltip and message box procedures and measures the screen, and the destructor takes
 * it all down. C++ reaches Tk mainly through Call; Tk reaches C++ through CommandThunk for
 * registered actions and Timer::Fire for delayed tasks. Both run from inside the event loop,
 * whether Run drives it or a Call that waits, such as one showing a message box. The slot behind
 * CurrentSlot admits one object at a time, and the timer list ties pending tasks to that object.
 */
#include "platform/forms/application.h"

#include <tcl.h>
#include <tk.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace forms {
namespace {

// The layer's own procedures: tooltips and the modal message box. A constant script; captions
// and texts reach these procedures only as arguments.
constexpr const char* kLayerScript = R"tcl(
# Windows of this layer use an 8-point sans-serif face (Helvetica or what the system maps it to),
# the usual size of dialog texts, so that captions fit buttons laid out in twips.
foreach name {TkDefaultFont TkTextFont TkMenuFont TkHeadingFont TkCaptionFont TkTooltipFont} {
  catch {font configure $name -family Helvetica -size 8}
}

namespace eval ::forms {
  variable tooltip_delay 500
  variable tooltip_after {}
  variable tooltip_text
  array set tooltip_text {}
  variable message_caption {}
  variable message_text {}
}

proc ::forms::SetTooltip {w text} {
  variable tooltip_text
  set tooltip_text($w) $text
  bind $w <Enter> [list ::forms::ScheduleTooltip $w]
  bind $w <Leave> {::forms::HideTooltip}
  bind $w <ButtonPress> {::forms::HideTooltip}
  bind $w <Destroy> [list ::forms::ForgetTooltip $w]
}

proc ::forms::Tooltip {w} {
  variable tooltip_text
  if {[info exists tooltip_text($w)]} { return $tooltip_text($w) }
  return {}
}

proc ::forms::ForgetTooltip {w} {
  variable tooltip_text
  unset -nocomplain tooltip_text($w)
  ::forms::HideTooltip
}

proc ::forms::ScheduleTooltip {w} {
  variable tooltip_after
  variable tooltip_delay
  ::forms::HideTooltip
  set tooltip_after [after $tooltip_delay [list ::forms::ShowTooltip $w]]
}

proc ::forms::ShowTooltip {w} {
  variable tooltip_after
  variable tooltip_text
  set tooltip_after {}
  if {![winfo exists $w] || ![info exists tooltip_text($w)]} { return }
  set t .forms_tooltip
  catch {destroy $t}
  toplevel $t -background black -borderwidth 0
  wm overrideredirect $t 1
  label $t.text -text $tooltip_text($w) -background #ffffe1 -foreground black \
      -justify left -padx 3 -pady 1 -borderwidth 0
  pack $t.text -padx 1 -pady 1
  set x [expr {[winfo rootx $w] + 8}]
  set y [expr {[winfo rooty $w] + [winfo height $w] + 4}]
  wm geometry $t +$x+$y
  raise $t
}

proc ::forms::HideTooltip {} {
  variable tooltip_after
  if {$tooltip_after ne {}} {
    after cancel $tooltip_after
    set tooltip_after {}
  }
  catch {destroy .forms_tooltip}
}

proc ::forms::ShownTooltip {} {
  if {[winfo exists .forms_tooltip.text]} { return [.forms_tooltip.text cget -text] }
  return {}
}

# Shows `shown` under `caption` with one OK button and waits until the box is closed. The main
# window takes no input meanwhile (the box holds the grab). `text` is the message as given,
# kept for OpenMessage while the box is open.
proc ::forms::MessageBox {caption text shown} {
  variable message_caption
  variable message_text
  ::forms::HideTooltip
  set d .forms_message
  catch {destroy $d}
  toplevel $d -class Dialog
  wm withdraw $d
  wm title $d $caption
  wm resizable $d 0 0
  if {[winfo viewable .]} { wm transient $d . }
  wm protocol $d WM_DELETE_WINDOW [list $d.ok invoke]
  label $d.text -text $shown -justify left -anchor w -wraplength 6i
  button $d.ok -text OK -width 8 -default active -command [list destroy $d]
  pack $d.text -side top -fill both -expand 1 -padx 16 -pady 14
  pack $d.ok -side bottom -pady {0 12}
  bind $d <Return> [list $d.ok invoke]
  bind $d <Escape> [list $d.ok invoke]
  set message_caption $caption
  set message_text $text
  ::tk::PlaceWindow $d widget .
  catch {tkwait visibility $d}
  catch {grab set $d}
  catch {focus $d.ok}
  if {[winfo exists $d]} { tkwait window $d }
  set message_caption {}
  set message_text {}
}

proc ::forms::MessageOpen {} { return [winfo exists .forms_message] }
proc ::forms::OpenCaption {} { variable message_caption; return $message_caption }
proc ::forms::OpenText {} { variable message_text; return $message_text }
proc ::forms::PressOk {} {
  if {[winfo exists .forms_message.ok]} { .forms_message.ok invoke }
}
)tcl";

// Calls an action registered by AddCommand; nothing may leave a Tcl callback as an exception.
int CommandThunk(ClientData data, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
  auto* action = static_cast<std::function<void()>*>(data);
  try {
    (*action)();
    return TCL_OK;
  } catch (const std::exception& e) {
    // Tcl expects an error message as the command's result. If the failing command was run through
    // Call, this text comes back as the message of the Error thrown there.
    Tcl_SetObjResult(interp, Tcl_NewStringObj(e.what(), -1));
  } catch (...) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("unknown failure in a window action", -1));
  }
  return TCL_ERROR;
}

// Tcl calls this when the command goes, by removal, replacement or the end of the interpreter, so
// the command owns the function that AddCommand allocated.
void DeleteAction(ClientData data) { delete static_cast<std::function<void()>*>(data); }

std::string ResultOf(Tcl_Interp* interp) { return Tcl_GetStringResult(interp); }

void InitialiseTclOnce() {
  static const bool done = [] {
    // Tcl wants this call before the first interpreter is made. The static makes it happen once
    // per process, even if several Applications follow one another.
    Tcl_FindExecutable(nullptr);
    return true;
  }();
  (void)done;
}

}  // namespace

// Returns a reference to the pointer, so the constructor and destructor assign through the same
// function that Current reads.
const Application*& Application::CurrentSlot() noexcept {
  static const Application* current = nullptr;
  return current;
}

// One pending task, owned by the list. The list is doubly linked so that Fire can take out a node
// from the middle without a search.
struct Application::Timer {
  Application* owner = nullptr;
  std::function<void()> task;
  Tcl_TimerToken token = nullptr;
  Timer* next = nullptr;
  Timer* prev = nullptr;

  // Tcl removes a timer handler when it fires, so the token is not deleted here, only the node.
  static void Fire(ClientData data) {
    auto* timer = static_cast<Timer*>(data);
    Application* app = timer->owner;
    // Unlink first, so that the task may add timers or close the application.
    if (timer->prev != nullptr) timer->prev->next = timer->next;
    if (timer->next != nullptr) timer->next->prev = timer->prev;
    if (app->timers_ == timer) app->timers_ = timer->next;
    // The task moves to a local because its node is deleted before it runs; DropTimers, if the
    // task leads to it, then finds only timers still pending.
    std::function<void()> task = std::move(timer->task);
    delete timer;
    try {
      task();
    } catch (...) {
      // A timer task has no caller to report to; the event loop goes on.
    }
  }
};

Application::Application(std::string_view name) {
  // A constructor that throws gets no destructor call, so each failure below deletes the
  // interpreter itself.
  if (CurrentSlot() != nullptr) throw Error("a window application is already open");
  InitialiseTclOnce();
  interp_ = Tcl_CreateInterp();
  const std::string program(name);
  // Tk reads its options from argv; give it none, and the program's name as the class.
  Tcl_SetVar(interp_, "argv0", program.c_str(), TCL_GLOBAL_ONLY);
  Tcl_SetVar(interp_, "argv", "", TCL_GLOBAL_ONLY);
  Tcl_SetVar(interp_, "argc", "0", TCL_GLOBAL_ONLY);
  if (Tcl_Init(interp_) != TCL_OK) {
    const std::string reason = ResultOf(interp_);
    Tcl_DeleteInterp(interp_);
    interp_ = nullptr;
    throw Error("the Tcl library could not start: " + reason);
  }
  // Tk_Init connects to the display and creates the main window ".", so its failure is reported as
  // a DisplayError, apart from other start-up errors.
  if (Tk_Init(interp_) != TCL_OK) {
    const std::string reason = ResultOf(interp_);
    Tcl_DeleteInterp(interp_);
    interp_ = nullptr;
    throw DisplayError("cannot open a window: " + reason +
                       " (set DISPLAY to a running X display, for example one started by Xvfb)");
  }
  // The script configures fonts with Tk's font command, so it can run only after Tk_Init.
  if (Tcl_Eval(interp_, kLayerScript) != TCL_OK) {
    const std::string reason = ResultOf(interp_);
    Tcl_DeleteInterp(interp_);
    interp_ = nullptr;
    throw Error("the window layer could not start: " + reason);
  }
  // Claimed only once the libraries and the script are up; the handler below gives the slot back
  // if the remaining steps throw.
  CurrentSlot() = this;
  try {
    Call({"wm", "withdraw", "."});
    double per_inch = 96.0;
    try {
      // Tk answers with a fraction, for example 95.9, which lround below turns into 96. Text that
      // is no number makes stod throw and leaves 96.
      per_inch = std::stod(Call({"winfo", "fpixels", ".", "1i"}));
    } catch (const std::exception&) {
      per_inch = 96.0;
    }
    // Whole dots per inch, as the screen reports its resolution; a nonsense answer means 96.
    if (!std::isfinite(per_inch) || per_inch < 1.0 || per_inch > 10000.0) per_inch = 96.0;
    dots_per_inch_ = static_cast<int>(std::lround(per_inch));
  } catch (...) {
    Tcl_DeleteInterp(interp_);
    interp_ = nullptr;
    CurrentSlot() = nullptr;
    throw;
  }
}

Application::~Application() {
  // Timers go first: each holds a raw pointer to this object, and destroying the window or the
  // interpreter must not leave one that could still fire.
  DropTimers();
  if (interp_ != nullptr) {
    if (MainWindowExists()) Tcl_Eval(interp_, "destroy .");
    Tcl_DeleteInterp(interp_);
    interp_ = nullptr;
  }
  CurrentSlot() = nullptr;
}

void Application::DropTimers() noexcept {
  while (timers_ != nullptr) {
    Timer* t = timers_;
    timers_ = t->next;
    // The handler is cancelled before its node is freed, or Tcl would later call Fire with a
    // dangling pointer.
    Tcl_DeleteTimerHandler(t->token);
    delete t;
  }
}

// Tk reports no main window once "." is destroyed, while the interpreter itself lives on until the
// destructor.
bool Application::MainWindowExists() const {
  return interp_ != nullptr && Tk_MainWindow(interp_) != nullptr;
}

void Application::Run() {
  while (Tk_GetNumMainWindows() > 0) Tcl_DoOneEvent(TCL_ALL_EVENTS);
}

void Application::ProcessPendingEvents() {
  while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT) != 0) {
  }
}

// The condition is tested before any event is handled, so one that already holds returns at once.
// The deadline is looked at only between events, so a slow handler can overrun it.
bool Application::ProcessEventsUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    // The last event may have met the condition just as time ran out, so it is asked once more.
    if (std::chrono::steady_clock::now() >= deadline) return done();
    if (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT) == 0) {
      // Nothing was waiting; the short sleep keeps the loop from taking a whole core while it
      // polls.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  return true;
}

// New timers go to the head of the list. Its order has no effect on firing, which Tcl decides by
// delay.
void Application::After(int delay_ms, std::function<void()> task) {
  auto* timer = new Timer;
  timer->owner = this;
  timer->task = std::move(task);
  timer->next = timers_;
  if (timers_ != nullptr) timers_->prev = timer;
  timers_ = timer;
  timer->token = Tcl_CreateTimerHandler(delay_ms < 0 ? 0 : delay_ms, &Timer::Fire, timer);
}

void Application::SetTooltipDelay(int delay_ms) {
  // The script reads this variable each time the pointer enters a widget, so a tooltip already
  // scheduled keeps its old delay.
  Call({"set", "::forms::tooltip_delay", std::to_string(delay_ms < 0 ? 0 : delay_ms)});
}

// May be entered again while a call is still running: a message box handles events inside its
// command, and their actions may call too. The word list is local to each call for that reason.
std::string Application::Call(std::initializer_list<std::string_view> words) {
  if (interp_ == nullptr) throw Error("the window application is closed");
  std::vector<Tcl_Obj*> objv;
  objv.reserve(words.size());
  for (std::string_view w : words) {
    if (w.size() > static_cast<std::size_t>(INT32_MAX)) {
      // The words made so far already hold a reference each, which must be given back before
      // leaving.
      for (Tcl_Obj* obj : objv) Tcl_DecrRefCount(obj);
      throw Error("a text is too long for the window toolkit");
    }
    Tcl_Obj* obj = Tcl_NewStringObj(w.data(), static_cast<int>(w.size()));
    // A new Tcl object starts with a count of zero; the reference keeps it alive through the
    // evaluation and is dropped afterwards.
    Tcl_IncrRefCount(obj);
    objv.push_back(obj);
  }
  const int status =
      Tcl_EvalObjv(interp_, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
  for (Tcl_Obj* obj : objv) Tcl_DecrRefCount(obj);
  // Copied out at once, because the next command evaluated overwrites the interpreter's result.
  std::string result = ResultOf(interp_);
  if (status != TCL_OK) throw Error(result);
  return result;
}

// Registering a name that exists replaces the old command, and Tcl then deletes the old action
// through DeleteAction.
void Application::AddCommand(const std::string& name, std::function<void()> action) {
  if (interp_ == nullptr) throw Error("the window application is closed");
  auto* held = new std::function<void()>(std::move(action));
  Tcl_CreateObjCommand(interp_, name.c_str(), CommandThunk, held, DeleteAction);
}

void Application::RemoveCommand(const std::string& name) noexcept {
  if (interp_ != nullptr) Tcl_DeleteCommand(interp_, name.c_str());
}

}  // namespace forms
