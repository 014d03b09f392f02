// The image and Ogg decoders compiled into the fuzz targets, so the fuzzer sees (and sanitizes) their
// code instead of the uninstrumented shared library.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_vorbis.h>
