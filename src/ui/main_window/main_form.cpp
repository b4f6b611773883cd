#include "ui/main_window/main_form.h"

namespace trelvan::ui {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Trelvan 7+"));
  resize(1024, 700);
}

}  // namespace trelvan::ui
