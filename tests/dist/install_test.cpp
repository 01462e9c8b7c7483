// Installing the program (cmake --install into a private DESTDIR) and its Debian package
// (cpack): every file where the desktop expects it, checked by the desktop's own validators.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

struct Outcome { // what a program did
    int status = -1;
    QString out;
    QString err;
};

Outcome RunProgram(const QString& program, const QStringList& args,
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                   const QString& directory = {}) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (!directory.isEmpty()) p.setWorkingDirectory(directory);
    p.start(program, args);
    Outcome run;
    // Waits up to 100 seconds; a program that hangs is killed and reported with status -1 and a
    // note in err, so a stuck tool fails the test instead of stalling the run.
    if (!p.waitForFinished(100'000)) {
        p.kill();
        run.err = program + " did not finish";
        return run;
    }
    // A crash also gives -1, so only a normal exit can match an expected status of 0.
    run.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

Outcome Shell(const QString& script) { return RunProgram("/bin/sh", {"-c", script}); }

// Wraps a path in single quotes for sh, turning each inner quote into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'; this keeps the blank in the second prefix intact.
QString Quoted(const QString& path) { return "'" + QString(path).replace("'", "'\\''") + "'"; }

// The files the program installs, relative to the prefix.
QSet<QString> ExpectedFiles() {
    QSet<QString> files = {
        "bin/quorvane-convert",
        "share/bash-completion/completions/quorvane-convert",
        "share/man/man1/quorvane-convert.1.gz",
        "share/man/ru/man1/quorvane-convert.1.gz",
    };
#ifdef QUORVANE_GUI_BUILT
    files += {
        "bin/quorvane",
        "share/applications/quorvane.desktop",
        "share/metainfo/" QUORVANE_APP_ID ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/quorvane.svg",
        "share/man/man1/quorvane.1.gz",
        "share/man/ru/man1/quorvane.1.gz",
    };
    // These sizes must match the list that IconsAreTheDrawingAndImagesOfEverySize checks.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        files += QString("share/icons/hicolor/%1x%1/apps/quorvane.png").arg(size);
#endif
    return files;
}

QSet<QString> FilesUnder(const QString& root) {
    QSet<QString> files;
    // Hidden and System are included so dot files and symlinks are counted too; a stray one then
    // shows up as an unexpected file.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files += QDir(root).relativeFilePath(it.next());
    return files;
}

// Width and height from a PNG file's header.
QSize PngSize(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = f.read(24);
    // 24 bytes cover the 8-byte signature plus the first chunk's 4-byte length and 4-byte type,
    // followed by its width and height; a shorter or foreign file gives an empty QSize, which no
    // expected size equals.
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n")) return {};
    // Reads four bytes as one big-endian number, as PNG stores them; each byte goes through quint8
    // first so values of 0x80 and up do not sign-extend.
    auto number = [&](int at) {
        return int(quint8(head[at])) << 24 | int(quint8(head[at + 1])) << 16 |
               int(quint8(head[at + 2])) << 8 | int(quint8(head[at + 3]));
    };
    return {number(16), number(20)};
}

// One install of the build into a DESTDIR of its own, shared by the tests of a prefix.
class InstallTest : public ::testing::TestWithParam<const char*> {
protected:
    static QString Install(const QString& prefix, QTemporaryDir& destdir, QString& said) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", destdir.path());
        const Outcome run = RunProgram(
            QUORVANE_CMAKE,
            {"--install", QUORVANE_BUILD_DIR, "--prefix", prefix, "--component", "quorvane"}, env);
        said = run.out + run.err;
        // With DESTDIR set, cmake puts files under DESTDIR followed by the prefix, so a destdir of
        // /tmp/x and prefix /usr give /tmp/x/usr. An empty result marks a failed install, which
        // SetUp asserts on.
        return run.status == 0 ? destdir.path() + prefix : QString();
    }
    // Runs before every test, so each test gets a fresh install into its own new temporary
    // directory.
    void SetUp() override {
        ASSERT_TRUE(destdir.isValid());
        QString said;
        root = Install(GetParam(), destdir, said);
        ASSERT_FALSE(root.isEmpty()) << said.toStdString();
    }
    QString Path(const QString& relative) const { return root + "/" + relative; }

    QTemporaryDir destdir;
    QString root; // DESTDIR + prefix
};

