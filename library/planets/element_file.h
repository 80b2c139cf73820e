#pragma once
// The element file Planet.dat beside the library: read at every call as it is then, its parse kept
// while a status call proves the file unchanged.
#include <sys/stat.h>

#include <cstddef>
#include <string_view>

#include "library/planets/element_records.h"
#include "library/planets/mean_elements.h"

namespace nuvari {

// Parses the element file's text (already in memory) and evaluates every planet's elements for
// T, Julian centuries from 1900 January 0.5.
//   Given:     text  the whole file; T  centuries; file_name  for the error descriptions
//   Returned:  the table for planets 1..8
//   Fails:     as ParseRecords.
ElementTable ParseElements(std::string_view text, double T, std::string_view file_name);

// The elements of Planet.dat beside the library file (the loaded module's own folder) for T, as
// the file is at this call. From the first call on, a handle of that folder is held (closed on
// exec, and at unloading while it still is the library's) to find the file by name there.
//
// Each thread keeps the file it parsed last with the file's status (device, inode, size, mode,
// modification and change times). A call whose one status call on the name (no descriptor) gives
// the same status takes the kept numbers; any other call opens the file, reads it in one go,
// closes it and parses it, unless its bytes are those kept. The status is trusted only from a
// file on a local file system of nanosecond times (ext2/3/4, XFS, Btrfs, tmpfs, overlay) and only
// once the change time lies at least the racy window (twice the resolution of the clock that the
// kernel stamps times from) before the moment the bytes were read: a file changed within that
// window may still change without a new time, so it is read and compared again at the next call.
// A failing status call, a lost folder handle or times in the future take the reading path.
// `planets` names the planets whose elements are evaluated (the others stay zero; a text read
// the measured way, larger than the stack's buffer, gives them all).
//   Fails:     file not found when the file is missing, cannot be opened or read, or is not a
//              regular file; the failures of ParseElements.
ElementTable ReadElementTable(double T, PlanetSet planets = kEveryPlanet);

// Path of the element file: the folder of the module that holds this code, "/" and
// "Planet.dat". Writes into `buffer` and returns the length, 0 when the path does not fit.
std::size_t ElementFilePath(char* buffer, std::size_t capacity) noexcept;

// Test seam: makes ReadElementTable read `path` instead (nullptr restores the file beside the
// library). The caller keeps the text alive while it is set. Not exported from the library.
void SetElementFileForTesting(const char* path) noexcept;

// Test seam: the status call (fstatat's form) that proves the file unchanged; nullptr restores
// fstatat. A test puts a file system of coarser times in its place.
using FileStatusCall = int (*)(int folder, const char* name, struct stat* status, int flags);
void SetFileStatusForTesting(FileStatusCall call) noexcept;

}  // namespace nuvari
