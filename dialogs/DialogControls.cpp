/*
 * Small helpers shared by the follow-up dialogs: reading the member's stored texts, asking whether
 * unsent text may be dropped, and preparing the confidence bar.
 */
#include "dialogs/DialogControls.h"

#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/Unattended.h"
#include "common/Variables.h"

#include <QProgressBar>

#include <algorithm>

// The value is read as text from the "General" section, with an empty default.
QString MemberSetting(const char* name) {
    return Variables::GetSetting(Variables::SettingText, QStringLiteral("General"), QLatin1String(name),
                                 QString())
        .toString();
}

bool MayDiscardUnsentText(const QStringList& typed) {
    // `all_of` is true for an empty list, so a dialog with no fields, or with only blank ones,
    // drops its text without asking.
    if (std::all_of(typed.cbegin(), typed.cend(),
                    [](const QString& text) { return text.trimmed().isEmpty(); }))
        return true;
    // Nothing keeps a follow-up that was not sent, and at the session's end nobody can choose to
    // stay: the text goes, as Discard drops it.
    if (Unattended::Active())
        return true;
    const int language = TextElements::CurrentMenuLanguage();
    const QString group = QStringLiteral("Dialog_MorvTreva");
    TextElements::MessageText() = TextElements::GetText(language, group, QStringLiteral("TextNotSent"));
    // The text is put into `TextElements::MessageText` before the box shows it. The second button,
    // Cancel, is the default, and only Yes, captioned Discard, returns true.
    return MessageBoxUnicode::MsgBoxW(
               TextElements::MessageText(),
               MessageBoxUnicode::YesNo | MessageBoxUnicode::Exclamation | MessageBoxUnicode::DefaultButton2,
               TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, language),
               {TextElements::GetText(language, group, QStringLiteral("Button_Discard")),
                TextElements::GetText(language, QStringLiteral("Dialogs"),
                                      QStringLiteral("Button_Cancel"))}) == MessageBoxUnicode::IdYes;
}

void ShowConfidenceScale(QProgressBar* bar) {
    // The range 0 to 5 with "%v / %m" displays, for example, "4 / 5". `reset` leaves the bar
    // showing no value until one is set.
    bar->setRange(0, 5);
    bar->setFormat(QStringLiteral("%v / %m"));
    bar->setTextVisible(true);
    bar->reset();
}
