#pragma once

#include "view/dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

// Answers the window's questions from a script and keeps what was shown.
class FakeDialogs : public Dialogs {
public:
    struct Shown {
        QString text;
        MsgKind kind;
        MsgButtons buttons;
    };

    std::vector<Shown> shown;
    std::deque<MsgButton> answers;               // for questions; OK when none is left
    std::deque<std::optional<FileChoice>> files; // for the open and save dialogs
    std::vector<FileDialogRequest> fileRequests;
    std::deque<std::optional<TColor>> colors;
    std::deque<std::optional<TFontAttributes>> fonts;
    std::vector<TFontAttributes> fontRequests;

    MsgButton Message(QWidget*, const QString& text, MsgKind kind, MsgButtons buttons) override {
        shown.push_back({text, kind, buttons});
        if (answers.empty()) {
            // A message with only OK needs no script; a question the test did not expect is
            // a fault of the window or of the test.
            if (buttons != mbOK) ADD_FAILURE() << "unscripted question: " << text.toStdString();
            return (buttons & mbOK) ? mbOK : mbCancel;
        }
        const MsgButton answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<FileChoice> OpenFile(QWidget*, const FileDialogRequest& request) override {
        return Next(request);
    }
    std::optional<FileChoice> SaveFile(QWidget*, const FileDialogRequest& request) override {
        return Next(request);
    }

    std::optional<TColor> ChooseColor(QWidget*, TColor) override {
        if (colors.empty()) return std::nullopt;
        auto next = colors.front();
        colors.pop_front();
        return next;
    }
    std::optional<TFontAttributes> ChooseFont(QWidget*, const TFontAttributes& initial) override {
        fontRequests.push_back(initial);
        if (fonts.empty()) return std::nullopt;
        auto next = fonts.front();
        fonts.pop_front();
        return next;
    }

    // The questions with buttons of their own, and the answers to them (button indexes).
    struct Choice {
        QString text;
        QStringList buttons;
    };
    std::vector<Choice> choices;
    std::deque<int> chosen;

    int Choose(QWidget*, const QString& text, MsgKind, const QStringList& buttons) override {
        choices.push_back({text, buttons});
        if (chosen.empty()) {
            ADD_FAILURE() << "unscripted question: " << text.toStdString();
            return int(buttons.size()) - 1;
        }
        const int answer = chosen.front();
        chosen.pop_front();
        return answer;
    }

    QStringList Texts() const {
        QStringList texts;
        for (const Shown& s : shown) texts << s.text;
        return texts;
    }

private:
    std::optional<FileChoice> Next(const FileDialogRequest& request) {
        fileRequests.push_back(request);
        if (files.empty()) return std::nullopt;
        auto next = files.front();
        files.pop_front();
        return next;
    }
};
