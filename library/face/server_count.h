#pragma once
// The server's count of outstanding objects, class-object references and locks, which
// DllCanUnloadNow reads, and the way a function-table entry gives a reference up.
//
// Once the count reads zero, FreeUnusedLibraries on another thread may unmap this library. So the
// thread that drops the last reference must not run one more instruction of the library's: not
// the rest of Release, not its return. An entry that may drop a reference (an object's Release,
// the class object's Release and LockServer) is therefore a naked thunk around a body in C++:
//
//   [[gnu::naked]] std::uint32_t Release() noexcept override {
//     NUVARI_SERVER_THUNK("nuvari_ReleaseObject");  // the body's name, declared extern "C"
//   }
//   extern "C" nuvari::ServerOutcome nuvari_ReleaseObject(component::Unknown* self) noexcept;
//
// The thunk calls the body with the entry's own arguments. The body does all the work and says
// whether a reference goes; if one does, the thunk jumps (a jump, not a call: nothing of ours is
// left on the stack) to the component layer's ComponentReleaseServerReference, which drops it and
// returns the body's result straight to the entry's caller.
//
// The library's thread-local storage needs nothing more: a thread touches it only inside a call,
// that is while it holds a reference, and none of it has a destructor that would run at thread
// exit.
#include <atomic>
#include <cstdint>

namespace nuvari {

// A thunk body's answer: the entry's result, and the count to drop one reference from (null to
// drop none). Sixteen bytes of two words, so it comes back in two registers.
struct ServerOutcome {
  std::uint64_t result;
  std::atomic<long>* release;
};

// The entry returns `result` and the server keeps its references.
ServerOutcome KeepServer(std::uint64_t result) noexcept;
// The entry returns `result` after one reference of the server's has gone.
ServerOutcome ReleaseServer(std::uint64_t result) noexcept;

// One more outstanding object, class-object reference or lock. Only a thread that already holds
// one (or is inside a DllGetClassObject call, which the layer holds) may add one.
void ServerAddRef() noexcept;
// True when nothing is outstanding.
bool ServerIdle() noexcept;

}  // namespace nuvari

// The thunk's instructions (see above). The stack stays aligned for the call, and the unwind
// notes follow each adjustment, so that a debugger can walk out of a body. (The compilers put a
// branch-target mark before a naked body themselves when the build asks for one.)
#if defined(__GCC_HAVE_DWARF2_CFI_ASM)
#define NUVARI_CFI(directive) directive "\n\t"
#else
#define NUVARI_CFI(directive)
#endif
// clang-format off
#if defined(__x86_64__)
#define NUVARI_SERVER_THUNK(body)                                  \
  __asm__("subq $8, %rsp\n\t"                                      \
          NUVARI_CFI(".cfi_adjust_cfa_offset 8")                   \
          "call " body "\n\t"                                      \
          "addq $8, %rsp\n\t"                                      \
          NUVARI_CFI(".cfi_adjust_cfa_offset -8")                  \
          "testq %rdx, %rdx\n\t"      /* a reference to drop? */   \
          "jnz 1f\n\t"                                             \
          "ret\n"                                                  \
          "1:\n\t"                                                 \
          "movq %rdx, %rdi\n\t"       /* the count */              \
          "movq %rax, %rsi\n\t"       /* the result */             \
          "jmp ComponentReleaseServerReference@PLT\n\t")
#elif defined(__aarch64__)
#define NUVARI_SERVER_THUNK(body)                                  \
  __asm__("stp x29, x30, [sp, #-16]!\n\t"                          \
          NUVARI_CFI(".cfi_def_cfa_offset 16")                     \
          NUVARI_CFI(".cfi_offset 29, -16")                        \
          NUVARI_CFI(".cfi_offset 30, -8")                         \
          "mov x29, sp\n\t"                                        \
          "bl " body "\n\t"                                        \
          "ldp x29, x30, [sp], #16\n\t"                            \
          NUVARI_CFI(".cfi_def_cfa_offset 0")                      \
          NUVARI_CFI(".cfi_restore 29")                            \
          NUVARI_CFI(".cfi_restore 30")                            \
          "cbnz x1, 1f\n\t"           /* a reference to drop? */   \
          "ret\n"                                                  \
          "1:\n\t"                                                 \
          "mov x2, x0\n\t"                                         \
          "mov x0, x1\n\t"            /* the count */              \
          "mov x1, x2\n\t"            /* the result */             \
          "b ComponentReleaseServerReference\n\t")
#else
#error "no server thunk for this processor: add one beside those for x86-64 and AArch64"
#endif
// clang-format on
