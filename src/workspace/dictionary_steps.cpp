/*
 * A group's dictionary options are read as one value, compared, and swapped back as one undo step.
 * The caller reads DictSettingsOf before editing the group and passes that value to
 * DictSettingsStep afterwards. The step then keeps whichever set the group does not hold, so Do
 * and Undo run the same exchange.
 */
#include "workspace/dictionary_steps.h"

#include <utility>

namespace trelvan {
namespace {

void Apply(TGroup& group, const TDictSettings& settings) {
  group.grDictTable = settings.table;
  group.grDictFirstBytes = settings.firstBytes;
  group.grDictCodeOrigin = settings.codeOrigin;
  group.grDictMaxWordLen = settings.maxWordLen;
  group.grDictCodeSize = settings.codeSize;
  group.grDictBigEndian = settings.bigEndian;
}

class TDictSettingsStep final : public TEditCommand {
 public:
  TDictSettingsStep(std::u16string caption, TGroup& group, TDictSettings before)
      : caption_(std::move(caption)), group_(group), other_(std::move(before)) {}

  void Do() override { Swap(); }
  void Undo() override { Swap(); }
  std::u16string Caption() const override { return caption_; }
  size_t MemorySize() const override { return sizeof *this + other_.firstBytes.capacity(); }

 private:
  void Swap() {
    TDictSettings now = DictSettingsOf(group_);
    Apply(group_, other_);
    other_ = std::move(now);
  }

  std::u16string caption_;
  TGroup& group_;
  TDictSettings other_;
};

}  // namespace

TDictSettings DictSettingsOf(const TGroup& group) {
  // The values fill TDictSettings by position, so their order must follow the declaration of its
  // fields; a new option needs a place here and in Apply.
  return {group.grDictTable,      group.grDictFirstBytes, group.grDictCodeOrigin,
          group.grDictMaxWordLen, group.grDictCodeSize,   group.grDictBigEndian};
}

std::unique_ptr<TEditCommand> DictSettingsStep(std::u16string caption, TGroup& group,
                                               TDictSettings before) {
  // Equal options give no step, and TEditHistory::Record ignores the null.
  if (DictSettingsOf(group) == before) return nullptr;
  return std::make_unique<TDictSettingsStep>(std::move(caption), group, std::move(before));
}

}  // namespace trelvan
