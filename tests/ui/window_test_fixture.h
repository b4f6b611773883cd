#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <memory>

#include "common/demo_project.h"
#include "common/temp_folder.h"
#include "plugins/plugin_host.h"
#include "support/utf.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_form.h"
#include "ui/models/project_tree_model.h"
#include "ui/support/message_box.h"
#include "ui/widgets/project_tree_view.h"

namespace trelvan::ui::test {

namespace fs = std::filesystem;
using C = TCommand;

/// A window over a freshly generated demo project, with its own settings file and the standard
/// plug-ins; every message box is answered by `answer`.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPluginProgramFolder(FromUtf8(TRELVAN_BIN_DIR "/"));
    LoadPlugins(NewCurrentPlugins());
    trelvan::test::WriteDemoProject(folder_.path());
    if (HasFatalFailure()) return;
    previousAnswerer_ = SetMessageBoxAnswerer([this](TLocMessageForm& box) {
      boxes_.push_back(box.Message()->text());
      return answer_;
    });
    form_ = std::make_unique<TMainForm>(folder_.path() / "trelvan7.cfg");
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }

  void TearDown() override {
    answer_ = mrNo;  // unsaved test projects are dropped
    form_.reset();
    SetMessageBoxAnswerer(previousAnswerer_);
    ReleaseCurrentPlugins();
  }

  QString Demo() const { return QString::fromStdString((folder_.path() / "demo.tpx").string()); }

  bool Enabled(C command) {
    form_->UpdateCommands();
    return form_->Actions()->Action(command)->isEnabled();
  }

  /// Selects the tree node of `data` and gives the tree the focus.
  void SelectNode(const void* data) {
    const QModelIndex node = form_->TreeModel()->IndexOfData(data);
    ASSERT_TRUE(node.isValid());
    form_->Tree()->setCurrentIndex(node);
    form_->Tree()->setFocus();
    QApplication::processEvents();
  }

  TProject& Project() { return *form_->OpenProjects().First(); }
  TPointerTable& FirstList() { return *Project().tpGroups.First()->grPtrTables.First(); }

  trelvan::test::TempFolder folder_;
  std::unique_ptr<TMainForm> form_;
  int32_t answer_ = mrNo;
  QStringList boxes_;
  TMessageBoxAnswerer previousAnswerer_;
};

}  // namespace trelvan::ui::test
