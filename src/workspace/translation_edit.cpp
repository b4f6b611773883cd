/*
 * Writes table codes as slash-and-hex text and keeps length variables in a pointer's parameter
 * bytes in step with an encoded translation. The line-break and terminator texts share one
 * formatter. The two string-size functions walk the same variable list and test the same flag bit,
 * so they agree on which variables count.
 */
#include "workspace/translation_edit.h"

namespace trelvan {
namespace {

constexpr int32_t kStringSizeFlag = 2;

std::u16string CodeEscapes(const std::string& codes) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string text;
  for (const char code : codes) {
    // A code such as FEh is negative where char is signed; unsigned, it splits into 15 and 14 and
    // gives "/FE".
    const auto byte = static_cast<unsigned char>(code);
    text += u'/';
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text;
}

}  // namespace

std::u16string LineBreakCodesText(const TTable& table, bool second) {
  const TTableItem* entry =
      second && table.tbBreakCount() > 1 ? table.tbBreaks.ItemAt(1) : table.tbBreaks.First();
  return entry ? CodeEscapes(entry->tiCodes) : std::u16string();
}

std::u16string ClearedTranslation(const TTable* destinationTable) {
  if (!destinationTable || destinationTable->tbEnds.Empty()) return {};
  return CodeEscapes(destinationTable->tbEnds.First()->tiCodes);
}

bool HasStringSizeVariable(const TPointerTable& list) {
  for (const TVariable& variable : list.ptVariables.items)
    if ((variable.vrFlags & kStringSizeFlag) != 0) return true;
  return false;
}

bool UpdateStringSizeVariables(const TPointerTable& list, TPointer& pointer,
                               int32_t encodedLength) {
  bool changed = false;
  bool jumped = false;
  int64_t position = 1;  // 1-based byte of pnParamData
  for (const TVariable& variable : list.ptVariables.items) {
    if (variable.vrBefore && !jumped) {
      // The first vrBefore variable moves the position once: with ptInterval 4 and vrBeforeBytes 2
      // it becomes 3, index 2, and later variables follow on from there.
      position = int64_t{list.ptInterval} - list.ptVariables.vrBeforeBytes + 1;
      jumped = true;
    }
    const int32_t width = VariableTypeSize(variable.vrType);
    if ((variable.vrFlags & kStringSizeFlag) != 0) {
      auto value = static_cast<uint32_t>(encodedLength);
      // Lowest byte first: 1234h in width 2 gives 34h, 12h. The shift sits in the loop header, so
      // a byte skipped by continue still uses up its eight bits.
      for (int32_t i = 0; i < width; ++i, value >>= 8) {
        const int64_t at = position - 1 + i;
        if (at < 0 || at >= static_cast<int64_t>(pointer.pnParamData.size())) continue;
        const char byte = static_cast<char>(value & 0xFF);
        if (pointer.pnParamData[static_cast<size_t>(at)] == byte) continue;
        pointer.pnParamData[static_cast<size_t>(at)] = byte;
        changed = true;
      }
    }
    position += width;
  }
  return changed;
}

}  // namespace trelvan
