/*
 * Builds the text of the freedesktop integration files as UTF-8 bytes, and edits the text of
 * mimeapps.list in memory without touching disk. The desktop entry and both menu formats share
 * Command, Caption and MimeOf, so the file and folder variants stay alike in each format.
 * DefaultsOf, PutDefault and RemoveDefault all start from Find, which splits the text into lines
 * and locates the first [Default Applications] group and the type's line in it. Each edit changes
 * that one line or inserts one, and Joined writes every line back with a newline.
 */
#include "settings/desktop_files.h"

#include <QXmlStreamWriter>

namespace {

// The program's own icon in the hicolor theme, as the installed entry names it.
const QString kIcon = QStringLiteral("quorvane");
const QString kDefaultsGroup = QStringLiteral("[Default Applications]");

// A value of a desktop entry: backslash, newline, tab and carriage return escaped.
QString EscapeValue(const QString& text) {
    QString out;
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += ch;
        }
    }
    return out;
}

QString Command(const QString& exe, MenuTarget target) {
    // %f is the desktop entry field code for one file, so the file variant is handed the chosen
    // file, while the folder variant runs the bare program.
    return DesktopExecArgument(exe) + (target == MenuTarget::AllFiles ? " %f" : "");
}

QString Caption(MenuTarget target) {
    // The folder entry carries the program's name alone, as the shell always showed it.
    return target == MenuTarget::AllFiles ? QStringLiteral("Загрузить в Quorvane")
                                          : QStringLiteral("Quorvane");
}

QString MimeOf(MenuTarget target) {
    return target == MenuTarget::AllFiles ? QStringLiteral("all/allfiles;")
                                          : QStringLiteral("inode/directory;");
}

QByteArray Lines(const QStringList& lines) { return (lines.join(u'\n') + u'\n').toUtf8(); }

} // namespace

