#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Searching the help: the pages that hold every word of a query, the best first.
struct HelpHit {
    QString page;
    QString title;
    int score = 0; // how often the words occur; a word in the title counts more
};

// Words are matched without regard to letter case (Cyrillic and Latin alike), also inside
// longer words, so "шрифт" finds "шрифта". An empty query finds nothing.
std::vector<HelpHit> SearchHelp(const QString& query);

// The words of a query.
QStringList QueryWords(const QString& query);

// The readable text of a page, without its markup.
QString PagePlainText(const QString& page);
