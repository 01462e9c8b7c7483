// The plain text against the rich document it stands in for: the same find answers as
// QTextDocument::find, the same text and bytes as the rich document's stream load and save.
#include "codepage/tconv.h"
#include "richedit/plain_text.h"
#include "richedit/text_stream.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <random>
#include <vector>

namespace {

// Maps the two booleans onto QTextDocument's flags. With both false the flags are empty, and
// QTextDocument::find then searches forward, ignores case and matches within words.
QTextDocument::FindFlags Flags(bool matchCase, bool wholeWord) {
    QTextDocument::FindFlags flags;
    if (matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord) flags |= QTextDocument::FindWholeWords;
    return flags;
}

// Every match the rich document's find gives, each search from the end of the match before.
std::vector<int> DocumentMatches(const QTextDocument& document, const QString& what,
                                 QTextDocument::FindFlags flags) {
    // Each search restarts at selectionEnd, so matches never overlap: "aa" in "aaa" gives only 0,
    // because the search from 2 finds nothing.
    std::vector<int> matches;
    for (QTextCursor found = document.find(what, 0, flags); !found.isNull();
         found = document.find(what, found.selectionEnd(), flags))
        matches.push_back(found.selectionStart());
    return matches;
}

// The first match of the rich document's find from `from` that ends by `to`, as the text
// control's find takes it.
int DocumentFind(const QTextDocument& document, const QString& what, int from, int to,
                 QTextDocument::FindFlags flags) {
    // Only the first match is considered. If it ends past `to`, the answer is -1 rather than a
    // search for a later match. For example, "abc" in "abcabc" from 0 with to 2 ends at 3, so -1.
    const QTextCursor found = document.find(what, from, flags);
    if (found.isNull() || found.selectionEnd() > to) return -1;
    return found.selectionStart();
}

// One Append of the whole string gives the plain text the same characters that setPlainText gives
// the document.
TPlainText PlainOf(const QString& chars) {
    TPlainText::Builder builder;
    builder.Append(chars);
    return builder.Finish();
}

void ExpectSameFind(const QString& chars, const QString& what) {
    const TPlainText text = PlainOf(chars);
    QTextDocument document;
    document.setPlainText(chars);
    // All four combinations of case and whole-word matching are tried, each with its own trace
    // naming the text (cut to 60 characters) and the flags.
    for (const bool matchCase : {false, true}) {
        for (const bool wholeWord : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "\"" << what.toStdString() << "\" in \"" << chars.left(60).toStdString()
                         << "\"" << (matchCase ? ", case" : "")
                         << (wholeWord ? ", whole words" : ""));
            const auto flags = Flags(matchCase, wholeWord);
            EXPECT_EQ(text.FindAll(what, 0, -1, matchCase, wholeWord),
                      DocumentMatches(document, what, flags));
            // Every start including Length is tried, with three ends each: -1 for the rest of the
            // text, just room for one match, and three more characters. For "ab" from 4 the ends
            // are -1, 6 and 9. DocumentFind needs a real end, so -1 becomes Length.
            for (int from = 0; from <= text.Length(); ++from) {
                for (const int to : {-1, from + int(what.size()), from + int(what.size()) + 3}) {
                    const int end = to < 0 ? text.Length() : to;
                    // ASSERT stops at the first disagreement instead of reporting every later
                    // start that shares the cause.
                    ASSERT_EQ(text.Find(what, from, to, matchCase, wholeWord),
                              DocumentFind(document, what, from, end, flags))
                        << "from " << from << " to " << to;
                }
            }
        }
    }
}

TEST(PlainTextFind, AgreesWithTheRichDocument) {
    // Case-insensitive matching of letters whose case forms differ (ё, final sigma, ß, dotted and
    // dotless i, the Kelvin sign), word edges next to '_', digits, '-' and no-break spaces,
    // surrogate pairs, line breaks, an empty text and an empty `what`.
    const struct {
        QString text;
        std::vector<QString> whats;
    } cases[] = {
        {"Ёж ёж ЁЖ ежик Ёжик ёжа _ёж ёж_ ёж1 1ёж ё-ж ёж.\nЁж",
         {"Ёж", "ёж", "ЁЖ", "ж", "ё-ж", "ёж.", "Ёж\nЁж"}},
        {"a_b a b ab A_B _a_ a1 a", {"a", "a_b", "_", "b", "A"}},
        // A failed whole word is passed over with the character after it.
        {"a-a- xa-a-", {"a-", "a"}},
        {"слово\u00A0слово слово  слово", {"о с", " ", "\u00A0", "слово слово"}},
        {"ΣΑΣ σας ς Straße STRASSE İ i I ı \u212A k K", {"σας", "ς", "ß", "strasse", "i", "k"}},
        {"𐐀𐐨 x𐐀 𐐨", {"𐐨", "𐐀", "x𐐨"}},
        {"ab\ncd\n\nab", {"b\nc", "\n", "ab"}},
        {"", {"a"}},
        {"aaa", {"aa", ""}},
    };
    for (const auto& c : cases)
        for (const QString& what : c.whats) ExpectSameFind(c.text, what);
}

