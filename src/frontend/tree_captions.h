#pragma once

#include <string>

#include "frontend/node_kind.h"
#include "model/group.h"
#include "model/pointer_table.h"
#include "tables/table.h"

namespace trelvan {

/// A table entry: its code bytes as upper-case hex pairs; with `withText` (entries of the
/// Characters folder) followed by "=" and the entry's text in escaped form.
std::u16string TableEntryCaption(const TTableItem& item, bool withText);

/// A text insert range: first and last offset, each as at least 7 upper-case hex digits.
std::u16string InsertRangeCaption(const TBlock& block);

/// A pointer: pnPtr as at least 7 upper-case hex digits.
std::u16string PointerCaption(const TPointer& pointer);

/// Whether nodes of this kind have captions that can be edited in place.
bool IsCaptionEditable(TNodeKind kind);

}  // namespace trelvan
