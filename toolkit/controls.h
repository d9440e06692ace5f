// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/controlinterfaces.h"
#include "toolkit/types.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

// Dynamic properties of the definitions read by the controls:
//   Default (bool), ModalResult (int)          TButton
//   ItemIndex (int, -1 = nothing chosen), ItemHeight (int)   TComboBox
//   AutoSize (bool), Transparent (bool)        TLabel
//   Shape ("bsBox"), Style ("bsLowered"/"bsRaised")   TBevel
//   BevelInner, BevelOuter ("bvNone"/"bvLowered"/"bvRaised")  TPanel
//   Picture (resource path), Stretch (bool)    TImage
// and, on any control, Hint, FontName, FontHeight, FontStyle, FontColor.

class TButton : public QPushButton, public Toolkit::Control
{
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

    void Loaded() override;
    bool Windowed() const override { return true; }
    TNotifyEvent *Event(QByteArrayView name) override { return name == "OnClick" ? &OnClick : nullptr; }

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void clicked();

    int m_modalResult = mrNone;
};

class TCheckBox : public QCheckBox, public Toolkit::Control
{
    Q_OBJECT

public:
    explicit TCheckBox(QWidget *parent = nullptr);

    bool Windowed() const override { return true; }

    bool Checked() const { return checkState() == Qt::Checked; }
    QString Caption() const { return text(); }

protected:
    // The whole rectangle takes the click, not only the square and the text.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

class TComboBox : public QComboBox, public Toolkit::Control
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent = nullptr);

    // The chosen item's text; empty while nothing is chosen.
    QString Text() const { return currentIndex() < 0 ? QString() : currentText(); }
    // ItemHeight: the height of a row of the drop-down list.
    void Loaded() override;
    bool Windowed() const override { return true; }
    // The rows take their height when the drop-down is first shown: asking
    // Qt for the list's view builds the whole drop-down, which at start-up
    // would cost more than all the other controls of the lesson together.
    void showPopup() override;
protected:
    // The wheel turns only the list that has the focus; over any other it
    // does nothing, so that scrolling past a list never changes an answer.
    void wheelEvent(QWheelEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    // Assistive technology chooses an item by selecting it in the list while
    // the list is closed (AT-SPI's toggle of a list item); the mouse and the
    // keys choose in the open list or on the closed box itself.
    void watchClosedSelection();

    int m_itemHeight = 0;
    bool m_rowsSized = false;
    QPointer<QItemSelectionModel> m_watchedSelection;
};

// Opaque by default: it fills its rectangle with its parent's colour, so it
// covers what was painted under it.
class TLabel : public Toolkit::KeepsClicks<QLabel>, public Toolkit::Control
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    // AutoSize fits the width to the text when the label is first shown,
    // with its window: measuring text loads its font, and the labels of
    // windows not shown yet need none at start-up.
    void Loaded() override;
    bool Windowed() const override { return false; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_autoSizePending = false;
};

class TBevel : public Toolkit::KeepsClicks<QWidget>, public Toolkit::Control
{
    Q_OBJECT

public:
    enum Style { bsLowered, bsRaised };

    explicit TBevel(QWidget *parent = nullptr);

    void Loaded() override;
    bool Windowed() const override { return false; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style = bsLowered;
};

class TPanel : public Toolkit::KeepsClicks<QWidget>, public Toolkit::Control
{
    Q_OBJECT

public:
    enum Bevel { bvNone, bvLowered, bvRaised };

    explicit TPanel(QWidget *parent = nullptr);
    void Loaded() override;
    bool Windowed() const override { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Bevel m_inner = bvNone;
    Bevel m_outer = bvRaised;
};

class TImage : public Toolkit::KeepsClicks<QLabel>, public Toolkit::Control
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);
    void Loaded() override;
    bool Windowed() const override { return false; }
};

class TStatusBar : public Toolkit::KeepsClicks<QStatusBar>, public Toolkit::Control
{
    Q_OBJECT

public:
    explicit TStatusBar(QWidget *parent = nullptr);
    bool Windowed() const override { return true; }
};
