// The fit meter of the translation pane: whether the shown group's text still finds room.
#include <QLabel>
#include <QStatusBar>

#include "plugins/plugin_host.h"
#include "ui/main_window/main_form.h"

namespace trelvan::ui {
namespace {

constexpr int kFitPanel = 2;  // of the string list's status bar

}  // namespace

void TMainForm::ConnectFitMeter() {
  fitMeter_ = std::make_unique<TFitMeter>(
      [this] { return ShownGroupSnapshot(); },
      [] { return static_cast<const TDLLs*>(CurrentPlugins()); }, nullptr);
  QLabel* panel = listStatus_->findChild<QLabel*>(
      QStringLiteral("%1Panel%2").arg(listStatus_->objectName()).arg(kFitPanel));
  // A long line in another language must not widen the list; what is cut off is in the tip.
  panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  connect(fitMeter_.get(), &TFitMeter::textChanged, panel, [panel](const QString& text) {
    panel->setText(text);
    panel->setToolTip(text);
  });
  // The meter follows the shown string's group, whatever selected it.
  selection_.Listen([this](TSelectionPart) { ShowFitOfShownGroup(); });
}

void TMainForm::ShowFitOfShownGroup() {
  // The meter goes before the widgets whose signals lead here while the window is destroyed.
  if (!fitMeter_) return;
  if (!selection_.SelectedRoot() || !selection_.CurrentString() || !selection_.CurrentGroup())
    return fitMeter_->Clear();
  fitMeter_->Show(selection_.CurrentGroup(), static_cast<int>(EncodeMode()));
}

std::unique_ptr<TGroupSnapshot> TMainForm::ShownGroupSnapshot() const {
  // While an insertion holds the project, its worker writes what a copy would read.
  if (insertionRunning_ || !selection_.SelectedRoot() || !selection_.CurrentString() ||
      !selection_.CurrentGroup())
    return nullptr;
  return std::make_unique<TGroupSnapshot>(*selection_.SelectedRoot(), *selection_.CurrentGroup(),
                                          EncodeMode());
}

void TMainForm::HistoryChanged(TProject& project) {
  ShowSavedMark(project);
  if (fitMeter_ && &project == selection_.SelectedRoot()) fitMeter_->Edited();
}

}  // namespace trelvan::ui