TEST_P(InstallTest, PutsExactlyTheProgramsFilesUnderThePrefix) {
    // Nothing lands outside the prefix, and nothing but the program's files inside it.
    EXPECT_EQ(FilesUnder(destdir.path()).size(), FilesUnder(root).size());
    const QSet<QString> installed = FilesUnder(root);
    for (const QString& f : ExpectedFiles())
        EXPECT_TRUE(installed.contains(f)) << "missing: " << f.toStdString();
    for (const QString& f : installed)
        EXPECT_TRUE(ExpectedFiles().contains(f)) << "not ours: " << f.toStdString();
    for (const QString program : {"bin/quorvane", "bin/quorvane-convert"}) {
        // Skips the graphical program when it is not part of the build and so not expected.
        if (!ExpectedFiles().contains(program)) continue;
        EXPECT_TRUE(QFile::permissions(Path(program)) & QFileDevice::ExeOther)
            << program.toStdString();
        // The installed program does not look for libraries in the build folder.
        const Outcome elf = RunProgram("readelf", {"-d", Path(program)});
        ASSERT_EQ(elf.status, 0) << elf.err.toStdString();
        EXPECT_FALSE(elf.out.contains(QUORVANE_BUILD_DIR)) << program.toStdString();
    }
    for (const QString& f : installed) {
        // Apart from the programs in bin/, no installed file may be executable by others.
        if (f.startsWith("bin/")) continue;
        EXPECT_FALSE(QFile::permissions(Path(f)) & QFileDevice::ExeOther) << f.toStdString();
    }
}

TEST_P(InstallTest, TheInstalledConverterRunsAndSaysItsVersion) {
    const Outcome version = RunProgram(Path("bin/quorvane-convert"), {"--version"});
    EXPECT_EQ(version.status, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.startsWith("quorvane-convert (Quorvane) 1.40\n"))
        << version.out.toStdString();
    const Outcome help = RunProgram(Path("bin/quorvane-convert"), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("--from")) << help.out.toStdString();
}

TEST_P(InstallTest, ManualPagesReadCleanlyInBothLanguages) {
    if (QStandardPaths::findExecutable("groff").isEmpty() ||
        QStandardPaths::findExecutable("lexgrog").isEmpty())
        GTEST_SKIP() << "groff or lexgrog is missing (scripts/install-deps.sh installs them)";
    int pages = 0;
    for (const QString& f : ExpectedFiles()) {
        if (!f.startsWith("share/man/")) continue;
        ++pages;
        const std::string name = f.toStdString();
        const QString page = Quoted(Path(f));
        // groff: every warning on, nothing to say.
        const Outcome check = Shell("gzip -dc " + page + " | groff -k -man -Tutf8 -ww -z");
        EXPECT_EQ(check.status, 0) << name;
        EXPECT_EQ(check.err.toStdString(), "") << name;
        // man's index finds the page's name line.
        const Outcome whatis = RunProgram("lexgrog", {Path(f)});
        EXPECT_EQ(whatis.status, 0) << name << whatis.out.toStdString();
        // Takes the file name up to the first dot, so a page named prog.1.gz is checked for a name
        // line beginning "prog - ".
        const QString program = QFileInfo(f).fileName().section('.', 0, 0);
        EXPECT_TRUE(whatis.out.contains("\"" + program + " - ")) << whatis.out.toStdString();
        // The -P options make the terminal output plain text with no bold, underline or
        // overstrike, so the heading and option names can be found as ordinary substrings.
        const Outcome text = Shell("gzip -dc " + page + " | groff -k -man -Tutf8 -P-cbou");
        EXPECT_TRUE(text.out.contains("Quorvane 1.40")) << name;
        const bool russian = f.contains("/ru/");
        EXPECT_EQ(text.out.contains(russian ? "ОПИСАНИЕ" : "DESCRIPTION"), true) << name;
        if (program != "quorvane-convert") continue;
        for (const char* option : {"--from", "--to", "--pdos", "--help", "--version"})
            EXPECT_TRUE(text.out.contains(option)) << name << " lacks " << option;
    }
    // The converter always has an English and a Russian page, so there are never fewer than two.
    EXPECT_GE(pages, 2);
}

