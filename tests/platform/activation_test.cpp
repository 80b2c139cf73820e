#include "platform/component/activation.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>
#include <sys/stat.h>
#include <ucontext.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/component/interfaces.h"
#include "platform/component/ptr.h"
#include "platform/component/registry.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

using component::Guid;
using component::HResult;

constexpr Guid kTestClass = component::GuidLiteral("{6E0C00AA-0000-4000-8000-000000000001}");
constexpr Guid kTestLibrary = component::GuidLiteral("{6E0C00AB-0000-4000-8000-000000000001}");
// The class that the real component library serves.
constexpr Guid kServedClass = component::GuidLiteral("{8C2E50FC-2DB6-46E1-BE25-02434DF56893}");

std::string Description() {
  return component::Utf8FromUtf16(component::TakeErrorInfo().description);
}

void RegisterAt(const Guid& class_id, const std::string& path) {
  component::ClassRecord r{class_id, "test.activation", "apartment", kTestLibrary, path};
  ASSERT_EQ(component::RegisterClass(r, {kTestLibrary, 1, 0, path}), component::kOk);
}

struct Failure {
  const char* name;
  std::string store;       // written as the whole store when not empty
  std::string registered;  // library path registered for kTestClass when not empty
  HResult code;
  const char* mentions;  // a part of the description
};

void PrintTo(const Failure& row, std::ostream* out) { *out << row.name; }

class ActivationFailureTest : public ::testing::TestWithParam<Failure> {
 protected:
  testing_support::PrivateRegistry registry_;
};

