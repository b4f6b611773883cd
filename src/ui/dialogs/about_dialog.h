#pragma once

#include <QDialog>

namespace trelvan::ui {

/// Help ▸ About...: the program's name, version and build date.
class TAboutDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutDialog(QWidget* parent = nullptr);
};

}  // namespace trelvan::ui
