/*
 * Keeps a registry of the texts shown on objects, so that a language change can set them again.
 * The Loc functions build a link from a part name, a key, the English text and a setter; Link
 * applies it at once and stores it under its object. RetranslateLinkedTexts runs the stored links
 * again. The setters hold raw pointers, so an object's entry is removed when the object is
 * destroyed. The registry has no lock, so its users must share one thread.
 */
#include "ui/support/linked_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>
#include <string>
#include <unordered_map>
#include <vector>

#include "loc/message_table.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {
namespace {

// The strings are owned copies, because the views passed in may end long before the next language
// change.
struct TLink {
  std::string part;
  std::u16string key;
  std::u16string english;
  std::function<void(const QString&)> apply;

  void Apply() const {
    // Language files break lines with CR LF, which labels would show as a glyph.
    QString text = ToQString(LanguageText(key, english));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    apply(text);
  }
};

// One registry for the program, as there is one current language.
std::unordered_map<QObject*, std::vector<TLink>>& Links() {
  static std::unordered_map<QObject*, std::vector<TLink>> links;
  return links;
}

void Link(QObject* object, TLink link) {
  if (!object) return;
  auto [entry, added] = Links().try_emplace(object);
  // Connected only for a new entry, so one handler serves all links of an object. By the time it
  // runs the object is partly destroyed, and its address serves only as the key.
  if (added) QObject::connect(object, &QObject::destroyed, [object] { Links().erase(object); });
  link.Apply();
  // A second LocText on the same object thus leaves one caption link, and the next language change
  // uses the newer key.
  for (TLink& existing : entry->second) {
    if (existing.part == link.part) {
      existing = std::move(link);
      return;
    }
  }
  entry->second.push_back(std::move(link));
}

// The plain widget test must come last: menus, buttons, labels and group boxes are widgets too and
// would get a window title instead. An object of no listed type gets a setter that does nothing,
// though its link is still stored and counted.
std::function<void(const QString&)> CaptionSetter(QObject* object) {
  if (auto* action = qobject_cast<QAction*>(object))
    return [action](const QString& text) { action->setText(text); };
  if (auto* menu = qobject_cast<QMenu*>(object))
    return [menu](const QString& text) { menu->setTitle(text); };
  if (auto* button = qobject_cast<QAbstractButton*>(object))
    return [button](const QString& text) { button->setText(text); };
  if (auto* label = qobject_cast<QLabel*>(object))
    return [label](const QString& text) { label->setText(text); };
  if (auto* box = qobject_cast<QGroupBox*>(object))
    return [box](const QString& text) { box->setTitle(text); };
  if (auto* widget = qobject_cast<QWidget*>(object))
    return [widget](const QString& text) { widget->setWindowTitle(text); };
  return [](const QString&) {};
}

std::function<void(const QString&)> HintSetter(QObject* object) {
  if (auto* action = qobject_cast<QAction*>(object))
    return [action](const QString& text) { action->setStatusTip(text); };
  if (auto* widget = qobject_cast<QWidget*>(object))
    return [widget](const QString& text) { widget->setToolTip(text); };
  return [](const QString&) {};
}

}  // namespace

void LocText(QObject* object, std::u16string_view key, std::u16string_view english) {
  Link(object, {"caption", std::u16string(key), std::u16string(english), CaptionSetter(object)});
}

void LocHint(QObject* object, std::u16string_view key, std::u16string_view english) {
  Link(object, {"hint", std::u16string(key), std::u16string(english), HintSetter(object)});
}

// Part names share one space per object, so "caption" or "hint" here replaces a link made by
// LocText or LocHint.
void LocTextWith(QObject* object, const char* part, std::u16string_view key,
                 std::u16string_view english, std::function<void(const QString&)> apply) {
  Link(object, {part, std::u16string(key), std::u16string(english), std::move(apply)});
}

void RetranslateLinkedTexts() {
  // Applying a text may create or destroy linked objects; work on a copy.
  const auto links = Links();
  for (const auto& [object, objectLinks] : links) {
    // An earlier setter may have destroyed this object, leaving dangling pointers in the copied
    // links. The address is only looked up, not followed.
    if (!Links().contains(object)) continue;
    for (const TLink& link : objectLinks) link.Apply();
  }
}

// Counts links, not objects: a button with a caption and a hint adds 2.
int LinkedTextCount() {
  int count = 0;
  for (const auto& [object, objectLinks] : Links()) count += static_cast<int>(objectLinks.size());
  return count;
}

}  // namespace trelvan::ui
