#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QWidget;

namespace trelvan::ui {

/// Kinds of files whose dialogs remember their own last folder.
enum class TFileKind { Project, Rom, Table, List, Program, Patch, Text, Export };

/// Turns a filter of the form "Label (*.a;*.b)|*.a;*.b|..." into Qt's form. Patterns also
/// match upper-case names, and "*.*" matches names without an extension, as users expect.
QString QtFileFilter(const QString& filter);

/// The file dialogs of the window; each kind starts in the folder last used for it.
class TFileDialogs final {
 public:
  /// Answers in place of the dialogs (tests): the kind and the start path give the file name,
  /// empty for a cancelled dialog.
  using TChooser = std::function<QString(TFileKind kind, const QString& start)>;

  explicit TFileDialogs(QWidget* parent) : parent_(parent) {}

  void SetChooser(TChooser chooser) { chooser_ = std::move(chooser); }

  QStringList OpenFileNames(TFileKind kind, const QString& caption, const QString& filter,
                            const QString& start = {});
  QString OpenFileName(TFileKind kind, const QString& caption, const QString& filter,
                       const QString& start = {});
  /// Asks before overwriting; adds `defaultSuffix` when the name has no extension.
  QString SaveFileName(TFileKind kind, const QString& caption, const QString& filter,
                       const QString& start, const QString& defaultSuffix);

 private:
  QString StartPath(TFileKind kind, const QString& start) const;
  void Remember(TFileKind kind, const QString& chosen);

  QWidget* parent_;
  TChooser chooser_;
  std::map<TFileKind, QString> lastFolders_;
};

}  // namespace trelvan::ui
