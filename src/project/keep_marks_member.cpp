/*
 * Turns the keep-as-is flags of a project's strings into lines of text and back. Writing numbers
 * the strings while walking groups, lists and pointers; reading gathers the row numbers per list,
 * then sets the flags in one walk over each list. Both sides must count rows alike, running on
 * across a list's pointers, or marks land on other strings. Reading sets flags and never clears
 * one.
 */
#include "project/keep_marks_member.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace trelvan {
namespace {

struct TMark {
  int32_t group = 0;
  int32_t list = 0;
  int32_t string = 0;
};

/// A line of three non-negative decimal numbers separated by single spaces.
std::optional<TMark> ParseMark(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  int32_t numbers[3] = {};
  const char* at = line.data();
  const char* end = line.data() + line.size();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (at == end || *at != ' ') return std::nullopt;
      ++at;
    }
    // from_chars accepts a minus sign, so a digit is required first; a number too large for
    // int32_t fails below.
    if (at == end || *at < '0' || *at > '9') return std::nullopt;
    const auto [next, error] = std::from_chars(at, end, numbers[i]);
    if (error != std::errc()) return std::nullopt;
    at = next;
  }
  if (at != end) return std::nullopt;
  return TMark{numbers[0], numbers[1], numbers[2]};
}

// Sorting lets one walk serve all rows: {4, 1, 1} becomes 1, 1, 4, row 1 is marked, row 2 passes
// both 1s, and the walk ends at row 5.
void MarkRows(TPointerTable& list, std::vector<int32_t>& rows) {
  std::sort(rows.begin(), rows.end());
  auto wanted = rows.begin();
  int32_t row = 0;
  for (TPointer& pointer : list.ptPointers)
    for (TString& string : pointer.pnStrings) {
      while (wanted != rows.end() && *wanted < row) ++wanted;
      if (wanted == rows.end()) return;
      if (*wanted == row) string.stKeepAsIs = true;
      ++row;
    }
}

}  // namespace

std::string WriteKeepMarks(const TProject& project) {
  std::string member;
  int32_t groupIndex = 0;
  for (const TGroup& group : project.tpGroups) {
    int32_t listIndex = 0;
    for (const TPointerTable& list : group.grPtrTables) {
      int32_t row = 0;
      for (const TPointer& pointer : list.ptPointers)
        for (const TString& string : pointer.pnStrings) {
          if (string.stKeepAsIs)
            member += std::to_string(groupIndex) + ' ' + std::to_string(listIndex) + ' ' +
                      std::to_string(row) + '\n';
          ++row;
        }
      ++listIndex;
    }
    ++groupIndex;
  }
  return member;
}

void ReadKeepMarks(TProject& project, std::string_view member) {
  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> rowsByList;
  while (!member.empty()) {
    const size_t lineEnd = member.find('\n');
    const std::string_view line = member.substr(0, lineEnd);
    // A last line without a line feed takes all that is left, which ends the loop.
    member.remove_prefix(lineEnd == std::string_view::npos ? member.size() : lineEnd + 1);
    if (const std::optional<TMark> mark = ParseMark(line))
      rowsByList[{mark->group, mark->list}].push_back(mark->string);
  }
  for (auto& [place, rows] : rowsByList) {
    TGroup* group = project.tpGroups.ItemAt(place.first);
    TPointerTable* list = group ? group->grPtrTables.ItemAt(place.second) : nullptr;
    if (list) MarkRows(*list, rows);
  }
}

}  // namespace trelvan
