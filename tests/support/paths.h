#pragma once
// Where the build put the files that the tests load or run. A path is empty when the build has
// no such target yet.
namespace testing_paths {
const char* SourceDir();
const char* BinaryDir();
const char* LibraryFile();    // libnuvari.so.9
const char* ComponentFile();  // libnuvari-component.so.9.0
const char* RegcomponentFile();
const char* AutocallFile();
const char* SampleFile();
}  // namespace testing_paths
