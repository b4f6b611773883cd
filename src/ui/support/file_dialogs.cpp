/*
 * Shows the open and save dialogs and remembers, in memory and per file kind, the folder of the
 * last choice. An installed chooser answers first and bypasses the dialog, the filter conversion
 * and the folder memory. Otherwise StartPath picks where the dialog opens, QtFileFilter translates
 * the filter and Remember records the folder of the answer.
 */
#include "ui/support/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace trelvan::ui {

// "Tables (*.tbl)|*.tbl;*.*" becomes "Tables (*.tbl *.TBL *)".
QString QtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  // Parts are read in pairs, so a last label without patterns is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString label = parts[i];
    // Cutting at the last parenthesis keeps earlier ones: "Text (old) (*.txt)" gives "Text (old)".
    // A label that starts with its only parenthesis stays whole.
    if (const qsizetype open = label.lastIndexOf(QLatin1Char('(')); open > 0)
      label = label.left(open).trimmed();
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      if (pattern == QLatin1String("*.*")) {
        patterns << QStringLiteral("*");
        continue;
      }
      patterns << pattern;
      if (pattern.toUpper() != pattern) patterns << pattern.toUpper();
    }
    entries << QStringLiteral("%1 (%2)").arg(label, patterns.join(QLatin1Char(' ')));
  }
  return entries.join(QStringLiteral(";;"));
}

QString TFileDialogs::StartPath(TFileKind kind, const QString& start) const {
  if (!start.isEmpty()) {
    // A start file in a folder that is gone opens in the last folder with that name.
    const QFileInfo info(start);
    // Without a remembered folder the start path is returned even though its folder is gone.
    if (info.dir().exists() || !lastFolders_.contains(kind)) return start;
    return lastFolders_.at(kind) + QLatin1Char('/') + info.fileName();
  }
  const auto found = lastFolders_.find(kind);
  return found == lastFolders_.end() ? QString() : found->second;
}

void TFileDialogs::Remember(TFileKind kind, const QString& chosen) {
  // A cancelled dialog gives an empty name and must not overwrite the folder.
  if (!chosen.isEmpty()) lastFolders_[kind] = QFileInfo(chosen).absolutePath();
}

QStringList TFileDialogs::OpenFileNames(TFileKind kind, const QString& caption,
                                        const QString& filter, const QString& start) {
  if (chooser_) {
    const QString chosen = chooser_(kind, start);
    return chosen.isEmpty() ? QStringList() : QStringList{chosen};
  }
  const QStringList files =
      QFileDialog::getOpenFileNames(parent_, caption, StartPath(kind, start), QtFileFilter(filter));
  // The folder of the first file stands for the whole selection.
  if (!files.isEmpty()) Remember(kind, files.front());
  return files;
}

QString TFileDialogs::OpenFileName(TFileKind kind, const QString& caption, const QString& filter,
                                   const QString& start) {
  if (chooser_) return chooser_(kind, start);
  const QString file =
      QFileDialog::getOpenFileName(parent_, caption, StartPath(kind, start), QtFileFilter(filter));
  Remember(kind, file);
  return file;
}

QString TFileDialogs::SaveFileName(TFileKind kind, const QString& caption, const QString& filter,
                                   const QString& start, const QString& defaultSuffix) {
  if (chooser_) return chooser_(kind, start);
  QFileDialog dialog(parent_, caption, StartPath(kind, start), QtFileFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(defaultSuffix);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  // Offers the start file's name even when StartPath moved to another folder.
  if (!start.isEmpty()) dialog.selectFile(QFileInfo(start).fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString file = dialog.selectedFiles().front();
  Remember(kind, file);
  return file;
}

}  // namespace trelvan::ui
