/*
 * Carries the program's UTF-16 text to standard output and locates the folder it runs from through
 * Linux's /proc.
 */
#include "app/terminal.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "support/utf.h"

namespace trelvan {

void TerminalWrite(const std::u16string& text) {
  std::cout << ToUtf8(text) << std::flush;
}

void TerminalWriteLn(const std::u16string& text) {
  std::cout << ToUtf8(text) << '\n' << std::flush;
}

void TerminalWaitForEnter() {
  std::string line;
  std::getline(std::cin, line);
}

std::u16string ProgramFolder() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, the current directory stands in, still with its separator.
  if (error) return u"./";
  return FromUtf8(exe.parent_path().string() + "/");
}

}  // namespace trelvan
