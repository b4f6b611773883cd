#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace trelvan {

/// A loaded shared library, released when the handle goes away. Move-only.
class TDynamicLibrary final {
 public:
  TDynamicLibrary() = default;
  ~TDynamicLibrary();
  TDynamicLibrary(const TDynamicLibrary&) = delete;
  TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;
  TDynamicLibrary(TDynamicLibrary&& other) noexcept;
  TDynamicLibrary& operator=(TDynamicLibrary&& other) noexcept;

  /// Loads the library at `path` (all symbols resolved now, kept private to it); nothing
  /// when it cannot be loaded, with the loader's reason in `error` when given.
  static std::optional<TDynamicLibrary> Open(const std::string& path, std::string* error = nullptr);

  /// The address of an export, nil when the library has none of that name.
  void* Symbol(const char* name) const;
  /// Releases the library now; the handle is then empty.
  void Close();

  bool IsOpen() const { return handle_ != nullptr; }
  uintptr_t NativeHandle() const { return reinterpret_cast<uintptr_t>(handle_); }

 private:
  explicit TDynamicLibrary(void* handle) : handle_(handle) {}
  void* handle_ = nullptr;
};

}  // namespace trelvan
