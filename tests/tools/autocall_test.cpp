/*
 * Feeds request lines to autocall and checks the JSON it answers, its exit status and its error
 * text. A table of single requests fixes the whole response for each kind of success and refusal,
 * while the longer tests send several lines in one run to see what carries over from one to the
 * next. RunAutocall hands back parsed responses; tests that need the raw output or a shell around
 * the process go through RunProgram. The tests on nuvari2.nuvari1 share the setup of a common
 * fixture, and the last two do without it because they check a lacking registration and the plain
 * options.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "platform/component/type_library.h"
#include "tests/support/component_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/row_name.h"

namespace {

using nlohmann::json;
using testing_support::RunAutocall;

class AutocallTest : public testing_support::Nuvari1Test {};

// One request and what its response must hold.
struct Exchange {
  // Identifies the row in gtest's output through PrintTo.
  const char* name;
  // A std::string and not a char pointer, because RawZeroByteAfterTheRequest has a zero byte in
  // the middle, where a C string would end.
  std::string request;
  std::string response;  // the whole expected response
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Exchange.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Exchange& row, std::ostream* out) { *out << row.name; }

// Only the parameter interface is added: TestWithParam would bring a second testing::Test base
// beside the one that comes through AutocallTest.
class AutocallExchangeTest : public AutocallTest, public ::testing::WithParamInterface<Exchange> {};

// Each row gets its own run with one request, so no row can depend on what another one assigned.
TEST_P(AutocallExchangeTest, AnswersWithTheResponse) {
  const Exchange& c = GetParam();
  const testing_support::AutocallRun run = RunAutocall({"nuvari2.nuvari1"}, {c.request});
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  ASSERT_EQ(run.responses.size(), 1u);
  // Both sides are parsed JSON, so key order and the line breaks inside a row's raw string do not
  // count. Numbers compare by value, which means 3 and 3.0 pass for each other here; a difference
  // in how a number is written needs a check on its text.
  EXPECT_EQ(run.responses[0], json::parse(c.response)) << run.responses[0].dump();
}

INSTANTIATE_TEST_SUITE_P(
    Requests, AutocallExchangeTest,
    ::testing::Values(
        Exchange{"PieIsRead", R"({"member":"Pie"})",
                 R"({"ok":true,"result":3.141592653589793,"args":{}})"},
        Exchange{"PutComesBeforeTheCall", R"({"member":"Pie","put":{"Pie":3}})",
                 R"({"ok":true,"result":3.0,"args":{}})"},
        Exchange{"NamesInAnyLetterCase", R"({"member":"calcitg","args":{"FLAG0":1,"W":-2.5}})",
                 R"({"ok":true,"result":-2.0,"args":{"w":-2.5,"Flag0":1.0}})"},
        Exchange{"WipeSucceeds", R"({"member":"Wipe"})", R"({"ok":true,"result":null,"args":{}})"},
        Exchange{"OutputsComeBack", R"({"member":"ConvertFromDecimal","args":{"x":-12.5}})",
                 R"({"ok":true,"result":null,"args":{"x":-12.5,"xs":0.0,"xm":30.0,"xd":-12.0}})"},
        Exchange{"NotANumberAsText", R"({"member":"Log10","args":{"x":-1}})",
                 R"({"ok":true,"result":"NaN","args":{"x":-1.0}})"},
        Exchange{"InfinityAsText", R"({"member":"Log10","args":{"x":0}})",
                 R"({"ok":true,"result":"-Infinity","args":{"x":0.0}})"},
        Exchange{"InfinityAsInput", R"({"member":"CalcRadians","args":{"x":"-Infinity"}})",
                 R"({"ok":true,"result":"-Infinity","args":{"x":"-Infinity"}})"},
        Exchange{"UnknownMember", R"({"member":"CalcStars"})",
                 R"({"ok":false,"error":{"code":-2147352570,"kind":"dispatch",
                     "description":"unknown member 'CalcStars'; `autocall --describe PROGID` lists the members"},"args":{}})"},
        Exchange{"UnknownParameter", R"({"member":"Log10","args":{"y":1}})",
                 R"({"ok":false,"error":{"code":-2147352570,"kind":"dispatch",
                     "description":"member 'Log10' has no parameter 'y'; `autocall --describe PROGID` lists its parameters"},"args":{"x":0.0}})"},
        Exchange{"WrongJsonType", R"({"member":"Log10","args":{"x":"ten"}})",
                 R"({"ok":false,"error":{"code":-2147352571,"kind":"dispatch",
                     "description":"argument 'x' must be a number, such as 1.5, or \"NaN\", \"Infinity\" or \"-Infinity\""},"args":{"x":0.0}})"},
        Exchange{"Int16NeedsAWholeNumber",
                 R"({"member":"CalcCalendarDate","args":{"DJD":1,"yr":1.5}})",
                 R"({"ok":false,"error":{"code":-2147352571,"kind":"dispatch",
                     "description":"argument 'yr' must be a whole number from -32768 to 32767"},
                     "args":{"DJD":1.0,"yr":0,"mn":0,"dy":0.0}})"},
        Exchange{"FlagNeedsTrueOrFalse", R"({"member":"ConvertToGMT","args":{"edate":"yes"}})",
                 R"j({"ok":false,"error":{"code":-2147352571,"kind":"dispatch",
                     "description":"argument 'edate' must be true, false or a whole number from -32768 to 32767 (true is -1)"},
                     "args":{"userealtime":"","Pdate":"","Ptime":"","Ptz":0.0,"edate":false,
                     "GMTHour":0.0,"GMTMinute":0.0,"GMTMONTH":0.0,"GMTDay":0.0,"GMTYEAR":0.0,
                     "nd":false,"pd":false}})j"},
        Exchange{"TextNeedsAString", R"({"member":"CalcJulian","args":{"ClearFlag":1}})",
                 R"({"ok":false,"error":{"code":-2147352571,"kind":"dispatch",
                     "description":"argument 'ClearFlag' must be a string in double quotes"},
                     "args":{"Jday":0.0,"jmonth":0,"jyear":0,"DJD":0.0,"ClearFlag":""}})"},
        Exchange{"MalformedLine", R"({"member": "Pie")",
                 R"({"ok":false,"error":{"code":-2147024809,"kind":"other",
                     "description":"the line is not valid JSON; each line holds one request, such as {\"member\": \"Pie\"}"},"args":{}})"},
        Exchange{"NotAnObject", R"(["Pie"])",
                 R"({"ok":false,"error":{"code":-2147024809,"kind":"other",
                     "description":"a request must be a JSON object with a \"member\" string, such as {\"member\": \"Pie\"}"},"args":{}})"},
        // A raw zero byte is no JSON text, and a zero character does not end a name: the
        // dispatcher reads names up to their terminator, so each would pass for its first part.
        // A request with such a name is refused before the member's parameters are made, so
        // that no parameter it never passed shows in the response as if cut from that name.
        Exchange{"RawZeroByteAfterTheRequest",
                 std::string(R"({"member":"CalcLif","args":{"w":2}})") + '\0' + "garbage",
                 R"({"ok":false,"error":{"code":-2147024809,"kind":"other",
                     "description":"the line is not valid JSON; each line holds one request, such as {\"member\": \"Pie\"}"},"args":{}})"},
        Exchange{"ZeroCharacterInTheMember", R"({"member":"CalcLif\u0000junk","args":{"w":2}})",
                 R"({"ok":false,"error":{"code":-2147352570,"kind":"dispatch",
                     "description":"unknown member 'CalcLif\u0000junk'; `autocall --describe PROGID` lists the members"},"args":{}})"},
        Exchange{"ZeroCharacterInAParameter", R"({"member":"CalcLif","args":{"w\u0000zzz":2}})",
                 R"({"ok":false,"error":{"code":-2147352570,"kind":"dispatch",
                     "description":"member 'CalcLif' has no parameter 'w\u0000zzz'; `autocall --describe PROGID` lists its parameters"},
                     "args":{}})"},
        Exchange{"ZeroCharacterInAParameterAfterAGoodOne",
                 R"({"member":"ConvertFromDecimal","args":{"x":-12.5,"x\u0000":1}})",
                 R"({"ok":false,"error":{"code":-2147352570,"kind":"dispatch",
                     "description":"member 'ConvertFromDecimal' has no parameter 'x\u0000'; `autocall --describe PROGID` lists its parameters"},
                     "args":{}})"},
        Exchange{"ZeroCharacterInAProperty", R"({"member":"Pie","put":{"Pie\u0000x":3}})",
                 R"({"ok":false,"error":{"code":-2147352570,"kind":"dispatch",
                     "description":"no property 'Pie\u0000x' to assign; \"put\" takes the properties that `autocall --describe PROGID` lists"},"args":{}})"},
        Exchange{"ZeroCharacterInAPropertyBesideACall",
                 R"({"member":"CalcLif","args":{"w":2},"put":{"Pie\u0000x":3}})",
                 R"({"ok":false,"error":{"code":-2147352570,"kind":"dispatch",
                     "description":"no property 'Pie\u0000x' to assign; \"put\" takes the properties that `autocall --describe PROGID` lists"},"args":{}})"}),
    testing_support::RowName());

TEST_F(AutocallTest, NegativeZeroIsWrittenAsSuch) {
  const auto run =
      RunAutocall({"nuvari2.nuvari1"}, {R"({"member":"CalcRadians","args":{"x":-0.0}})"});
  ASSERT_EQ(run.responses.size(), 1u);
  // Compares the text, since -0.0 == 0.0 holds for numbers and a lost sign would go unnoticed.
  EXPECT_EQ(run.responses[0]["result"].dump(), "-0.0");
}

// DJD is a valid number, so the request passes the argument checks and the failure comes from the
// call itself. That is why the kind is "overflow" and not the "dispatch" of the refused arguments
// in the table.
TEST_F(AutocallTest, FailureOfTheMethodHasItsKindAndTheOutputsWrittenBeforeIt) {
  const auto run =
      RunAutocall({"nuvari2.nuvari1"}, {R"({"member":"CalcCalendarDate","args":{"DJD":1e300}})"});
  ASSERT_EQ(run.responses.size(), 1u);
  const json& r = run.responses[0];
  EXPECT_EQ(r["ok"], false);
  EXPECT_EQ(r["error"]["kind"], "overflow");
  EXPECT_EQ(r["error"]["code"], -2146828282);
  // Only has to be there; its wording is left open, unlike the descriptions in the table.
  EXPECT_FALSE(r["error"]["description"].get<std::string>().empty());
  EXPECT_EQ(r["args"]["DJD"], 1e300);
}

TEST_F(AutocallTest, EachRequestGetsAFreshObjectAndBadLinesDoNotStopIt) {
  // Five lines give four responses: the assignment is 0, "not json" is 1, the blank line has none,
  // Nope is 2 and the last Pie is 3. Reading 3.14 there, after the first line set 3, shows that
  // the assignment did not outlive its request. The lower-case pie also shows that "put" matches
  // names in any letter case.
  const auto run =
      RunAutocall({"nuvari2.nuvari1"}, {R"({"member":"Pie","put":{"pie":3}})", "not json", "",
                                        R"({"member":"Nope"})", R"({"member":"Pie"})"});
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(run.responses.size(), 4u);  // the blank line gets no response
  EXPECT_EQ(run.responses[0]["result"], 3.0);
  EXPECT_EQ(run.responses[1]["ok"], false);
  EXPECT_EQ(run.responses[2]["ok"], false);
  EXPECT_EQ(run.responses[3]["result"], 3.141592653589793);
}

// Loads and unloads of the library without a call, then one with a call: the sanitizer build's
// leak check once stopped autocall at its exit after this sequence.
TEST_F(AutocallTest, ExitsCleanlyAfterRequestsRefusedBeforeTheCall) {
  // The first two are refused for different reasons: Pie has no parameter x, and "a" is not a
  // number. The third passes no x at all, which is allowed: x keeps its starting value of 0.0 and
  // the call is made.
  const auto run = RunAutocall({"nuvari2.nuvari1"}, {R"({"member":"Pie","args":{"x":1}})",
                                                     R"({"member":"Log10","args":{"x":"a"}})",
                                                     R"({"member":"Log10","args":{}})"});
  // A leak found at exit shows up here, as a non-zero status, even when all three responses are
  // right.
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  ASSERT_EQ(run.responses.size(), 3u);
  EXPECT_EQ(run.responses[2]["ok"], true);
}

// Lines up to 1 MiB are requests; a longer one is refused without being kept, blank or not, and
// the stream goes on.
TEST_F(AutocallTest, LinesLongerThanTheBoundAreRefusedAndTheStreamGoesOn) {
  // 1,048,576 bytes, the same number that the expected description spells out below and in
  // AHugeLineIsReadAwayInBoundedMemory. They have to change together.
  const std::size_t bound = std::size_t{1} << 20;
  // Spaces after a JSON value are allowed, so the line stays a valid request at any size from its
  // own 16 characters up. Only its length can then get it refused: the bound itself is answered,
  // one byte more is not.
  const auto padded = [](std::size_t size) {
    std::string line = R"({"member":"Pie"})";
    line.resize(size, ' ');
    return line;
  };
  // Too long through its content and not through trailing spaces.
  const std::string two_mib_argument =
      R"({"member":"CalcLif","args":{"w":2,"pad":")" + std::string(2 << 20, 'a') + "\"}}";
  const auto run = RunAutocall(
      {"nuvari2.nuvari1"}, {padded(bound), padded(bound + 1), two_mib_argument,
                            std::string(3 << 20, ' '), R"({"member":"CalcLif","args":{"w":2}})"});
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  const json too_long = json::parse(R"({"ok":false,"error":{"code":-2147024809,"kind":"other",
      "description":"the line is longer than 1048576 bytes; a request must fit on a shorter line"},"args":{}})");
  // The fourth of the five lines is the blank one, so the last request is answered at index 3.
  ASSERT_EQ(run.responses.size(), 4u);  // the blank line gets no response, however long
  EXPECT_EQ(run.responses[0]["result"], 3.141592653589793);
  EXPECT_EQ(run.responses[1], too_long);
  EXPECT_EQ(run.responses[2], too_long);
  EXPECT_EQ(run.responses[3]["result"], 2.0);
}

// An object with ninety thousand names in a line under the bound: reading it once took a time
// growing with the square of their number (23 s here, where it now takes 0.05 s). The bound is
// a guard against that return, far above the time on a slow machine, not a speed target.
TEST_F(AutocallTest, ObjectsWithManyNamesAreReadInTimeInProportion) {
  // Builds "k0":0,"k1":0 and so on, with a comma before each name but the first. All names differ,
  // so a reader that looks for duplicates has to compare each with those before it.
  std::string names;
  for (int i = 0; i < 90000; ++i) names += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":0";
  const std::string request = R"({"member":"CalcLif","args":{"w":2},"extra":{)" + names + "}}";
  // A longer line would be refused unparsed and the time would prove nothing. The names take
  // 978,889 bytes; 100,000 of them would take 1,088,889 and pass the bound.
  ASSERT_LT(request.size(), std::size_t{1} << 20);
  // A steady clock, so that a change of the system time during the run cannot distort the result.
  // The time covers the whole run and not the parsing alone.
  const auto start = std::chrono::steady_clock::now();
  const auto run = RunAutocall({"nuvari2.nuvari1"}, {request});
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(run.responses.size(), 1u);
  // Shows that the large object was read and passed over: an unknown name beside "member" and
  // "args" does not get the request refused.
  EXPECT_EQ(run.responses[0]["result"], 2.0);
  EXPECT_LT(took.count(), 15.0);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ itself; Clang is asked through __has_feature.
#define AUTOCALL_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The inner condition stands on its own line because a preprocessor without __has_feature could
// not parse the call, even behind a defined() check in the same condition.
#define AUTOCALL_TEST_ADDRESS_SANITIZER 1
#endif
#endif

// The rest of an over-long line is read away, not stored: a 200 MB line passes through autocall
// under a 100 MB limit on its address space, and the request after it is answered.
TEST_F(AutocallTest, AHugeLineIsReadAwayInBoundedMemory) {
#ifdef AUTOCALL_TEST_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
  // The first group writes a request whose pad is 200,000,000 letters, made from zero bytes by tr,
  // and then a short request. The limit, in units of 1,024 bytes, is set inside the second group,
  // so it binds autocall and not head or tr. With && autocall does not start if the limit cannot
  // be set, and exec puts it in the shell's place at the end of the pipeline, whose exit status is
  // therefore its own. $0 is the first argument after the script, the path of autocall.
  const std::string script =
      R"({ printf '{"member":"Pie","pad":"'; head -c 200000000 /dev/zero | tr '\0' a;)"
      R"(  printf '"}\n{"member":"Pie"}\n'; } | { ulimit -v 100000 && exec "$0" nuvari2.nuvari1; })";
  const testing_support::ProgramRun run =
      testing_support::RunProgram("/bin/bash", {"-c", script, testing_paths::AutocallFile()});
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  std::vector<json> responses;
  std::istringstream out(run.output);
  // RunProgram returns plain text, so the lines are split and parsed here. A line that is not JSON
  // throws, which gtest reports as a failure.
  for (std::string line; std::getline(out, line);) responses.push_back(json::parse(line));
  ASSERT_EQ(responses.size(), 2u) << run.output;
  EXPECT_EQ(responses[0]["error"]["description"],
            "the line is longer than 1048576 bytes; a request must fit on a shorter line");
  EXPECT_EQ(responses[1]["result"], 3.141592653589793);
}

TEST_F(AutocallTest, DescribeListsEveryMemberWithItsParametersInTableOrder) {
  const auto run = RunAutocall({"--describe", "nuvari2.nuvari1"}, {});
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  component::TypeLibrary library;
  // The expected list is loaded from the built library, so names and order are compared with its
  // own description and not with a copy kept in the test.
  ASSERT_EQ(component::LoadTypeLibrary(testing_paths::LibraryFile(), &library, nullptr),
            component::kOk);
  const auto& members = library.interface_description.members;
  // Both counts are asserted first, so the loop and the fixed indexes up to 23 below stay in
  // range. Adding or removing a member means changing both counts and perhaps those indexes.
  ASSERT_EQ(run.responses.size(), 24u);
  ASSERT_EQ(members.size(), 24u);
  for (std::size_t i = 0; i < members.size(); ++i) {
    const json& line = run.responses[i];
    EXPECT_EQ(line["member"], members[i].name);
    // Has to stop the test on a difference, since the inner loop indexes both lists by the same p.
    ASSERT_EQ(line["params"].size(), members[i].params.size()) << members[i].name;
    for (std::size_t p = 0; p < members[i].params.size(); ++p) {
      EXPECT_EQ(line["params"][p]["name"], members[i].params[p].name);
    }
  }
  // Reading and assigning are separate entries with kinds of their own, so a position here counts
  // entries and not distinct names.
  EXPECT_EQ(run.responses[0]["kind"], "get");
  EXPECT_EQ(run.responses[1]["kind"], "put");
  EXPECT_EQ(run.responses[23]["member"], "Log10");
  // Spot check deep in a long list: the twenty-third parameter of the twentieth entry.
  EXPECT_EQ(run.responses[19]["params"][22]["name"], "edate");
}

TEST(AutocallWithoutRegistrationTest, ExitsNonZeroSayingWhy) {
  // Has to live through both runs: the expected message names its two paths, and the second run
  // reads the store written through it.
  testing_support::PrivateRegistry registry;
  auto run = RunAutocall({"nuvari2.nuvari1"}, {R"({"member":"Pie"})"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("the programmatic identifier 'nuvari2.nuvari1' is not "
                                  "registered in " +
                                  registry.path() + " or " + registry.system_path() +
                                  "; register its library with `regcomponent FILE`"),
            std::string::npos)
      << run.error_output;
  // Now the store exists but cannot be understood. The status is still 1, so only the message,
  // which points at the line, tells this from a missing registration.
  registry.WriteStore("rubbish\n");
  run = RunAutocall({"nuvari2.nuvari1"}, {R"({"member":"Pie"})"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("line 1"), std::string::npos) << run.error_output;
}

}  // namespace

namespace {

// --help and --version answer on standard output without looking at any store.
TEST(AutocallOptionsTest, HelpAndVersionGoToStandardOutput) {
  const testing_support::ProgramRun help =
      testing_support::RunProgram(testing_paths::AutocallFile(), {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  // rfind with position 0 looks only at the start of the text, so this demands that the output
  // begins with the usage line.
  EXPECT_EQ(help.output.rfind("usage: autocall PROGID < requests\n", 0), 0u) << help.output;
  EXPECT_NE(help.output.find("--describe"), std::string::npos);
  EXPECT_TRUE(help.error_output.empty());
  const testing_support::ProgramRun version =
      testing_support::RunProgram(testing_paths::AutocallFile(), {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // NUVARI_PROJECT_VERSION has to be a string literal, because it is joined to its neighbours at
  // compile time.
  EXPECT_EQ(version.output, "autocall (nuvari) " NUVARI_PROJECT_VERSION "\n");
  const testing_support::ProgramRun wrong =
      testing_support::RunProgram(testing_paths::AutocallFile(), {"--nonsense"});
  // Wrong usage has a status of its own, apart from the 1 given when the identifier is not
  // registered, and leaves standard output empty.
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_TRUE(wrong.output.empty());
}

}  // namespace
