// Real-world RTF from other projects' test suites, read in place beside the checkout.
#include "richedit/rtf_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

// The corpus lives one level above the source directory. The path is joined from string literals
// at compile time, so QUORVANE_SOURCE_DIR must expand to a string literal.
QString CorpusDir() { return QStringLiteral(QUORVANE_SOURCE_DIR "/../shared/rtf-corpus"); }

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty array, which the tests below treat as input that
    // must not read.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whitespace (and the bullets a list shows) do not count when texts are compared.
QString Squeezed(QString text) {
    text.replace(QChar(QChar::LineSeparator), u' ');
    text.replace(QChar(0x00A0), u' ');
    return text.simplified();
}

QString TextOf(const QByteArray& rtf) {
    QTextDocument doc;
    if (!ReadRtf(doc, rtf)) return "<not read as RTF>";
    // A failed read returns a marker text that no expectation equals. Otherwise paragraph
    // separators become '\n', which Squeezed later turns into spaces as well.
    return doc.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

class RtfCorpus : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the corpus directory every test here is skipped, not failed.
        if (!QDir(CorpusDir()).exists())
            GTEST_SKIP() << "no corpus at " << CorpusDir().toStdString();
    }
    QStringList Files(const QString& pattern) const {
        // Sorting by name keeps the order of failure messages the same from run to run.
        return QDir(CorpusDir()).entryList({pattern}, QDir::Files, QDir::Name);
    }
};

TEST_F(RtfCorpus, EveryFileLoads) {
    const QStringList files = Files("*.rtf");
    // The lower bound catches a corpus that was emptied or moved without notice.
    EXPECT_GE(files.size(), 40);
    for (const QString& name : files) {
        QTextDocument doc;
        const QByteArray bytes = ReadAll(CorpusDir() + "/" + name);
        const bool read = ReadRtf(doc, bytes);
        // A file must read exactly when it has bytes, so an empty file must be refused.
        EXPECT_EQ(read, !bytes.isEmpty()) << name.toStdString();
    }
}

TEST_F(RtfCorpus, TextMatchesTheExpectedText) {
    const QStringList expectations = Files("*.expected.txt");
    EXPECT_GE(expectations.size(), 18);
    for (const QString& expectedName : expectations) {
        // Each "x.expected.txt" is paired with "x.rtf" by swapping the suffix.
        const QString rtfName = QString(expectedName).replace(".expected.txt", ".rtf");
        const QString expected = QString::fromUtf8(ReadAll(CorpusDir() + "/" + expectedName));
        const QString actual = TextOf(ReadAll(CorpusDir() + "/" + rtfName));
        EXPECT_EQ(Squeezed(actual), Squeezed(expected)) << rtfName.toStdString();
    }
}

TEST_F(RtfCorpus, TextContainsTheExpectedFragments) {
    for (const QString& expectedName : Files("*.expected-contains.txt")) {
        const QString rtfName = QString(expectedName).replace(".expected-contains.txt", ".rtf");
        const QString actual = Squeezed(TextOf(ReadAll(CorpusDir() + "/" + rtfName)));
        // Each non-empty line is one fragment, squeezed the same way as the text it is looked for
        // in.
        const QStringList fragments = QString::fromUtf8(ReadAll(CorpusDir() + "/" + expectedName))
                                          .split(u'\n', Qt::SkipEmptyParts);
        for (const QString& fragment : fragments)
            EXPECT_TRUE(actual.contains(Squeezed(fragment)))
                << rtfName.toStdString() << " lacks «" << fragment.toStdString() << "»";
    }
}

} // namespace
