/*
 * Gives the printer component's Russian texts for the user, one inline function each, so every
 * caller gets the same wording.
 */
#pragma once

#include <QString>

// What the printer component says when it refuses a change or a job.
namespace printer_messages {
// These three refusals cover changing margins, title or orientation while a job is open.
inline QString MarginsWhilePrinting() {
    return QStringLiteral("Пока идет печать нельзя менять отступы");
}
inline QString TitleWhilePrinting() {
    return QStringLiteral("Пока идет печать нельзя поменять титул");
}
inline QString OrientationWhilePrinting() {
    return QStringLiteral("Пока идет печать нельзя менять ориентацию");
}
inline QString UnknownTitle() { return QStringLiteral("<Неизвестный>"); }
// The text for margins that leave no room for the text body.
inline QString NoRoomForText() {
    return QStringLiteral("Поля страницы так велики, что для текста не остается места. "
                          "Уменьшите отступы в параметрах страницы.");
}
// PrintPageFiles raises this one and the four that follow when beginning a job, starting a new
// page or ending the job fails.
inline QString CannotBeginJob() { return QStringLiteral("Не удается начать печать"); }
inline QString CannotPrepareNewPage() {
    return QStringLiteral("Не удается подготовить новую страницу");
}
inline QString CannotPrintNewPage() {
    return QStringLiteral("Не удается напечатать новую страницу");
}
inline QString CannotPrepareFile() {
    return QStringLiteral("Не удается подготовить файл для печати");
}
inline QString CannotEndJob() { return QStringLiteral("Не удается закончить печать"); }
// Status texts for the stages of preparing and ending a print or a preview.
inline QString PreparingPages() { return QStringLiteral("Подготовка страниц"); }
inline QString PreparingPrint() { return QStringLiteral("Подготовка к печати"); }
inline QString PreparingPreview() {
    return QStringLiteral("Подготовка к предварительному просмотру");
}
inline QString EndingPrint() { return QStringLiteral("Заверщение печати"); }
inline QString EndingPreview() { return QStringLiteral("Завершение предварительного просмотра"); }
} // namespace printer_messages
