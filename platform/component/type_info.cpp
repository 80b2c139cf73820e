/*
 * Reads the text form of a type library into a TypeLibrary and serves such a description through a
 * reference-counted TypeInfo object. ParseTypeLibrary walks the lines in a fixed order of records,
 * hands member lines to ReadMember and stops at the first error. CreateTypeInfo copies a library
 * into a TypeInfoObject, which converts the names to UTF-16 once and does not change them
 * afterwards. Name lookup and calls are passed on, with the object's own description, to
 * DispatchGetIDsOfNames and DispatchInvoke.
 */
#include "platform/component/type_info.h"

#include <atomic>
#include <charconv>
#include <new>

#include "platform/component/text.h"

namespace component {
namespace {

// The words are views into the line, so they are valid only while the parsed text is. A carriage
// return counts as a blank, which lets files with CRLF line ends parse.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

bool IsIdentifier(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return !(name[0] >= '0' && name[0] <= '9');
}

// The number must fill the whole text and fit T: for a 16-bit T, "70000", "-1" and "12x" all fail.
// In base 16 a "0x" prefix is not accepted, so callers strip it first.
template <class T>
bool ReadUnsigned(std::string_view text, int base, T* value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, *value, base);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first dot, so "9.0" gives 9 and 0, while "9" and "1.2.3" are refused.
bool ReadVersion(std::string_view text, std::uint16_t* major, std::uint16_t* minor) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  return ReadUnsigned(text.substr(0, dot), 10, major) &&
         ReadUnsigned(text.substr(dot + 1), 10, minor);
}

bool ReadKind(std::string_view text, std::uint16_t* kind) {
  if (text == "method") {
    *kind = kInvokeMethod;
  } else if (text == "get") {
    *kind = kInvokePropertyGet;
  } else if (text == "put") {
    *kind = kInvokePropertyPut;
  } else {
    return false;
  }
  return true;
}

// Checks one member record: words are "member NAME KIND DISPID SLOT RESULT PARAM...".
bool ReadMember(const std::vector<std::string_view>& words, MemberDescription* m,
                std::string* why) {
  // Here and below the comma expression stores the reason and then yields false. This size check
  // also makes words[1] to words[5] and the later subtraction of 6 valid.
  if (words.size() < 6) return (*why = "a member needs name, kind, dispid, slot and result", false);
  m->name = std::string(words[1]);
  if (!IsIdentifier(words[1])) return (*why = "bad member name", false);
  if (!ReadKind(words[2], &m->kind)) return (*why = "unknown member kind", false);
  std::uint32_t dispid = 0;
  if (words[3].substr(0, 2) != "0x" || !ReadUnsigned(words[3].substr(2), 16, &dispid)) {
    return (*why = "bad dispatch identifier", false);
  }
  // The hexadecimal form covers all 32 bits, so negative identifiers are written as their bit
  // pattern: 0xFFFFFFFC becomes -4.
  m->dispid = static_cast<std::int32_t>(dispid);
  // Slots 7 to 4096 are accepted; the lower ones belong to the base interfaces.
  if (!ReadUnsigned(words[4], 10, &m->slot) || m->slot < kFirstInterfaceSlot || m->slot > 4096) {
    return (*why = "bad function-table slot", false);
  }
  // An empty result type is allowed and means that the member returns nothing; a parameter below
  // must have a real type.
  if (!VarTypeFromName(words[5], &m->result) || m->result == VarType::kError) {
    return (*why = "bad result type", false);
  }
  if (words.size() - 6 > kMaxParams) return (*why = "too many parameters", false);
  for (std::size_t i = 6; i < words.size(); ++i) {
    std::string_view word = words[i];
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos) return (*why = "a parameter needs name:type", false);
    ParamDescription p;
    p.name = std::string(word.substr(0, colon));
    std::string_view type = word.substr(colon + 1);
    // The trailing & must come off before the lookup, because VarTypeFromName is given the bare
    // type name.
    p.by_ref = !type.empty() && type.back() == '&';
    if (p.by_ref) type.remove_suffix(1);
    if (!IsIdentifier(p.name)) return (*why = "bad parameter name", false);
    if (!VarTypeFromName(type, &p.type) || p.type == VarType::kEmpty) {
      return (*why = "bad parameter type", false);
    }
    m->params.push_back(std::move(p));
  }
  // The passing mode is checked per kind once all parameters are read, so that a description which
  // breaks the calling convention is refused while loading and not met during a call.
  if (m->kind == kInvokePropertyPut) {
    if (m->params.size() != 1 || m->params[0].by_ref || m->result != VarType::kEmpty) {
      return (*why = "a property put takes one value by value and gives no result", false);
    }
  } else {
    for (const ParamDescription& p : m->params) {
      if (!p.by_ref) return (*why = "a method takes its parameters by reference", false);
    }
  }
  return true;
}