TEST_P(ActivationFailureTest, HasItsCodeAndNamesTheClassAndFile) {
  const Failure& c = GetParam();
  if (!c.store.empty()) registry_.WriteStore(c.store);
  std::string registered = c.registered;
  if (registered == "named pipe") {  // opening it would wait for a writer
    registered = registry_.folder() + "/libpipe.so";
    ASSERT_EQ(::mkfifo(registered.c_str(), 0600), 0);
  }
  if (!registered.empty()) RegisterAt(kTestClass, registered);
  void* out = &out;
  EXPECT_EQ(component::CreateInstance(kTestClass, component::Unknown::kIid, &out), c.code);
  EXPECT_EQ(out, nullptr);
  const std::string why = Description();
  EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
  if (!registered.empty()) {
    EXPECT_NE(why.find(component::GuidText(kTestClass)), std::string::npos) << why;
    EXPECT_NE(why.find(registered), std::string::npos) << why;
  }
  component::FreeUnusedLibraries();
  EXPECT_EQ(component::LoadedLibraryCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ActivationFailureTest,
    ::testing::Values(
        Failure{"NotRegistered", "", "", component::kClassNotRegistered, "not registered"},
        Failure{"GarbageStore", "\x01\x02garbage\nmore\n", "", component::kStoreCorrupt, "line 1"},
        Failure{"MissingLibraryFile", "", "/nonexistent/libgone.so", component::kModuleNotFound,
                "cannot load"},
        Failure{"LibraryFileIsANamedPipe", "", "named pipe", component::kModuleNotFound,
                "not a regular file"},
        Failure{"LibraryFileIsAFolder", "", "/", component::kModuleNotFound, "not a regular file"},
        Failure{"LibraryWithoutEntryPoints", "", testing_paths::ComponentFile(),
                component::kEntryPointMissing, "not a component library"},
        Failure{"LibraryServesOtherClasses", "", testing_paths::LibraryFile(),
                component::kClassNotAvailable, "class object"}),
    testing_support::RowName());

TEST(ActivationTest, ProgIdLeadsToTheClass) {
  testing_support::PrivateRegistry registry;
  RegisterAt(kTestClass, "/opt/x/lib.so");
  Guid found;
  ASSERT_EQ(component::ClassIdFromProgId(u"test.activation", &found), component::kOk);
  EXPECT_EQ(found, kTestClass);
  EXPECT_EQ(component::ClassIdFromProgId(u"Test.Activation", &found),
            component::kClassNotRegistered);
}

TEST(ActivationTest, LibraryIsLoadedOnceAndUnloadedWhenUnused) {
  testing_support::PrivateRegistry registry;
  ASSERT_EQ(component::RegisterServerFile(testing_paths::LibraryFile(), false), component::kOk)
      << Description();
  component::Ptr<component::Unknown> first, second;
  ASSERT_EQ(component::CreateInstance(kServedClass, component::Unknown::kIid, first.PutVoid()),
            component::kOk)
      << Description();
  ASSERT_EQ(component::CreateInstance(kServedClass, component::Dispatch::kIid, second.PutVoid()),
            component::kOk);
  EXPECT_EQ(component::LoadedLibraryCount(), 1u);
  first.Reset();
  component::FreeUnusedLibraries();
  EXPECT_EQ(component::LoadedLibraryCount(), 1u);  // the second object still holds it
  second.Reset();
  component::FreeUnusedLibraries();
  EXPECT_EQ(component::LoadedLibraryCount(), 0u);
}

TEST(ActivationTest, RegisteringAFileWithoutEntryPointsFails) {
  testing_support::PrivateRegistry registry;
  EXPECT_EQ(component::RegisterServerFile(testing_paths::ComponentFile(), false),
            component::kEntryPointMissing);
  EXPECT_NE(Description().find("DllRegisterServer"), std::string::npos);
  EXPECT_EQ(component::RegisterServerFile("/nonexistent/lib.so", false),
            component::kModuleNotFound);
}

// A host's mistake with the class object: it gives up more than it took. Before the class object
// counted what it had handed out, the server count fell to zero under a live object, the library
// was unloaded, and the object's next call jumped into unmapped code.
struct ClassObjectMistake {
  const char* name;
  void (*make)(component::ClassFactory* factory);  // the mistake, with the class object held
};

void PrintTo(const ClassObjectMistake& row, std::ostream* out) { *out << row.name; }

class ClassObjectMistakeTest : public ::testing::TestWithParam<ClassObjectMistake> {
 protected:
  testing_support::PrivateRegistry registry_;
};

TEST_P(ClassObjectMistakeTest, LeavesTheLibraryToItsLiveObject) {
  ASSERT_EQ(component::RegisterServerFile(testing_paths::LibraryFile(), false), component::kOk)
      << Description();
  component::Ptr<nuvari::_nuvari1> object;
  ASSERT_EQ(component::CreateInstance(kServedClass, nuvari::_nuvari1::kIid, object.PutVoid()),
            component::kOk)
      << Description();
  component::ClassFactory* factory = nullptr;
  ASSERT_EQ(component::GetClassObject(kServedClass, component::ClassFactory::kIid,
                                      reinterpret_cast<void**>(&factory)),
            component::kOk);
  component::ClearErrorInfo();
  GetParam().make(factory);
  factory->Release();
  component::FreeUnusedLibraries();
  if (component::LoadedLibraryCount() != 1u) {
    object.Detach();  // its code is gone: calling it would crash
    FAIL() << "the library was unloaded under a live object";
  }
  double degrees = 180, radians = 0;
  EXPECT_EQ(object->CalcRadians(&degrees, &radians), component::kOk);
  EXPECT_GT(radians, 3.14);
  object.Reset();
  component::FreeUnusedLibraries();
  EXPECT_EQ(component::LoadedLibraryCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, ClassObjectMistakeTest,
    ::testing::Values(ClassObjectMistake{"UnlockWithoutLock",
                                         [](component::ClassFactory* factory) {
                                           EXPECT_EQ(factory->LockServer(0), component::kFail);
                                           EXPECT_NE(Description().find("LockServer"),
                                                     std::string::npos);
                                         }},
                      ClassObjectMistake{"SecondUnlock",
                                         [](component::ClassFactory* factory) {
                                           EXPECT_EQ(factory->LockServer(1), component::kOk);
                                           EXPECT_EQ(factory->LockServer(0), component::kOk);
                                           EXPECT_EQ(factory->LockServer(0), component::kFail);
                                         }},
                      ClassObjectMistake{
                          "ReleasedTwice",
                          [](component::ClassFactory* factory) { factory->Release(); }}),
    testing_support::RowName());

#if defined(__x86_64__)
// Once a library's DllCanUnloadNow says yes, FreeUnusedLibraries on another thread may unmap it at
// any moment, so the thread that gave up the last reference must not run another instruction of
// the library's. These tests step that thread through the giving-up call one instruction at a time
// (the processor's trap flag) and look, after each instruction, at the library's answer and at
// where the thread goes next.
namespace stepping {

struct CodeRange {
  std::uintptr_t begin, end;
};
struct ObjectCode {
  std::uintptr_t base = 0;  // addresses in the file plus base are addresses in memory
  std::vector<CodeRange> ranges;
};

// Shared with the trap handler, which runs on the stepped thread itself.
ObjectCode library_code;
component::CanUnloadNowEntry can_unload_now = nullptr;
long steps = 0;
bool idle_seen = false;
std::uintptr_t next_after_idle = 0;  // the first instruction after the answer turned to yes

constexpr long kStepLimit = 2'000'000;  // a few thousand suffice
constexpr greg_t kTrapFlag = 0x100;

bool InLibrary(std::uintptr_t pc) {
  for (const CodeRange& r : library_code.ranges) {
    if (pc >= r.begin && pc < r.end) return true;
  }
  return false;
}

void OnTrap(int, siginfo_t*, void* context) {
  auto* machine = &static_cast<ucontext_t*>(context)->uc_mcontext;
  ++steps;
  if (can_unload_now() == component::kOk || steps == kStepLimit) {
    idle_seen = can_unload_now() == component::kOk;
    next_after_idle = static_cast<std::uintptr_t>(machine->gregs[REG_RIP]);
    machine->gregs[REG_EFL] &= ~kTrapFlag;  // stop stepping
  }
}

// The executable segments of the loaded object that holds `address`.
ObjectCode CodeOfObjectAt(const void* address) {
  struct Search {
    std::uintptr_t address;
    ObjectCode code;
  } search{reinterpret_cast<std::uintptr_t>(address), {}};
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        ObjectCode code{info->dlpi_addr, {}};
        bool holds = false;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& h = info->dlpi_phdr[i];
          if (h.p_type != PT_LOAD) continue;
          const CodeRange r{info->dlpi_addr + h.p_vaddr, info->dlpi_addr + h.p_vaddr + h.p_memsz};
          if (s->address >= r.begin && s->address < r.end) holds = true;
          if ((h.p_flags & PF_X) != 0) code.ranges.push_back(r);
        }
        if (holds) s->code = code;
        return holds ? 1 : 0;
      },
      &search);
  return search.code;
}

