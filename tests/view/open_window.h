#pragma once

// A fixture with the document window open on an empty text, in a home of its own.
#include "fake_dialogs.h"
#include "support/private_home.h"

#include "richedit/trichedit.h"
#include "view/tfmview.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

class OpenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        window = std::make_unique<TfmView>(dialogs, QStringList{});
        window->show();
        QApplication::processEvents();
        edit = window->RichEdit1;
    }
    void TearDown() override {
        edit->SetModified(false); // no save question on the way out
        window.reset();
    }
    // The whole text replaced, the caret at its start, unmodified.
    void SetText(const QString& text) {
        edit->SelectAll();
        edit->SetSelText(text);
        edit->SetSelStart(0);
        edit->SetModified(false);
    }

    PrivateHome home;
    FakeDialogs dialogs;
    std::unique_ptr<TfmView> window;
    TRichEdit* edit = nullptr;
};
