// Dialogs that are open while the language changes, and whether their captions fit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <functional>
#include <memory>

#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/add_pointers_dialog.h"
#include "ui/dialogs/dictionary_dialog.h"
#include "ui/dialogs/insert_result_dialog.h"
#include "ui/dialogs/param_dialog.h"
#include "ui/dialogs/plugins_dialog.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/dialogs/search_dialogs.h"
#include "ui/dialogs/words_dialog.h"
#include "ui/support/title_room.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

using test::WindowTest;
namespace fs = std::filesystem;

/// A caption of an open dialog in both languages.
struct TCaption {
  // Run again after each language switch, so it must fetch the text from the live dialog and not
  // return a copy made earlier.
  std::function<QString(QDialog&)> read;
  const char* english;
  const char* russian;
};

// One kind of dialog and the captions to check on it. `open` returns a new dialog that the caller
// owns; both tests that use it wrap the pointer in a unique_ptr at once.
struct TDialogCase {
  const char* name;
  std::function<QDialog*(QWidget* parent)> open;
  std::vector<TCaption> captions;
};

QString Title(QDialog& dialog) {
  return dialog.windowTitle();
}

// Finds the button by its object name among all descendants of the dialog. A missing button yields
// a placeholder carrying the name, so the comparison fails with a readable text instead of
// dereferencing null. Only the pointer `name` is captured, so it must outlive the returned
// function, as a string literal does.
std::function<QString(QDialog&)> ButtonNamed(const char* name) {
  return [name](QDialog& dialog) {
    auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
    return button ? button->text() : QStringLiteral("<no button %1>").arg(QLatin1String(name));
  };
}

// For buttons that come from a button box and are looked up by role. Takes the first box that has
// `which`; with none, the placeholder makes the comparison fail.
std::function<QString(QDialog&)> StandardButton(QDialogButtonBox::StandardButton which) {
  return [which](QDialog& dialog) {
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
      if (QPushButton* button = box->button(which)) return button->text();
    return QStringLiteral("<no standard button>");
  };
}

/// Labels, buttons and check boxes narrower than their text needs, as "class 'text'".
QStringList CutCaptions(QDialog& dialog) {
  QStringList cut;
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    // Hidden children get no say: their width may never have been laid out. Asking relative to the
    // dialog leaves out whether the dialog itself is on screen.
    if (!widget->isVisibleTo(&dialog)) continue;
    auto* label = qobject_cast<QLabel*>(widget);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    // A word-wrapped label can break its text over more lines, so being narrower than its hint
    // does not mean that it is cut.
    if ((!label && !button) || (label && label->wordWrap())) continue;
    // The size hint follows the current text, so it grows with a longer translation. A button 80
    // wide with a hint of 95 is listed as "QPushButton 'Apply' 80 < 95"; equal widths pass.
    if (widget->width() < widget->sizeHint().width())
      cut << QStringLiteral("%1 '%2' %3 < %4")
                 .arg(QLatin1String(widget->metaObject()->className()),
                      label ? label->text() : button->text())
                 .arg(widget->width())
                 .arg(widget->sizeHint().width());
  }
  // The window title belongs to the frame and not to a child widget, so the loop above cannot see
  // it and the dialog's own width is compared.
  if (dialog.width() < TitleRoom(dialog))
    cut << QStringLiteral("title '%1' %2 < %3")
               .arg(dialog.windowTitle())
               .arg(dialog.width())
               .arg(TitleRoom(dialog));
  return cut;
}

class DialogLanguageTest : public WindowTest {
 protected:
  // The base set-up comes first because `form_` is used right after it. Loading the languages
  // supplies the actions that Choose searches.
  void SetUp() override {
    WindowTest::SetUp();
    form_->LoadLanguages(fs::path(TRELVAN_BIN_DIR) / "Lang");
  }

  // Switches language the way the menu does, by triggering the action whose text equals `name`.
  // FAIL leaves only this helper: a test that asks for an unknown language is marked failed but
  // keeps running.
  void Choose(const QString& name) {
    for (QAction* action : form_->LanguageActions()->actions())
      if (action->text() == name) return action->trigger();
    FAIL() << name.toStdString();
  }