// Runs `call` with the trap flag set. The flags are pushed below the red zone, so that they cannot
// overwrite locals the compiler keeps under the stack pointer.
void Stepped(const std::function<void()>& call) {
  steps = 0;
  idle_seen = false;
  next_after_idle = 0;
  __asm__ volatile("subq $128, %%rsp\n\tpushfq\n\torq $0x100, (%%rsp)\n\tpopfq\n\taddq $128, %%rsp"
                   :
                   :
                   : "memory", "cc");
  call();
  __asm__ volatile(
      "subq $128, %%rsp\n\tpushfq\n\tandq $~0x100, (%%rsp)\n\tpopfq\n\taddq $128, %%rsp"
      :
      :
      : "memory", "cc");
}

}  // namespace stepping

// A way to hold the server with one reference, and the call that gives it up.
struct LastReference {
  const char* name;
  // Leaves the server held by exactly one reference; returns the call that gives it up.
  std::function<std::function<void()>()> hold;
};

void PrintTo(const LastReference& row, std::ostream* out) { *out << row.name; }

class LastReferenceTest : public ::testing::TestWithParam<LastReference> {
 protected:
  testing_support::PrivateRegistry registry_;
};

component::ClassFactory* NewClassObject() {
  component::ClassFactory* factory = nullptr;
  EXPECT_EQ(component::GetClassObject(kServedClass, component::ClassFactory::kIid,
                                      reinterpret_cast<void**>(&factory)),
            component::kOk)
      << Description();
  return factory;
}

TEST_P(LastReferenceTest, RunsNoLibraryCodeOnceTheLibraryMayGo) {
  ASSERT_EQ(component::RegisterServerFile(testing_paths::LibraryFile(), false), component::kOk)
      << Description();
  const std::function<void()> give_up = GetParam().hold();
  ASSERT_TRUE(give_up);
  ASSERT_EQ(component::LoadedLibraryCount(), 1u);
  // The library as the layer loaded it (this handle keeps it mapped until the end of the test).
  void* library = ::dlopen(testing_paths::LibraryFile(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << ::dlerror();
  void* entry = ::dlsym(library, "DllCanUnloadNow");
  std::memcpy(&stepping::can_unload_now, &entry, sizeof entry);
  stepping::library_code = stepping::CodeOfObjectAt(entry);
  ASSERT_FALSE(stepping::library_code.ranges.empty());
  ASSERT_EQ(stepping::can_unload_now(), component::kFalse);

  struct sigaction trap = {};
  struct sigaction old = {};
  trap.sa_sigaction = stepping::OnTrap;
  trap.sa_flags = SA_SIGINFO;
  ::sigemptyset(&trap.sa_mask);
  ASSERT_EQ(::sigaction(SIGTRAP, &trap, &old), 0);
  stepping::Stepped(give_up);
  ::sigaction(SIGTRAP, &old, nullptr);

  EXPECT_TRUE(stepping::idle_seen) << "stepped " << stepping::steps << " instructions";
  EXPECT_FALSE(stepping::InLibrary(stepping::next_after_idle))
      << "the library may be unmapped, and the thread goes on at its address 0x" << std::hex
      << stepping::next_after_idle - stepping::library_code.base;
  ::dlclose(library);
  component::FreeUnusedLibraries();
  EXPECT_EQ(component::LoadedLibraryCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LastReferenceTest,
    ::testing::Values(
        LastReference{"ObjectRelease",
                      [] {
                        component::Unknown* object = nullptr;
                        EXPECT_EQ(component::CreateInstance(kServedClass, component::Unknown::kIid,
                                                            reinterpret_cast<void**>(&object)),
                                  component::kOk);
                        return std::function<void()>([object] { object->Release(); });
                      }},
        LastReference{"ClassObjectRelease",
                      [] {
                        component::ClassFactory* factory = NewClassObject();
                        return std::function<void()>([factory] { factory->Release(); });
                      }},
        LastReference{
            "Unlock",
            [] {
              component::ClassFactory* factory = NewClassObject();
              EXPECT_EQ(factory->LockServer(1), component::kOk);
              factory->Release();  // the lock alone holds the server, and its class object
              return std::function<void()>([factory] { factory->LockServer(0); });
            }}),
    testing_support::RowName());
#endif

}  // namespace
