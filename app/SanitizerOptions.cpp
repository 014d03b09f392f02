// Sanitizer builds of the executable: the GL driver (llvmpipe) keeps blocks allocated from its
// JIT-compiled code until exit, which the leak checker cannot name or suppress. Address and
// undefined-behaviour checks stay on.

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