  // Builds the table anew on each call; no dialog exists until an `open` is called. Some of the
  // lambdas capture `this`, so the cases must not outlive the fixture.
  std::vector<TDialogCase> Cases() {
    return {
        {"Find",
         [this](QWidget* parent) { return new TSearchTextDialog(histories_, parent); },
         {{Title, "Find Text", "Найти текст"},
          {ButtonNamed("ButtonCancel"), "Cancel", "Отмена"},
          {ButtonNamed("CaseCheckBox"), "Case sensitive", "С учётом регистра"}}},
        {"Replace",
         [this](QWidget* parent) { return new TReplaceTextDialog(histories_, parent); },
         {{Title, "Find And Replace", "Найти и заменить"},
          {ButtonNamed("ReplaceAllButton"), "Replace All", "Заменить &все"},
          {ButtonNamed("ButtonOK"), "OK", "ОК"}}},
        {"About",
         [](QWidget* parent) { return new TAboutDialog(parent); },
         {{Title, "About Trelvan 7", "О программе Trelvan 7"}}},
        {"Dictionary",
         [](QWidget* parent) { return new TDictionaryDialog(parent); },
         {{Title, "DTE/MTE Dictionary", "Словарь DTE/MTE"},
          {StandardButton(QDialogButtonBox::Cancel), "Cancel", "Отмена"}}},
        {"Progress",
         [this](QWidget* parent) {
           // Put into the finished state before it is handed out, because the case below reads the
           // label of that state.
           auto* progress = new TMyProgressDialog(autoClose_, parent);
           progress->SetFinished(true);
           return progress;
         },
         {{Title, "Progress", "Ход работы"},
          {[](QDialog& dialog) {
             // The unchecked cast relies on a caption being read only from the dialog that its own
             // case opened.
             return static_cast<TMyProgressDialog&>(dialog).DoneLabel()->text();
           },
           "Done", "Готово"}}},
        {"Words",
         [](QWidget* parent) { return new TWordsDialog(parent); },
         {{Title, "Generated Dictionary", "Созданный словарь"},
          {StandardButton(QDialogButtonBox::Cancel), "Cancel", "Отмена"}}},
        {"Plugins",
         [](QWidget* parent) { return new TLibraryDialog(parent); },
         {{Title, "Plugins", "Плагины"}}},
        {"Parameters",
         [](QWidget* parent) { return new TParamDialog(parent); },
         {{Title, "Near-Pointer Variables", "Переменные у указателей"},
          {StandardButton(QDialogButtonBox::Apply), "Apply", "Применить"}}},
        {"AddPointers",
         [](QWidget* parent) { return new TAddPointersDialog(parent); },
         {{StandardButton(QDialogButtonBox::Cancel), "Cancel", "Отмена"}}},
        {"Result",
         [](QWidget* parent) { return new TInsertResultDialog(parent); },
         {{Title, "Not all text is inserted!", "Вставлен не весь текст!"}}},
    };
  }

  // Members and not locals of Cases, since the lambdas that use them run after Cases has returned.
  TSearchHistories histories_;
  bool autoClose_ = false;
};

TEST_F(DialogLanguageTest, OpenDialogsFollowEverySwitch) {
  const std::vector<TDialogCase> cases = Cases();
  // Local to the test, so the dialogs are deleted before the fixture lets go of `form_`, their
  // parent.
  std::vector<std::unique_ptr<QDialog>> dialogs;
  for (const TDialogCase& c : cases) {
    dialogs.emplace_back(c.open(form_.get()));
    dialogs.back()->show();
  }
  // Going back to English and then to Russian again catches a dialog that translates its captions
  // once and ignores later switches.
  for (const char* language : {"Russian", "English", "Russian"}) {
    Choose(QString::fromLatin1(language));
    const bool russian = language[0] == 'R';
    // Dialogs were added in the order of the cases, so the same index pairs a dialog with its
    // captions.
    for (size_t i = 0; i < cases.size(); ++i) {
      for (const TCaption& caption : cases[i].captions)
        EXPECT_EQ(caption.read(*dialogs[i]),
                  QString::fromUtf8(russian ? caption.russian : caption.english))
            << cases[i].name << " in " << language;
    }
  }
}

