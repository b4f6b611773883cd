/*
 * Shows the loaded plug-ins in a list beside a read-only description of the current one. Callers
 * open it through ExecLibraryDialog, which prefers an installed runner to the modal loop. The list
 * holds only names, and ShowDescription looks the plug-in up again by name in the current set each
 * time, so no pointer to a plug-in outlives a Refresh here. Row changes reach ShowDescription
 * through a signal; showing a filled list and a language change call it directly.
 */
#include "ui/dialogs/plugins_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "plugins/plugin_calls.h"
#include "plugins/plugin_description.h"
#include "plugins/plugin_host.h"
#include "ui/support/linked_texts.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {
namespace {

// A function-local static is built on first use and starts empty, which means the modal loop is
// used.
TLibraryDialogRunner& Runner() {
  static TLibraryDialogRunner runner;
  return runner;
}

}  // namespace

// Passing an empty function brings the modal loop back; keeping the returned runner lets the
// caller reinstall it later.
TLibraryDialogRunner SetLibraryDialogRunner(TLibraryDialogRunner runner) {
  return std::exchange(Runner(), std::move(runner));
}

int ExecLibraryDialog(TLibraryDialog& dialog) {
  if (Runner()) return Runner()(dialog);
  return dialog.exec();
}

TLibraryDialog::TLibraryDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LibraryDialog"));
  LocText(this, u"PluginsDialogTitle", u"Plugins");
  CreateWidgets();
  ConnectWidgets();
  FillNames();
  resize(460, 300);
}

void TLibraryDialog::CreateWidgets() {
  names_ = new QListWidget(this);
  names_->setObjectName(QStringLiteral("ListBox"));
  names_->setSelectionMode(QAbstractItemView::SingleSelection);

  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("DescriptionLabel"));
  LocText(label, u"PluginsDialogDescription", u"Description:");
  description_ = new QPlainTextEdit(this);
  description_->setObjectName(QStringLiteral("DescriptionMemo"));
  description_->setReadOnly(true);
  label->setBuddy(description_);

  refresh_ = new QPushButton(this);
  refresh_->setObjectName(QStringLiteral("RefreshButton"));
  LocText(refresh_, u"ButtonRefresh", u"Refresh");
  close_ = new QPushButton(this);
  close_->setObjectName(QStringLiteral("CloseButton"));
  LocText(close_, u"ButtonClose", u"Close");
  close_->setDefault(true);

  auto* right = new QVBoxLayout;
  right->addWidget(label);
  right->addWidget(description_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(refresh_);
  buttons->addWidget(close_);
  right->addLayout(buttons);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(names_, 2);
  layout->addLayout(right, 3);
}

void TLibraryDialog::ConnectWidgets() {
  connect(names_, &QListWidget::currentRowChanged, this, &TLibraryDialog::ShowDescription);
  connect(refresh_, &QPushButton::clicked, this, &TLibraryDialog::Refresh);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

// Without a current plug-in set the list stays empty.
void TLibraryDialog::FillNames() {
  names_->clear();
  const TDLLs* plugins = CurrentPlugins();
  if (!plugins) return;
  try {
    for (const std::u16string& name : ListPluginNames(*plugins)) names_->addItem(ToQString(name));
  } catch (const EPluginError&) {
    // A plug-in that fails to say its method is still listed after the others.
    names_->clear();
    for (const TDLL& dll : *plugins) names_->addItem(ToQString(dll.Name));
  }
}

void TLibraryDialog::ShowDescription() {
  const TDLLs* plugins = CurrentPlugins();
  const QListWidgetItem* item = names_->currentItem();
  // The row's text is the lookup key, so the list must show names that FindPlugin recognises. With
  // no match the text is empty, which also wipes the previous description.
  const TDLL* dll = plugins && item ? FindPlugin(*plugins, FromQString(item->text())) : nullptr;
  QString text = dll ? ToQString(PluginDescription(*dll)) : QString();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  description_->setPlainText(text);
}

void TLibraryDialog::Refresh() {
  // Read before FillNames, which clears the list and with it the current row. With row 4
  // remembered and three plug-ins left, 4 < 3 fails and ShowDescription empties the memo.
  const int row = names_->currentRow();
  LoadPlugins(NewCurrentPlugins());
  FillNames();
  if (row >= 0 && row < names_->count())
    names_->setCurrentRow(row);
  else
    ShowDescription();
}

void TLibraryDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (names_->count() == 0) return;
  // A new current row already triggers ShowDescription by signal; the call below covers a row that
  // was current before showing.
  if (names_->currentRow() < 0) names_->setCurrentRow(0);
  names_->setFocus();
  ShowDescription();
}

void TLibraryDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The language may describe a plug-in by its file name.
  if (event->type() == QEvent::LanguageChange) ShowDescription();
}

}  // namespace trelvan::ui
