/*
 * Provides a recorder for the insertion hooks and a ready-made project to insert into. Each of the
 * two replaces a setting outside itself, the hooks or the plug-in folder, and puts the former one
 * back in its destructor, so nested objects have to go in reverse order of creation, as locals do.
 * A test fills the group through the helpers, calls Run and reads the image with Word and Bytes.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "insert/insert_engine.h"
#include "model/project.h"
#include "plugins/plugin_host.h"
#include "support/sinks.h"
#include "support/utf.h"

namespace trelvan::test {

/// Records every insertion hook call as one line of text.
class HookLog final {
 public:
  HookLog() {
    TInsertionHooks hooks;
    hooks.groupStarted = [this](const std::u16string& name, int32_t total) {
      lines.push_back("group " + ToUtf8(name) + " " + std::to_string(total));
    };
    hooks.ptrTableStarted = [this](const std::u16string& name, int32_t count) {
      lines.push_back("table " + ToUtf8(name) + " " + std::to_string(count));
    };
    hooks.ptrTableProgress = [this](int32_t step) {
      lines.push_back("table+" + std::to_string(step));
    };
    hooks.groupProgress = [this](int32_t step) {
      lines.push_back("group+" + std::to_string(step));
    };
    hooks.notEnoughSpace = [this](const std::u16string& name, int32_t bytes) {
      lines.push_back("space " + ToUtf8(name) + " " + std::to_string(bytes));
    };
    // The hooks capture this, so they must not outlive the log; keeping the former set lets the
    // destructor swap them out in time.
    old_ = SetInsertionHooks(hooks);
  }
  ~HookLog() { SetInsertionHooks(old_); }
  // The hooks of a copy would still write to the first object, and its destructor would take them
  // out too early.
  HookLog(const HookLog&) = delete;
  HookLog& operator=(const HookLog&) = delete;

  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
  // Searching backwards from position 0 can match only at the start of a line.
  std::vector<std::string> StartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) found.push_back(l);
    return found;
  }

  std::vector<std::string> lines;

 private:
  TInsertionHooks old_;
};

/// A project with one group "Main" using a plug-in from `folder` (holding Lib/), a
/// destination image of `romSize` bytes filled with 0xEE, and helpers to fill the group.
class InsertFixture {
 public:
  // The folder is switched in the initialiser list, so it is in place before LoadPlugin runs in
  // the body.
  explicit InsertFixture(int32_t romSize = 0x400, const std::string& folder = TRELVAN_BIN_DIR,
                         const std::u16string& plugin = u"standard.tpl")
      : previousFolder_(SetPluginProgramFolder(FromUtf8(folder))) {
    LoadPlugin(plugins, plugin);
    project.tpROM.assign(romSize, 0xEE);
    group = project.tpGroups.Add();
    group->grName = u"Main";
    group->grPlugin = plugin;
  }
  ~InsertFixture() { SetPluginProgramFolder(previousFolder_); }
  InsertFixture(const InsertFixture&) = delete;
  InsertFixture& operator=(const InsertFixture&) = delete;

  /// A table of 2-byte little-endian pointers with reference 0.
  TPointerTable* AddTable(const std::u16string& name, int32_t alignment = 1, bool seekSame = true) {
    TPointerTable* table = group->AddPtrTable();
    table->ptName = name;
    table->SetPointerSize(2);
    table->SetAlignment(alignment);
    table->ptSeekSame = seekSame;
    return table;
  }

  /// A pointer written back at `insertPos` whose data is `bytes` (no destination table, so
  /// the original bytes are inserted as they are).
  TPointer* AddPointer(TPointerTable* table, int32_t insertPos, const std::string& bytes) {
    TPointer* pointer = table->ptPointers.Add();
    pointer->pnPos = insertPos;
    pointer->pnInsertPos = insertPos;
    // An old address that tests look for to see that a pointer was left alone.
    pointer->pnPtr = 0x3FF;
    pointer->pnStrings.Add()->stOriginal = bytes;
    return pointer;
  }

  void AddBlock(int32_t start, int32_t count) {
    TBlock* block = group->grBlocks.Add();
    block->blStart = start;
    block->blCount = count;
    // Nothing is clamped here: the range has to lie inside the image and the count must not be
    // negative.
    std::fill(project.tpROM.begin() + start, project.tpROM.begin() + start + count, 0);
  }

  bool Run() { return InsertGroupText(*group, project, plugins); }

  // Reads the low byte first; at + 1 must still be inside the image.
  int32_t Word(int32_t at) const { return project.tpROM[at] | (project.tpROM[at + 1] << 8); }
  std::string Bytes(int32_t at, int32_t count) const {
    return std::string(project.tpROM.begin() + at, project.tpROM.begin() + at + count);
  }

  TProject project;
  TGroup* group = nullptr;
  TDLLs plugins;

 private:
  std::u16string previousFolder_;
};

}  // namespace trelvan::test
