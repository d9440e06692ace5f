// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/controlinterfaces.h"
#include "toolkit/types.h"

#include <QMainWindow>
#include <QPointer>

class QEventLoop;

// A top-level window built from a stored definition. The definition's
// controls live in the central widget, which is the client area; the
// window's own properties (client size, border, position, font, hint and
// events) are dynamic properties of the form object, applied by Loaded().
class TForm : public QMainWindow, public Toolkit::Window
{
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    void Show();
    void Hide();
    // A window places itself when it is first shown, however it is shown.
    void setVisible(bool visible) override;
    void Close();
    int ShowModal();

    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) override;

    TNotifyEvent OnClick;
    TKeyPressEvent OnKeyPress;
    TCloseEvent OnClose;

protected:
    // Applies the definition that setupUi() stored on the form and its
    // controls, then binds the events by name. Raises Exception when the
    // definition cannot be applied.
    void Loaded();

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyWindowProperties();
    void loadControls();
    void placeAtFirstShowing();
    QRect lastFrame() const;
    void rememberFrame();
    void renewLostWindow();

    QPointer<QWidget> m_client;
    QEventLoop *m_modalLoop = nullptr;
    QRect m_lastFrame;
    int m_modalResult = mrNone;
    TPosition m_position = poDesigned;
    bool m_showHint = false;
    bool m_placed = false;
    bool m_dialogBorder = false;
    bool m_pressedOnClient = false;
};

// The character that a key press produces, as a character-key event would
// deliver it; a null QChar for keys that produce none (arrows, Tab, Alt+...).
QChar characterOfKey(const QKeyEvent &event);
