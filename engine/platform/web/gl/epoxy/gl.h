// The browser build's GL header: WebGL2 is GL ES 3.0, the subset the renderer keeps to, so the
// renderer and UI include this in place of libepoxy's loader (there is nothing to load).
#pragma once

#include <GLES3/gl3.h>
