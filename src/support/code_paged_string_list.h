#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/wide_string_list.h"

namespace trelvan {

/// A wide string list that loads and saves in a given code page, reading and writing a
/// byte-order mark or a "cp" header line as its flags allow.
class TCodePagedStringList : public TWideStringList {
 public:
  /// Code page = the system ANSI code page.
  TCodePagedStringList();
  explicit TCodePagedStringList(uint32_t codePage);

  uint32_t CodePage() const { return FCodePage; }
  /// Also sets `RealCodePage`: the code page itself, or the system ANSI code page for one that
  /// is neither UTF-7, UTF-8 nor known to the converters.
  void SetCodePage(uint32_t codePage);
  uint32_t RealCodePage() const { return FRealCodePage; }
  /// The code page the last load really used (from a signature, a header line or CodePage);
  /// 0 before the first load.
  uint32_t LastCodePage() const { return FLastCodePage; }
  bool LoadWithBOM() const { return FLoadWithBOM; }
  void SetLoadWithBOM(bool loadWithBOM) { FLoadWithBOM = loadWithBOM; }
  bool SaveWithBOM() const { return FSaveWithBOM; }
  void SetSaveWithBOM(bool saveWithBOM) { FSaveWithBOM = saveWithBOM; }

  /// Loads with `withBOM` = LoadWithBOM.
  void LoadFromBytes(std::string_view bytes) override { LoadFromBytes_BOM(bytes, FLoadWithBOM); }
  /// Reads with the code page, the signature bit when LoadWithBOM and the explicit bit when
  /// `withBOM`; splits the text at CR LF, CR or LF.
  void LoadFromBytes_BOM(std::string_view bytes, bool withBOM) override;
  /// The text LoadFromBytes_BOM would split, for readers that walk the lines themselves.
  std::u16string DecodeBytes_BOM(std::string_view bytes, bool withBOM);
  /// Saves with `withBOM` = SaveWithBOM.
  std::string SaveToBytes() const override { return SaveToBytes_BOM(FSaveWithBOM); }
  /// Every line followed by CR LF, written with the code page, the signature bit when
  /// SaveWithBOM and the explicit bit when `withBOM`.
  std::string SaveToBytes_BOM(bool withBOM) const override;

  /// From another code-paged list, copies its five settings as well as the lines.
  void Assign(const TWideStringList& source) override;

 private:
  uint32_t FlagsCodePage() const;

  uint32_t FCodePage = 0;
  uint32_t FRealCodePage = 0;
  uint32_t FLastCodePage = 0;
  bool FLoadWithBOM = true;
  bool FSaveWithBOM = true;
};

}  // namespace trelvan
