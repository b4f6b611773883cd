#pragma once

#include <string>
#include <string_view>

#include "plugins/plugin_host.h"

namespace trelvan {

/// The raw bytes of a plug-in's "Description": UTF-8 after a UTF-8 byte-order mark (which is
/// dropped), otherwise text in the system ANSI code page.
std::u16string DecodePluginDescription(std::string_view bytes);

/// What the Plugins dialog shows for `dll`: the interface language's text whose key is the
/// plug-in's file name, else the plug-in's own description, else "No description.".
std::u16string PluginDescription(const TDLL& dll);

}  // namespace trelvan
