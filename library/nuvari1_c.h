/* nuvari for C hosts: the class nuvari1, its identities and the function table of its default
 * interface _nuvari1, entry by entry (the C++ declaration is <nuvari/nuvari1.h>).
 *
 *   #include <nuvari/nuvari1_c.h>
 *
 *   const component_guid class_id = NUVARI1_CLASS_ID_INIT, iid = NUVARI1_IID_INIT;
 *   nuvari1* object = NULL;
 *   if (COMPONENT_FAILED(component_create_instance(&class_id, &iid, (void**)&object))) {
 *     char why[512];
 *     component_take_error_description_utf8(NULL, why, sizeof why);
 *     ...
 *   }
 *   double degrees = 180.0, radians = 0.0;
 *   object->vtbl->CalcRadians(object, &degrees, &radians);
 *   object->vtbl->Release(object);
 *
 * Link with -lnuvari-component (pkg-config nuvari-c), and register the server first
 * (regcomponent <libdir>/nuvari/libnuvari.so.9).
 *
 * Every parameter is a pointer to the caller's variable (in and out) and the function result
 * comes last: a double for the numeric methods, an object pointer (always set to NULL) for the
 * others. Texts are the caller's component_text variables: a text the method writes replaces
 * (and frees) the old one and becomes the caller's to free with component_text_free. Booleans are
 * int16, true -1. A failing method returns a negative code and leaves the thread's error
 * information (component_take_error_info); outputs written before the failure stay written. */
#ifndef NUVARI_NUVARI1_C_H
#define NUVARI_NUVARI1_C_H

#include <stdint.h>

#include "platform/component/component_c.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A brace list, so it works only where a variable is initialised, as in the example at the top. To
   pass the identity to a function, name a const component_guid and give its address. The inner
   braces fill the trailing eight-byte array. The first three groups are integers, so their bytes
   in memory follow the host's byte order; written as text the value is
   8C2E50FC-2DB6-46E1-BE25-02434DF56893. */
#define NUVARI1_CLASS_ID_INIT                                                         \
  {                                                                                   \
    0x8C2E50FCu, 0x2DB6u, 0x46E1u, { 0xBE, 0x25, 0x02, 0x43, 0x4D, 0xF5, 0x68, 0x93 } \
  }
/* This identity stands for the exact layout of nuvari1_vtbl: a pointer obtained with it may be
   used as nuvari1*. Casting a pointer obtained for another interface would call whatever lies at
   the same positions of that interface's table. Hosts compiled against this order keep relying on
   it, so changing an entry's position or parameters breaks them while the identity stays the same. */
#define NUVARI1_IID_INIT                                                              \
  {                                                                                   \
    0x07E63C38u, 0x2954u, 0x466Eu, { 0xAA, 0xB8, 0x8B, 0x1A, 0xFA, 0x97, 0x88, 0xF6 } \
  }
/* Not interchangeable with the two identities above, although all three have the same type and the
   compiler accepts any of them: component_create_instance takes the class first and the interface
   second, never the library. */
#define NUVARI2_LIBRARY_ID_INIT                                                       \
  {                                                                                   \
    0xDA39549Bu, 0xB7A1u, 0x4EC0u, { 0xA7, 0x14, 0x88, 0xCF, 0x33, 0xEF, 0x5B, 0xC0 } \
  }
/* A narrow string, unlike the component_char16 names that GetIDsOfNames takes, so it needs
   converting before it goes to a call that expects 16-bit text. */
#define NUVARI1_PROG_ID "nuvari2.nuvari1"
/* Matches the .so.9 suffix of the server named in the registration command above. */
#define NUVARI2_MAJOR_VERSION 9
#define NUVARI2_MINOR_VERSION 0
/* One id serves both get_Pie and put_Pie (entries 7 and 8), so the id alone does not tell reading
   from writing; with Invoke that choice has to come from the flags argument. The value is below
   2^31 and therefore fits the int32_t member parameter unchanged. */
#define NUVARI1_DISPID_PIE 0x40030000
/* The offsets follow the table: an entry's id is this base plus its position less 9. Log10 at
   entry 30 gives 30 - 9 = 21, hence 0x60030015, and CalcRadians at entry 19 gives 10, hence
   0x6003000A. Pie's two entries stand before the methods and take no part in this count. */
#define NUVARI1_DISPID_FIRST_METHOD 0x60030000 /* CalcAltAzm; Log10 is +21 */