TEST_P(InstallTest, ShellCompletionOffersOptionsCodePagesAndFiles) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // Only the file's existence matters; it gives filename completion a Cyrillic name to match.
    QFile(work.filePath("письмо.txt")).open(QIODevice::WriteOnly);
    const struct {
        QStringList words; // the command line, the last word being completed
        QStringList offered;
    } cases[] = {
        {{"--from", ""}, {"dos", "win", "koi", "mac", "iso", "rtf"}},
        {{"--to", "k"}, {"koi"}},
        {{"--from", "koi", "--t"}, {"--to"}},
        {{"--"}, {"--from", "--to", "--pdos", "--help", "--version"}},
        {{"--from", "koi", "--to", "win", "пи"}, {"письмо.txt"}},
    };
    for (const auto& c : cases) {
        QStringList words{"quorvane-convert"};
        words += c.words;
        QStringList quoted;
        for (const QString& w : words) quoted << Quoted(w);
        // Runs in the work folder so filename completion sees only the test file. It sources the
        // script, requires that it registered a completion for the program, sets COMP_WORDS to the
        // quoted words, points COMP_CWORD at the last one, calls the completion function and
        // prints each reply on its own line. For {"--to", "k"} there are three words, so
        // COMP_CWORD is 2.
        const QString script =
            QString("cd %1 && . %2 && complete -p quorvane-convert >/dev/null && "
                    "COMP_WORDS=(%3) && COMP_CWORD=%4 && _quorvane_convert && "
                    "printf '%s\\n' \"${COMPREPLY[@]}\"")
                .arg(Quoted(work.path()),
                     Quoted(Path("share/bash-completion/completions/quorvane-convert")),
                     quoted.join(' '))
                .arg(words.size() - 1);
        const Outcome run = RunProgram("bash", {"-c", script});
        const std::string what = c.words.join(' ').toStdString();
        ASSERT_EQ(run.status, 0) << what << ": " << run.err.toStdString();
        QStringList offered = run.out.split('\n', Qt::SkipEmptyParts);
        // Both lists are sorted, so the order of the replies does not matter.
        offered.sort();
        QStringList expected = c.offered;
        expected.sort();
        EXPECT_EQ(offered, expected) << what;
    }
}

#ifdef QUORVANE_GUI_BUILT
TEST_P(InstallTest, DesktopEntryAndAppStreamFilePassTheirValidators) {
    const QString entry = Path("share/applications/quorvane.desktop");
    const Outcome desktop = RunProgram("desktop-file-validate", {entry});
    EXPECT_EQ(desktop.status, 0) << desktop.out.toStdString() << desktop.err.toStdString();
    // Any output at all, even a hint with status 0, fails the check.
    EXPECT_EQ((desktop.out + desktop.err).toStdString(), "");

    const QString metainfo = Path("share/metainfo/" QUORVANE_APP_ID ".metainfo.xml");
    const Outcome appstream = RunProgram("appstreamcli", {"validate", "--no-net", metainfo});
    EXPECT_EQ(appstream.status, 0) << appstream.out.toStdString();
    // Clean: not even a warning.
    static const QRegularExpression issue("^[EW]: ", QRegularExpression::MultilineOption);
    EXPECT_FALSE((appstream.out + appstream.err).contains(issue)) << appstream.out.toStdString();

    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (const char* line : {"Name=Quorvane", "Exec=quorvane %f", "Icon=quorvane",
                             "Type=Application", "Terminal=false"})
        EXPECT_TRUE(lines.contains(line)) << line;
    QFile info(metainfo);
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(info.readAll());
    EXPECT_TRUE(xml.contains("<launchable type=\"desktop-id\">quorvane.desktop</launchable>"));
    EXPECT_TRUE(xml.contains("<release version=\"1.40\""));
}

TEST_P(InstallTest, IconsAreTheDrawingAndImagesOfEverySize) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_EQ(PngSize(Path(QString("share/icons/hicolor/%1x%1/apps/quorvane.png").arg(size))),
                  QSize(size, size))
            << size;
    QFile drawn(Path("share/icons/hicolor/scalable/apps/quorvane.svg"));
    // The installed scalable icon must be byte for byte the drawing in the source tree.
    QFile source(QUORVANE_SOURCE_DIR "/about/pictures/quorvane.svg");
    ASSERT_TRUE(drawn.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    EXPECT_EQ(drawn.readAll(), source.readAll());
}
#endif

// The usual prefix, and one of a person's own choosing with a blank in it.
INSTANTIATE_TEST_SUITE_P(Prefixes, InstallTest, ::testing::Values("/usr", "/opt/Quorvane 1.40"),
                         [](const ::testing::TestParamInfo<const char*>& prefix) {
                             // Test names may hold only letters, digits and underscores, and the
                             // second prefix has a slash and a blank, so each prefix gets a fixed
                             // name by its index.
                             return prefix.index == 0 ? "usr" : "opt";
                         });

