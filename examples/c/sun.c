/* A C host: creates nuvari1 through the component layer's C entry points and calls CalcJulian
 * and CalcSun through the raw function table, the object pointer first. Build and run it
 * against an installed nuvari (after registering the server):
 *
 *   cc -std=c11 -o sun examples/c/sun.c $(pkg-config --cflags --libs nuvari-c) && ./sun
 */
#include <nuvari/nuvari1_c.h>
#include <stdio.h>

/* Prints the failure of `what` with the thread's error information, and passes the code on. */
static component_hresult report(const char* what, component_hresult hr) {
  char why[512];
  component_take_error_description_utf8(NULL, why, sizeof why);
  printf("%s failed: code 0x%08X: %s\n", what, (unsigned)hr, why);
  return hr;
}

/* A text the layer handed over, as UTF-8 (cut to the buffer). */
static const char* utf8(component_text text, char* buffer, size_t size) {
  component_text_to_utf8(text, buffer, size);
  return buffer;
}

/* The texts CalcSun writes, in its parameter order; the caller frees them with free_sun. */
enum {
  TRUE_LONGITUDE,
  TRUE_RA,
  TRUE_DEC,
  APPARENT_LONGITUDE,
  APPARENT_RA,
  APPARENT_DEC,
  DIAMETER,
  SUNRISE,
  SUNSET,
  AZIMUTH_RISING,
  AZIMUTH_SETTING,
  MORNING_TWILIGHT,
  EVENING_TWILIGHT,
  SUN_TEXTS
};

static void free_sun(component_text* out) {
  int i;
  for (i = 0; i < SUN_TEXTS; ++i) {
    component_text_free(out[i]);
    out[i] = NULL;
  }
}

/* CalcSun at noon local time, 42.5 degrees north, 89.03 degrees west, zone 6 hours west. */
static component_hresult sun(nuvari1* object, const char* date_text, component_text* out,
                             double* distance) {
  component_text date = component_text_from_utf8(date_text);
  component_text time = component_text_from_utf8("12:00");
  component_text west = component_text_from_utf8("W");  /* the longitude is west positive */
  component_text clock = component_text_from_utf8("N"); /* not the system clock */
  component_text standard = component_text_from_utf8("S");
  double longitude = 89.03, zone = 6, latitude = 42.5;
  int16_t day_first = COMPONENT_FALSE16;
  component_dispatch* none = NULL;
  component_hresult hr = COMPONENT_E_OUTOFMEMORY;
  if (date != NULL && time != NULL && west != NULL && clock != NULL && standard != NULL) {
    hr = object->vtbl->CalcSun(object, &date, &time, &longitude, &zone, &latitude, &west, &clock,
                               &standard, &out[TRUE_LONGITUDE], distance, &out[TRUE_RA],
                               &out[TRUE_DEC], &out[APPARENT_LONGITUDE], &out[APPARENT_RA],
                               &out[APPARENT_DEC], &out[DIAMETER], &out[SUNRISE], &out[SUNSET],
                               &out[AZIMUTH_RISING], &out[AZIMUTH_SETTING], &out[MORNING_TWILIGHT],
                               &out[EVENING_TWILIGHT], &day_first, &none);
  }
  component_text_free(date);
  component_text_free(time);
  component_text_free(west);
  component_text_free(clock);
  component_text_free(standard);
  return hr;
}

static int run(nuvari1* object) {
  char a[64], b[64];
  double day = 23, day_number = 0, distance = 0;
  int16_t month = 12, year = 1997;
  component_text compute = component_text_from_utf8("Y");
  component_text texts[SUN_TEXTS] = {NULL};
  component_dispatch* none = NULL;
  component_hresult hr;

  hr = object->vtbl->CalcJulian(object, &day, &month, &year, &day_number, &compute, &none);
  component_text_free(compute);
  if (COMPONENT_FAILED(hr)) return report("CalcJulian", hr);
  printf("day number of 1997-12-23: %.1f\n", day_number);

  hr = sun(object, "12/23/1997", texts, &distance);
  if (COMPONENT_FAILED(hr)) {
    free_sun(texts);
    return report("CalcSun", hr);
  }
  printf("Sun: right ascension %s, declination %s, distance %.5f au\n",
         utf8(texts[APPARENT_RA], a, sizeof a), utf8(texts[APPARENT_DEC], b, sizeof b), distance);
  printf("sunrise:%s (azimuth%s)\n", utf8(texts[SUNRISE], a, sizeof a),
         utf8(texts[AZIMUTH_RISING], b, sizeof b));
  printf("sunset:%s (azimuth%s)\n", utf8(texts[SUNSET], a, sizeof a),
         utf8(texts[AZIMUTH_SETTING], b, sizeof b));
  free_sun(texts);

  /* A one-digit month does not read: the call fails and the error information says why. */
  hr = sun(object, "1/5/1997", texts, &distance);
  free_sun(texts);
  if (COMPONENT_SUCCEEDED(hr)) {
    printf("CalcSun accepted the date 1/5/1997\n");
    return 1;
  }
  report("CalcSun with the date 1/5/1997", hr);
  return 0;
}

int main(void) {
  const component_guid class_id = NUVARI1_CLASS_ID_INIT, iid = NUVARI1_IID_INIT;
  nuvari1* object = NULL;
  component_hresult hr = component_create_instance(&class_id, &iid, (void**)&object);
  int status;
  if (COMPONENT_FAILED(hr)) {
    report("creating nuvari1", hr);
    return 1;
  }
  status = run(object);
  object->vtbl->Release(object);
  component_free_unused_libraries();
  return status == 0 ? 0 : 1;
}
