// The exports every standard plug-in shares: version, variables and giving memory back.
#include "plugin_kit.h"

using namespace trelvan::stdplugins;

// The host calls this before the other exports and refuses the library when the number differs
// from its own.
TRELVAN_PLUGIN_EXPORT uint32_t PluginAbiVersion(void) {
  return TRELVAN_PLUGIN_ABI_VERSION;
}

TRELVAN_PLUGIN_EXPORT void SetVariables(const uint8_t* ROM, int32_t Size,
                                        const TPluginTableItem* EndsRoot, int32_t MaxCodes,
                                        int32_t Align) {
  StoreVariables(ROM, Size, EndsRoot, MaxCodes, Align);
}

TRELVAN_PLUGIN_EXPORT void DisposeStrings(TTextStrings* TextStrings) {
  FreeList(TextStrings);
}

// The host also gives bytes back here when it refuses their length.
TRELVAN_PLUGIN_EXPORT void ReleaseBytes(const uint8_t* Bytes) {
  FreeBytes(Bytes);
}
