/*
 * Maps help context numbers to page files through a fixed table and reads pages and their titles
 * from the Qt resource folder :/help/. The url form and the resource path share that folder, so
 * PageOfUrl recovers the name PageUrl was given. Titles are taken from each page's <title>
 * element, falling back to the file name.
 */
#include "help/help_topics.h"

#include <QFile>
#include <QRegularExpression>

namespace {
// Topic 10 is the document window and the start of the help ("Содержание").
constexpr HelpTopic kTopics[] = {
    {10, "window.html"},      {0, "keys.html"},
    {60, "file.html"},        {70, "codepages.html"},
    {80, "editing.html"},     {90, "marks.html"},
    {100, "search.html"},     {110, "paragraph.html"},
    {120, "appearance.html"}, {0, "windows.html"},
    {130, "printing.html"},   {140, "settings.html"},
    {150, "filetypes.html"},  {160, "printsettings.html"},
    {40, "about.html"},       {0, "helpwindow.html"},
};
} // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const HelpTopic> HelpTopics() { return kTopics; }

std::optional<HelpTopic> TopicOfContext(int context) {
    // Context 0 marks topics reached only by contents and links, so it never selects one even
    // though several entries carry it.
    if (context == 0) return std::nullopt;
    for (const HelpTopic& t : kTopics)
        if (t.context == context) return t;
    return std::nullopt;
}

QUrl PageUrl(const QString& page) { return QUrl("qrc:/help/" + page); }

QString PageOfUrl(const QUrl& url) {
    // Any other scheme or folder gives an empty name, which the help window treats as no page.
    if (url.scheme() != "qrc" || !url.path().startsWith("/help/")) return {};
    return url.path().mid(int(qstrlen("/help/")));
}

QString PageHtml(const QString& page) {
    QFile file(":/help/" + page);
    // An empty name and a resource that cannot be opened both give an empty string.
    if (page.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QString PageTitle(const QString& page) {
    // The non-greedy match with DotMatchesEverything takes the first title even across lines;
    // without one the file name itself is the title.
    static const QRegularExpression title("<title>(.*?)</title>",
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(PageHtml(page));
    return m.hasMatch() ? m.captured(1).simplified() : page;
}
