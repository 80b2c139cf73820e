/* A C11 host of nuvari1 through <nuvari/nuvari1_c.h>: checks the function table against the type
 * description, calls every member and reads a failure's description. Run with the server
 * registered (COMPONENT_REGISTRY); exits 0 when every check holds. */
#include <math.h>
#include <nuvari/nuvari1_c.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

/* Each CHECK that does not hold adds one here, and main turns the total into the exit status. */
static int failures = 0;

/* A condition that does not hold is printed and counted, but the run goes on, so one run reports
   everything; code that cannot continue has to return by itself. The do-while makes the macro a
   single statement, which needs its semicolon. */
#define CHECK(condition)                                                            \
  do {                                                                              \
    if (!(condition)) {                                                             \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                                   \
    }                                                                               \
  } while (0)

/* Accepts any success code; where the exact code matters, the result is compared by CHECK instead. */
#define CHECK_OK(call) CHECK(COMPONENT_SUCCEEDED(call))

/* The caller owns the text and frees it with component_text_free. */
static component_text text_of(const char* utf8) { return component_text_from_utf8(utf8); }

/* Compares a text with UTF-8, then frees it. */
static int text_is(component_text* text, const char* expected) {
  /* Must hold the longest expected text with its terminator; that is the error description in
     check_texts, 96 characters. */
  char buffer[128];
  const size_t length = component_text_to_utf8(*text, buffer, sizeof buffer);
  /* The length is compared as well because strcmp stops at the first zero byte and would accept a
     text that goes on after it. */
  const int same = length == strlen(expected) && strcmp(buffer, expected) == 0;
  if (!same) fprintf(stderr, "text \"%s\", expected \"%s\"\n", buffer, expected);
  /* The text is freed whether or not it matched. Setting the variable to NULL keeps a later
     free_all over the same array from freeing it twice. */
  component_text_free(*text);
  *text = NULL;
  return same;
}

/* Entries may be NULL already, because text_is cleared them or no call filled them. All are NULL
   afterwards, so the array can be passed to another call. */
static void free_all(component_text* texts, int count) {
  for (int i = 0; i < count; ++i) {
    component_text_free(texts[i]);
    texts[i] = NULL;
  }
}

/* A comparison of raw bytes, which relies on the structure having no padding. */
static int guid_is(const component_guid* a, const component_guid* b) {
  return memcmp(a, b, sizeof *a) == 0;
}

/* An ASCII name of a type description against a C string. */
static int name_is(const component_char16* name, const char* expected) {
  /* A shorter name ends the loop at its own terminator, which differs from the expected character,
     so nothing beyond it is read. The test after the loop rejects a longer name. Case counts here. */
  size_t i = 0;
  for (; expected[i] != '\0'; ++i) {
    /* Going through unsigned char keeps a negative char from being sign-extended into a different
       16-bit value. */
    if (name[i] != (component_char16)(unsigned char)expected[i]) return 0;
  }
  return name[i] == 0;
}

/* Turns a member's byte offset into its entry number: with 8-byte function pointers, Invoke at
   offset 48 is entry 6. */
#define SLOT(member) ((uint16_t)(offsetof(nuvari1_vtbl, member) / sizeof(void (*)(void))))

struct slot_of {
  const char* name;
  uint16_t kind;
  uint16_t slot;
};

/* Row i is compared with member i of the type description, so the rows must stay in the
   description's order. Pie takes two rows because its get and put are separate entries of the
   table. */
