#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <fstream>
#include <string>
#include <vector>

#include "project/project_archive.h"
#include "tables/table_items.h"
#include "ui/widgets/translate_memo.h"
#include "window_test_fixture.h"

namespace trelvan::ui {
namespace {

constexpr int32_t kMeterRange = 32;       // bytes of the first group's range
constexpr int32_t kOtherRange = 16;       // of the second group's
constexpr int32_t kCrowdRange = 0x70000;  // of the first group's second range, with a crowd

/// A project of two groups over a small ROM, encoded one byte a character with FF as the end
/// code: "Meter" holds "Hello/FF" and "World/FF" with a range of kMeterRange bytes, then
/// `crowd` more strings in a second list with a second range of kCrowdRange bytes; "Other"
/// holds "Bye/FF" with a range of kOtherRange bytes.
class FitMeterTest : public test::WindowTest {
 protected:
  void OpenProject(int crowd = 0) {
    meterRoom_ = kMeterRange;
    crowdBytes_ = 0;
    constexpr int32_t kRomSize = 0x100000;
    std::string rom(kRomSize, '\0');
    TProject project;
    project.tpDirectory = FromUtf8(folder_.path().string() + "/");
    project.tpFileName = u"fit.tpx";
    project.tpSourceROM = FromUtf8((folder_.path() / "game.rom").string());
    project.tpDestinationROM = FromUtf8((folder_.path() / "out.rom").string());
    TTable& table = *project.tpTables.Add();
    table.tbName = u"Main";
    for (int c = 0x20; c < 0x7F; ++c) {
      TTableItem* item = AddCharItem(table);
      item->tiCodes = std::string(1, static_cast<char>(c));
      item->tiString = std::u16string(1, static_cast<char16_t>(c));
    }
    AddEndItem(table)->tiCodes = "\xFF";
    UpdateTableStats(table);

    int32_t pointerAt = 0x100;
    int32_t textAt = 0x20000;
    const auto addList = [&](TGroup& group, const std::u16string& name,
                             const std::vector<std::u16string>& texts) {
      TPointerTable& list = *group.AddPtrTable();
      list.ptName = name;
      list.ptSrcTable = list.ptDestTable = &table;
      list.SetPointerSize(4);
      for (const std::u16string& text : texts) {
        const std::string original = "ORIGINAL\xFF";
        rom.replace(static_cast<size_t>(textAt), original.size(), original);
        for (int b = 0; b < 4; ++b)
          rom[static_cast<size_t>(pointerAt + b)] = static_cast<char>(textAt >> (8 * b));
        TPointer& pointer = *list.ptPointers.Add();
        pointer.pnPos = pointer.pnInsertPos = pointerAt;
        pointer.pnPtr = textAt;
        pointer.pnTable1 = pointer.pnTable2 = &table;
        TString& string = *pointer.pnStrings.Add();
        string.stOriginal = original;
        string.stNew = text;
        pointerAt += 4;
        textAt += static_cast<int32_t>(original.size());
      }
    };
    const auto addGroup = [&](const std::u16string& name, int32_t start, int32_t count) {
      TGroup& group = *project.tpGroups.Add();
      group.grName = name;
      group.grPlugin = u"standard.tpl";
      TBlock& block = *group.grBlocks.Add();
      block.blStart = start;
      block.blCount = count;
      return &group;
    };
    TGroup* meter = addGroup(u"Meter", 0x80000, kMeterRange);
    addList(*meter, u"Lines", {u"Hello/FF", u"World/FF"});
    if (crowd > 0) {
      // Distinct texts, so none is stored inside another.
      std::vector<std::u16string> texts;
      for (int k = 0; k < crowd; ++k) {
        const QString text = QStringLiteral("Crowd %1/FF").arg(k);
        texts.push_back(text.toStdU16String());
        crowdBytes_ += Bytes(text);
      }
      addList(*meter, u"Crowd", texts);
      TBlock& room = *meter->grBlocks.Add();
      room.blStart = 0x90000;
      room.blCount = kCrowdRange;
      meterRoom_ += kCrowdRange;
    }
    TGroup* other = addGroup(u"Other", 0x80100, kOtherRange);
    addList(*other, u"Farewells", {u"Bye/FF"});

    std::ofstream(folder_.path() / "game.rom", std::ios::binary).write(rom.data(), rom.size());
    std::ofstream(folder_.path() / "out.rom", std::ios::binary).write(rom.data(), rom.size());
    ASSERT_TRUE(WriteProjectArchive(project));
    form_->OpenFile(QString::fromStdString((folder_.path() / "fit.tpx").string()));
    ASSERT_EQ(form_->OpenProjects().Count(), 1);
    form_->GroupTabs()->setCurrentIndex(0);
    form_->TranslateMemo()->setFocus();
  }

  /// The room of the first group, less what the strings other than its first take.
  int32_t MeterRoomBeside(const QString& first) const {
    return meterRoom_ - crowdBytes_ - Bytes(QStringLiteral("World/FF")) - Bytes(first);
  }