TEST_F(DialogLanguageTest, NoCaptionIsCutInEitherLanguage) {
  for (const char* language : {"English", "Russian"}) {
    Choose(QString::fromLatin1(language));
    // Dialogs are created after the switch here, which covers the layout a user gets when opening
    // one in that language. The test above covers those already open.
    for (const TDialogCase& c : Cases()) {
      std::unique_ptr<QDialog> dialog(c.open(form_.get()));
      dialog->show();
      // Lets pending layout and show events run, so that the widths measured next are the final
      // ones.
      QApplication::processEvents();
      EXPECT_TRUE(CutCaptions(*dialog).isEmpty())
          << c.name << " in " << language << ": " << CutCaptions(*dialog).join("; ").toStdString();
    }
  }
}

// The dialog's title depends on the pointer size of the selected list: size 2 adds pointers, size
// 0 adds the text directly. Both titles have to fit.
TEST_F(DialogLanguageTest, AddPointersIsWideEnoughForEitherTitle) {
  form_->OpenFile(Demo());
  TPointerTable* list = Project().tpGroups.First()->AddPtrTable();
  list->ptName = u"Added";
  list->ptSrcTable = FirstList().ptSrcTable;
  struct Case {
    int pointerSize;
    const char* title;
  } const cases[] = {{2, "Добавить указатели"}, {0, "Добавить текст напрямую"}};
  Choose(QStringLiteral("Russian"));
  for (const Case& c : cases) {
    list->SetPointerSize(c.pointerSize);
    // The list was added and changed directly in the project data, so the tree has to be rebuilt
    // before the list can be selected in it.
    form_->RefreshTree(0);
    SelectNode(list);
    QString title;
    QStringList cut;
    // Stands in for the dialog's modal run: it shows the dialog, measures it and reports a
    // rejection, so Execute returns without a user. Results leave through the captured locals
    // because the dialog may be gone afterwards.
    const TAddPointersDialogRunner previous =
        SetAddPointersDialogRunner([&](TAddPointersDialog& dialog) {
          dialog.show();
          QApplication::processEvents();
          title = dialog.windowTitle();
          cut = CutCaptions(dialog);
          return int(QDialog::Rejected);
        });
    form_->Execute(TCommand::MenuProjectPointersAdd);
    // Put back inside the loop, before `title` and `cut`, which the lambda refers to, go out of
    // scope.
    SetAddPointersDialogRunner(previous);
    // Also proves that the runner was called, since `title` would otherwise still be empty.
    EXPECT_EQ(title, QString::fromUtf8(c.title));
    EXPECT_TRUE(cut.isEmpty()) << cut.join("; ").toStdString();
  }
}

TEST_F(DialogLanguageTest, TheStatusBarSpeaksOneLanguageAfterASwitch) {
  form_->OpenFile(Demo());
  auto* original = form_->findChild<QStatusBar*>(QStringLiteral("OriginalStatusBar"));
  auto* translation = form_->findChild<QStatusBar*>(QStringLiteral("TranslateStatusBar"));
  ASSERT_NE(original, nullptr);
  ASSERT_NE(translation, nullptr);
  // Reads the labels afresh on each call, so the same lambda serves before and after the second
  // switch.
  const auto texts = [&] {
    QStringList all;
    for (QStatusBar* bar : {original, translation})
      for (QLabel* label : bar->findChildren<QLabel*>()) all << label->text();
    return all.join(QLatin1Char(' '));
  };
  Choose(QStringLiteral("Russian"));
  form_->UpdateStatusPanels();
  EXPECT_TRUE(texts().contains(QStringLiteral("Размер: "))) << texts().toStdString();
  Choose(QStringLiteral("English"));
  form_->UpdateStatusPanels();
  const QString english = texts();
  EXPECT_TRUE(english.contains(QStringLiteral("Size: "))) << english.toStdString();
  EXPECT_TRUE(english.contains(QStringLiteral("Length: "))) << english.toStdString();
  // A single Cyrillic letter betrays a panel that kept its Russian text. Checking every character
  // covers panels that the two searches above do not name.
  for (const QChar c : english)
    EXPECT_FALSE(c.script() == QChar::Script_Cyrillic) << english.toStdString();
}

}  // namespace
}  // namespace trelvan::ui