static void check_function_table(nuvari1* object) {
  static const struct slot_of members[] = {
      {"Pie", COMPONENT_INVOKE_PROPERTY_GET, SLOT(get_Pie)},
      {"Pie", COMPONENT_INVOKE_PROPERTY_PUT, SLOT(put_Pie)},
      {"CalcAltAzm", COMPONENT_INVOKE_METHOD, SLOT(CalcAltAzm)},
      {"CalcASN", COMPONENT_INVOKE_METHOD, SLOT(CalcASN)},
      {"CalcACS", COMPONENT_INVOKE_METHOD, SLOT(CalcACS)},
      {"CalcCalendarDate", COMPONENT_INVOKE_METHOD, SLOT(CalcCalendarDate)},
      {"CalcHourAngle", COMPONENT_INVOKE_METHOD, SLOT(CalcHourAngle)},
      {"CalcLif", COMPONENT_INVOKE_METHOD, SLOT(CalcLif)},
      {"Chart", COMPONENT_INVOKE_METHOD, SLOT(Chart)},
      {"ConvertToGMT", COMPONENT_INVOKE_METHOD, SLOT(ConvertToGMT)},
      {"Gtime", COMPONENT_INVOKE_METHOD, SLOT(Gtime)},
      {"RiseSet", COMPONENT_INVOKE_METHOD, SLOT(RiseSet)},
      {"CalcRadians", COMPONENT_INVOKE_METHOD, SLOT(CalcRadians)},
      {"CalcITG", COMPONENT_INVOKE_METHOD, SLOT(CalcITG)},
      {"CalcDegrees", COMPONENT_INVOKE_METHOD, SLOT(CalcDegrees)},
      {"CalcJulian", COMPONENT_INVOKE_METHOD, SLOT(CalcJulian)},
      {"ConvertFromDecimal", COMPONENT_INVOKE_METHOD, SLOT(ConvertFromDecimal)},
      {"ConvertToDecimal", COMPONENT_INVOKE_METHOD, SLOT(ConvertToDecimal)},
      {"Precession", COMPONENT_INVOKE_METHOD, SLOT(Precession)},
      {"CalcSun", COMPONENT_INVOKE_METHOD, SLOT(CalcSun)},
      {"CalcPlanets", COMPONENT_INVOKE_METHOD, SLOT(CalcPlanets)},
      {"CalcMoon", COMPONENT_INVOKE_METHOD, SLOT(CalcMoon)},
      {"Wipe", COMPONENT_INVOKE_METHOD, SLOT(Wipe)},
      {"Log10", COMPONENT_INVOKE_METHOD, SLOT(Log10)},
  };
  const size_t count = sizeof members / sizeof members[0];
  /* Entries 0 to 6 come before the interface's own members. The 24 rows above then take entries 7
     to 30, which makes 31 in all; the size check also notices an entry added after Log10. */
  CHECK(SLOT(QueryInterface) == 0 && SLOT(Invoke) == 6 && SLOT(Log10) == 30);
  CHECK(sizeof(nuvari1_vtbl) == 31 * sizeof(void (*)(void)));

  uint32_t infos = 0;
  CHECK_OK(object->vtbl->GetTypeInfoCount(object, &infos));
  CHECK(infos == 1);
  component_type_info* info = NULL;
  CHECK_OK(object->vtbl->GetTypeInfo(object, 0, &info));
  /* Everything below goes through info, so there is nothing more to compare without it. */
  if (info == NULL) return;
  component_type_attributes attributes;
  CHECK_OK(info->vtbl->GetTypeAttributes(info, &attributes));
  const component_guid iid = NUVARI1_IID_INIT, library = NUVARI2_LIBRARY_ID_INIT;
  CHECK(guid_is(&attributes.interface_id, &iid));
  CHECK(guid_is(&attributes.library_id, &library));
  CHECK(attributes.major_version == NUVARI2_MAJOR_VERSION);
  CHECK(attributes.minor_version == NUVARI2_MINOR_VERSION);
  CHECK(attributes.member_count == count);
  /* Bounded by both counts: if they differ, the check above reports it and neither list is read
     past its end. */
  for (uint32_t i = 0; i < attributes.member_count && i < count; ++i) {
    component_member_info member;
    CHECK_OK(info->vtbl->GetMember(info, i, &member));
    const int same = name_is(member.name, members[i].name) && member.kind == members[i].kind &&
                     member.slot == members[i].slot;
    if (!same)
      fprintf(stderr, "member %u is not %s at entry %u\n", i, members[i].name, members[i].slot);
    CHECK(same);
  }
  /* Gives back the reference that GetTypeInfo handed out. */
  info->vtbl->Release(info);
}

