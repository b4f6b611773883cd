/*
 * Adds code pages to the wide string list: loading decodes bytes into text for the base class to
 * split, and saving encodes the list's text. Both directions pack the code page and BOM settings
 * into flags for the shared text reader and writer.
 */
#include "support/code_paged_string_list.h"

#include "support/code_pages.h"
#include "support/text_reader_writer.h"

namespace trelvan {

TCodePagedStringList::TCodePagedStringList() : TCodePagedStringList(SystemAnsiCodePage()) {}

TCodePagedStringList::TCodePagedStringList(uint32_t codePage) {
  SetCodePage(codePage);
}

void TCodePagedStringList::SetCodePage(uint32_t codePage) {
  FCodePage = codePage;
  FRealCodePage = ConversionCodePage(codePage);
}

// For example, 66788 is 65536 + 1252, so its low 16 bits would read as 1252; the resolved page is
// used instead.
uint32_t TCodePagedStringList::FlagsCodePage() const {
  // The flags hold 16 bits; a larger number would alias some other code page.
  return FCodePage > kTextCodePageMask ? FRealCodePage : FCodePage;
}

void TCodePagedStringList::LoadFromBytes_BOM(std::string_view bytes, bool withBOM) {
  SetText(DecodeBytes_BOM(bytes, withBOM));
}

// Updates LastCodePage even when the caller never puts the text into the list.
std::u16string TCodePagedStringList::DecodeBytes_BOM(std::string_view bytes, bool withBOM) {
  const uint32_t flags = TextFlags(FlagsCodePage(), FLoadWithBOM, withBOM);
  return ReadCodePagedText(bytes, flags, &FLastCodePage);
}

std::string TCodePagedStringList::SaveToBytes_BOM(bool withBOM) const {
  return WriteCodePagedText(Text(), TextFlags(FlagsCodePage(), FSaveWithBOM, withBOM));
}

void TCodePagedStringList::Assign(const TWideStringList& source) {
  if (&source == this) return;
  // A source without code-page settings leaves this list's own untouched and replaces just the
  // lines.
  if (const auto* list = dynamic_cast<const TCodePagedStringList*>(&source)) {
    FCodePage = list->FCodePage;
    FRealCodePage = list->FRealCodePage;
    FLastCodePage = list->FLastCodePage;
    FLoadWithBOM = list->FLoadWithBOM;
    FSaveWithBOM = list->FSaveWithBOM;
  }
  TWideStringList::Assign(source);
}

}  // namespace trelvan
