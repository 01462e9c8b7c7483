#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <span>

// The help pages compiled into the program, in the order of the contents. A topic with a help
// context number is the one F1 opens for everything that carries that number.
struct HelpTopic {
    int context; // 0: reached from the contents and by links only
    const char* page;
};

std::span<const HelpTopic> HelpTopics();

// The topic of a help context number, if there is one.
std::optional<HelpTopic> TopicOfContext(int context);

// Where a page lives among the resources ("qrc:/help/search.html"), and its file name back.
QUrl PageUrl(const QString& page);
QString PageOfUrl(const QUrl& url);

// The page's HTML; empty when there is no such page.
QString PageHtml(const QString& page);

// The page's title (its <title>), for the contents and the window caption.
QString PageTitle(const QString& page);
