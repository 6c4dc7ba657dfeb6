// What differs between the Tcl 8.6 and 9.0 C APIs in the calls tk/ makes,
// given one name for both. Include in place of <tcl.h>.
#pragma once

#include <tcl.h>

// The length of a string or a list: int in 8.6 (Tcl_Size appeared in
// 8.6.14, with TCL_SIZE_MAX), ptrdiff_t in 9.0.
#ifndef TCL_SIZE_MAX
typedef int Tcl_Size;
#endif

namespace tk {

// The block a Tcl_FreeProc frees: char* in 8.6, void* in 9.0.
#if TCL_MAJOR_VERSION >= 9
using BlocTcl = void*;
#else
using BlocTcl = char*;
#endif

}  // namespace tk