// Words of mixed case and the characters between them; a large text, so that the pieces
// split words and matches.
QString WordSoup(std::mt19937& random, int size) {
    // The empty separator glues neighbouring words together, so whole-word checks meet runs such
    // as "ёжAB" that have no boundary inside.
    static const QString words[] = {"ёж", "Ёж", "ЁЖ", "ежи", "рыба", "рЫБа", "ab", "AB", "_"};
    static const QString between[] = {" ", " ", "\n", "\u00A0", "-", "", "1", ", "};
    QString text;
    // The loop stops only once `size` is reached, so the text may run past it by one word and one
    // separator.
    while (text.size() < size) {
        text += words[random() % std::size(words)];
        text += between[random() % std::size(between)];
    }
    return text;
}

TEST(PlainTextFind, MatchesAcrossPiecesAgreeWithTheRichDocument) {
    // A fixed seed makes the text and its edits the same on every run, so any failure repeats.
    std::mt19937 random(11);
    const QString chars = WordSoup(random, 400000);
    TPlainText text = PlainOf(chars);
    // Edits in the middle of pieces leave pieces of uneven sizes.
    for (int i = 0; i < 50; ++i) {
        // Each edit removes up to 4 characters at a random point and inserts up to 19999 new ones,
        // cutting pieces in their middles.
        const int at = int(random() % uint(text.Length()));
        text.Replace(at, int(random() % 5), WordSoup(random, int(random() % 20000)));
    }
    // Without several pieces, the loop over piece boundaries below would test only the start of
    // the text.
    ASSERT_GT(text.PieceCount(), 4);
    QTextDocument document;
    // The document is built from the text after its edits, so both hold the same characters.
    document.setPlainText(text.Text());
    for (const QString what : {"ёж", "ЁЖ ", "рыба ежи", "ab\u00A0", " ", "ж ёж", "ЖЁ"}) {
        size_t found = 0;
        for (const bool matchCase : {false, true}) {
            for (const bool wholeWord : {false, true}) {
                SCOPED_TRACE(testing::Message() << what.toStdString() << matchCase << wholeWord);
                const auto flags = Flags(matchCase, wholeWord);
                const std::vector<int> all = text.FindAll(what, 0, -1, matchCase, wholeWord);
                EXPECT_EQ(all, DocumentMatches(document, what, flags));
                // `found` sums the matches over all four flag combinations for the check after the
                // loops.
                found += all.size();
                for (int p = 0; p < text.PieceCount(); ++p) {
                    // From just before each piece boundary.
                    const int from = std::max(0, text.PieceStart(p) - 3);
                    EXPECT_EQ(text.Find(what, from, -1, matchCase, wholeWord),
                              DocumentFind(document, what, from, text.Length(), flags))
                        << "from " << from;
                }
            }
        }
        // A no-break space of the text is a blank to find, so one of `what` matches nothing.
        if (what.contains(QChar::Nbsp)) EXPECT_EQ(found, 0u) << what.toStdString();
        else EXPECT_GT(found, 0u) << what.toStdString();
    }
}

// ---- Stream load and save ----

QString Paragraphs(const QTextDocument& document) {
    // Blocks are joined with one '\n' each, giving the document's text in the same form as
    // TPlainText::Text(). An empty document has one empty block and so gives an empty string.
    QStringList list;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) list << b.text();
    return list.join(u'\n');
}

// Both texts loaded from the same bytes, and the bytes each one writes back.
struct Loaded {
    QString documentText;
    QByteArray documentSaved;
    QString plainText;
    QByteArray plainSaved;
};

// Each load gets its own copy of the bytes, its own buffer and its own TConv made from `state`, so
// the second load starts from the same converter state as the first. The two saves share one
// TConv, with the document saved first.
Loaded LoadAndSaveBothWays(const QByteArray& bytes, const TConvState& state) {
    Loaded loaded;
    QTextDocument document;
    {
        // The braces close each read buffer before the loaded results are used.
        QByteArray data = bytes;
        QBuffer stream(&data);
        stream.open(QIODevice::ReadOnly);
        TConv conv(state);
        text_stream::Load(document, stream, true, conv);
    }
    TPlainText text;
    {
        QByteArray data = bytes;
        QBuffer stream(&data);
        stream.open(QIODevice::ReadOnly);
        TConv conv(state);
        text = plain_text_stream::Load(stream, conv);
    }
    loaded.documentText = Paragraphs(document);
    loaded.plainText = text.Text();
    // The output buffers write straight into the arrays of the returned struct.
    QBuffer documentOut(&loaded.documentSaved), plainOut(&loaded.plainSaved);
    documentOut.open(QIODevice::WriteOnly);
    plainOut.open(QIODevice::WriteOnly);
    TConv conv(state);
    text_stream::Save(document, documentOut, true, conv);
    plain_text_stream::Save(text, plainOut, conv);
    return loaded;
}

