#include "plugins/dynamic_library.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <utility>

namespace trelvan {

TDynamicLibrary::~TDynamicLibrary() {
  Close();
}

TDynamicLibrary::TDynamicLibrary(TDynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

TDynamicLibrary& TDynamicLibrary::operator=(TDynamicLibrary&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

std::optional<TDynamicLibrary> TDynamicLibrary::Open(const std::string& path, std::string* error) {
  // RTLD_NOW: a library with unresolved symbols fails here, not in the middle of a call.
  // RTLD_LOCAL: every plug-in exports the same names; each must keep its own.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // Read even when unwanted: it also clears the error state.
    const char* reason = dlerror();
    if (error) *error = reason ? reason : "the library could not be loaded";
    return std::nullopt;
  }
  return TDynamicLibrary(handle);
}

void* TDynamicLibrary::Symbol(const char* name) const {
  if (!handle_) return nullptr;
  void* address = dlsym(handle_, name);
  if (!address) return nullptr;
  // dlsym also searches the libraries this one depends on; only the library's own exports
  // count, so a plug-in cannot borrow a missing entry from a dependency.
  link_map* self = nullptr;
  Dl_info info{};
  if (dlinfo(handle_, RTLD_DI_LINKMAP, &self) != 0 || !self) return nullptr;
  if (dladdr(address, &info) == 0 || !info.dli_fname || !self->l_name) return nullptr;
  if (std::strcmp(info.dli_fname, self->l_name) != 0) return nullptr;
  return address;
}

void TDynamicLibrary::Close() {
  if (handle_) dlclose(std::exchange(handle_, nullptr));
}

}  // namespace trelvan
