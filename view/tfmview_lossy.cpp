// Saving without silent loss: before a save into a code page that cannot keep every character
// of the text, one question says which and offers look-alikes, "?" or not to save.
#include "view/tfmview.h"

#include "codepage/code_page_fit.h"
#include "document/document_session.h"
#include "richedit/trichedit.h"
#include "settings/option_flags.h"

namespace {

// Guards a save against losing characters. AskSaveChoices records the line-break option, checks
// the text against the chosen code page and, if some characters cannot be kept, finds the first
// one's line and column and asks through LossQuestion. The answer comes back as the label of the
// button pressed, so these labels serve both as button texts and as the values compared.
const QString kLookAlikes = "Заменить похожими";
const QString kQuestionMarks = "Записать «?»";
const QString kCancel = "Отмена";

// A character as the question shows it: itself, or its code when it cannot be seen.
QString Shown(char32_t ch) {
    const QString text = QString::fromUcs4(&ch, 1);
    const QChar::Category category = QChar::category(ch);
    // Spaces, format and control characters and non-spacing marks would be blank or misleading on
    // their own. For example, no-break space 0xA0 gives "U+00A0", padded to at least four
    // upper-case hex digits.
    const bool invisible = category == QChar::Separator_Space || category == QChar::Other_Format ||
                           category == QChar::Other_Control || category == QChar::Mark_NonSpacing;
    return invisible ? QString("U+%1").arg(uint(ch), 4, 16, QChar(u'0')).toUpper() : text;
}

// Line and column arrive 1-based. The trailing " …" appears only when there are more distinct
// characters than the question lists.
QString LossQuestion(const Unholdable& lost, int code, const CodePageFit& fit, int line,
                     int column) {
    QStringList chars;
    for (const char32_t ch : lost.firstFew) chars << Shown(ch);
    QString text =
        QString("В кодировке %1 нельзя записать некоторые символы текста: %2%3 (всего "
                "%4).\nПервый из них — в строке %5, позиция %6.")
            .arg(QString::fromLatin1(RusCodeCaption(code)), chars.join(' '),
                 lost.distinct > qsizetype(lost.firstFew.size()) ? QString(" …") : QString())
            .arg(lost.count)
            .arg(line)
            .arg(column);
    // In UTF-8 the characters that cannot be kept are the replacement marks for bytes that could
    // not be decoded, so the question says so.
    if (code == rcUtf8)
        text += QString("\nСимвол %1 стоит на месте байтов, которые не удалось прочитать.")
                    .arg(QChar(0xFFFD));
    if (lost.anyLookAlike) {
        QStringList pairs;
        // Only listed characters that have a look-alike get a pair; a look-alike that is empty
        // text is shown as "(ничего)".
        for (const char32_t ch : lost.firstFew)
            if (const LookAlike alike = LookAlikeIn(ch, fit); alike.found)
                pairs << Shown(ch) + " → " + (alike.text.isEmpty() ? "(ничего)" : alike.text);
        text += "\n\n" + kLookAlikes + ": " + pairs.join(", ") + "; где похожего нет — «?».";
    }
    text += "\n" + kQuestionMarks + ": все они будут записаны как «?».";
    return text;
}

} // namespace

bool TfmView::AskSaveChoices(int code, SaveChoices& choices) {
    // This is set before any early return, so every save carries the option, asked or not.
    choices.keepFileBreaks = ReadOptionFlag(options::KeepBreaks);
    // An invalid code page asks nothing and lets the save fail with its own message.
    if (!IsValidRusCode(code)) return true; // such a save fails with its own message
    const CodePageFit fit = Doc().FitFor(TRusCode(code));
    const Unholdable lost = FindUnholdable(RichEdit1->Text(), fit);
    if (!lost.Any()) return true;

    const int position = int(lost.firstPosition);
    const int line = RichEdit1->LineFromChar(position);
    const QString question =
        LossQuestion(lost, code, fit, line + 1, position - RichEdit1->LineIndex(line) + 1);
    QStringList buttons;
    if (lost.anyLookAlike) buttons << kLookAlikes;
    buttons << kQuestionMarks << kCancel;
    // QStringList::value returns an empty string for an index outside the list, such as one from a
    // closed dialog. That matches neither answer and counts as cancel.
    const QString answer =
        buttons.value(dialogs_.Choose(this, question, MsgKind::Warning, buttons));
    if (answer == kLookAlikes) {
        choices.replace = Replacement::LookAlikes;
        return true;
    }
    if (answer == kQuestionMarks) {
        choices.replace = Replacement::QuestionMarks;
        return true;
    }
    // On cancel the caret goes to the first character that cannot be kept, so the user can see it.
    RichEdit1->SetSelStart(position);
    RichEdit1->ScrollToCaret();
    return false;
}