  QString Meter() {
    auto* panel = form_->findChild<QLabel*>(QStringLiteral("ListStatusBarPanel2"));
    return panel ? panel->text() : QStringLiteral("(no panel)");
  }

  /// Replaces the shown translation by typing `text`.
  void Type(const QString& text) {
    form_->TranslateMemo()->selectAll();
    QTest::keyClicks(form_->TranslateMemo(), text);
  }

  /// The bytes a typed "…/FF" text takes: one a character and one for the end code.
  static int32_t Bytes(const QString& typed) {
    return static_cast<int32_t>(typed.size() - QStringLiteral("/FF").size() + 1);
  }

  int32_t meterRoom_ = kMeterRange;
  int32_t crowdBytes_ = 0;
};

TEST_F(FitMeterTest, TypingShowsTheRoomLeftAndThenTheRoomLacking) {
  OpenProject();
  const QString shorter = QStringLiteral("Hey there/FF");
  Type(shorter);
  const int32_t free = MeterRoomBeside(shorter);
  ASSERT_GT(free, 0);
  QTRY_COMPARE_WITH_TIMEOUT(Meter(), QStringLiteral("fits, %1 bytes free").arg(free), 5000);

  // Too long for what the other string leaves: it alone lacks room, the other still fits.
  const QString longer = QStringLiteral("A much longer greeting than the range can hold/FF");
  ASSERT_GT(Bytes(longer), kMeterRange - Bytes(QStringLiteral("World/FF")));
  Type(longer);
  QTRY_COMPARE_WITH_TIMEOUT(Meter(), QStringLiteral("short by %1 bytes").arg(Bytes(longer)), 5000);
}

TEST_F(FitMeterTest, AResultOfAnEarlierEditIsNeverShownAfterANewerOne) {
  OpenProject();
  QSignalSpy started(form_->FitMeter(), &TFitMeter::runStarted);
  Type(QStringLiteral("A much longer greeting than the range can hold/FF"));
  ASSERT_TRUE(started.wait(5000));
  // The window thread stays away from its events while the run ends, so its answer waits in
  // the queue behind the next edit, which makes it stale.
  QThread::msleep(500);
  form_->TranslateMemo()->setPlainText(QStringLiteral("Hi/FF"));
  QSignalSpy shown(form_->FitMeter(), &TFitMeter::textChanged);
  const QString fits =
      QStringLiteral("fits, %1 bytes free").arg(MeterRoomBeside(QStringLiteral("Hi/FF")));
  QTRY_COMPARE_WITH_TIMEOUT(Meter(), fits, 5000);
  for (const QList<QVariant>& line : shown)
    EXPECT_EQ(line.at(0).toString(), fits) << "a stale answer was shown";
}

TEST_F(FitMeterTest, AnotherGroupShowsItsOwnRoomAndNoGroupShowsNothing) {
  OpenProject();
  QTRY_COMPARE_WITH_TIMEOUT(
      Meter(),
      QStringLiteral("fits, %1 bytes free").arg(MeterRoomBeside(QStringLiteral("Hello/FF"))), 5000);
  form_->GroupTabs()->setCurrentIndex(1);
  QTRY_COMPARE_WITH_TIMEOUT(
      Meter(),
      QStringLiteral("fits, %1 bytes free").arg(kOtherRange - Bytes(QStringLiteral("Bye/FF"))),
      5000);
  answer_ = mrNo;
  form_->Execute(test::C::MenuFileClose);
  ASSERT_EQ(form_->OpenProjects().Count(), 0);
  EXPECT_EQ(Meter(), QString());
}

TEST_F(FitMeterTest, ClosingTheProjectOrTheWindowDuringARunIsSafe) {
  enum class TClose { Project, WindowButton, WindowGone };
  for (const TClose close : {TClose::Project, TClose::WindowButton, TClose::WindowGone}) {
    SCOPED_TRACE(static_cast<int>(close));
    if (!form_) {
      form_ = std::make_unique<TMainForm>(folder_.path() / "trelvan7.cfg");
      form_->show();
    }
    OpenProject(20000);
    QSignalSpy started(form_->FitMeter(), &TFitMeter::runStarted);
    Type(QStringLiteral("Closing soon/FF"));
    ASSERT_TRUE(started.wait(5000));
    answer_ = mrNo;
    switch (close) {
      case TClose::Project:
        form_->Execute(test::C::MenuFileClose);
        EXPECT_EQ(form_->OpenProjects().Count(), 0);
        EXPECT_EQ(Meter(), QString());
        break;
      case TClose::WindowButton:
        // Through the close event, not a command: the projects go while the run goes on.
        EXPECT_TRUE(form_->close());
        EXPECT_EQ(form_->OpenProjects().Count(), 0);
        EXPECT_EQ(Meter(), QString());
        form_.reset();
        break;
      case TClose::WindowGone:
        form_.reset();
        break;
    }
  }
}

}  // namespace
}  // namespace trelvan::ui
