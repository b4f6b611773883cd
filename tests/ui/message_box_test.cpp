/*
 * Builds message boxes, operates them with simulated keys and clicks, and checks their buttons,
 * captions, layout, clipboard text and results. MakeBox gives a box that is not shown yet, and
 * ShowBox also waits until it is on screen, as the tests with keys and clicks need. Captions come
 * from a language lookup and the answers of LocMessageDlg can come from an installed answerer.
 * Both are shared by the whole program, so a test that replaces one has to put the previous one
 * back before it ends.
 */
#include "ui/support/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "loc/message_table.h"

namespace trelvan::ui {
namespace {

// Installs a language for one test and puts the previous lookup back afterwards.
class ScopedLanguage final {
 public:
  // The installed lookup keeps the address of this object, so the object has to stay in place for
  // as long as the lookup is in use. A key that is missing from the map gives nullopt, which makes
  // the caller fall back to its stock text.
  explicit ScopedLanguage(std::map<std::u16string, std::u16string> texts)
      : texts_(std::move(texts)), previous_(SetLanguageLookup([this](std::u16string_view key) {
          auto found = texts_.find(std::u16string(key));
          return found == texts_.end() ? std::nullopt
                                       : std::optional<std::u16string>(found->second);
        })) {}
  // The destructor's body runs before the members are destroyed, so the lookup is gone before the
  // map it reads.
  ~ScopedLanguage() { SetLanguageLookup(std::move(previous_)); }

 private:
  // Has to be declared before previous_: members are set up in this order, and setting up
  // previous_ installs the lookup that reads this map.
  std::map<std::u16string, std::u16string> texts_;
  TLanguageLookup previous_;
};

// The dialog comes back as a raw pointer that the caller owns, so it is wrapped at once and freed
// even when an ASSERT leaves the test early.
std::unique_ptr<TLocMessageForm> MakeBox(const QString& text, int32_t kind, uint16_t buttons) {
  return std::unique_ptr<TLocMessageForm>(CreateLocMessageDialog(text, kind, buttons));
}

std::unique_ptr<TLocMessageForm> ShowBox(const QString& text, int32_t kind, uint16_t buttons) {
  auto box = MakeBox(text, kind, buttons);
  box->show();
  // Simulated input and final geometry need a window that is really shown, so this waits for it.
  // The box is not run modally, which lets the test go on.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
  return box;
}

QList<QPushButton*> Buttons(const QWidget& box) {
  // Direct children come back in the order they were added to the box, which allows the tests to
  // check the order of the buttons.
  return box.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
}

// Object names stay the same in any language, unlike the captions, so buttons are identified by
// them.
QStringList Names(const QList<QPushButton*>& buttons) {
  QStringList names;
  for (const QPushButton* button : buttons) names << button->objectName();
  return names;
}

QRect ScreenArea() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST(MessageBox, ButtonSetsOrderDefaultAndEscape) {
  struct Case {
    uint16_t buttons;
    QStringList names;
    QString defaultButton;
    int32_t escapeAnswer;  // mrNone: Escape leaves the box open
  };
  // Escape picks Cancel where there is one, Close in the set that has it, No in a plain Yes/No box
  // and OK when that is the sole button. Abort, Retry and Ignore offer no such way out, so the box
  // stays open. The default is not simply the first button either: it is Close in one set and
  // Retry in another.
  const Case cases[] = {
      {kButtonsOK, {"OK"}, "OK", mrOk},
      {kButtonsYesNo, {"Yes", "No"}, "Yes", mrNo},
      {kButtonsYesNoCancel, {"Yes", "No", "Cancel"}, "Yes", mrCancel},
      {kButtonsOKCancel, {"OK", "Cancel"}, "OK", mrCancel},
      {kButtonsYesNoCancelYesToAll, {"Yes", "No", "Cancel", "YesToAll"}, "Yes", mrCancel},
      {kButtonsYesNo | (1u << mbClose), {"Yes", "No", "Close"}, "Close", mrClose},
      {(1u << mbAbort) | (1u << mbRetry) | (1u << mbIgnore),
       {"Abort", "Retry", "Ignore"},
       "Retry",
       mrNone},
  };
  // Each button is one bit of the set, and 523 is 1 + 2 + 8 + 512, four bits for the four buttons.
  EXPECT_EQ(kButtonsYesNoCancelYesToAll, 523);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.join(' ').toStdString());
    auto box = ShowBox(QStringLiteral("Question?"), mtConfirmation, c.buttons);
    const QList<QPushButton*> buttons = Buttons(*box);
    EXPECT_EQ(Names(buttons), c.names);
    // Collecting the defaults in a list also catches a second default button, not just a missing
    // one.
    QStringList defaults;
    for (int i = 0; i < buttons.size(); ++i) {
      if (buttons[i]->isDefault()) defaults << buttons[i]->objectName();
      if (i == 0) continue;
      EXPECT_EQ(buttons[i]->width(), buttons[0]->width());
      // Starting beyond the right edge of the one before proves both the order from left to right
      // and that no two neighbours overlap.
      EXPECT_GT(buttons[i]->x(), buttons[i - 1]->geometry().right());
    }
    EXPECT_EQ(defaults, QStringList{c.defaultButton});

