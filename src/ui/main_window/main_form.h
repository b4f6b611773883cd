#pragma once

#include <QMainWindow>

namespace trelvan::ui {

/// The workbench's main window.
class TMainForm final : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
};

}  // namespace trelvan::ui