TEST(PlainTextStream, SameTextAndBytesAsTheRichDocument) {
    // Inputs are sized from kChunkSize so that a CR LF or a multi-byte UTF-8 character falls
    // across the border at which the loader reads.
    const qsizetype chunk = text_stream::kChunkSize;
    QByteArray allBytes;
    // Every byte value except CR and LF, so the line breaks of that input come only from the
    // "\r\n" placed after it.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') allBytes.append(char(b));
    QByteArray russian;
    for (int line = 0; russian.size() < 5 * chunk; ++line)
        russian += "\xd1\xf2\xf0\xee\xea\xe0 \xed\xee\xec\xe5\xf0 " + QByteArray::number(line) +
                   (line % 3 ? "\r\n" : "\n");
    const struct {
        const char* what;
        QByteArray bytes;
    } inputs[] = {
        {"empty", ""},
        {"CR LF", "one\r\ntwo\r\nthree"},
        {"lone CR", "a\rb\r\rc"},
        {"LF", "a\nb\nc"},
        {"mixed", "one\ntwo\rthree\r\nfour\n\rfive"},
        {"trailing break", "line\r\n"},
        {"only breaks", "\r\n\n\r"},
        {"CR LF split at the chunk border", QByteArray(chunk - 1, 'x') + "\r\ny"},
        {"UTF-8 character cut at the chunk border", QByteArray(chunk - 1, 'x') + "\xd0\xb6z"},
        {"UTF-8 character cut at the end", "abc\xd0"},
        {"every byte", allBytes + "\r\n" + allBytes + "\r\n"},
        {"NUL bytes", QByteArray("a\0b\r\n\0", 7)},
        {"UTF-8 separators and an object", "a\xe2\x80\xa8"
                                           "b\xe2\x80\xa9"
                                           "c\xef\xbf\xbc"
                                           "d"},
        {"UTF-8 mark", "\xef\xbb\xbf\xd0\x81\xd0\xb6\r\n"},
        {"invalid UTF-8", "\xff\xfe\x80x\r\n"},
        {"several chunks of Russian", russian},
    };
    const struct {
        const char* what;
        TRusCode code;
        bool pdos;
        LineBreakStyle breaks;
    } codes[] = {
        {"866", rcDos, false, LineBreakStyle::CrLf},
        {"866 pseudographics", rcDos, true, LineBreakStyle::CrLf},
        {"1251", rcWin, false, LineBreakStyle::Lf},
        {"KOI-8R", rcKoi, false, LineBreakStyle::CrLf},
        {"Mac", rcMac, false, LineBreakStyle::Cr},
        {"UTF-8", rcUtf8, false, LineBreakStyle::CrLf},
    };
    // 16 inputs under 6 codes give 96 comparisons, each traced by input and code.
    for (const auto& input : inputs) {
        for (const auto& code : codes) {
            SCOPED_TRACE(testing::Message() << input.what << ", " << code.what);
            // A fresh state for each pair, so no setting carries over from the code before.
            TConvState state;
            state.CurrentCode = code.code;
            state.PDos = code.pdos;
            state.Breaks = code.breaks;
            const Loaded loaded = LoadAndSaveBothWays(input.bytes, state);
            EXPECT_EQ(loaded.plainText, loaded.documentText);
            EXPECT_EQ(loaded.plainSaved, loaded.documentSaved);
        }
    }
}

// Characters typed or pasted that a file load does not give: separators, objects, pairs.
TEST(PlainTextStream, SavesTypedCharactersAsTheRichDocumentDoes) {
    // Besides the line separator, object mark and surrogate pair, the text ends with a lone low
    // surrogate after "xxx", which both saves must write the same way.
    const QString chars = QString(65530, u'ж') + "\u2028a\uFFFCb\u00A0😀\n" + QString(70000, u'Ё') +
                          "😀" + QString(3, u'x') + QChar(0xDC00) + "\n";
    QTextDocument document;
    QTextCursor(&document).insertText(chars);
    const TPlainText text = PlainOf(chars);
    // Both saves share one TConv made from a state with only the code set, document first.
    for (const TRusCode code : {rcWin, rcKoi, rcUtf8}) {
        TConvState state;
        state.CurrentCode = code;
        QByteArray fromDocument, fromPlain;
        QBuffer documentOut(&fromDocument), plainOut(&fromPlain);
        documentOut.open(QIODevice::WriteOnly);
        plainOut.open(QIODevice::WriteOnly);
        TConv conv(state);
        text_stream::Save(document, documentOut, true, conv);
        plain_text_stream::Save(text, plainOut, conv);
        EXPECT_EQ(fromPlain, fromDocument) << code;
    }
}

} // namespace
