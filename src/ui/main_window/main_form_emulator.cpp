// The emulator commands: choosing the program and running a ROM of the project in it.
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "loc/message_table.h"
#include "support/detached_process.h"
#include "ui/main_window/main_form.h"
#include "ui/main_window/message_area.h"
#include "ui/support/file_dialogs.h"
#include "ui/support/localized_text.h"
#include "ui/support/qt_text.h"
#include "workspace/basic_steps.h"

namespace trelvan::ui {

void TMainForm::MenuProjectEmulatorSelectActionExecute() {
  TProject* project = ShownProject();
  if (!project) return;
  messageArea_->ClearAndHide();
  // Emulators here are programs of any name; the Windows filter stays offered second.
  const QString filter = ToQString(GetMessageText(msg::AnyFilesFilter)) + QLatin1Char('|') +
                         ToQString(GetMessageText(msg::ExeFilesFilter));
  const QString chosen = fileDialogs_->OpenFileName(
      TFileKind::Program,
      LocalizedText(u"EmulatorChooseTitle", u"Choose the emulator that runs the ROM"), filter,
      ToQString(project->tpEmulator));
  if (chosen.isEmpty()) return;
  std::u16string before = std::exchange(project->tpEmulator, FromQString(chosen));
  if (project->tpEmulator == before) return;
  workspace_.Record(*project, std::make_unique<TValueSwapStep<std::u16string>>(
                                  StepName(TCommand::MenuProjectEmulatorSelect),
                                  project->tpEmulator, std::move(before)));
}

void TMainForm::RunRom(bool destination) {
  TProject* project = ShownProject();
  if (!project) return;
  messageArea_->ClearAndHide();
  if (project->tpEmulator.empty() || !QFileInfo(ToQString(project->tpEmulator)).isFile())
    MenuProjectEmulatorSelectActionExecute();
  const QString emulator = ToQString(project->tpEmulator);
  if (emulator.isEmpty() || !QFileInfo(emulator).isFile()) return;
  const QString rom = ToQString(destination ? project->tpDestinationROM : project->tpSourceROM);
  // The ROM path is the program's single argument, never parsed by a shell.
  StartDetachedProcess(QFile::encodeName(emulator).toStdString(),
                       {QFile::encodeName(rom).toStdString()},
                       QFile::encodeName(QFileInfo(emulator).absolutePath()).toStdString());
}

}  // namespace trelvan::ui
