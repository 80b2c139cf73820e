/* The component layer for C hosts: codes, identifiers, texts, variants, the function tables of
 * Unknown, Dispatch and TypeInfo, and the layer's C entry points (object creation, the calling
 * thread's error information, texts). The layouts are those of the C++ types in this folder;
 * every function table entry takes the object pointer first. */
#ifndef NUVARI_COMPONENT_COMPONENT_C_H
#define NUVARI_COMPONENT_COMPONENT_C_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes: 0 is success, negative values are failures. */
typedef int32_t component_hresult;
#ifdef __cplusplus
#define COMPONENT_CODE(bits) static_cast<component_hresult>(static_cast<uint32_t>(bits))
#else
#define COMPONENT_CODE(bits) ((component_hresult)(uint32_t)(bits))
#endif
#define COMPONENT_SUCCEEDED(hr) ((hr) >= 0)
#define COMPONENT_FAILED(hr) ((hr) < 0)
#define COMPONENT_S_OK 0
#define COMPONENT_S_FALSE 1
#define COMPONENT_E_FAIL COMPONENT_CODE(0x80004005u)
#define COMPONENT_E_NOINTERFACE COMPONENT_CODE(0x80004002u)
#define COMPONENT_E_POINTER COMPONENT_CODE(0x80004003u)
#define COMPONENT_E_OUTOFMEMORY COMPONENT_CODE(0x8007000Eu)
#define COMPONENT_E_INVALIDARG COMPONENT_CODE(0x80070057u)
#define COMPONENT_E_CLASS_NOT_REGISTERED COMPONENT_CODE(0x80040154u)
#define COMPONENT_E_CLASS_NOT_AVAILABLE COMPONENT_CODE(0x80040111u)
#define COMPONENT_E_UNKNOWN_NAME COMPONENT_CODE(0x80020006u)
#define COMPONENT_E_MEMBER_NOT_FOUND COMPONENT_CODE(0x80020003u)
#define COMPONENT_E_BAD_PARAM_COUNT COMPONENT_CODE(0x8002000Eu)
#define COMPONENT_E_TYPE_MISMATCH COMPONENT_CODE(0x80020005u)
#define COMPONENT_E_PARAM_NOT_FOUND COMPONENT_CODE(0x80020004u)
#define COMPONENT_E_EXCEPTION COMPONENT_CODE(0x80020009u)
#define COMPONENT_E_OVERFLOW COMPONENT_CODE(0x8002000Au)
#define COMPONENT_E_ACCESS_DENIED COMPONENT_CODE(0x80070005u)
#define COMPONENT_E_STORE_CORRUPT COMPONENT_CODE(0x80040201u)
#define COMPONENT_E_STORE_IO COMPONENT_CODE(0x80040202u)
#define COMPONENT_E_MODULE_NOT_FOUND COMPONENT_CODE(0x8007007Eu)
#define COMPONENT_E_ENTRY_POINT_MISSING COMPONENT_CODE(0x8007007Fu)
#define COMPONENT_E_BAD_TYPE_LIBRARY COMPONENT_CODE(0x80040203u)
/* Run-time errors of a component's methods. */
#define COMPONENT_E_RUNTIME_INVALID_CALL COMPONENT_CODE(0x800A0005u)
#define COMPONENT_E_RUNTIME_OVERFLOW COMPONENT_CODE(0x800A0006u)
#define COMPONENT_E_RUNTIME_TYPE_MISMATCH COMPONENT_CODE(0x800A000Du)
#define COMPONENT_E_RUNTIME_FILE_NOT_FOUND COMPONENT_CODE(0x800A0035u)
#define COMPONENT_E_RUNTIME_INPUT_PAST_END COMPONENT_CODE(0x800A003Eu)

/* Identifiers: 16 bytes, text form {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}. */
typedef struct component_guid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
} component_guid;

#define COMPONENT_IID_UNKNOWN_INIT                                                    \
  {                                                                                   \
    0x5A1E0001u, 0x7C3Bu, 0x4E2Au, { 0x9D, 0x51, 0x0B, 0x7F, 0x3C, 0x9E, 0x2A, 0x10 } \
  }
