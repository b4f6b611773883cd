#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "jobs/group_dry_run.h"

namespace trelvan::ui {

/// Says while the translator types whether the shown group's text still fits its ranges: a
/// trial insertion of the group runs on a thread of its own once typing pauses. Each edit drops
/// the answer of every run started before it; typing never waits for a run.
class TFitMeter final : public QObject {
  Q_OBJECT

 public:
  /// Begins a copy of the shown group, which the meter finishes a step at a time on the window
  /// thread; nothing when no group is shown or the project cannot be read now (an insertion
  /// holds it).
  using TSnapshotSource = std::function<std::unique_ptr<TGroupSnapshot>()>;
  /// The plug-ins a run may call; nothing when none are loaded.
  using TPluginsSource = std::function<const TDLLs*()>;

  static constexpr int kPauseMs = 300;
  /// Pointers copied per turn of the event loop: a fraction of a millisecond, so a key pressed
  /// while a large group is copied waits no longer than that.
  static constexpr int32_t kCopyChunk = 2000;

  TFitMeter(TSnapshotSource snapshot, TPluginsSource plugins, QObject* parent);
  ~TFitMeter() override;
  TFitMeter(const TFitMeter&) = delete;
  TFitMeter& operator=(const TFitMeter&) = delete;

  /// The shown group's text changed: measure again once typing pauses.
  void Edited();
  /// A string of `group` is shown (`variant` stands for the other choices that change the
  /// encoding); measures again when either differs from the last time.
  void Show(const void* group, int variant);
  /// No group is shown: the meter goes blank.
  void Clear();
  /// Ends every run and starts none while held: the window holds the meter while it does
  /// something that may unload the plug-ins or call them on its own thread. Ending a run waits
  /// only for the run to notice. What was being measured is measured again when the last hold
  /// ends.
  class THold final {
   public:
    explicit THold(TFitMeter& meter);
    ~THold();
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;

   private:
    TFitMeter& meter_;
  };

  /// Words the answer shown in the current language.
  void Retranslate();
  /// A run is under way or waits for typing to pause.
  bool Pending() const;

 signals:
  void textChanged(const QString& text);
  /// A run was started, for the window's benchmark and tests.
  void runStarted();
  /// The answer of the latest edit is shown.
  void measured();

 private:
  /// The generation of a thread that only frees a copy: it never answers.
  static constexpr uint64_t kNoAnswer = UINT64_MAX;

  struct TRun {
    uint64_t id;
    uint64_t generation;  ///< of the edits it answers
    std::shared_ptr<std::atomic<bool>> stop;
    std::thread thread;
  };

  void Restart();
  void StartCopy();
  void CopyStep();
  void DropCopy();
  void StartRun(std::unique_ptr<TGroupSnapshot> snapshot);
  void StopRuns();
  void Finished(uint64_t id, std::optional<TGroupFit> fit,
                const std::shared_ptr<std::vector<uint8_t>>& image);
  void SetText(const QString& text);

  TSnapshotSource snapshot_;
  TPluginsSource plugins_;
  QTimer pause_;
  QTimer copyStep_;
  std::unique_ptr<TGroupSnapshot> copying_;  ///< taken step by step on the window thread
  std::vector<uint8_t> spareImage_;          ///< the image buffer of the last run, for the next
  uint64_t generation_ = 0;
  uint64_t lastRunId_ = 0;
  int holds_ = 0;
  bool measureAfterHold_ = false;
  std::vector<TRun> runs_;
  const void* group_ = nullptr;
  int variant_ = 0;
  std::optional<TGroupFit> shown_;
  QString text_;
};

/// The meter's line for a fit: "fits, N bytes free" or "short by N bytes".
QString FitText(const TGroupFit& fit);

}  // namespace trelvan::ui
