#pragma once

// What the window benchmarks share: dialogs that answer at once and show nothing, and a main
// that runs them on the offscreen platform with a private home.
#include "view/dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

class SilentDialogs : public Dialogs {
public:
    int messages = 0;
    MsgButton Message(QWidget*, const QString&, MsgKind, MsgButtons buttons) override {
        ++messages;
        return (buttons & mbNo) ? mbNo : mbOK;
    }
    std::optional<FileChoice> OpenFile(QWidget*, const FileDialogRequest&) override { return {}; }
    std::optional<FileChoice> SaveFile(QWidget*, const FileDialogRequest&) override { return {}; }
    std::optional<TColor> ChooseColor(QWidget*, TColor) override { return {}; }
    std::optional<TFontAttributes> ChooseFont(QWidget*, const TFontAttributes&) override {
        return {};
    }
    int Choose(QWidget*, const QString&, MsgKind, const QStringList& buttons) override {
        ++messages;
        return int(buttons.size()) - 1; // the last answer: not to go on
    }
};

inline int RunWindowBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