    QTest::keyClick(box.get(), Qt::Key_Escape);
    EXPECT_EQ(box->isVisible(), c.escapeAnswer == mrNone);
    EXPECT_EQ(box->result(), c.escapeAnswer);
  }
}

TEST(MessageBox, EveryButtonAnswersItsResultAndHelpStaysOpen) {
  const std::map<QString, int32_t> answers = {
      {"Yes", mrYes},           {"No", mrNo},       {"OK", mrOk},
      {"Cancel", mrCancel},     {"Abort", mrAbort}, {"Retry", mrRetry},
      {"Ignore", mrIgnore},     {"All", mrAll},     {"NoToAll", mrNoToAll},
      {"YesToAll", mrYesToAll}, {"Close", mrClose}, {"Help", mrNone},
  };
  for (const auto& [name, answer] : answers) {
    SCOPED_TRACE(name.toStdString());
    // 0x0FFF sets the lowest twelve bits and so asks for all twelve buttons. A new box is built in
    // each round, since an answer closes the old one.
    auto box = ShowBox(QStringLiteral("Pick one."), mtConfirmation, 0x0FFF);
    ASSERT_EQ(Buttons(*box).size(), 12);
    auto* button = box->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // Help has no result of its own: the box stays open and its result remains mrNone.
    EXPECT_EQ(box->isVisible(), answer == mrNone);
    EXPECT_EQ(box->result(), answer);
  }
}

TEST(MessageBox, ClosingTheFrameAnswersCancel) {
  auto box = ShowBox(QStringLiteral("Save?"), mtConfirmation, kButtonsYesNo);
  EXPECT_TRUE(box->close());
  EXPECT_FALSE(box->isVisible());
  // Closing the frame gives Cancel even though this box has no such button, whereas Escape on the
  // same Yes/No set answers No.
  EXPECT_EQ(box->result(), mrCancel);
}

TEST(MessageBox, CtrlCCopiesTheWholeBoxAndOnlyExactlyCtrl) {
  struct Case {
    int32_t kind;
    uint16_t buttons;
    QString expected;
  };
  // The copied text is caption, message and buttons, with this rule before, between and after
  // them. Lines end in CR LF, and each button caption is followed by three spaces, the last one
  // too.
  const QString line = QStringLiteral("---------------------------\r\n");
  const Case cases[] = {
      {mtError, kButtonsOK,
       line + "Error\r\n" + line + "Disk full.\r\n" + line + "OK   \r\n" + line},
      {mtConfirmation, kButtonsYesNo,
       line + "Confirm\r\n" + line + "Disk full.\r\n" + line + "Yes   No   \r\n" + line},
  };
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto box = ShowBox(QStringLiteral("Disk full."), c.kind, c.buttons);
    // A known text on the clipboard shows whether a key press has copied anything; the three wrong
    // combinations below must leave it alone.
    clipboard->setText(QStringLiteral("untouched"));
    for (Qt::KeyboardModifiers modifiers :
         {Qt::ControlModifier | Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier,
          Qt::KeyboardModifiers(Qt::NoModifier)}) {
      QTest::keyClick(box.get(), Qt::Key_C, modifiers);
      EXPECT_EQ(clipboard->text(), QStringLiteral("untouched")) << modifiers;
    }
    QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), c.expected);
    EXPECT_EQ(box->CopyText(), c.expected);
    // Copying is not an answer, so the box has to stay open.
    EXPECT_TRUE(box->isVisible());
  }
}