#define COMPONENT_IID_DISPATCH_INIT                                                   \
  {                                                                                   \
    0x5A1E0003u, 0x7C3Bu, 0x4E2Au, { 0x9D, 0x51, 0x0B, 0x7F, 0x3C, 0x9E, 0x2A, 0x10 } \
  }
#define COMPONENT_IID_TYPEINFO_INIT                                                   \
  {                                                                                   \
    0x5A1E0004u, 0x7C3Bu, 0x4E2Au, { 0x9D, 0x51, 0x0B, 0x7F, 0x3C, 0x9E, 0x2A, 0x10 } \
  }

/* Truth values: true is -1, false 0; only -1 counts as true where a component reads one. */
typedef int16_t component_bool16;
#define COMPONENT_TRUE16 (-1)
#define COMPONENT_FALSE16 0

/* A text: a pointer to UTF-16 code units with the byte length in the four bytes just before the
 * first and a zero unit after the last; NULL is the empty text. Texts are allocated and freed
 * only by the layer: a text that a method writes into the caller's variable replaces (and frees)
 * the old one and becomes the caller's to free with component_text_free. */
typedef uint16_t component_char16;
typedef component_char16* component_text;

/* Variants. */
enum {
  COMPONENT_VT_EMPTY = 0,
  COMPONENT_VT_INT16 = 1,
  COMPONENT_VT_FLOAT = 2,
  COMPONENT_VT_DOUBLE = 3,
  COMPONENT_VT_BOOL = 4,
  COMPONENT_VT_TEXT = 5,
  COMPONENT_VT_OBJECT = 6,
  COMPONENT_VT_ERROR = 7
};

struct component_dispatch;

typedef struct component_variant {
  uint16_t type;   /* COMPONENT_VT_... */
  uint16_t by_ref; /* nonzero: value.ref points at the caller's variable of that type */
  union {
    int16_t int16;
    float float32;
    double float64;
    component_bool16 boolean;
    component_text text;
    struct component_dispatch* object;
    component_hresult error;
    void* ref;
  } value;
} component_variant;

/* Late-bound calls (Dispatch, entry 6). */
#define COMPONENT_INVOKE_METHOD 1
#define COMPONENT_INVOKE_PROPERTY_GET 2
#define COMPONENT_INVOKE_PROPERTY_PUT 4
#define COMPONENT_DISPID_UNKNOWN (-1)
#define COMPONENT_DISPID_PROPERTY_PUT (-3)

typedef struct component_dispatch_params {
  component_variant* args;
  const int32_t* named_ids;
  uint32_t arg_count;
  uint32_t named_count;
} component_dispatch_params;

typedef struct component_exception_info {
  component_hresult code;
  component_text source;      /* the caller's to free */
  component_text description; /* the caller's to free */
} component_exception_info;

/* Function tables. */
typedef struct component_unknown component_unknown;
typedef struct component_unknown_vtbl {
  component_hresult (*QueryInterface)(component_unknown* self, const component_guid* iid,
                                      void** out);
  uint32_t (*AddRef)(component_unknown* self);
  uint32_t (*Release)(component_unknown* self);
} component_unknown_vtbl;
struct component_unknown {
  const component_unknown_vtbl* vtbl;
};

typedef struct component_type_info component_type_info;
typedef struct component_dispatch component_dispatch;
typedef struct component_dispatch_vtbl {
  component_hresult (*QueryInterface)(component_dispatch* self, const component_guid* iid,
                                      void** out);
  uint32_t (*AddRef)(component_dispatch* self);
  uint32_t (*Release)(component_dispatch* self);
  component_hresult (*GetTypeInfoCount)(component_dispatch* self, uint32_t* count);
  component_hresult (*GetTypeInfo)(component_dispatch* self, uint32_t index,
                                   component_type_info** out);
  component_hresult (*GetIDsOfNames)(component_dispatch* self, const component_char16* const* names,
                                     uint32_t count, int32_t* ids);
  component_hresult (*Invoke)(component_dispatch* self, int32_t member, uint16_t flags,
                              component_dispatch_params* params, component_variant* result,
                              component_exception_info* exception, uint32_t* arg_error);
} component_dispatch_vtbl;
struct component_dispatch {
  const component_dispatch_vtbl* vtbl;
};