QString DesktopExecArgument(const QString& exe) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    // A single reserved character anywhere quotes the whole path, and this pass runs first because
    // the escaping below depends on that choice.
    for (const QChar ch : exe) quote = quote || reserved.contains(ch);
    QString arg;
    for (const QChar ch : exe) {
        if (quote && (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\')) arg += u'\\';
        arg += ch;
        // A percent sign is doubled whether or not the path is quoted, so /opt/a%f becomes
        // /opt/a%%f and is not read as a field code.
        if (ch == u'%') arg += u'%';
    }
    if (quote) arg = u'"' + arg + u'"';
    // String escaping applies to the quoted form: the path /x\y is quoted for its backslash, the
    // quoting step doubles that backslash, and here the two become four.
    return EscapeValue(arg);
}

QByteArray ApplicationEntry(const QString& exe, const QStringList& mimeTypes) {
    QStringList lines = {"[Desktop Entry]",
                         "Type=Application",
                         "Name=Quorvane",
                         "GenericName=Редактор русских текстов",
                         "Comment=Чтение, правка и печать текстов в кодировках DOS, Windows, "
                         "KOI-8R, Macintosh, ISO 8859-5 и RTF",
                         "Icon=" + kIcon,
                         "Exec=" + Command(exe, MenuTarget::AllFiles),
                         "Terminal=false",
                         "Categories=Utility;TextEditor;"};
    if (!mimeTypes.isEmpty()) lines << "MimeType=" + mimeTypes.join(u';') + u';';
    return Lines(lines);
}

QByteArray KdeServiceMenu(const QString& exe, MenuTarget target) {
    return Lines({"[Desktop Entry]", "Type=Service", "X-KDE-ServiceTypes=KonqPopupMenu/Plugin",
                  "MimeType=" + MimeOf(target), "Actions=quorvane;", "",
                  "[Desktop Action quorvane]", "Name=" + Caption(target), "Icon=" + kIcon,
                  "Exec=" + Command(exe, target)});
}

QByteArray FileManagerAction(const QString& exe, MenuTarget target) {
    return Lines({"[Desktop Entry]", "Type=Action", "Name=" + Caption(target),
                  "Tooltip=" + Caption(target), "Icon=" + kIcon, "Profiles=quorvane;", "",
                  "[X-Action-Profile quorvane]", "Name=" + Caption(target),
                  "Exec=" + Command(exe, target), "MimeTypes=" + MimeOf(target)});
}

QString OwnMimeType(const QString& ext) {
    QString type = QStringLiteral("text/x-quorvane-");
    // The extension is lowercased first, so Txt and TXT give one type, matching the
    // case-insensitive glob of MimePackage. Any other UTF-16 unit becomes -u and four hex digits,
    // so c++ gives text/x-quorvane-c-u002b-u002b.
    for (const QChar ch : ext.toLower()) {
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')) type += ch;
        else type += QString("-u%1").arg(int(ch.unicode()), 4, 16, QChar(u'0'));
    }
    return type;
}

bool CanHaveGlob(const QString& ext) {
    // Rejects characters that would make *.ext a different pattern or a path: whitespace, control
    // characters, glob characters and slashes.
    if (ext.isEmpty()) return false;
    for (const QChar ch : ext)
        if (ch.isSpace() || ch.category() == QChar::Other_Control ||
            QStringLiteral("*?[]/\\").contains(ch))
            return false;
    return true;
}

QByteArray MimePackage(const QString& ext, const QString& mimeType) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement("mime-info");
    w.writeDefaultNamespace("http://www.freedesktop.org/standards/shared-mime-info");
    w.writeStartElement("mime-type");
    w.writeAttribute("type", mimeType);
    w.writeTextElement("comment", "Текстовый файл *." + ext);
    w.writeEmptyElement("sub-class-of");
    w.writeAttribute("type", "text/plain");
    w.writeEmptyElement("glob");
    w.writeAttribute("pattern", "*." + ext.toLower());
    w.writeAttribute("case-sensitive", "false");
    // The empty elements need no end call, so these two close mime-type and then mime-info.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

namespace {

// mimeapps.list as lines; where the defaults group is and where `mimeType`'s line is in it.
struct DefaultsPlace {
    QList<QByteArray> lines;
    qsizetype group = -1; // the group's header line
    qsizetype entry = -1; // the type's line
    qsizetype end = -1;   // the line after the group's last entry
};

DefaultsPlace Find(const QByteArray& mimeapps, const QString& mimeType) {
    DefaultsPlace p;
    p.lines = mimeapps.split('\n');
    // Text ending in a newline splits into a final empty element, and dropping it lets Joined
    // restore one final newline instead of adding a blank line.
    if (!p.lines.isEmpty() && p.lines.last().isEmpty()) p.lines.removeLast();
    const QByteArray prefix = (mimeType + u'=').toUtf8();
    bool inGroup = false;
    for (qsizetype i = 0; i < p.lines.size(); ++i) {
        const QByteArray line = p.lines[i].trimmed();
        if (line.startsWith('[')) {
            // Any header ends the group, and only the first exact defaults header opens it, so a
            // repeated group of that name is never read or edited.
            inGroup = p.group < 0 && line == kDefaultsGroup.toUtf8();
            if (inGroup) p.group = i;
            continue;
        }
        if (!inGroup) continue;
        // end moves past entries but not past blank or comment lines, so an added entry lands
        // right after the group's last entry.
        if (!line.isEmpty() && !line.startsWith('#')) p.end = i + 1;
        // Only the first match counts, and the '=' in the prefix keeps text/plain from matching
        // text/plain2=.
        if (p.entry < 0 && line.startsWith(prefix)) p.entry = i;
    }
    if (p.group >= 0 && p.end < 0) p.end = p.group + 1;
    return p;
}

QStringList Ids(const QByteArray& line, const QString& mimeType) {
    // The line is trimmed before "type=" is cut off, so "text/plain= a.desktop;;b.desktop;" gives
    // a.desktop and b.desktop.
    const QString value = QString::fromUtf8(line.trimmed()).mid(mimeType.size() + 1);
    QStringList ids = value.split(u';', Qt::SkipEmptyParts);
    for (QString& id : ids) id = id.trimmed();
    return ids;
}

QByteArray Joined(const QList<QByteArray>& lines) {
    QByteArray out;
    for (const QByteArray& line : lines) out += line + '\n';
    return out;
}

} // namespace

QStringList DefaultsOf(const QByteArray& mimeapps, const QString& mimeType) {
    const DefaultsPlace p = Find(mimeapps, mimeType);
    return p.entry < 0 ? QStringList() : Ids(p.lines[p.entry], mimeType);
}

QByteArray PutDefault(const QByteArray& mimeapps, const QString& mimeType, const QString& id) {
    DefaultsPlace p = Find(mimeapps, mimeType);
    const QByteArray own = (id + u';').toUtf8();
    if (p.entry >= 0) {
        // Ours goes in front; the rest of the line stays exactly as it was written.
        QByteArray& line = p.lines[p.entry];
        const qsizetype value = line.indexOf('=') + 1;
        if (Ids(line, mimeType).value(0) == id) return mimeapps;
        // The id goes right after the first '=', so text/plain=kate.desktop; with q.desktop
        // becomes text/plain=q.desktop;kate.desktop;.
        line.insert(value, own);
    } else {
        const QByteArray line = (mimeType + u'=').toUtf8() + own;
        if (p.group >= 0) {
            p.lines.insert(p.end, line);
        } else {
            // With no group, one is appended, preceded by a blank line unless the text already
            // ends with one.
            if (!p.lines.isEmpty() && !p.lines.last().trimmed().isEmpty()) p.lines << QByteArray();
            p.lines << kDefaultsGroup.toUtf8() << line;
        }
    }
    return Joined(p.lines);
}

QByteArray RemoveDefault(const QByteArray& mimeapps, const QString& mimeType, const QString& id) {
    DefaultsPlace p = Find(mimeapps, mimeType);
    if (p.entry < 0) return mimeapps;
    QByteArray& line = p.lines[p.entry];
    const qsizetype value = line.indexOf('=') + 1;
    const QByteArray own = id.toUtf8();
    // Our id where PutDefault put it (in front, with its ';'), else wherever it stands.
    if (line.mid(value).startsWith(own + ';')) {
        line.remove(value, own.size() + 1);
    } else {
        // Items are compared untrimmed, and every exact match goes; the trailing ';' leaves an
        // empty last item, so a;q;b; without q becomes a;b;.
        QList<QByteArray> ids = line.mid(value).split(';');
        const qsizetype before = ids.size();
        ids.removeAll(own);
        if (ids.size() == before) return mimeapps;
        line = line.left(value) + ids.join(';');
    }
    // A line left with only ';' and spaces is removed whole, while the group header stays even
    // when it is empty.
    if (line.mid(value).replace(';', "").trimmed().isEmpty()) p.lines.removeAt(p.entry);
    return Joined(p.lines);
}