static void check_numbers(nuvari1* object) {
  double pie = 0;
  CHECK_OK(object->vtbl->get_Pie(object, &pie));
  /* Kept so that the object's own value can be put back after the 3.0; check_texts uses the same
     object later. */
  const double first_pie = pie;
  CHECK_OK(object->vtbl->put_Pie(object, 3.0));
  CHECK_OK(object->vtbl->get_Pie(object, &pie));
  CHECK(pie == 3.0);
  CHECK_OK(object->vtbl->put_Pie(object, first_pie)); /* the results below depend on it */

  double x = 180, result = 0;
  CHECK_OK(object->vtbl->CalcRadians(object, &x, &result));
  /* 180 degrees is Pie itself, which has ten decimals here. A literal with the full digits of pi
     would be a different double and would not match. */
  CHECK(result == 3.1415926536);
  x = 100;
  CHECK_OK(object->vtbl->Log10(object, &x, &result));
  CHECK(result == 2.0);
  x = 2;
  CHECK_OK(object->vtbl->CalcASN(object, &x, &result));
  /* An argument of 2 gives NaN with a success code, not a failure. NaN is unequal even to itself,
     hence isnan. */
  CHECK(isnan(result));
  x = 0.5;
  /* From here to CalcITG only the return codes are checked; each call overwrites result. */
  CHECK_OK(object->vtbl->CalcACS(object, &x, &result));
  CHECK_OK(object->vtbl->CalcLif(object, &x, &result));
  CHECK_OK(object->vtbl->CalcDegrees(object, &x, &result));
  double flag = 0;
  CHECK_OK(object->vtbl->CalcITG(object, &x, &flag, &result));

  /* Starts as a non-NULL pointer so that a call which leaves it untouched is noticed. The cast
     takes no reference, so none is lost when it is overwritten. */
  component_dispatch* none = (component_dispatch*)object; /* must come back NULL */
  double platz = 51.25, hah = 12, ham = 14, has = 22, decd = 33, decm = 0, decs = 0;
  double alt = 0, azm = 0;
  CHECK_OK(object->vtbl->CalcAltAzm(object, &platz, &hah, &ham, &has, &decd, &decm, &decs, &alt,
                                    &azm, &none));
  CHECK(none == NULL);

  double djd = 0, day = 29;
  int16_t month = 8, year = 1984;
  component_text clear = text_of("Y");
  CHECK_OK(object->vtbl->CalcJulian(object, &day, &month, &year, &djd, &clear, &none));
  /* Days since 1900 January 0.5, Julian day 2415020: 29 August 1984 at 0h is 2445941.5, and the
     difference is 30921.5. The half is there because Julian days begin at noon. */
  CHECK(djd == 30921.5);
  component_text_free(clear);
  int16_t yr = 0, mn = 0;
  double dy = 0;
  /* Takes the day number just computed back to the date it came from. The outputs start at 0, so
     they match only if the call writes them. */
  CHECK_OK(object->vtbl->CalcCalendarDate(object, &djd, &yr, &mn, &dy, &none));
  CHECK(yr == 1984 && mn == 8 && dy == 29);

  double h = 12, mr = 20, d = 33, md = 15;
  int16_t s = 0, u = 0;
  CHECK_OK(object->vtbl->Chart(object, &h, &mr, &d, &md, &s, &u, &none));
  double xs = 0, xm = 0, xd = 0;
  x = 23.778;
  CHECK_OK(object->vtbl->ConvertFromDecimal(object, &x, &xs, &xm, &xd, &none));
  /* Feeds the three parts from the call before back in and overwrites x with the result. */
  CHECK_OK(object->vtbl->ConvertToDecimal(object, &xs, &xm, &xd, &x, &none));
  double tim = 12, gtm = 0, sw2 = 0, hs = 0, ms = 0, ss = 0;
  dy = 23;
  yr = 1997;
  mn = 12;
  CHECK_OK(object->vtbl->Gtime(object, &tim, &yr, &mn, &dy, &gtm, &sw2, &hs, &ms, &ss, &none));
  CHECK_OK(object->vtbl->Wipe(object, &none));
  /* It was NULL after CalcAltAzm, so this shows that the last of the calls since then left no
     object in it. */
  CHECK(none == NULL);
}

