#if defined(__SANITIZE_THREAD__)
// The server library parses Range headers with a regular expression built once and shared by its
// connection threads; the library is not instrumented, so the thread sanitizer misses that the
// building happened before the use. Only the test server runs that code.
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }
#endif
