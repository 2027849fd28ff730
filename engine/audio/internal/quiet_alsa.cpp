#include "engine/audio/internal/quiet_alsa.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace velmora::detail {
namespace {

// libasound's error handler type, declared here so no ALSA header is needed.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void SetHandler(void* library, AlsaErrorHandler handler) {
#if defined(__linux__)
    if (library != nullptr) {
        if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) {
            set(handler);
        }
    }
#else
    (void)library;
    (void)handler;
#endif
}

}  // namespace

QuietAlsa::QuietAlsa() {
#if defined(__linux__)
    // The same copy SDL loads, held open so the handler stays set while SDL probes.
    library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
#endif
    SetHandler(library_, &DropAlsaMessage);
}

QuietAlsa::~QuietAlsa() {
#if defined(__linux__)
    if (library_ != nullptr) {
        SetHandler(library_, nullptr);  // back to libasound's default
        dlclose(library_);
    }
#endif
}

}  // namespace velmora::detail
