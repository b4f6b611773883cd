#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/group.h"
#include "workspace/edit_command.h"

namespace trelvan {

/// The dictionary options of a group.
struct TDictSettings {
  TTable* table = nullptr;
  std::string firstBytes;
  int32_t codeOrigin = 0;
  int32_t maxWordLen = 2;
  uint8_t codeSize = 1;
  bool bigEndian = false;
  bool operator==(const TDictSettings&) const = default;
};

TDictSettings DictSettingsOf(const TGroup& group);

/// The step for options written into `group` that were `before`; nil when nothing changed.
std::unique_ptr<TEditCommand> DictSettingsStep(std::u16string caption, TGroup& group,
                                               TDictSettings before);

}  // namespace trelvan