/* Declared ahead of its definition because the two types need each other: the table's functions
   take a nuvari1*, and the object in turn holds a pointer to the table. */
typedef struct nuvari1 nuvari1;

/* Entries 0-2 Unknown, 3-6 Dispatch, 7 get_Pie, 8 put_Pie, 9 CalcAltAzm .. 30 Log10. */
typedef struct nuvari1_vtbl {
  /* 0-2 */
  component_hresult (*QueryInterface)(nuvari1* self, const component_guid* iid, void** out);
  /* Gives a count, not a result code, so COMPONENT_FAILED must not be applied to it. Each further
     pointer a host keeps to the object needs one AddRef, balanced later by one Release. */
  uint32_t (*AddRef)(nuvari1* self);
  /* Balances the reference that creation or AddRef gave. After the last one the object may be
     gone, and even reading object->vtbl is then invalid, so drop the pointer at once. */
  uint32_t (*Release)(nuvari1* self);
  /* 3-6 */
  component_hresult (*GetTypeInfoCount)(nuvari1* self, uint32_t* count);
  /* Valid indexes lie below the number that GetTypeInfoCount writes; when that number is 0, no
     index is valid. */
  component_hresult (*GetTypeInfo)(nuvari1* self, uint32_t index, component_type_info** out);
  /* Both arrays belong to the caller, and ids needs room for count values. The ids are what Invoke
     takes as member. */
  component_hresult (*GetIDsOfNames)(nuvari1* self, const component_char16* const* names,
                                     uint32_t count, int32_t* ids);
  /* The late-bound way to the same members. Arguments travel in params and the value comes back in
     result, so the compiler cannot check their number or types as it does for a direct call
     through entries 7 to 30. */
  component_hresult (*Invoke)(nuvari1* self, int32_t member, uint16_t flags,
                              component_dispatch_params* params, component_variant* result,
                              component_exception_info* exception, uint32_t* arg_error);
  /* 7 */
  component_hresult (*get_Pie)(nuvari1* self, double* result);
  /* 8 */
  component_hresult (*put_Pie)(nuvari1* self, double value);
  /* 9 */
  component_hresult (*CalcAltAzm)(nuvari1* self, double* Platz, double* hah, double* ham,
                                  double* has, double* decd, double* decm, double* DecS,
                                  double* Alt, double* Azm, component_dispatch** result);
  /* 10 */
  component_hresult (*CalcASN)(nuvari1* self, double* w, double* result);
  /* 11 */
  component_hresult (*CalcACS)(nuvari1* self, double* w, double* result);
  /* 12 */
  component_hresult (*CalcCalendarDate)(nuvari1* self, double* DJD, int16_t* yr, int16_t* mn,
                                        double* dy, component_dispatch** result);
  /* 13 */
  component_hresult (*CalcHourAngle)(nuvari1* self, component_text* Pdate, component_text* Ptime,
                                     component_text* PSTD, component_text* PWE,
                                     component_text* userealtime, double* Lng, double* Ptz,
                                     double* RAhours, double* RAminutes, double* RAseconds,
                                     double* hah, double* ham, double* has,
                                     component_dispatch** result);
  /* 14 */
  component_hresult (*CalcLif)(nuvari1* self, double* w, double* result);
  /* 15 */
  component_hresult (*Chart)(nuvari1* self, double* h, double* MR, double* d, double* MD,
                             int16_t* s, int16_t* U, component_dispatch** result);
  /* 16 */
  component_hresult (*ConvertToGMT)(nuvari1* self, component_text* userealtime,
                                    component_text* Pdate, component_text* Ptime, double* Ptz,
                                    int16_t* edate, double* GMTHour, double* GMTMinute,
                                    double* GMTMONTH, double* GMTDay, double* GMTYEAR, int16_t* nd,
                                    int16_t* pd, component_dispatch** result);
  /* 17 */
  component_hresult (*Gtime)(nuvari1* self, double* tim, int16_t* yr, int16_t* mn, double* dy,
                             double* gtm, double* sw2, double* hs, double* ms, double* ss,
                             component_dispatch** result);
  /* 18 */
  component_hresult (*RiseSet)(nuvari1* self, double* Lng, component_text* PSTD,
                               component_text* Pdate, double* Platz, double* Ptz,
                               component_text* userealtime, double* RAhours, double* RAminutes,
                               double* RAseconds, double* DECdegrees, double* DECminutes,
                               double* DECseconds, float* err1, component_text* RiseTime,
                               component_text* setTime, component_dispatch** result);
  /* 19 */
  component_hresult (*CalcRadians)(nuvari1* self, double* x, double* result);
  /* 20 */
  component_hresult (*CalcITG)(nuvari1* self, double* w, double* Flag0, double* result);
  /* 21 */
  component_hresult (*CalcDegrees)(nuvari1* self, double* w, double* result);
  /* 22 */
  component_hresult (*CalcJulian)(nuvari1* self, double* Jday, int16_t* jmonth, int16_t* jyear,
                                  double* DJD, component_text* ClearFlag,
                                  component_dispatch** result);
  /* 23 */
  component_hresult (*ConvertFromDecimal)(nuvari1* self, double* x, double* xs, double* xm,
                                          double* xd, component_dispatch** result);
  /* 24 */
  component_hresult (*ConvertToDecimal)(nuvari1* self, double* xs, double* xm, double* xd,
                                        double* x, component_dispatch** result);
  /* 25 */
  component_hresult (*Precession)(nuvari1* self, component_text* Pyear, component_text* Pmonth,
                                  component_text* Pday, double* RAhours, double* RAminutes,
                                  double* RAseconds, double* DECdegrees, double* DECminutes,
                                  double* DECseconds, double* EPOCH, component_dispatch** result);
  /* 26 */
  component_hresult (*CalcSun)(nuvari1* self, component_text* Pdate, component_text* Ptime,
                               double* plonz, double* Ptz, double* Platz, component_text* PWE,
                               component_text* userealtime, component_text* PSTD,
                               component_text* TrueLongitude, double* TrueDistance,
                               component_text* TrueRa, component_text* TrueDec,
                               component_text* ApparentLongitude, component_text* ApparentRA,
                               component_text* ApparentDeclination, component_text* AngDiameter,
                               component_text* Sunrise, component_text* Sunset,
                               component_text* AzimuthRising, component_text* AzimuthSetting,
                               component_text* MorningTW, component_text* EveningTW, int16_t* edate,
                               component_dispatch** result);
  /* 27 */
  component_hresult (*CalcPlanets)(nuvari1* self, component_text* Pdate, component_text* Ptime,
                                   double* Lng, double* Ptz, double* Platz, component_text* PWE,
                                   component_text* planet, int16_t* IP, component_text* HLongitude,
                                   component_text* HLatitude, double* RadiusVector,
                                   component_text* GLongitude, component_text* GLatitude,
                                   double* DisEarth, component_text* Ra,
                                   component_text* Declination, double* AngularSize,
                                   double* Elongation, double* Phase, double* Magnitude,
                                   int16_t* edate, component_dispatch** result);
  /* 28 */
  component_hresult (*CalcMoon)(nuvari1* self, component_text* Pdate, component_text* Ptime,
                                double* Lng, double* Ptz, double* Platz, component_text* PWE,
                                component_text* Lmoon, component_text* Latmoon,
                                component_text* RaMoon, component_text* DecMoon,
                                double* Distancetomoon, component_text* AngDiam, double* Phase,
                                component_text* Moonrise, component_text* Moonset,
                                component_text* AzimuthofRise, component_text* AzimuthofSet,
                                component_text* Parallax, int16_t* edate,
                                component_dispatch** result);
  /* 29 */
  component_hresult (*Wipe)(nuvari1* self, component_dispatch** result);
  /* 30 */
  component_hresult (*Log10)(nuvari1* self, double* x, double* result);
} nuvari1_vtbl;

/* Shows just the start of an object, so sizeof(nuvari1) says nothing about the real size. Hold
   objects by pointer and never copy one: a method called with the address of a copy would get a
   self that is not the object the server made. */
struct nuvari1 {
  /* Must stay the first member, since the C++ object keeps its virtual table pointer at offset 0.
     Entry n lies n pointers into the table: with 8-byte pointers CalcRadians, entry 19, is at byte
     152, so an entry inserted earlier would shift every later call. C has no implicit this, which
     is why the object is named twice in object->vtbl->Release(object). */
  const nuvari1_vtbl* vtbl;
};

#ifdef __cplusplus
}
#endif

#endif /* NUVARI_NUVARI1_C_H */
