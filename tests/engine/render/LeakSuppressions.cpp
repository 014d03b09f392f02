// Sanitizer builds of the GL test programs: llvmpipe allocates from its JIT-compiled shader code,
// which the leak checker cannot name or suppress, and keeps those blocks until exit. Leak checking
// is off for these programs only; test_engine_ui runs the same engine code with it on.

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