/* Input texts are passed by address but stay the caller's: the same ones serve several calls and
   are freed once, before their variables take new texts. pwe and realtime live until the end. */
static void check_texts(nuvari1* object) {
  component_dispatch* none = NULL;
  component_text pdate = text_of("12/22/1997"), ptime = text_of("22:00"), pstd = text_of("D");
  component_text pwe = text_of("W"), realtime = text_of("N");
  double lng = 89, ptz = 5, rah = 12, ram = 15, ras = 0, hah = 0, ham = 0, has = 0;
  CHECK_OK(object->vtbl->CalcHourAngle(object, &pdate, &ptime, &pstd, &pwe, &realtime, &lng, &ptz,
                                       &rah, &ram, &ras, &hah, &ham, &has, &none));
  int16_t edate = 0, nd = 0, pd = 0;
  double gh = 0, gm = 0, gmo = 0, gd = 0, gy = 0;
  CHECK_OK(object->vtbl->ConvertToGMT(object, &realtime, &pdate, &ptime, &ptz, &edate, &gh, &gm,
                                      &gmo, &gd, &gy, &nd, &pd, &none));
  double platz = 39.8, decd = 14, decm = 14, decs = 0;
  float err1 = 0;
  /* Both start as NULL, so the check after the call shows that it supplied the texts, which this
     function then owns. */
  component_text rise = NULL, set = NULL;
  ram = 22;
  CHECK_OK(object->vtbl->RiseSet(object, &lng, &pstd, &pdate, &platz, &ptz, &realtime, &rah, &ram,
                                 &ras, &decd, &decm, &decs, &err1, &rise, &set, &none));
  CHECK(rise != NULL && set != NULL);
  component_text_free(rise);
  component_text_free(set);
  component_text py = text_of("2000"), pm = text_of("1"), pdy = text_of("2");
  double epoch = 1950;
  rah = 21;
  ram = 23;
  ras = 19.27;
  decd = -4;
  decm = 0;
  decs = 5;
  CHECK_OK(object->vtbl->Precession(object, &py, &pm, &pdy, &rah, &ram, &ras, &decd, &decm, &decs,
                                    &epoch, &none));
  component_text_free(py);
  component_text_free(pm);
  component_text_free(pdy);
  component_text_free(pdate);
  component_text_free(ptime);
  component_text_free(pstd);

  /* The Sun, a planet and the Moon, text for text as the C++ and late-bound hosts see them. */
  pdate = text_of("12/23/1997");
  ptime = text_of("12:15");
  pstd = text_of("S");
  double plonz = 89.03, platz2 = 42.41, tz = 6, distance = 0;
  /* Naming the first element sets the others to NULL too. The call fills t[0] to t[12]; the last
     entry stays NULL. */
  component_text t[14] = {NULL};
  CHECK_OK(object->vtbl->CalcSun(object, &pdate, &ptime, &plonz, &tz, &platz2, &pwe, &realtime,
                                 &pstd, &t[0], &distance, &t[1], &t[2], &t[3], &t[4], &t[5], &t[6],
                                 &t[7], &t[8], &t[9], &t[10], &t[11], &t[12], &edate, &none));
  /* The comparison is exact, so the result must be the double nearest to 0.9836; a distance with
     further decimals would not pass. */
  CHECK(distance == 0.9836);
  CHECK(text_is(&t[0], "271 57 56"));
  CHECK(text_is(&t[6], "32.5728"));
  CHECK(text_is(&t[7], " 7h 23m 22s"));
  /* The two escaped bytes are the degree sign in UTF-8. The space after them also ends the hex
     escape, which would otherwise take in any hex digits that followed. */
  CHECK(text_is(&t[10], " 238\xC2\xB0 20'"));
  free_all(t, 14);

  /* Set again before each call because inputs passed by address can change. CalcMoon, for one,
     turns 89.03 with "W" into -89.03, and another call with that value and "W" would compute a
     place in the east. */
  plonz = 89.03;
  platz2 = 42.41;
  tz = 6;
  component_text planet = text_of("JUP");
  int16_t ip = 4;
  double radius = 0, earth = 0, size = 0, elongation = 0, phase = 0, magnitude = 0;
  component_text p[8] = {NULL};
  CHECK_OK(object->vtbl->CalcPlanets(object, &pdate, &ptime, &plonz, &tz, &platz2, &pwe, &planet,
                                     &ip, &p[0], &p[1], &radius, &p[2], &p[3], &earth, &p[4], &p[5],
                                     &size, &elongation, &phase, &magnitude, &edate, &none));
  CHECK(radius == 5.02279 && earth == 5.61827 && magnitude == -2.105);
  CHECK(text_is(&p[4], "21h33m05s"));
  free_all(p, 8);
  component_text_free(planet);

  plonz = 89.03;
  platz2 = 42.41;
  tz = 6;
  double moon_distance = 0, moon_phase = 0;
  component_text m[10] = {NULL};
  CHECK_OK(object->vtbl->CalcMoon(object, &pdate, &ptime, &plonz, &tz, &platz2, &pwe, &m[0], &m[1],
                                  &m[2], &m[3], &moon_distance, &m[4], &moon_phase, &m[5], &m[6],
                                  &m[7], &m[8], &m[9], &edate, &none));
  /* The same figures as the demonstration call in lunar_ephemeris_test.cpp, so a change to the
     results has to be made in both places. */
  CHECK(moon_distance == 402190.0 && moon_phase == 32.977);
  CHECK(text_is(&m[2], "13h26m15s"));
  free_all(m, 10);

  /* A failure: its code, and its description once, in UTF-8 and in UTF-16. */
  component_text bad = text_of("zz");
  const component_hresult hr =
      object->vtbl->CalcSun(object, &bad, &ptime, &plonz, &tz, &platz2, &pwe, &realtime, &pstd,
                            &t[0], &distance, &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], &t[7],
                            &t[8], &t[9], &t[10], &t[11], &t[12], &edate, &none);
  CHECK(hr == COMPONENT_E_RUNTIME_TYPE_MISMATCH);
  component_hresult code = 0;
  /* Deliberately too small for the description: 15 characters, "dates are MM/DD", and the
     terminator fill it exactly. The returned length is still that of the whole text, 96. */
  char why[16];
  const size_t length = component_take_error_description_utf8(&code, why, sizeof why);
  CHECK(code == COMPONENT_E_RUNTIME_TYPE_MISMATCH);
  CHECK(length > sizeof why && strlen(why) == sizeof why - 1 &&
        strncmp(why, "dates are MM/DD", 15) == 0);
  /* Taking the description also clears it, so a second take finds no text and code 0. */
  CHECK(component_take_error_description_utf8(&code, why, sizeof why) == 0 && code == 0);
  /* The same failure once more, because the first description has been used up and the UTF-16 form
     is still to be read. */
  CHECK(COMPONENT_FAILED(object->vtbl->CalcSun(object, &bad, &ptime, &plonz, &tz, &platz2, &pwe,
                                               &realtime, &pstd, &t[0], &distance, &t[1], &t[2],
                                               &t[3], &t[4], &t[5], &t[6], &t[7], &t[8], &t[9],
                                               &t[10], &t[11], &t[12], &edate, &none)));
  component_text source = NULL, description = NULL;
  CHECK(component_take_error_info(&code, &source, &description) == COMPONENT_S_OK);
  CHECK(code == COMPONENT_E_RUNTIME_TYPE_MISMATCH);
  /* Bytes of UTF-8 and units of UTF-16 agree only because this message is plain ASCII. */
  CHECK(component_text_length(description) == length);
  CHECK(text_is(&description, "dates are MM/DD/YYYY such as 01/05/1997: the month field 'zz' of "
                              "Pdate does not read as a number"));
  CHECK(component_text_length(source) > 0);
  component_text_free(source);
  /* Compared with the exact code because S_FALSE also counts as success; here it means that
     nothing was left to take. */
  CHECK(component_take_error_info(&code, &source, &description) == COMPONENT_S_FALSE);
  free_all(t, 14);
  component_text_free(bad);
  component_text_free(pdate);
  component_text_free(ptime);
  component_text_free(pstd);
  component_text_free(pwe);
  component_text_free(realtime);
}

