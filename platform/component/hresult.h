#pragma once
// Status codes of the component layer. 0 is success; negative values are failures.
#include <cstdint>

namespace component {

using HResult = std::int32_t;

constexpr HResult Code(std::uint32_t bits) { return static_cast<HResult>(bits); }

inline constexpr HResult kOk = 0;
inline constexpr HResult kFalse = 1;  // success, with the answer "no" (DllCanUnloadNow)

inline constexpr HResult kFail = Code(0x80004005u);
inline constexpr HResult kNoInterface = Code(0x80004002u);
inline constexpr HResult kNullPointer = Code(0x80004003u);
inline constexpr HResult kOutOfMemory = Code(0x8007000Eu);
inline constexpr HResult kInvalidArgument = Code(0x80070057u);
inline constexpr HResult kClassNotRegistered = Code(0x80040154u);
inline constexpr HResult kClassNotAvailable = Code(0x80040111u);
inline constexpr HResult kNoAggregation = Code(0x80040110u);

// Refusals of late-bound dispatch.
inline constexpr HResult kUnknownName = Code(0x80020006u);
inline constexpr HResult kMemberNotFound = Code(0x80020003u);
inline constexpr HResult kBadParamCount = Code(0x8002000Eu);
inline constexpr HResult kDispTypeMismatch = Code(0x80020005u);
inline constexpr HResult kParamNotFound = Code(0x80020004u);
inline constexpr HResult kExceptionOccurred = Code(0x80020009u);
inline constexpr HResult kDispOverflow = Code(0x8002000Au);

// Registration store and activation.
inline constexpr HResult kAccessDenied = Code(0x80070005u);  // a store others can write
inline constexpr HResult kStoreCorrupt = Code(0x80040201u);  // a store line that does not parse
inline constexpr HResult kStoreIo = Code(0x80040202u);       // the store cannot be read or written
inline constexpr HResult kModuleNotFound = Code(0x8007007Eu);     // the library file does not load
inline constexpr HResult kEntryPointMissing = Code(0x8007007Fu);  // a library without entry points
inline constexpr HResult kBadTypeLibrary = Code(0x80040203u);     // no readable type description

// Run-time errors raised by a component's methods.
inline constexpr HResult kRuntimeInvalidCall = Code(0x800A0005u);
inline constexpr HResult kRuntimeOverflow = Code(0x800A0006u);
inline constexpr HResult kRuntimeTypeMismatch = Code(0x800A000Du);
inline constexpr HResult kRuntimeFileNotFound = Code(0x800A0035u);
inline constexpr HResult kRuntimeInputPastEnd = Code(0x800A003Eu);

constexpr bool Succeeded(HResult hr) { return hr >= 0; }
constexpr bool Failed(HResult hr) { return hr < 0; }

}  // namespace component
