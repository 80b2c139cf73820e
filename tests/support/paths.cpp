/*
 * Hands out paths that the build defines as macros; the three with a fallback here may be left
 * undefined.
 */
#include "tests/support/paths.h"

#ifndef REGCOMPONENT_FILE
#define REGCOMPONENT_FILE ""
#endif
#ifndef AUTOCALL_FILE
#define AUTOCALL_FILE ""
#endif
#ifndef SAMPLE_FILE
#define SAMPLE_FILE ""
#endif

namespace testing_paths {
// The macros of the first four functions have no fallback, so leaving one undefined stops
// compilation.
const char* SourceDir() { return NUVARI_SOURCE_DIR; }
const char* BinaryDir() { return NUVARI_BINARY_DIR; }
const char* LibraryFile() { return NUVARI_LIBRARY_FILE; }
const char* ComponentFile() { return COMPONENT_LIBRARY_FILE; }
const char* RegcomponentFile() { return REGCOMPONENT_FILE; }
const char* AutocallFile() { return AUTOCALL_FILE; }
const char* SampleFile() { return SAMPLE_FILE; }
}  // namespace testing_paths
