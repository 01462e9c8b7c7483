// A copy of the program for the tests of several windows: the real document window, its
// questions answered from a script that comes on standard input, and what it does written to
// standard output, one line each. Built for the tests only; the program itself has no script.
//
// Only the copy a test started (QUORVANE_COPY_SCRIPTED set) reads the script; a copy it starts
// in turn (a new window) answers every question with "Отказ" and says nothing.
//
// Commands: answer yes|no|cancel|saveas, file PATH (the next open dialog's choice),
// type TEXT, code N, menu, choose N (the N-th window item), close-window, exit, esc,
// open-new, ctrl-w, new (from the "Окно" menu), temp, caption. Each ends with "done COMMAND".
// Events: "ready PID LISTENING", "asked TEXT", "activated".
#include "richedit/trichedit.h"
#include "view/dialogs.h"
#include "view/tfmview.h"
#include "view/window_peers.h"

#include "document/document_session.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSocketNotifier>
#include <QTest>
#include <QToolButton>

#include <unistd.h>

#include <cstdio>
#include <deque>

namespace {

void Say(const QString& line) {
    std::fputs((line + '\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class ScriptedDialogs : public Dialogs {
public:
    explicit ScriptedDialogs(bool speaks) : speaks_(speaks) {}

    std::deque<MsgButton> answers;
    std::deque<QString> files;

    MsgButton Message(QWidget*, const QString& text, MsgKind, MsgButtons buttons) override {
        if (speaks_) Say("asked " + text);
        if (answers.empty()) return (buttons & mbOK) ? mbOK : mbCancel;
        const MsgButton answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<FileChoice> OpenFile(QWidget*, const FileDialogRequest&) override {
        if (files.empty()) return std::nullopt;
        const QString file = files.front();
        files.pop_front();
        return FileChoice{file, 1};
    }
    std::optional<FileChoice> SaveFile(QWidget*, const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<TColor> ChooseColor(QWidget*, TColor) override { return std::nullopt; }
    std::optional<TFontAttributes> ChooseFont(QWidget*, const TFontAttributes&) override {
        return std::nullopt;
    }
    // A copy under test never asks how to save: the last button is the cancelling one.
    int Choose(QWidget*, const QString&, MsgKind, const QStringList& buttons) override {
        return int(buttons.size()) - 1;
    }

private:
    bool speaks_;
};

// Reads the script line by line and carries it out on the window.
class Script : public QObject {
public:
    Script(TfmView& window, ScriptedDialogs& dialogs)
        : window_(window), dialogs_(dialogs), input_(STDIN_FILENO, QSocketNotifier::Read) {
        connect(&input_, &QSocketNotifier::activated, this, &Script::Read);
    }

private:
    void Read() {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input_.setEnabled(false); // the test went away: the window stays as it is
            return;
        }
        pending_.append(buffer, n);
        for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
            const QString line = QString::fromUtf8(pending_.left(end));
            pending_.remove(0, end + 1);
            Run(line);
        }
    }

    void Run(const QString& line) {
        const qsizetype blank = line.indexOf(' ');
        const QString command = line.left(blank);
        const QString rest = blank < 0 ? QString() : line.mid(blank + 1);
        if (command == "answer") {
            const MsgButton answer = rest == "yes"      ? mbYes
                                     : rest == "no"     ? mbNo
                                     : rest == "saveas" ? mbSaveAs
                                                        : mbCancel;
            dialogs_.answers.push_back(answer);
        } else if (command == "file") {
            dialogs_.files.push_back(rest);
        } else if (command == "type") {
            window_.RichEdit1->SetSelText(rest);
        } else if (command == "code") {
            window_.CodeButton(rest.toInt())->setChecked(true);
            window_.Encoding(rest.toInt());
        } else if (command == "menu") {
            window_.FillMenu();
            const QList<QAction*> items = window_.meWnd->actions();
            for (qsizetype i = 2; i < items.size(); ++i)
                Say(QString("item %1 %2").arg(items[i]->isChecked() ? 1 : 0).arg(items[i]->text()));
        } else if (command == "choose") {
            window_.FillMenu();
            const QList<QAction*> items = window_.meWnd->actions();
            const int n = rest.toInt() + 2;
            if (n < items.size()) items[n]->trigger();
        } else if (command == "close-window") {
            window_.meClsWClick();
        } else if (command == "exit") {
            window_.N30Click();
        } else if (command == "esc") {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(window_.RichEdit1, &press);
        } else if (command == "open-new") {
            window_.meOpenWClick();
        } else if (command == "ctrl-w") {
            QTest::keyClick(window_.RichEdit1, Qt::Key_W, Qt::ControlModifier);
        } else if (command == "new") {
            window_.N15->trigger();
        } else if (command == "temp") {
            Say("temp " + window_.Doc().TempName);
        } else if (command == "caption") {
            Say("caption " + window_.windowTitle());
        }
        Say("done " + command);
    }

    TfmView& window_;
    ScriptedDialogs& dialogs_;
    QSocketNotifier input_;
    QByteArray pending_;
};

} // namespace

int main(int argc, char** argv) {
    // A copy this one starts is not the test's to script.
    const bool scripted = qEnvironmentVariableIsSet("QUORVANE_COPY_SCRIPTED");
    qunsetenv("QUORVANE_COPY_SCRIPTED");
    QApplication app(argc, argv);
    ScriptedDialogs dialogs(scripted);
    TfmView window(dialogs, QApplication::arguments().mid(1));
    window.show();
    QApplication::processEvents();
    std::optional<Script> script;
    if (scripted) {
        script.emplace(window, dialogs);
        QObject::connect(&window.Peers(), &WindowPeers::ActivationRequested, &window,
                         [] { Say("activated"); });
        Say(QString("ready %1 %2")
                .arg(QCoreApplication::applicationPid())
                .arg(window.Peers().Listening() ? 1 : 0));
    }
    return app.exec();
}
