// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/types.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

class TForm;

// Dynamic properties of the definitions read by the controls:
//   Default (bool), ModalResult (int)          TButton
//   ItemIndex (int, -1 = nothing chosen)       TComboBox
//   AutoSize (bool), Transparent (bool)        TLabel
//   Shape ("bsBox"), Style ("bsLowered"/"bsRaised")   TBevel
//   BevelInner, BevelOuter ("bvNone"/"bvLowered"/"bvRaised")  TPanel
//   Picture (resource path), Stretch (bool)    TImage
// and, on any control, Hint, FontName, FontHeight, FontStyle, FontColor.

class TButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

    bool Default() const { return m_default; }
    int ModalResult() const { return m_modalResult; }
    void Loaded();

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void clicked();

    bool m_default = false;
    int m_modalResult = mrNone;
};

class TCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TCheckBox(QWidget *parent = nullptr);

    bool Checked() const { return checkState() == Qt::Checked; }
    void SetChecked(bool checked) { setChecked(checked); }
    QString Caption() const { return text(); }
};

class TComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent = nullptr);

    // The chosen item's text; empty while nothing is chosen.
    QString Text() const { return currentIndex() < 0 ? QString() : currentText(); }
    void Loaded();
};

// Opaque by default: it fills its rectangle with its parent's colour, so it
// covers what was painted under it.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    // AutoSize fits the width to the text when the label is first shown,
    // with its window: measuring text loads its font, and the labels of
    // windows not shown yet need none at start-up.
    void Loaded();

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_autoSizePending = false;
};

class TBevel : public QWidget
{
    Q_OBJECT

public:
    enum Style { bsLowered, bsRaised };

    explicit TBevel(QWidget *parent = nullptr);

    Style BevelStyle() const { return m_style; }
    void Loaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    Style m_style = bsLowered;
};

class TPanel : public QWidget
{
    Q_OBJECT

public:
    enum Bevel { bvNone, bvLowered, bvRaised };

    explicit TPanel(QWidget *parent = nullptr);
    void Loaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    Bevel m_inner = bvNone;
    Bevel m_outer = bvRaised;
};

class TImage : public QLabel
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);
    void Loaded();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

class TStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit TStatusBar(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
