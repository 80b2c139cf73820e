/*
 * Checks the two ways to a TypeLibrary: parsing its text form, and loading it from the section of
 * a library file that carries it. One good text is parsed and compared part by part, then damaged
 * in one place per row to see that the error names the right line. The file tests hand over paths
 * that are missing, are not regular files or hold no type library, and expect a code and a reason
 * naming the path. A last test reads a real library built with the program.
 */
#include "platform/component/type_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

constexpr char kGood[] = R"(component-typelib 1
library {6E0C0001-0000-4000-8000-000000000001} 2.5 lib
class {6E0C0002-0000-4000-8000-000000000001} cls
interface {6E0C0003-0000-4000-8000-000000000001} Face
member Value get 0x40000000 7 double
member Value put 0x40000000 8 empty value:double
member Go method 0x60000000 9 object a:text& b:int16& c:boolean&
end
)";

TEST(TypeLibraryTextTest, ReadsEveryPart) {
  component::TypeLibrary library;
  std::string why;
  ASSERT_EQ(component::ParseTypeLibrary(kGood, &library, &why), component::kOk) << why;
  EXPECT_EQ(library.name, "lib");
  EXPECT_EQ(library.major_version, 2);
  EXPECT_EQ(library.minor_version, 5);
  EXPECT_EQ(library.class_name, "cls");
  const component::InterfaceDescription& face = library.interface_description;
  EXPECT_EQ(face.name, "Face");
  ASSERT_EQ(face.members.size(), 3u);
  EXPECT_EQ(face.members[1].kind, component::kInvokePropertyPut);
  // A property put takes its value directly, while method parameters are by reference, as checked
  // for Go below.
  EXPECT_FALSE(face.members[1].params[0].by_ref);
  const component::MemberDescription& go = face.members[2];
  EXPECT_EQ(go.dispid, 0x60000000);
  EXPECT_EQ(go.slot, 9);
  EXPECT_EQ(go.result, component::VarType::kObject);
  ASSERT_EQ(go.params.size(), 3u);
  EXPECT_EQ(go.params[2].name, "c");
  EXPECT_EQ(go.params[2].type, component::VarType::kBool);
  EXPECT_TRUE(go.params[2].by_ref);
}

struct BadText {
  const char* name;
  std::string from;  // replaced in kGood
  std::string to;
  // The report has to begin with this, not merely contain it.
  const char* where;
};

void PrintTo(const BadText& row, std::ostream* out) { *out << row.name; }

class BadTypeLibraryTextTest : public ::testing::TestWithParam<BadText> {};

TEST_P(BadTypeLibraryTextTest, IsRefusedNamingTheLine) {
  const BadText& c = GetParam();
  std::string text = kGood;
  const std::size_t at = text.find(c.from);
  // Stops a row whose search text no longer occurs in kGood, which would otherwise test the wrong
  // thing or throw in replace.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, c.from.size(), c.to);
  component::TypeLibrary library;
  std::string why;
  EXPECT_EQ(component::ParseTypeLibrary(text, &library, &why), component::kBadTypeLibrary);
  // rfind with position 0 can match only at the start, so a result of 0 means that the report
  // begins with the expected line.
  EXPECT_EQ(why.rfind(c.where, 0), 0u) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadTypeLibraryTextTest,
    ::testing::Values(
        BadText{"NotATypeLibrary", "component-typelib 1", "hello", "line 1:"},
        BadText{"BadLibraryId", "{6E0C0001-0000-4000-8000-000000000001}", "{6E0C}", "line 2:"},
        BadText{"UnknownKind", "Go method", "Go call", "line 7:"},
        BadText{"SlotInsideDispatch", "0x60000000 9", "0x60000000 3", "line 7:"},
        BadText{"SlotTwice", "0x60000000 9", "0x60000000 8", "line 7:"},
        BadText{"UnknownType", "b:int16&", "b:int64&", "line 7:"},
        BadText{"MethodByValue", "b:int16&", "b:int16", "line 7:"},
        BadText{"PutByReference", "value:double", "value:double&", "line 6:"},
        BadText{"NoEnd", "end\n", "", "line 7:"},
        BadText{"TextAfterEnd", "end\n", "end\nmember X method 0x1 10 empty\n", "line 9:"}),
    testing_support::RowName());

struct BadFile {
  const char* name;
  // Either a real path or one of the words "garbage", "empty" and "named pipe", for which the test
  // makes a file and puts in its path.
  std::string path;
  component::HResult code;
  const char* reason;
};

void PrintTo(const BadFile& row, std::ostream* out) { *out << row.name; }

class BadLibraryFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadLibraryFileTest, GivesAClearError) {
  const BadFile& c = GetParam();
  std::string path = c.path;
  std::string folder;
  if (path == "garbage" || path == "empty") {
    folder = testing_support::MakeTemporaryFolder();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is loaded. The literal is split because the E after \x7f would be read as another
    // hex digit.
    std::ofstream(folder + "/" + path) << (path == "garbage" ? "\x7f"
                                                               "ELF\x02\x01" +
                                                                   std::string(200, 'x')
                                                             : "");
    path = folder + "/" + path;
  }
  if (path == "named pipe") {  // opening it would wait for a writer
    folder = testing_support::MakeTemporaryFolder();
    path = folder + "/libpipe.so";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  }
  component::TypeLibrary library;
  std::string why;
  EXPECT_EQ(component::LoadTypeLibrary(path, &library, &why), c.code);
  EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  // Compares with the path after substitution, so the report must name the file that was really
  // opened.
  EXPECT_NE(why.find(path), std::string::npos) << why;
  testing_support::RemoveTree(folder);
}

// Folders, pipes and devices get the same answer as a missing file: reading a pipe could block and
// /dev/zero never ends. Garbage begins with the ELF signature, so it passes the first check and
// fails only at the section table, unlike the empty file.
INSTANTIATE_TEST_SUITE_P(
    Files, BadLibraryFileTest,
    ::testing::Values(BadFile{"Missing", "/nonexistent/libnone.so", component::kModuleNotFound,
                              "cannot read"},
                      BadFile{"Folder", "/", component::kModuleNotFound, "cannot read"},
                      BadFile{"NamedPipe", "named pipe", component::kModuleNotFound, "cannot read"},
                      BadFile{"Device", "/dev/zero", component::kModuleNotFound, "cannot read"},
                      BadFile{"Empty", "empty", component::kBadTypeLibrary, "not an ELF file"},
                      BadFile{"Garbage", "garbage", component::kBadTypeLibrary, "section table"},
                      BadFile{"LibraryWithoutTypeLibrary", testing_paths::ComponentFile(),
                              component::kBadTypeLibrary, "no type library"}),
    testing_support::RowName());

TEST(TypeLibraryFileTest, ReadsTheComponentsOwnSectionWithoutLoadingIt) {
  component::TypeLibrary library;
  std::string why;
  ASSERT_EQ(component::LoadTypeLibrary(testing_paths::LibraryFile(), &library, &why),
            component::kOk)
      << why;
  EXPECT_EQ(library.name, "nuvari2");
  EXPECT_EQ(library.major_version, 9);
  EXPECT_EQ(library.minor_version, 0);
  // Tied to the real interface: adding or removing a member of the library changes this count.
  EXPECT_EQ(library.interface_description.members.size(), 24u);
}

}  // namespace