// Gives each syntax error the same result code; only the message tells them apart, and callers may
// pass a null error to do without it.
HResult Refuse(std::string* error, std::size_t line, const std::string& why) {
  if (error != nullptr) *error = "line " + std::to_string(line) + ": " + why;
  return kBadTypeLibrary;
}

}  // namespace

std::string_view MemberKindName(std::uint16_t kind) noexcept {
  switch (kind) {
    case kInvokeMethod:
      return "method";
    case kInvokePropertyGet:
      return "get";
    case kInvokePropertyPut:
      return "put";
    default:
      return "unknown";
  }
}

// The state `seen` names the last record accepted, and each state admits just the record that may
// follow: header, library, class, interface, then members until end. Fields are written into *out
// as lines are accepted, so a failure leaves it partly filled.
HResult ParseTypeLibrary(std::string_view text, TypeLibrary* out, std::string* error) {
  if (out == nullptr) return kNullPointer;
  try {
    *out = TypeLibrary();
    // Parsing ends at the first zero byte, so a terminator or padding after the text does no harm.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    enum class Seen { kNothing, kHeader, kLibrary, kClass, kInterface, kEnd } seen = Seen::kNothing;
    std::size_t line_number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
      // A last line without a line break runs to the end of the text; find then gives npos, and
      // the minimum turns it into the size.
      const std::size_t eol = std::min(text.find('\n', at), text.size());
      const std::string_view line = text.substr(at, eol - at);
      at = eol + 1;
      // Counted before blank lines are skipped, so that reported numbers match the lines of the
      // text.
      ++line_number;
      const std::vector<std::string_view> words = SplitWords(line);
      if (words.empty()) continue;
      if (seen == Seen::kEnd) return Refuse(error, line_number, "text after end");
      const std::string_view record = words[0];
      if (seen == Seen::kNothing) {
        if (words.size() != 2 || record != "component-typelib" || words[1] != "1") {
          return Refuse(error, line_number, "not a type library (expected component-typelib 1)");
        }
        seen = Seen::kHeader;
      } else if (seen == Seen::kHeader) {
        // With the wrong number of words, id stays empty, and the || chain below stops at !id
        // before it touches words[2] or words[3]. The class and interface branches rely on the
        // same order.
        const auto id = words.size() == 4 ? ParseGuid(words[1]) : std::nullopt;
        if (record != "library" || !id ||
            !ReadVersion(words[2], &out->major_version, &out->minor_version) ||
            !IsIdentifier(words[3])) {
          return Refuse(error, line_number, "expected: library {id} major.minor name");
        }
        out->id = *id;
        out->name = std::string(words[3]);
        seen = Seen::kLibrary;
      } else if (seen == Seen::kLibrary) {
        const auto id = words.size() == 3 ? ParseGuid(words[1]) : std::nullopt;
        if (record != "class" || !id || !IsIdentifier(words[2])) {
          return Refuse(error, line_number, "expected: class {id} name");
        }
        out->class_id = *id;
        out->class_name = std::string(words[2]);
        seen = Seen::kClass;
      } else if (seen == Seen::kClass) {
        const auto id = words.size() == 3 ? ParseGuid(words[1]) : std::nullopt;
        if (record != "interface" || !id || !IsIdentifier(words[2])) {
          return Refuse(error, line_number, "expected: interface {id} name");
        }
        out->interface_description.id = *id;
        out->interface_description.name = std::string(words[2]);
        seen = Seen::kInterface;
      } else if (record == "member") {
        MemberDescription m;
        std::string why;
        if (!ReadMember(words, &m, &why)) return Refuse(error, line_number, why);
        // Slots must be unique within the interface. Names and dispatch identifiers are not
        // compared, so a get and a put may share theirs.
        for (const MemberDescription& other : out->interface_description.members) {
          if (other.slot == m.slot) return Refuse(error, line_number, "slot used twice");
        }
        if (out->interface_description.members.size() >= 4096) {
          return Refuse(error, line_number, "too many members");
        }
        out->interface_description.members.push_back(std::move(m));
      } else if (record == "end" && words.size() == 1) {
        seen = Seen::kEnd;
      } else {
        // Also reached by a second header, library, class or interface record and by an end record
        // with extra words.
        return Refuse(error, line_number, "unknown record '" + std::string(record) + "'");
      }
    }
    if (seen != Seen::kEnd) return Refuse(error, line_number, "incomplete (no end record)");
    return kOk;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
}

