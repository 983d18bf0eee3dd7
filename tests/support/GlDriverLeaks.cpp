// Linked only into the sanitizer build of the programs that draw with Mesa's
// software GL (the game, its GL tests): see sr_link_gl_leak_support. The
// shipped game never loads the driver before it opens a window.
//
// Mesa keeps some memory for the life of the process (shader compiler tables,
// LLVM state) and frees it nowhere we can reach, so the leak checker of the
// sanitizer build would report it at exit. These entries keep the report to
// our own code; Mesa's libraries stay loaded to the end so that the checker
// can still name them.

#include <dlfcn.h>

#include <initializer_list>

namespace {

struct KeepMesaLoaded {
  KeepMesaLoaded() {
    for (const char* library : {"libEGL_mesa.so.0", "libLLVM-15.so.1", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
      dlopen(library, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    }
  }
};
const KeepMesaLoaded keepMesaLoaded;

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa.so\n"
         "leak:swrast_dri.so\n"
         "leak:libLLVM\n"
         "leak:libglapi.so\n";
}

// The list of suppressions used is noise on every exit; a real leak still reports.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}

// The sanitizer runtime's dynamic-TLS interceptor can mistake a block that the
// driver's threads allocated for an old glibc header, and its leak tracer then
// crashes at exit after a passing run. Our code keeps nothing in dynamic TLS.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
