// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/clone_engine.h"

#include <QDialog>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace radio::gui {

// The transfer window: the engine's caption, its progress and Cancel, and the trace box when
// the engine traces. It exists only while one transfer runs; Cancel or the close box stop the
// transfer at once.
class FrmClone : public QDialog, private CloneListener {
    Q_OBJECT
public:
    FrmClone(CloneEngine& engine, int lang, QWidget* parent = nullptr);
    ~FrmClone() override;

    // Starts the transfer and shows the window modally until the transfer is over. False, with
    // no window shown, when the transfer could not start (the engine has said why).
    bool run(const std::string& portName);

    QProgressBar& progressBar() { return *prg1_; }
    QPushButton& cancelButton() { return *command2_; }
    QPlainTextEdit& traceBox() { return *text1_; }

public slots:
    void reject() override;

private:
    void cloneProgress(int percent) override;
    void cloneCaption(const std::string& caption) override;
    void cloneTrace(const std::string& line) override;
    void cloneClosed() override;

    CloneEngine& engine_;
    QProgressBar* prg1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPlainTextEdit* text1_ = nullptr;
    bool closing_ = false;
};

} // namespace radio::gui