namespace {

// An immutable description shared by reference count. The name pointers that GetTypeAttributes,
// GetMember and GetParam hand out point into this object's strings, so callers may use them only
// while they hold a reference.
class TypeInfoObject final : public TypeInfo {
 public:
  explicit TypeInfoObject(const TypeLibrary& library)
      : description_(library.interface_description),
        library_id_(library.id),
        major_(library.major_version),
        minor_(library.minor_version),
        interface_name_(Utf16FromUtf8(description_.name)),
        library_name_(Utf16FromUtf8(library.name)) {
    for (const MemberDescription& m : description_.members) {
      member_names_.push_back(Utf16FromUtf8(m.name));
      std::vector<std::u16string> params;
      for (const ParamDescription& p : m.params) params.push_back(Utf16FromUtf8(p.name));
      param_names_.push_back(std::move(params));
    }
  }

  HResult QueryInterface(const Guid& iid, void** out) noexcept override {
    if (out == nullptr) return kNullPointer;
    if (iid == Unknown::kIid || iid == TypeInfo::kIid) {
      // The returned pointer carries its own reference, which the caller must release.
      AddRef();
      *out = static_cast<TypeInfo*>(this);
      return kOk;
    }
    *out = nullptr;
    return kNoInterface;
  }
  std::uint32_t AddRef() noexcept override { return ++references_; }
  std::uint32_t Release() noexcept override {
    // The decrement's own result decides: when two threads release at once, just one sees 0, and
    // the member must not be read again after the delete.
    const std::uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HResult GetTypeAttributes(TypeAttributes* out) noexcept override {
    if (out == nullptr) return kNullPointer;
    out->interface_id = description_.id;
    out->library_id = library_id_;
    out->major_version = major_;
    out->minor_version = minor_;
    out->member_count = static_cast<std::uint32_t>(description_.members.size());
    out->interface_name = interface_name_.c_str();
    out->library_name = library_name_.c_str();
    return kOk;
  }

  // The index is the member's position in the description, neither its slot nor its dispatch
  // identifier.
  HResult GetMember(std::uint32_t index, MemberInfo* out) noexcept override {
    if (out == nullptr) return kNullPointer;
    if (index >= description_.members.size()) return kInvalidArgument;
    const MemberDescription& m = description_.members[index];
    out->name = member_names_[index].c_str();
    out->dispid = m.dispid;
    out->kind = m.kind;
    out->slot = m.slot;
    out->result = m.result;
    out->param_count = static_cast<std::uint16_t>(m.params.size());
    return kOk;
  }

  HResult GetParam(std::uint32_t member, std::uint32_t index, ParamInfo* out) noexcept override {
    if (out == nullptr) return kNullPointer;
    // The member index is tested first, since the second test already uses it to reach the
    // parameters.
    if (member >= description_.members.size() ||
        index >= description_.members[member].params.size()) {
      return kInvalidArgument;
    }
    const ParamDescription& p = description_.members[member].params[index];
    out->name = param_names_[member][index].c_str();
    out->type = p.type;
    out->by_ref = p.by_ref ? 1 : 0;
    return kOk;
  }

  HResult GetIDsOfNames(const char16_t* const* names, std::uint32_t count,
                        std::int32_t* ids) noexcept override {
    return DispatchGetIDsOfNames(description_, names, count, ids);
  }

  // The object holds no instance of the described class; the caller supplies the one to call.
  HResult Invoke(void* instance, std::int32_t member, std::uint16_t flags, DispatchParams* params,
                 Variant* result, ExceptionInfo* exception,
                 std::uint32_t* arg_error) noexcept override {
    return DispatchInvoke(description_, instance, member, flags, params, result, exception,
                          arg_error);
  }

 private:
  // Private, so that the object can be destroyed only through Release.
  ~TypeInfoObject() = default;

  // Starts at 1 for the creator, which is why CreateTypeInfo does not call AddRef.
  std::atomic<std::uint32_t> references_{1};
  // Must stay declared before interface_name_, which is initialized from it.
  InterfaceDescription description_;
  Guid library_id_;
  std::uint16_t major_;
  std::uint16_t minor_;
  std::u16string interface_name_;
  std::u16string library_name_;
  // Runs parallel to description_.members, as param_names_ does; GetMember and GetParam use one
  // index for both.
  std::vector<std::u16string> member_names_;
  std::vector<std::vector<std::u16string>> param_names_;
};

}  // namespace

HResult CreateTypeInfo(const TypeLibrary& library, TypeInfo** out) noexcept {
  if (out == nullptr) return kNullPointer;
  *out = nullptr;
  // Copying the description and converting the names can both run out of memory. The exception is
  // turned into a result here because the function is noexcept, and *out then stays null.
  try {
    *out = new TypeInfoObject(library);
    return kOk;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
}

}  // namespace component
