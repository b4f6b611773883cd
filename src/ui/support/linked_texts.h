#pragma once

#include <QString>
#include <functional>
#include <string_view>

class QObject;

namespace trelvan::ui {

/// Texts of widgets and actions linked to language keys. A linked text is set at once and again
/// after every language change, for as long as its object lives; a key the current language
/// lacks shows the English text given. Linking the same part of an object again replaces the
/// earlier link, so a dialog can change the key of its title between uses.
///
/// Every key used here must have a line in Lang/English.lng and Lang/Russian.lng; the language
/// files test finds the keys in the source: a key literal followed by its English literal.

/// The caption: an action's or button's text, a label's text, a menu's or group box's title,
/// a window's title.
void LocText(QObject* object, std::u16string_view key, std::u16string_view english);
/// The hint: an action's status tip, a widget's tooltip.
void LocHint(QObject* object, std::u16string_view key, std::u16string_view english);
/// Any other text of `object`, set by `apply`; `part` names it among the object's links.
void LocTextWith(QObject* object, const char* part, std::u16string_view key,
                 std::u16string_view english, std::function<void(const QString&)> apply);

/// Sets every linked text again from the current language.
void RetranslateLinkedTexts();

/// How many texts are linked; for tests that look for leaks of dead objects.
int LinkedTextCount();

}  // namespace trelvan::ui
