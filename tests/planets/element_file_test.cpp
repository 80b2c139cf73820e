/*
 * Checks the reader of the planet element file from two sides: parsing text built in memory, and
 * reading real files that ElementFolder writes to a temporary folder. Most tests split the
 * delivered file into fields, change a field or the separators, join the pieces again and compare
 * the parsed table with the unedited file's table or with a worked number. Tests of bad files go
 * through ReadFailure, which needs a living ElementFolder that has already pointed the reader at
 * its fixture. That folder's destructor resets the reader's path, so the redirection ends with the
 * test. The last test leaves the path alone and checks where the reader looks by default.
 */
#include "library/planets/element_file.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "library/core/runtime_error.h"
#include "tests/planets/element_fixture.h"

namespace nuvari {
namespace {

using testing_planets::DeliveredFile;
using testing_planets::ElementFolder;
using testing_planets::ReadWhole;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The records of the delivered file, one string of 24 fields each.
std::vector<std::vector<std::string>> DeliveredFields() {
  // Splits at line ends and then at commas, without regard to quotes, so this works only while the
  // delivered names hold no comma. The tests index the result unchecked, from record 0 (Mercury)
  // to 7 (Pluto) and up to field 23.
  std::vector<std::vector<std::string>> records;
  const std::string text = ReadWhole(DeliveredFile());
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line end runs to the end of the text; `start` then lies past the size
    // and the loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
      const std::size_t comma = line.find(',', from);
      // When no comma is left, `npos` as the count makes substr take the rest of the line.
      std::string field = line.substr(from, comma == std::string::npos ? comma : comma - from);
      while (!field.empty() && field.front() == ' ') field.erase(0, 1);
      fields.push_back(field);
      // Leaving only after the push keeps the last field, so a line with 23 commas gives 24
      // fields.
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    records.push_back(fields);
  }
  return records;
}

// Joins records: fields by `field_separator`, records by `record_separator`.
std::string Layout(const std::vector<std::vector<std::string>>& records,
                   const std::string& field_separator, const std::string& record_separator) {
  std::string out;
  for (const auto& record : records) {
    // The field separator goes only between fields, but the record separator also follows the last
    // record, so a caller can append a tail straight after it.
    for (std::size_t f = 0; f < record.size(); ++f) {
      if (f > 0) out += field_separator;
      out += record[f];
    }
    out += record_separator;
  }
  return out;
}

// Compares with exact equality, not a tolerance: the same decimal text at the same T has to give
// identical doubles whatever the layout around it. Slot 0, which belongs to no planet, is compared
// too.
void ExpectSameTable(const ElementTable& a, const ElementTable& b) {
  for (std::size_t k = 0; k <= kPlanetCount; ++k) {
    const PlanetElements& x = a.planet[k];
    const PlanetElements& y = b.planet[k];
    EXPECT_EQ(x.L, y.L) << k;
    EXPECT_EQ(x.n, y.n) << k;
    EXPECT_EQ(x.perihelion, y.perihelion) << k;
    EXPECT_EQ(x.e, y.e) << k;
    EXPECT_EQ(x.inclination, y.inclination) << k;
    EXPECT_EQ(x.node, y.node) << k;
    EXPECT_EQ(x.a, y.a) << k;
    EXPECT_EQ(x.theta0, y.theta0) << k;
    EXPECT_EQ(x.v0, y.v0) << k;
  }
}

ElementTable ParseText(const std::string& text, double T) {
  return ParseElements(text, T, "fixture");
}

// The error of reading the element file that the seam names; a read that succeeds fails the test.
RuntimeError ReadFailure() {
  // The date passed to the read has no bearing on the result, since the failures tested come from
  // the file. An exception of another type is not caught here and fails the test through
  // GoogleTest.
  try {
    ReadElementTable(0.98);
  } catch (const RuntimeError& e) {
    return e;
  }
  // ADD_FAILURE records the failure but does not leave the function, so an error still has to be
  // returned. No test here expects kInvalidCall, so this value cannot pass for a wanted result.
  ADD_FAILURE() << "no failure";
  return RuntimeError(ErrorKind::kInvalidCall, "");
}

// At T = 0 every polynomial is its constant term and the revolutions add nothing, so the table
// holds the file's numbers unchanged.
TEST(ElementTable, DeliveredFileAtEpochHoldsTheConstantTerms) {
  struct Row {
    double L0, P0, E0, I0, N0, a, theta0, v0;
  };
  // clang-format off
  const Row expected[kPlanetCount + 1] = {
    {},
    { 178.179078,  75.899697, 0.20561421, 7.002881,  47.145944, 0.3870986,   6.728,   -0.42 },
    { 342.767053, 130.163833, 0.00682069, 3.393631,  75.779647, 0.7233316,  16.688,   -4.40 },
    { 293.737334, 334.218203, 0.09331290, 1.850333,  48.786442, 1.5236883,   9.364,   -1.52 },
    { 238.049257,  12.720972, 0.04833475, 1.308736,  99.443414, 5.202561,  197.146,   -9.40 },
    { 266.564377,  91.098214, 0.05589232, 2.492519, 112.790414, 9.554747,  166.197,   -8.88 },
    { 244.197470, 171.548692, 0.0463444,  0.772464,  73.477111, 19.21814,   70.476,   -7.19 },
    {  84.457994,  46.727364, 0.00899704, 1.779242, 130.681389, 30.10957,   68.285,   -6.87 },
    {  92.322616, 222.705052, 0.24874301, 17.144241, 108.955502, 39.48168677, 3.28,   -1.00 },
  };
  // clang-format on
  const ElementTable table = ParseText(ReadWhole(DeliveredFile()), 0.0);
  // The table is indexed by planet number from 1, which is why `expected` starts with an empty
  // row.
  for (std::size_t k = 1; k <= kPlanetCount; ++k) {
    SCOPED_TRACE(PlanetName(static_cast<int>(k)));
    const PlanetElements& p = table.planet[k];
    // Exact equality holds for the longitude because each L0 in the rows already lies between 0
    // and 360, so the reduction leaves it as it is.
    EXPECT_EQ(p.L, expected[k].L0);
    EXPECT_EQ(p.perihelion, expected[k].P0);
    EXPECT_EQ(p.e, expected[k].E0);
    EXPECT_EQ(p.inclination, expected[k].I0);
    EXPECT_EQ(p.node, expected[k].N0);
    EXPECT_EQ(p.a, expected[k].a);
    EXPECT_EQ(p.theta0, expected[k].theta0);
    EXPECT_EQ(p.v0, expected[k].v0);
    // L1 is in revolutions: the daily motion agrees with Kepler's third law for the mean
    // distance (0.9856 degrees a day at 1 AU) to the tables' 1.5%.
    EXPECT_NEAR(p.n, 0.98560912 / std::pow(p.a, 1.5), 0.015 * p.n);
  }
  // Slot 0 stands for no planet and has to stay zero after parsing.
  EXPECT_EQ(table.planet[0].L, 0.0);
  EXPECT_EQ(table.planet[0].a, 0.0);
}

// Jupiter on 2000 January 1.5 (T = 1): the whole revolutions drop out and the longitude is
// reduced into 0..360.
TEST(ElementTable, JupiterOneCenturyOn) {
  const ElementTable table = ParseText(ReadWhole(DeliveredFile()), 1.0);
  const PlanetElements& j = table.planet[4];
  // The sum before the last term is about 394.351576, so one turn comes off and about 34.351576 is
  // left. The revolution fraction is written to twelve decimals; its rounding, at most 5e-13 of a
  // turn or about 1.8e-10 degrees, fits in the 1e-9 tolerance.
  EXPECT_NEAR(j.L, 238.049257 + 0.434172183333 * 360 + 0.0003347 - 0.00000165 - 360, 1e-9);
  EXPECT_NEAR(j.perihelion, 12.720972 + 1.6099617 + 0.00105627 - 0.00000343, 1e-12);
  EXPECT_NEAR(j.e, 0.04833475 + 0.00016418 - 0.0000004676 - 0.0000000017, 1e-15);
  EXPECT_NEAR(j.node, 99.443414 + 1.0105300 + 0.00035222 - 0.00000851, 1e-12);
}

// A record with L0 = 0, L1 revolutions per century and nothing else: the revolution fraction
// adds 0..360 degrees, also before 1900.
struct RevolutionCase {
  // Becomes the last part of the test's name, so it must be unique in its list and hold only
  // letters, digits and underscores. The same holds for the other case structs.
  const char* name;
  double L1;
  double T;
  double L;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failing row would be printed as raw bytes.
void PrintTo(const RevolutionCase& row, std::ostream* out) { *out << row.name; }
class RevolutionFractionTest : public ::testing::TestWithParam<RevolutionCase> {};

TEST_P(RevolutionFractionTest, AddsTheFractionOfATurn) {
  const RevolutionCase& c = GetParam();
  auto records = DeliveredFields();
  // Fields 1 to 4 are L0 to L3. With the other three at zero, the longitude depends on L1 * T
  // alone; the rest of Mercury's record stays valid so that the file still parses.
  records[0][1] = "0";
  // to_string writes six decimals, which is exact for the values used: 2.25 becomes "2.250000".
  records[0][2] = std::to_string(c.L1);
  records[0][3] = "0";
  records[0][4] = "0";
  const ElementTable table = ParseText(Layout(records, ", ", "\n"), c.T);
  EXPECT_NEAR(table.planet[1].L, c.L, 1e-9);
}

// Before the epoch the fraction counts forward from the next lower whole turn: 2.25 * -1 is -2.25,
// which is 0.75 of a turn above -3, hence 270. Likewise 0.5 * -301 is -150.5, half a turn above
// -151, hence 180.
INSTANTIATE_TEST_SUITE_P(Dates, RevolutionFractionTest,
                         ::testing::Values(RevolutionCase{"Forward", 2.25, 1.0, 90.0},
                                           RevolutionCase{"BeforeEpoch", 2.25, -1.0, 270.0},
                                           RevolutionCase{"Whole", 2.0, 1.0, 0.0},
                                           RevolutionCase{"FarPast", 0.5, -301.0, 180.0}),
                         [](const auto& row) { return std::string(row.param.name); });

struct ReduceCase {
  const char* name;
  double in;
  double out;
};
void PrintTo(const ReduceCase& row, std::ostream* out) { *out << row.name; }
class ReduceMeanLongitudeTest : public ::testing::TestWithParam<ReduceCase> {};

TEST_P(ReduceMeanLongitudeTest, Reduces) {
  const ReduceCase& c = GetParam();
  const double got = ReduceMeanLongitude(c.in);
  // NaN compares unequal even to itself, so EXPECT_EQ could not confirm it.
  if (std::isnan(c.out)) {
    EXPECT_TRUE(std::isnan(got));
  } else {
    EXPECT_EQ(got, c.out);
  }
}

// The two ends of the range differ: 360 and 720 give 360, while -360 gives 0. Negative input gains
// whole turns until it is in range, so -1000.25 + 3 * 360 = 79.75. For -1e-20 the sum with 360
// rounds to 360 itself, so the upper end can also be reached from below zero.
INSTANTIATE_TEST_SUITE_P(Values, ReduceMeanLongitudeTest,
                         ::testing::Values(ReduceCase{"InRange", 123.25, 123.25},
                                           ReduceCase{"Exactly360Stays", 360, 360},
                                           ReduceCase{"Above", 725, 5},
                                           ReduceCase{"TwoTurnsStaysAtTurn", 720, 360},
                                           ReduceCase{"SlightlyNegative", -0.5, 359.5},
                                           ReduceCase{"MinusOneTurnIsZero", -360, 0},
                                           ReduceCase{"ManyTurnsBelow", -1000.25, 79.75},
                                           ReduceCase{"TinyNegativeRoundsToTurn", -1e-20, 360},
                                           ReduceCase{"HugeWholeTurnsStayAtTurn", 1e300, 360},
                                           ReduceCase{"Infinity", kInf, kInf},
                                           ReduceCase{"NaN", kNaN, kNaN}),
                         [](const auto& row) { return std::string(row.param.name); });

// Layouts of the same numbers: the reader reads fields, not lines.
struct LayoutCase {
  const char* name;
  const char* field_separator;
  const char* record_separator;
  // Text placed after the eighth record, which the reader must leave unread.
  const char* tail;
};
void PrintTo(const LayoutCase& row, std::ostream* out) { *out << row.name; }
class ElementLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ElementLayoutTest, GivesTheSameTable) {
  const LayoutCase& c = GetParam();
  const auto records = DeliveredFields();
  // A T other than zero makes the higher polynomial terms count; at zero a misread coefficient of
  // T would go unnoticed.
  const double T = 0.979;
  const ElementTable expected = ParseText(ReadWhole(DeliveredFile()), T);
  const std::string text = Layout(records, c.field_separator, c.record_separator) + c.tail;
  ExpectSameTable(ParseText(text, T), expected);
}

// A line end separates fields just as a comma does, so a record may spread over many lines. In
// CommaThenLineEnd the two together must count as one separator: an empty field between them would
// be refused as not a number. The tails hold text that would fail as a record, which shows that
// parsing stops after Pluto.
INSTANTIATE_TEST_SUITE_P(Layouts, ElementLayoutTest,
                         ::testing::Values(LayoutCase{"RecordPerLine", ", ", "\n", ""},
                                           LayoutCase{"FieldPerLine", "\n", "\n", ""},
                                           LayoutCase{"CarriageReturnLineFeed", "\r\n", "\r\n", ""},
                                           LayoutCase{"BlankLinesAndTabs", " ,\t", "\n\n  \n", ""},
                                           LayoutCase{"CommaThenLineEnd", ",\n", ",\n", ""},
                                           LayoutCase{"NoFinalLineEnd", ",", "\n", ""},
                                           LayoutCase{"ExtraLinesIgnored", ", ", "\n",
                                                      "\"Ceres\", junk, 1, 2\nmore junk,,,\n"},
                                           LayoutCase{"ExtraGarbageIgnored", ", ", "\n",
                                                      "\x01\x02 not numbers \xff"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ElementFields, QuotedNameMayHoldCommas) {
  auto records = DeliveredFields();
  // Inside quotes a comma belongs to the name. Without the quotes it would end the field and shift
  // the numbers after it by one place.
  records[0][0] = "\"Mer, cury, the first\"";
  // Blanks between the closing quote and the comma must not become part of a new field.
  records[7][0] = "\"Pluto\"  ";
  const ElementTable expected = ParseText(ReadWhole(DeliveredFile()), 0.5);
  ExpectSameTable(ParseText(Layout(records, ",", "\n"), 0.5), expected);
}

struct NumberFormCase {
  const char* name;
  const char* field;
  double value;
};
void PrintTo(const NumberFormCase& row, std::ostream* out) { *out << row.name; }
class ElementNumberFormTest : public ::testing::TestWithParam<NumberFormCase> {};

TEST_P(ElementNumberFormTest, ReadsTheNumber) {
  const NumberFormCase& c = GetParam();
  auto records = DeliveredFields();
  records[0][23] = c.field;  // Mercury's V0, stored unchanged
  // The match is exact, so the reader has to round to the same double as the compiler does for the
  // literal: "1.5E-3" must equal 0.0015.
  EXPECT_EQ(ParseText(Layout(records, ",", "\n"), 0).planet[1].v0, c.value);
}

INSTANTIATE_TEST_SUITE_P(Forms, ElementNumberFormTest,
                         ::testing::Values(NumberFormCase{"Plain", "-0.42", -0.42},
                                           NumberFormCase{"LeadingPlus", "+1.5", 1.5},
                                           NumberFormCase{"NoLeadingDigit", "-.5", -0.5},
                                           NumberFormCase{"TrailingPoint", "5.", 5.0},
                                           NumberFormCase{"Exponent", "1.5E-3", 0.0015},
                                           NumberFormCase{"Quoted", "\"2.25\"", 2.25},
                                           NumberFormCase{"BlanksAround", " \t 7 \t", 7.0}),
                         [](const auto& row) { return std::string(row.param.name); });

// Bad files: each fails with its own kind and a description that names the file, the record
// and the field.
struct BadFileCase {
  const char* name;
  int record;  // 1..8: replace a field of this record; 0: use `contents` as the whole file
  // Counted from 0 here but from 1 in the error text: record 3 with field 11 is reported as
  // "record 3 (Mars), field 12 (E2)".
  int field;   // 0..23
  const char* value;
  // Used only when `record` is 0; otherwise the edited delivered file replaces it.
  const char* contents;
  ErrorKind kind;
  const char* description;  // a regular expression the description must contain
};
void PrintTo(const BadFileCase& row, std::ostream* out) { *out << row.name; }
class BadElementFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadElementFileTest, FailsWithItsKind) {
  const BadFileCase& c = GetParam();
  std::string text = c.contents;
  if (c.record > 0) {
    auto records = DeliveredFields();
    records[static_cast<std::size_t>(c.record - 1)][static_cast<std::size_t>(c.field)] = c.value;
    text = Layout(records, ", ", "\n");
  }
  // Has to outlive the read below, because its destructor deletes the file and takes the reader
  // off it.
  ElementFolder folder;
  folder.UseContents(text);
  const RuntimeError e = ReadFailure();
  EXPECT_EQ(e.kind(), c.kind);
  // A search, not a full match, so a row may give just the part of the message it cares about.
  // Parentheses and question marks that are meant literally need escaping.
  EXPECT_TRUE(std::regex_search(std::string(e.what()), std::regex(c.description)))
      << std::string(e.what());
  // The path is looked up as plain text, since its characters could mean something else in a
  // regular expression.
  EXPECT_NE(std::string(e.what()).find(folder.folder() + "/Planet.dat"), std::string::npos)
      << std::string(e.what());
}

// Some rows fail away from the edited spot. An unterminated quote takes the rest of the file as
// the name, so L0 is what is missing; an unquoted "Mer,cury" leaves "cury" to be read as L0. An
// empty field between commas is a bad number, not a missing one. "1e999" is well formed but too
// large, so it is an overflow and not a type mismatch. Control characters show up as question
// marks in the message.
INSTANTIATE_TEST_SUITE_P(
    Files, BadElementFileTest,
    ::testing::Values(
        BadFileCase{"Empty", 0, 0, "", "", ErrorKind::kInputPastEnd,
                    "record 1 \\(Mercury\\), field 1 \\(name\\) is missing"},
        BadFileCase{"BlankLinesOnly", 0, 0, "", "\n\r\n  \n", ErrorKind::kInputPastEnd,
                    "record 1 \\(Mercury\\)"},
        BadFileCase{"UnterminatedQuote", 0, 0, "", "\"Mercury, 1, 2, 3\n", ErrorKind::kInputPastEnd,
                    "record 1 \\(Mercury\\), field 2 \\(L0\\)"},
        BadFileCase{"Word", 3, 11, "abc", "", ErrorKind::kTypeMismatch,
                    "record 3 \\(Mars\\), field 12 \\(E2\\) \"abc\" is not a number"},
        BadFileCase{"EmptyField", 5, 1, "", "", ErrorKind::kTypeMismatch,
                    "record 5 \\(Saturn\\), field 2 \\(L0\\) \"\" is not a number"},
        BadFileCase{"UnquotedNameWithComma", 1, 0, "Mer,cury", "", ErrorKind::kTypeMismatch,
                    "record 1 \\(Mercury\\), field 2 \\(L0\\) \"cury\""},
        BadFileCase{"TwoPoints", 8, 23, "1.5.2", "", ErrorKind::kTypeMismatch,
                    "record 8 \\(Pluto\\), field 24 \\(V0\\)"},
        BadFileCase{"NotANumberWord", 4, 9, "nan", "", ErrorKind::kTypeMismatch,
                    "field 10 \\(E0\\) \"nan\""},
        BadFileCase{"InfinityWord", 4, 21, "inf", "", ErrorKind::kTypeMismatch, "\\(a\\)"},
        BadFileCase{"Hexadecimal", 2, 2, "0x10", "", ErrorKind::kTypeMismatch, "\\(L1\\)"},
        BadFileCase{"ExponentWithoutDigits", 2, 3, "1e", "", ErrorKind::kTypeMismatch, "\\(L2\\)"},
        BadFileCase{"TwoNumbers", 6, 5, "1 2", "", ErrorKind::kTypeMismatch, "\\(P0\\)"},
        BadFileCase{"ControlCharacters", 7, 22, "\x01\x7f", "", ErrorKind::kTypeMismatch,
                    "\\(theta0\\) \"\\?\\?\""},
        BadFileCase{"BeyondDouble", 1, 4, "1e999", "", ErrorKind::kOverflow,
                    "record 1 \\(Mercury\\), field 5 \\(L3\\)"}),
    [](const auto& row) { return std::string(row.param.name); });

// A file that ends in each record in turn fails as input past end and names that record.
class TruncatedElementFileTest : public ::testing::TestWithParam<int> {};

TEST_P(TruncatedElementFileTest, NamesTheRecord) {
  const int record = GetParam();
  auto records = DeliveredFields();
  // Keeps the records up to the tested one, which becomes the last and is then cut to twice its
  // number of fields. Record 3 keeps 6 fields, so field 7 is the first one missing; record 8 keeps
  // 16 of 24, so the cut still falls inside it.
  records.resize(static_cast<std::size_t>(record));
  records.back().resize(static_cast<std::size_t>(record) * 2);  // cut inside the record
  ElementFolder folder;
  folder.UseContents(Layout(records, ", ", "\n"));
  const RuntimeError e = ReadFailure();
  EXPECT_EQ(e.kind(), ErrorKind::kInputPastEnd);
  const std::string where = "record " + std::to_string(record) + " (" + PlanetName(record) +
                            "), field " + std::to_string(record * 2 + 1);
  EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << std::string(e.what());
}

// Range leaves out its upper bound, so this runs for records 1 to 8.
INSTANTIATE_TEST_SUITE_P(Records, TruncatedElementFileTest, ::testing::Range(1, 9),
                         ::testing::PrintToStringParamName());

TEST(ElementFile, MissingFileIsFileNotFound) {
  ElementFolder folder;
  // Use only sets the path and writes nothing, so the file does not exist.
  folder.Use(folder.folder() + "/Planet.dat");
  const RuntimeError e = ReadFailure();
  EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound);
  EXPECT_NE(std::string(e.what()).find(folder.folder() + "/Planet.dat"), std::string::npos);
}

TEST(ElementFile, FolderInPlaceOfTheFileIsFileNotFound) {
  ElementFolder folder;
  const std::string path = folder.folder() + "/Planet.dat";
  // Linux lets a folder be opened for reading, so a successful open alone does not show that the
  // path is a file.
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  folder.Use(path);
  EXPECT_EQ(ReadFailure().kind(), ErrorKind::kFileNotFound);
}

// A file larger than the reader's stack buffer is read whole as well.
TEST(ElementFile, LargeFileWithLongTail) {
  ElementFolder folder;
  // The tail is no valid record, so the test also shows that text after the eighth record does no
  // harm in a large file.
  const std::string tail(200000, '#');
  folder.UseContents(ReadWhole(DeliveredFile()) + tail);
  ExpectSameTable(ReadElementTable(0.5), ParseText(ReadWhole(DeliveredFile()), 0.5));
  // Padding before the records moves them past the stack buffer too.
  folder.UseContents(std::string(30000, '\n') + ReadWhole(DeliveredFile()));
  // With the tail alone the records sit at the front, where a reader that kept just the first part
  // of the file would still find them. Here they start after 30000 line ends, which must be read
  // and skipped first.
  ExpectSameTable(ReadElementTable(0.5), ParseText(ReadWhole(DeliveredFile()), 0.5));
}

// Without the seam the reader looks beside the module that holds its code: in this test
// program, the program's own folder.
TEST(ElementFile, PathIsBesideTheModule) {
  char buffer[PATH_MAX + 16];
  // The returned length leaves out the terminating null, and 0 means failure. That is why a buffer
  // of exactly `length` bytes, tried at the end, is one byte short and must give 0.
  const std::size_t length = ElementFilePath(buffer, sizeof(buffer));
  ASSERT_GT(length, 0u);
  const std::string path(buffer, length);
  // "/Planet.dat" has 11 characters; a shorter path would make the subtraction below wrap round.
  ASSERT_GE(path.size(), 11u);
  EXPECT_EQ(path.substr(path.size() - 11), "/Planet.dat");
  char exe[PATH_MAX];
  // readlink adds no terminating null, so the string is built from the returned count.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  ASSERT_GT(n, 0);
  std::string exe_folder(exe, static_cast<std::size_t>(n));
  exe_folder.resize(exe_folder.rfind('/'));
  // The module's path may hold links or relative parts, while /proc/self/exe gives a resolved one,
  // so it is resolved before the comparison. Given a null buffer, realpath allocates the result,
  // which the caller must free.
  char* folder = realpath(path.substr(0, path.size() - 11).c_str(), nullptr);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(std::string(folder), exe_folder);
  free(folder);
  // A buffer too small for the path is refused, not overrun.
  EXPECT_EQ(ElementFilePath(buffer, length), 0u);
}

}  // namespace
}  // namespace nuvari
