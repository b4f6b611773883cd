#pragma once

#include <memory>
#include <string>

#include "tables/table.h"
#include "workspace/edit_command.h"

namespace trelvan {

/// An edit that rewrites many entries of a table at once (Dictionary To TBL). The table's own
/// entry records move aside untouched and the edit works on copies of them, so the steps before
/// it, which name those records, find them in the table again once it is undone.
class TTableContentEdit final {
 public:
  explicit TTableContentEdit(TTable& table);
  /// An edit never finished gives the table its own records back.
  ~TTableContentEdit();
  TTableContentEdit(const TTableContentEdit&) = delete;
  TTableContentEdit& operator=(const TTableContentEdit&) = delete;

  /// The step of the applied edit, or nil when it changed no entry (the table then has its own
  /// records back).
  std::unique_ptr<TEditCommand> Finish(std::u16string caption);

 private:
  TTable& table_;
  std::unique_ptr<TTable> original_;  ///< the chains the table had; nil once finished
};

}  // namespace trelvan