TEST(Package, DebianPackageHoldsTheFilesAndNeedsTheQtRuntime) {
    if (QStandardPaths::findExecutable("dpkg-deb").isEmpty() ||
        QStandardPaths::findExecutable("dpkg-shlibdeps").isEmpty())
        GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is missing (scripts/install-deps.sh)";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const Outcome cpack =
        RunProgram(QUORVANE_CPACK, {"-G", "DEB", "--config",
                                    QUORVANE_BUILD_DIR "/CPackConfig.cmake", "-B", out.path()});
    ASSERT_EQ(cpack.status, 0) << cpack.out.toStdString() << cpack.err.toStdString();
    // Exactly one package matching the glob must be produced; a leftover or a second package would
    // make it ambiguous which one is checked.
    const QStringList debs = QDir(out.path()).entryList({"quorvane_*.deb"});
    ASSERT_EQ(debs.size(), 1) << cpack.out.toStdString();
    const QString deb = out.filePath(debs.first());
    const QString arch = RunProgram("dpkg", {"--print-architecture"}).out.trimmed();
    EXPECT_EQ(debs.first(), "quorvane_1.40.45.249-1_" + arch + ".deb");

    auto field = [&](const char* name) {
        return RunProgram("dpkg-deb", {"-f", deb, name}).out.trimmed();
    };
    EXPECT_EQ(field("Package"), "quorvane");
    EXPECT_EQ(field("Version"), "1.40.45.249-1");
    EXPECT_EQ(field("Architecture"), arch);
    EXPECT_EQ(field("Section"), "editors");
    EXPECT_FALSE(field("Maintainer").isEmpty());
    EXPECT_FALSE(field("Description").isEmpty());
    // Splits Depends at commas; depends_on accepts an exact name or one followed by a version
    // constraint, so "libc6 (>= 2.34)" counts as libc6.
    const QStringList depends = field("Depends").split(QRegularExpression(",\\s*"));
    auto depends_on = [&](const QString& package) {
        for (const QString& d : depends)
            if (d == package || d.startsWith(package + " ")) return true;
        return false;
    };
    QStringList needed = {"libc6", "libstdc++6", "libqt6core6"};
#ifdef QUORVANE_GUI_BUILT
    needed += {"libqt6gui6", "libqt6widgets6", "qt6-qpa-plugins"};
    EXPECT_TRUE(field("Recommends").contains("qt6-translations-l10n"));
#endif
    for (const QString& package : needed)
        EXPECT_TRUE(depends_on(package))
            << package.toStdString() << " not in " << field("Depends").toStdString();

    // The files, all under /usr, exactly those of an install with that prefix.
    const Outcome names = Shell("dpkg-deb --fsys-tarfile " + Quoted(deb) + " | tar -t");
    ASSERT_EQ(names.status, 0) << names.err.toStdString();
    QSet<QString> files;
    for (const QString& entry : names.out.split('\n', Qt::SkipEmptyParts)) {
        // Every entry must be the archive root or lie under ./usr/, which matches the /usr prefix
        // of the install tests.
        EXPECT_TRUE(entry == "./" || entry.startsWith("./usr/")) << entry.toStdString();
        // Directory entries end in '/' and are skipped. Cutting the six characters of "./usr/"
        // turns ./usr/bin/x into bin/x, the form ExpectedFiles uses.
        if (!entry.endsWith('/')) files += entry.mid(int(qstrlen("./usr/")));
    }
    EXPECT_EQ(files, ExpectedFiles());

    // Nothing is run at install or removal, and nothing is kept as a configuration file,
    // so that removing the package leaves nothing behind.
    const Outcome control = Shell("dpkg-deb --ctrl-tarfile " + Quoted(deb) + " | tar -t");
    ASSERT_EQ(control.status, 0);
    QStringList members = control.out.split('\n', Qt::SkipEmptyParts);
    // Drops the archive's root entry, so only real members are compared. Exactly control and
    // md5sums are allowed, which rules out maintainer scripts and a conffiles list.
    members.removeAll("./");
    members.sort();
    EXPECT_EQ(members, (QStringList{"./control", "./md5sums"}));
}

} // namespace
