/*
 * Loads a type library out of an ELF file without running or mapping it as a module.
 * LoadTypeLibrary reads the whole file into memory, FindSection locates the named section in that
 * image, and ParseTypeLibrary reads the section as text. Offsets and sizes taken from the file are
 * checked against the image before they are used.
 */
#include "platform/component/type_library.h"

#include <elf.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <new>
#include <vector>

namespace component {
namespace {

// 1 GiB; the limit bounds the buffer that ReadFile allocates.
constexpr std::size_t kLargestFile = std::size_t{1} << 30;

// Reads a regular file whole; anything else is not opened (a named pipe would wait for a writer).
bool ReadFile(const std::string& path, std::vector<char>* bytes) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::size_t>(size) > kLargestFile) return false;
  in.seekg(0, std::ios::beg);
  bytes->resize(static_cast<std::size_t>(size));
  in.read(bytes->data(), size);
  // A short read sets the stream's fail state and is refused. An empty file passes here and is
  // later rejected as not ELF.
  return static_cast<bool>(in) || size == 0;
}

// Copies a structure out of the file image when it lies wholly inside it.
template <class T>
bool Extract(const std::vector<char>& bytes, std::uint64_t offset, T* out) {
  // Copying avoids reading a structure through a pointer that may be misaligned for it.
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(out, bytes.data() + offset, sizeof(T));
  return true;
}

// Subtracting instead of adding keeps huge values from wrapping round. With 100 bytes, offset 90
// and size 20, 20 exceeds the remaining 10 and the range is refused.
bool InRange(const std::vector<char>& bytes, std::uint64_t offset, std::uint64_t size) {
  return offset <= bytes.size() && size <= bytes.size() - offset;
}

// The section named `wanted`; false with `why` when the file is not ELF or has none.
bool FindSection(const std::vector<char>& bytes, std::string_view wanted, std::string_view* out,
                 std::string* why) {
  Elf64_Ehdr header;
  if (!Extract(bytes, 0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
    return (*why = "not an ELF file", false);
  }
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
    return (*why = "not a 64-bit little-endian ELF file", false);
  }
  // Once the whole table is known to lie in the image, the Extract calls below cannot fail, so
  // their results are not tested.
  if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 ||
      header.e_shstrndx >= header.e_shnum ||
      !InRange(bytes, header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr))) {
    return (*why = "no readable section table", false);
  }
  Elf64_Shdr names;
  Extract(bytes, header.e_shoff + std::uint64_t{header.e_shstrndx} * sizeof(Elf64_Shdr), &names);
  if (!InRange(bytes, names.sh_offset, names.sh_size)) {
    return (*why = "section names lie outside the file", false);
  }
  const std::string_view name_table(bytes.data() + names.sh_offset, names.sh_size);
  for (std::uint16_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section;
    Extract(bytes, header.e_shoff + std::uint64_t{i} * sizeof(Elf64_Shdr), &section);
    // A section with a bad name offset is passed over, so it does not hide a good one further on.
    if (section.sh_name >= name_table.size()) continue;
    const std::string_view rest = name_table.substr(section.sh_name);
    const std::string_view name = rest.substr(0, rest.find('\0'));
    if (name != wanted) continue;
    // A NOBITS section occupies no bytes in the file, so its offset and size describe nothing that
    // could be read.
    if (section.sh_type == SHT_NOBITS || !InRange(bytes, section.sh_offset, section.sh_size)) {
      return (*why = "the type library section lies outside the file", false);
    }
    *out = std::string_view(bytes.data() + section.sh_offset, section.sh_size);
    return true;
  }
  return (*why = "no type library in the file", false);
}

}  // namespace

HResult LoadTypeLibrary(const std::string& path, TypeLibrary* out, std::string* error) {
  if (out == nullptr) return kNullPointer;
  try {
    // Must outlive the parsing, because `section` is a view into this buffer.
    std::vector<char> bytes;
    if (!ReadFile(path, &bytes)) {
      if (error != nullptr) *error = "cannot read the library file " + path;
      return kModuleNotFound;
    }
    std::string_view section;
    std::string why;
    if (!FindSection(bytes, kTypeLibrarySection, &section, &why)) {
      if (error != nullptr) *error = path + ": " + why;
      return kBadTypeLibrary;
    }
    const HResult hr = ParseTypeLibrary(section, out, &why);
    if (Failed(hr) && error != nullptr) *error = path + ": type library " + why;
    return hr;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
}

}  // namespace component
