/*
 * Fills the language menu from a folder and switches the interface between its entries. An
 * action's place in the group equals its language's index, and that index leads a click to the
 * check mark, the stored setting and the localizer. A separate method renews the captions, counts
 * and panels that are put together in code.
 */
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QStatusBar>

#include "ui/app/localizer.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_form.h"
#include "ui/models/project_tree_model.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {

void TMainForm::LoadLanguages(const std::filesystem::path& folder) {
  // The group is parent to its actions, so deleting it also takes the previous languages' entries
  // away with it.
  delete languageActions_;
  languageActions_ = new QActionGroup(this);
  languageActions_->setExclusive(true);
  localizer_->LoadLanguages(folder);

  QMenu* menu = actions_->LanguageMenu();
  menu->clear();
  const TLanguageList& languages = localizer_->Languages();
  menu->menuAction()->setEnabled(languages.Count() > 0);
  for (int i = 0; i < languages.Count(); ++i) {
    QAction* action = languageActions_->addAction(ToQString(languages.GetLanguage(i)->Name()));
    action->setCheckable(true);
    action->setData(i);
    connect(action, &QAction::triggered, this, [this, i] { LangActionClick(i); });
    menu->addAction(action);
  }
  const int chosen = languages.IndexToChoose(settings_.language);
  if (chosen >= 0) LangActionClick(chosen);
}

void TMainForm::LangActionClick(int index) {
  const QList<QAction*> actions = languageActions_->actions();
  if (index < 0 || index >= actions.size()) return;
  // Marked before the early return, so the initial choice shows its check even when that language
  // is already active.
  actions[index]->setChecked(true);
  if (index == localizer_->LanguageIndex()) return;
  settings_.language = localizer_->Languages().GetLanguage(index)->Name();
  localizer_->SetLanguageIndex(index);
}

void TMainForm::LanguageChanged() {
  treeModel_->FolderCaptionsChanged();
  UpdateStatusPanels();
  ShowSizePanels();
  // The translated count is a formatted text of its own.
  ShowStatusCounts();
  // A passing message would stay in the old language until it times out.
  statusBar()->clearMessage();
  if (fitMeter_) fitMeter_->Retranslate();
}

}  // namespace trelvan::ui