TEST(MessageBox, LongMessageWrapsAtHalfTheScreenWithoutClipping) {
  QString text;
  // 300 times 15 characters make 4500, far too many for one line. The line break and the tab added
  // below check that such characters do not upset the measuring.
  for (int i = 0; i < 300; ++i) text += QStringLiteral("wrapping words ");
  text += QStringLiteral("\r\nlast\tline");
  auto box = ShowBox(text, mtWarning, kButtonsOKCancel);
  const QLabel* label = box->Message();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->objectName(), QStringLiteral("Message"));
  EXPECT_LE(label->width(), ScreenArea().width() / 2);
  // The lower bound keeps the box from wrapping much earlier than it has to; the text should use
  // most of the allowed half.
  EXPECT_GT(label->width(), ScreenArea().width() / 4);
  EXPECT_GT(label->height(), 5 * QFontMetrics(label->font()).height());
  // The height the label needs at its present width must fit the height it was given, or the last
  // lines would be cut off.
  EXPECT_LE(label->heightForWidth(label->width()), label->height());
  EXPECT_TRUE(box->rect().contains(label->geometry()));
  for (const QPushButton* button : Buttons(*box)) {
    EXPECT_TRUE(box->rect().contains(button->geometry()));
    EXPECT_GT(button->y(), label->geometry().bottom());
  }
  // Equal minimum and maximum sizes mean that the user cannot resize the box.
  EXPECT_EQ(box->minimumSize(), box->maximumSize());
}

TEST(MessageBox, LongButtonCaptionsWidenAllButtonsEqually) {
  const QString wide = QStringLiteral("Yes, overwrite every file in the folder");
  // Cancel is left out on purpose of this map, so one box mixes translated captions with a stock
  // one.
  ScopedLanguage language({{u"ButtonYes", u"Yes, overwrite every file in the folder"},
                           {u"ButtonNo", u"Nein"},
                           {u"MsgDlgConfirm", u"Frage"}});
  auto box = ShowBox(QStringLiteral("Overwrite?"), mtConfirmation, kButtonsYesNoCancel);
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Frage"));
  const QList<QPushButton*> buttons = Buttons(*box);
  ASSERT_EQ(buttons.size(), 3);
  EXPECT_EQ(buttons[0]->text(), wide);
  EXPECT_EQ(buttons[1]->text(), QStringLiteral("Nein"));
  EXPECT_EQ(buttons[2]->text(), GetButtonCaption(mbCancel));
  // The widest caption, measured in the box's own font, plus 8 pixels sets the width of all three
  // buttons, so the short "Nein" gets a button just as wide.
  const int expected = QFontMetrics(box->font()).size(Qt::TextSingleLine, wide).width() + 8;
  for (const QPushButton* button : buttons) {
    EXPECT_EQ(button->width(), expected) << button->objectName().toStdString();
    EXPECT_TRUE(box->rect().contains(button->geometry()));
  }
}

TEST(MessageBox, CaptionsFallBackToStockTextsAndRejectUnknownKinds) {
  EXPECT_EQ(GetMessageCaption(mtWarning), QStringLiteral("Warning"));
  EXPECT_EQ(GetMessageCaption(mtConfirmation), QStringLiteral("Confirm"));
  EXPECT_EQ(GetMessageCaption(mtCustom), QString());
  // The ampersand marks the shortcut letter and is taken out, so its position does not matter
  // here.
  EXPECT_EQ(GetButtonCaption(mbNoToAll).remove('&'), QStringLiteral("No to All"));
  {
    // The language lasts until the end of this block. The check for "Error" after it shows that
    // the stock text is back.
    ScopedLanguage language({{u"MsgDlgError", u"Fehler"}, {u"ButtonClose", u"&Schlie\u00DFen"}});
    EXPECT_EQ(GetMessageCaption(mtError), QStringLiteral("Fehler"));
    EXPECT_EQ(GetMessageCaption(mtInformation), QStringLiteral("Information"));
    EXPECT_EQ(GetButtonCaption(mbClose), QStringLiteral("&Schlie\u00DFen"));
  }
  EXPECT_EQ(GetMessageCaption(mtError), QStringLiteral("Error"));
  for (int32_t button = mbYes; button <= mbClose; ++button) {
    EXPECT_FALSE(GetButtonCaption(button).isEmpty()) << button;
  }

  // Runs a call that has to throw and compares the exact message. Reaching ADD_FAILURE means that
  // nothing was thrown, and an exception of another type is not caught here and fails the test.
  const auto expectThrow = [](auto call, const char* text) {
    try {
      call();
      ADD_FAILURE() << "no exception for " << text;
    } catch (const std::logic_error& error) {
      EXPECT_STREQ(error.what(), text);
    }
  };
  // These are the values just below and just above the valid kinds; the loop after it does the
  // same for the buttons.
  for (int32_t kind : {-1, 5}) {
    expectThrow([kind] { GetMessageCaption(kind); }, "Unexpected MsgType in GetMessageCaption.");
  }
  for (int32_t button : {-1, 12}) {
    expectThrow([button] { GetButtonCaption(button); },
                "Unexpected MsgDlgBtn in GetButtonCaption.");
  }
}

