#pragma once
// The file that holds this code: the library file, or the program that has the library's
// objects linked in (the tests).

namespace nuvari {

// The file's name as the loader gives it (null when it cannot be found). Planet.dat is looked
// for beside it, and the registration records its resolved path.
const char* LoadedModuleName() noexcept;

}  // namespace nuvari
