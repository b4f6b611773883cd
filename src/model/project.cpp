#include "model/project.h"

#include "support/code_pages.h"

namespace trelvan {

TProject::TProject() {
  // Every number stands in the list once, so "last match" is also "the" match here.
  SetCodePage(SystemAnsiCodePage());
}

uint32_t TProject::GetCodePage() const {
  const TCodePageList& list = ProgramCodePageList();
  if (tpCodePage >= 0 && static_cast<size_t>(tpCodePage) < list.size()) {
    return list[static_cast<size_t>(tpCodePage)].CodePage;
  }
  // An index the list does not hold (the list is still empty, say) must not be read; the system
  // ANSI page is what index 0 of a filled list stands for.
  return SystemAnsiCodePage();
}

void TProject::SetCodePage(uint32_t codePage) {
  const TCodePageList& list = ProgramCodePageList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].CodePage == codePage && IsOfferedCodePage(list[i]))
      tpCodePage = static_cast<int32_t>(i);
  }
}

}  // namespace trelvan
