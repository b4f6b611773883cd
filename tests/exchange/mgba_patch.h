#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trelvan::test {

/// `patch` (IPS, UPS or BPS) applied to `source` by mGBA's patch loaders, into an output of
/// `outputSize` bytes that starts out filled with 0xA5, so that bytes the patch leaves unset
/// show. Nothing when mGBA does not take the patch or fails to apply it.
std::optional<std::string> ApplyWithMgba(std::string_view patch, std::string_view source,
                                         size_t outputSize);

/// The output size mGBA reads from the patch for `sourceSize` source bytes; nothing when it
/// does not take the patch.
std::optional<size_t> MgbaOutputSize(std::string_view patch, size_t sourceSize);

}  // namespace trelvan::test