TEST(MessageBox, IconAndCaptionByKind) {
  // The display name belongs to the whole application, so it is kept here and put back at the end
  // for the tests that follow.
  const QString previousName = QApplication::applicationDisplayName();
  QApplication::setApplicationDisplayName(QStringLiteral("Trelvan Test"));
  struct Case {
    int32_t kind;
    bool icon;
    QString caption;
  };
  // A custom box has neither an icon nor a caption of its own, so its title falls back to the
  // application's display name.
  const Case cases[] = {
      {mtWarning, true, "Warning"},         {mtError, true, "Error"},
      {mtInformation, true, "Information"}, {mtConfirmation, true, "Confirm"},
      {mtCustom, false, "Trelvan Test"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto box = MakeBox(QStringLiteral("Text"), c.kind, kButtonsOK);
    EXPECT_EQ(box->windowTitle(), c.caption);
    const auto* image = box->findChild<QLabel*>(QStringLiteral("Image"));
    ASSERT_EQ(image != nullptr, c.icon);
    const int labelLeft = box->Message()->x();
    if (!image) {
      // Without an icon no room is kept for one: the text starts left of 32, the width an image
      // alone would take.
      EXPECT_LT(labelLeft, 32);
      continue;
    }
    EXPECT_EQ(image->size(), QSize(32, 32));
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_GT(labelLeft, image->geometry().right());
  }
  QApplication::setApplicationDisplayName(previousName);
}

TEST(MessageBox, AnswererGetsTheBuiltBoxAndItsResultIsReturned) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  int calls = 0;
  // The answerer receives the finished box before it is shown, and the value it returns becomes
  // the result of LocMessageDlg. That lets the test answer a box that would otherwise wait for the
  // user.
  TMessageBoxAnswerer previous = SetMessageBoxAnswerer([&](TLocMessageForm& box) {
    ++calls;
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.Message()->text(), QStringLiteral("Save changes?"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Confirm"));
    // The box is centred on the available screen area. Both halves are rounded down separately, so
    // the check has to divide in the same way to match odd sizes.
    EXPECT_EQ(box.x(), screen.x() + screen.width() / 2 - box.width() / 2);
    EXPECT_EQ(box.y(), screen.y() + screen.height() / 2 - box.height() / 2);
    // The answerer shows the box itself, because the click needs a visible button.
    box.show();
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("No")), Qt::LeftButton);
    return static_cast<int32_t>(box.result());
  });
  EXPECT_EQ(LocMessageDlg(QStringLiteral("Save changes?"), mtConfirmation, kButtonsYesNoCancel),
            mrNo);
  EXPECT_EQ(calls, 1);

  SetMessageBoxAnswerer([&](TLocMessageForm& box) {
    // A given coordinate is used as it is, while -1 means centred, so x stays 17 and y is worked
    // out as before.
    EXPECT_EQ(box.x(), 17);
    EXPECT_EQ(box.y(), screen.y() + screen.height() / 2 - box.height() / 2);
    return int32_t{mrYesToAll};
  });
  EXPECT_EQ(LocMessageDlgPosHelp(QStringLiteral("Replace?"), mtConfirmation,
                                 kButtonsYesNoCancelYesToAll, 0, 17, -1),
            mrYesToAll);
  // Putting the first answerer back returns the one installed just above, which must not be empty.
  // It has to be removed here, because it refers to local variables of this test.
  EXPECT_TRUE(SetMessageBoxAnswerer(std::move(previous)));
}

TEST(MessageBox, ReportKindsMapToBoxKinds) {
  // Kinds 1 and 2 have boxes of their own. The others tried here, 0 and 4 included, come out as
  // errors, so an unusual kind is not played down.
  const std::pair<int32_t, int32_t> cases[] = {
      {1, mtInformation}, {2, mtWarning}, {3, mtError}, {4, mtError}, {0, mtError},
  };
  for (const auto& [report, box] : cases) EXPECT_EQ(BoxKindForReport(report), box) << report;
}

}  // namespace
}  // namespace trelvan::ui
