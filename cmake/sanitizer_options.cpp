// The address sanitizer's default options of every program that loads libnuvari.so: the test
// programs, autocall and nuvari (the build links this file into each). They load the server
// library through the component layer and unload it again, so its thread-local blocks come and
// go with it. The leak checker keeps its own record of those blocks, and after some sequences of
// loads it reads a stale one at the program's exit and stops with a fatal error of its own. That
// record serves only to find heap blocks referenced from such storage, and ours holds none, so
// these programs turn it off. Without the address sanitizer this file compiles to nothing.
#if defined(__SANITIZE_ADDRESS__)
#define NUVARI_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUVARI_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef NUVARI_ADDRESS_SANITIZER
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif
