/*
 * Ranks the built-in help pages for a query. Each page's HTML is reduced to plain text, a page
 * counts only when every query word occurs in it, and the pages found are ordered by a score
 * favouring title matches.
 */
#include "help/help_search.h"

#include "help/help_topics.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>

QStringList QueryWords(const QString& query) {
    // Whitespace and the listed punctuation separate words; SkipEmptyParts drops empty pieces, so
    // a query of separators alone yields no words.
    return query.split(QRegularExpression("[\\s,.;:!?«»\"()]+"), Qt::SkipEmptyParts);
}

QString PagePlainText(const QString& page) {
    return QTextDocumentFragment::fromHtml(PageHtml(page)).toPlainText();
}

std::vector<HelpHit> SearchHelp(const QString& query) {
    const QStringList words = QueryWords(query);
    std::vector<HelpHit> hits;
    if (words.isEmpty()) return hits;
    for (const HelpTopic& topic : HelpTopics()) {
        const QString page = QString::fromLatin1(topic.page);
        const QString title = PageTitle(page);
        const QString text = PagePlainText(page);
        int score = 0;
        bool all = true;
        for (const QString& word : words) {
            // Counts are case-insensitive substring matches; one absent word drops the page at
            // once.
            const int inText = int(text.count(word, Qt::CaseInsensitive));
            if (inText == 0) {
                all = false;
                break;
            }
            // E.g. a word found 3 times in the text and once in the title adds 3 + 10 = 13.
            score += inText + 10 * int(title.count(word, Qt::CaseInsensitive));
        }
        if (all) hits.push_back({page, title, score});
    }
    // stable_sort keeps pages with equal scores in contents order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const HelpHit& a, const HelpHit& b) { return a.score > b.score; });
    return hits;
}
