/*
 * Holds one table that describes every member of nuvari1 and can call it, so that tests can loop
 * over members without knowing their signatures. Each entry pairs a parameter list with a lambda
 * that asks a MemberArguments for variables by name and passes their addresses in function-table
 * order. The test supplies the MemberArguments, and so decides the starting values and reads the
 * results back. FindMemberCall picks an entry by name and kind, and PrintTo writes one for test
 * messages. The names and types in a list must agree with those its lambda asks for, which
 * CallVariables::UnlikeMember checks when a route test runs.
 */
#include "tests/support/member_calls.h"

namespace testing_support {
namespace {

using component::VarType;
using nuvari::_nuvari1;
using A = MemberArguments;

// These constants share their letters with the accessors of MemberArguments, so {"w", D} in a list
// goes with a.D("w") in the lambda.
constexpr VarType D = VarType::kDouble;
constexpr VarType F = VarType::kFloat;
constexpr VarType I = VarType::kInt16;
constexpr VarType B = VarType::kBool;
constexpr VarType T = VarType::kText;
constexpr std::uint16_t kMethod = component::kInvokeMethod;

}  // namespace

// The table is built on the first call and not changed afterwards, so pointers to its entries stay
// valid while tests run. The lambdas capture nothing, which lets them convert to the plain
// function pointer in MemberCall. Numeric results go through Result(), the others through
// Object(). The last lambda parameter matters to Pie's put alone.
const std::vector<MemberCall>& MemberCalls() {
  // clang-format off
  static const std::vector<MemberCall> members = {
    {"Pie", component::kInvokePropertyGet, {},
     [](_nuvari1& o, A& a, double) { return o.get_Pie(a.Result()); }},
    {"Pie", component::kInvokePropertyPut, {{"value", D}},
     [](_nuvari1& o, A&, double pie) { return o.put_Pie(pie); }},
    {"CalcAltAzm", kMethod,
     {{"Platz", D}, {"hah", D}, {"ham", D}, {"has", D}, {"decd", D}, {"decm", D}, {"DecS", D},
      {"Alt", D}, {"Azm", D}},
     [](_nuvari1& o, A& a, double) {
       // All nine variables are doubles, so two swapped names would still compile and would also
       // pass the check of names and types. The order here has to follow the interface.
       return o.CalcAltAzm(a.D("Platz"), a.D("hah"), a.D("ham"), a.D("has"), a.D("decd"),
                           a.D("decm"), a.D("DecS"), a.D("Alt"), a.D("Azm"), a.Object()); }},
    {"CalcASN", kMethod, {{"w", D}},
     [](_nuvari1& o, A& a, double) { return o.CalcASN(a.D("w"), a.Result()); }},
    {"CalcACS", kMethod, {{"w", D}},
     [](_nuvari1& o, A& a, double) { return o.CalcACS(a.D("w"), a.Result()); }},
    {"CalcCalendarDate", kMethod, {{"DJD", D}, {"yr", I}, {"mn", I}, {"dy", D}},
     [](_nuvari1& o, A& a, double) {
       // The year and month are int16 while both day values are doubles.
       return o.CalcCalendarDate(a.D("DJD"), a.I("yr"), a.I("mn"), a.D("dy"), a.Object()); }},
    {"CalcHourAngle", kMethod,
     {{"Pdate", T}, {"Ptime", T}, {"PSTD", T}, {"PWE", T}, {"userealtime", T}, {"Lng", D},
      {"Ptz", D}, {"RAhours", D}, {"RAminutes", D}, {"RAseconds", D}, {"hah", D}, {"ham", D},
      {"has", D}},
     [](_nuvari1& o, A& a, double) {
       // Five texts come first, then eight doubles. C++ may evaluate the accessor calls in any
       // order, so a MemberArguments must go by the name and not by the sequence of requests.
       return o.CalcHourAngle(a.T("Pdate"), a.T("Ptime"), a.T("PSTD"), a.T("PWE"),
                              a.T("userealtime"), a.D("Lng"), a.D("Ptz"), a.D("RAhours"),
                              a.D("RAminutes"), a.D("RAseconds"), a.D("hah"), a.D("ham"),
                              a.D("has"), a.Object()); }},
    {"CalcLif", kMethod, {{"w", D}},
     [](_nuvari1& o, A& a, double) { return o.CalcLif(a.D("w"), a.Result()); }},
    {"Chart", kMethod, {{"h", D}, {"MR", D}, {"d", D}, {"MD", D}, {"s", I}, {"U", I}},
     [](_nuvari1& o, A& a, double) {
       return o.Chart(a.D("h"), a.D("MR"), a.D("d"), a.D("MD"), a.I("s"), a.I("U"),
                      a.Object()); }},
    {"ConvertToGMT", kMethod,
     {{"userealtime", T}, {"Pdate", T}, {"Ptime", T}, {"Ptz", D}, {"edate", B}, {"GMTHour", D},
      {"GMTMinute", D}, {"GMTMONTH", D}, {"GMTDay", D}, {"GMTYEAR", D}, {"nd", B}, {"pd", B}},
     [](_nuvari1& o, A& a, double) {
       return o.ConvertToGMT(a.T("userealtime"), a.T("Pdate"), a.T("Ptime"), a.D("Ptz"),
                             a.B("edate"), a.D("GMTHour"), a.D("GMTMinute"), a.D("GMTMONTH"),
                             a.D("GMTDay"), a.D("GMTYEAR"), a.B("nd"), a.B("pd"), a.Object()); }},
    {"Gtime", kMethod,
     {{"tim", D}, {"yr", I}, {"mn", I}, {"dy", D}, {"gtm", D}, {"sw2", D}, {"hs", D}, {"ms", D},
      {"ss", D}},
     [](_nuvari1& o, A& a, double) {
       return o.Gtime(a.D("tim"), a.I("yr"), a.I("mn"), a.D("dy"), a.D("gtm"), a.D("sw2"),
                      a.D("hs"), a.D("ms"), a.D("ss"), a.Object()); }},
    {"RiseSet", kMethod,
     {{"Lng", D}, {"PSTD", T}, {"Pdate", T}, {"Platz", D}, {"Ptz", D}, {"userealtime", T},
      {"RAhours", D}, {"RAminutes", D}, {"RAseconds", D}, {"DECdegrees", D}, {"DECminutes", D},
      {"DECseconds", D}, {"err1", F}, {"RiseTime", T}, {"setTime", T}},
     [](_nuvari1& o, A& a, double) {
       // err1 is the only float in the table and thus the only use of F. The lookup in
       // CallVariables is case-sensitive, so RiseTime and setTime must keep their differing
       // capitals.
       return o.RiseSet(a.D("Lng"), a.T("PSTD"), a.T("Pdate"), a.D("Platz"), a.D("Ptz"),
                        a.T("userealtime"), a.D("RAhours"), a.D("RAminutes"), a.D("RAseconds"),
                        a.D("DECdegrees"), a.D("DECminutes"), a.D("DECseconds"), a.F("err1"),
                        a.T("RiseTime"), a.T("setTime"), a.Object()); }},
    {"CalcRadians", kMethod, {{"x", D}},
     [](_nuvari1& o, A& a, double) { return o.CalcRadians(a.D("x"), a.Result()); }},
    {"CalcITG", kMethod, {{"w", D}, {"Flag0", D}},
     [](_nuvari1& o, A& a, double) { return o.CalcITG(a.D("w"), a.D("Flag0"), a.Result()); }},
    {"CalcDegrees", kMethod, {{"w", D}},
     [](_nuvari1& o, A& a, double) { return o.CalcDegrees(a.D("w"), a.Result()); }},
    {"CalcJulian", kMethod,
     {{"Jday", D}, {"jmonth", I}, {"jyear", I}, {"DJD", D}, {"ClearFlag", T}},
     [](_nuvari1& o, A& a, double) {
       // ClearFlag is a text in spite of its name, so it goes through T and not B.
       return o.CalcJulian(a.D("Jday"), a.I("jmonth"), a.I("jyear"), a.D("DJD"),
                           a.T("ClearFlag"), a.Object()); }},
    {"ConvertFromDecimal", kMethod, {{"x", D}, {"xs", D}, {"xm", D}, {"xd", D}},
     [](_nuvari1& o, A& a, double) {
       return o.ConvertFromDecimal(a.D("x"), a.D("xs"), a.D("xm"), a.D("xd"), a.Object()); }},
    {"ConvertToDecimal", kMethod, {{"xs", D}, {"xm", D}, {"xd", D}, {"x", D}},
     [](_nuvari1& o, A& a, double) {
       // The decimal value x comes last here but first in ConvertFromDecimal; since all four are
       // doubles, the compiler would not notice a mix-up.
       return o.ConvertToDecimal(a.D("xs"), a.D("xm"), a.D("xd"), a.D("x"), a.Object()); }},
    {"Precession", kMethod,
     {{"Pyear", T}, {"Pmonth", T}, {"Pday", T}, {"RAhours", D}, {"RAminutes", D},
      {"RAseconds", D}, {"DECdegrees", D}, {"DECminutes", D}, {"DECseconds", D}, {"EPOCH", D}},
     [](_nuvari1& o, A& a, double) {
       // The date arrives as three separate texts, while EPOCH is a double.
       return o.Precession(a.T("Pyear"), a.T("Pmonth"), a.T("Pday"), a.D("RAhours"),
                           a.D("RAminutes"), a.D("RAseconds"), a.D("DECdegrees"),
                           a.D("DECminutes"), a.D("DECseconds"), a.D("EPOCH"), a.Object()); }},
    {"CalcSun", kMethod,
     {{"Pdate", T}, {"Ptime", T}, {"plonz", D}, {"Ptz", D}, {"Platz", D}, {"PWE", T},
      {"userealtime", T}, {"PSTD", T}, {"TrueLongitude", T}, {"TrueDistance", D}, {"TrueRa", T},
      {"TrueDec", T}, {"ApparentLongitude", T}, {"ApparentRA", T}, {"ApparentDeclination", T},
      {"AngDiameter", T}, {"Sunrise", T}, {"Sunset", T}, {"AzimuthRising", T},
      {"AzimuthSetting", T}, {"MorningTW", T}, {"EveningTW", T}, {"edate", B}},
     [](_nuvari1& o, A& a, double) {
       // This is the longest list, with 23 parameters. The longitude is called plonz here and Lng
       // elsewhere, and TrueDistance is the one double among the texts from TrueLongitude to
       // EveningTW.
       return o.CalcSun(a.T("Pdate"), a.T("Ptime"), a.D("plonz"), a.D("Ptz"), a.D("Platz"),
                        a.T("PWE"), a.T("userealtime"), a.T("PSTD"), a.T("TrueLongitude"),
                        a.D("TrueDistance"), a.T("TrueRa"), a.T("TrueDec"),
                        a.T("ApparentLongitude"), a.T("ApparentRA"), a.T("ApparentDeclination"),
                        a.T("AngDiameter"), a.T("Sunrise"), a.T("Sunset"), a.T("AzimuthRising"),
                        a.T("AzimuthSetting"), a.T("MorningTW"), a.T("EveningTW"), a.B("edate"),
                        a.Object()); }},
    {"CalcPlanets", kMethod,
     {{"Pdate", T}, {"Ptime", T}, {"Lng", D}, {"Ptz", D}, {"Platz", D}, {"PWE", T},
      {"planet", T}, {"IP", I}, {"HLongitude", T}, {"HLatitude", T}, {"RadiusVector", D},
      {"GLongitude", T}, {"GLatitude", T}, {"DisEarth", D}, {"Ra", T}, {"Declination", T},
      {"AngularSize", D}, {"Elongation", D}, {"Phase", D}, {"Magnitude", D}, {"edate", B}},
     [](_nuvari1& o, A& a, double) {
       // Unlike CalcSun, this method takes neither userealtime nor PSTD. IP is its only int16, and
       // edate again comes last.
       return o.CalcPlanets(a.T("Pdate"), a.T("Ptime"), a.D("Lng"), a.D("Ptz"), a.D("Platz"),
                            a.T("PWE"), a.T("planet"), a.I("IP"), a.T("HLongitude"),
                            a.T("HLatitude"), a.D("RadiusVector"), a.T("GLongitude"),
                            a.T("GLatitude"), a.D("DisEarth"), a.T("Ra"), a.T("Declination"),
                            a.D("AngularSize"), a.D("Elongation"), a.D("Phase"),
                            a.D("Magnitude"), a.B("edate"), a.Object()); }},
    {"CalcMoon", kMethod,
     {{"Pdate", T}, {"Ptime", T}, {"Lng", D}, {"Ptz", D}, {"Platz", D}, {"PWE", T}, {"Lmoon", T},
      {"Latmoon", T}, {"RaMoon", T}, {"DecMoon", T}, {"Distancetomoon", D}, {"AngDiam", T},
      {"Phase", D}, {"Moonrise", T}, {"Moonset", T}, {"AzimuthofRise", T}, {"AzimuthofSet", T},
      {"Parallax", T}, {"edate", B}},
     [](_nuvari1& o, A& a, double) {
       // Distancetomoon and Phase are doubles amid the texts that surround them.
       return o.CalcMoon(a.T("Pdate"), a.T("Ptime"), a.D("Lng"), a.D("Ptz"), a.D("Platz"),
                         a.T("PWE"), a.T("Lmoon"), a.T("Latmoon"), a.T("RaMoon"), a.T("DecMoon"),
                         a.D("Distancetomoon"), a.T("AngDiam"), a.D("Phase"), a.T("Moonrise"),
                         a.T("Moonset"), a.T("AzimuthofRise"), a.T("AzimuthofSet"),
                         a.T("Parallax"), a.B("edate"), a.Object()); }},
    {"Wipe", kMethod, {},
     [](_nuvari1& o, A& a, double) { return o.Wipe(a.Object()); }},
    {"Log10", kMethod, {{"x", D}},
     [](_nuvari1& o, A& a, double) { return o.Log10(a.D("x"), a.Result()); }},
  };
  // clang-format on
  return members;
}

// The kind is part of the key because Pie appears twice. With the default kind, "Pie" finds
// nothing, since its entries are a get and a put. Names must match exactly, including case.
const MemberCall* FindMemberCall(std::string_view name, std::uint16_t kind) {
  for (const MemberCall& m : MemberCalls()) {
    if (name == m.name && m.kind == kind) return &m;
  }
  // ThroughFunctionTable turns this null into a reported problem instead of calling through it.
  return nullptr;
}

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// MemberCall.
void PrintTo(const MemberCall& member, std::ostream* out) {
  *out << member.name
       << (member.kind == component::kInvokePropertyPut   ? " (put)"
           : member.kind == component::kInvokePropertyGet ? " (get)"
                                                          : "")
       << "(";
  // Starting out empty puts the comma only between parameters; a member without any prints as
  // "Wipe()".
  const char* separator = "";
  for (const MemberParam& p : member.params) {
    *out << separator << p.name << ": " << component::VarTypeName(p.type);
    separator = ", ";
  }
  *out << ")";
}

}  // namespace testing_support