/* Type descriptions; the names live as long as the type information. */
typedef struct component_type_attributes {
  component_guid interface_id;
  component_guid library_id;
  uint16_t major_version;
  uint16_t minor_version;
  uint32_t member_count;
  const component_char16* interface_name;
  const component_char16* library_name;
} component_type_attributes;

typedef struct component_member_info {
  const component_char16* name;
  int32_t dispid;
  uint16_t kind;   /* COMPONENT_INVOKE_... */
  uint16_t slot;   /* the entry in the interface's function table */
  uint16_t result; /* COMPONENT_VT_... */
  uint16_t param_count;
} component_member_info;

typedef struct component_param_info {
  const component_char16* name;
  uint16_t type; /* COMPONENT_VT_... */
  uint16_t by_ref;
} component_param_info;

typedef struct component_type_info_vtbl {
  component_hresult (*QueryInterface)(component_type_info* self, const component_guid* iid,
                                      void** out);
  uint32_t (*AddRef)(component_type_info* self);
  uint32_t (*Release)(component_type_info* self);
  component_hresult (*GetTypeAttributes)(component_type_info* self, component_type_attributes* out);
  component_hresult (*GetMember)(component_type_info* self, uint32_t index,
                                 component_member_info* out);
  component_hresult (*GetParam)(component_type_info* self, uint32_t member, uint32_t index,
                                component_param_info* out);
  component_hresult (*GetIDsOfNames)(component_type_info* self,
                                     const component_char16* const* names, uint32_t count,
                                     int32_t* ids);
  component_hresult (*Invoke)(component_type_info* self, void* instance, int32_t member,
                              uint16_t flags, component_dispatch_params* params,
                              component_variant* result, component_exception_info* exception,
                              uint32_t* arg_error);
} component_type_info_vtbl;
struct component_type_info {
  const component_type_info_vtbl* vtbl;
};

/* Creates an object of a registered class and asks it for `iid`; on failure *out is NULL and the
 * thread's error information names the class and the file. */
component_hresult component_create_instance(const component_guid* class_id,
                                            const component_guid* iid, void** out);
/* The class registered under a programmatic identifier (UTF-8). */
component_hresult component_class_id_from_prog_id(const char* prog_id, component_guid* out);
/* Unloads the libraries whose objects have all gone. */
void component_free_unused_libraries(void);

/* Takes the calling thread's error information (it is then gone): COMPONENT_S_OK with the code
 * and texts (the caller's to free; either pointer may be NULL to drop that text), or
 * COMPONENT_S_FALSE when there is none (code 0, NULL texts). */
component_hresult component_take_error_info(component_hresult* code, component_text* source,
                                            component_text* description);
/* The same, with the description as UTF-8 in buffer (at most size bytes with the terminating
 * zero; cut at a character boundary when longer). Returns the description's full length in
 * bytes (without the zero), 0 when there is no error information. */
size_t component_take_error_description_utf8(component_hresult* code, char* buffer, size_t size);

/* A new text of `length` code units copied from `units` (NULL with length 0 gives an empty, not
 * a NULL, text); NULL when memory runs out. */
component_text component_text_alloc(const component_char16* units, uint32_t length);
/* A new text from UTF-8 (invalid sequences become U+FFFD); NULL when memory runs out. */
component_text component_text_from_utf8(const char* utf8);
/* Frees a text from the layer; NULL is allowed. */
void component_text_free(component_text text);
/* The number of code units; 0 for NULL. */
uint32_t component_text_length(const component_char16* text);
/* The text as UTF-8 in buffer, like component_take_error_description_utf8; returns the full
 * length in bytes. */
size_t component_text_to_utf8(const component_char16* text, char* buffer, size_t size);
/* Frees what a by-value variant owns and leaves it empty; a by-reference one is only reset. */
void component_variant_clear(component_variant* variant);
/* Frees the texts of an exception record and clears it. */
void component_exception_info_clear(component_exception_info* info);

#ifdef __cplusplus
}
#endif

#endif /* NUVARI_COMPONENT_COMPONENT_C_H */