int main(void) {
  const component_guid class_id = NUVARI1_CLASS_ID_INIT, iid = NUVARI1_IID_INIT;
  component_guid by_name;
  /* Zeroed so that a lookup that writes nothing compares unequal instead of reading indeterminate
     bytes. */
  memset(&by_name, 0, sizeof by_name);
  CHECK_OK(component_class_id_from_prog_id(NUVARI1_PROG_ID, &by_name));
  CHECK(guid_is(&by_name, &class_id));

  nuvari1* object = NULL;
  /* Not a CHECK, because nothing further can run without an object; the description says why it
     could not be created. */
  if (COMPONENT_FAILED(component_create_instance(&class_id, &iid, (void**)&object))) {
    char why[512];
    component_take_error_description_utf8(NULL, why, sizeof why);
    fprintf(stderr, "cannot create nuvari1: %s\n", why);
    return 1;
  }
  component_dispatch* dispatch = NULL;
  const component_guid dispatch_iid = COMPONENT_IID_DISPATCH_INIT;
  CHECK_OK(object->vtbl->QueryInterface(object, &dispatch_iid, (void**)&dispatch));
  /* The interface's table begins with Dispatch's entries, so one pointer can serve as both. */
  CHECK(dispatch != NULL && (void*)dispatch == (void*)object);
  /* Returns the reference QueryInterface added. The count must be back at 1 here, or the next two
     checks would see 3 and 2 instead of 2 and 1. */
  if (dispatch != NULL) dispatch->vtbl->Release(dispatch);
  CHECK(object->vtbl->AddRef(object) == 2);
  CHECK(object->vtbl->Release(object) == 1);

  /* Late-bound, through Dispatch's entries of the same table. */
  const component_char16 pie[] = {'p', 'I', 'e', 0};
  const component_char16* names[] = {pie};
  int32_t dispid = 0;
  CHECK_OK(object->vtbl->GetIDsOfNames(object, names, 1, &dispid));
  CHECK(dispid == NUVARI1_DISPID_PIE);
  component_variant value;
  memset(&value, 0, sizeof value);
  component_dispatch_params no_args = {NULL, NULL, 0, 0};
  /* The get and the put of Pie are told apart by the kind passed here. */
  CHECK_OK(object->vtbl->Invoke(object, dispid, COMPONENT_INVOKE_PROPERTY_GET, &no_args, &value,
                                NULL, NULL));
  CHECK(value.type == COMPONENT_VT_DOUBLE);
  component_variant_clear(&value);

  check_function_table(object);
  check_numbers(object);
  check_texts(object);
  /* The last reference goes before unused libraries are freed; the object must not be touched
     after this. */
  object->vtbl->Release(object);
  component_free_unused_libraries();

  /* A class nobody registered: its code, and a description that names it. */
  const component_guid unknown = {0x12345678u, 0x1234u, 0x1234u, {1, 2, 3, 4, 5, 6, 7, 8}};
  /* Any non-NULL address will do, since it is never read through: the check below shows that a
     failed creation sets the pointer to NULL. */
  void* nothing = &failures;
  CHECK(component_create_instance(&unknown, &iid, &nothing) == COMPONENT_E_CLASS_NOT_REGISTERED);
  CHECK(nothing == NULL);
  char why[512];
  CHECK(component_take_error_description_utf8(NULL, why, sizeof why) > 0);
  /* The first two bytes of the final array form the fourth group, 0102, and the other six the last
     group. */
  CHECK(strstr(why, "{12345678-1234-1234-0102-030405060708}") != NULL);
  if (failures == 0) printf("nuvari1 from C: every check holds\n");
  return failures == 0 ? 0 : 1;
}
