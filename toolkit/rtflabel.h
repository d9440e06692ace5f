// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/controlinterfaces.h"
#include "toolkit/types.h"

#include <QByteArray>
#include <QWidget>

#include <memory>

class QTextDocument;

namespace Toolkit {
class RTFLabelAccessible;
}

// A windowless rich-text label: paints its lesson document opaquely on the
// parent's colour, one pixel in from its left and top edges, wrapped at its
// width and clipped to its rectangle. The definition names the document by
// its resource path in the dynamic property RichText.
class TRTFLabel : public QWidget, public Toolkit::Control
{
    Q_OBJECT

public:
    explicit TRTFLabel(QWidget *parent = nullptr);
    ~TRTFLabel() override;

    const QTextDocument *document() const { return ensureDocument(); }
    // Takes the document its RichText names, raising Exception at once when
    // it is not a rich-text document; reads it, once, when it is first
    // needed: when the label is shown or painted, or its document is asked
    // for. So a window that is not shown yet costs no reading, and a broken
    // lesson still fails its load.
    void Loaded() override;
    bool Windowed() const override { return false; }
    TNotifyEvent *Event(QByteArrayView name) override { return name == "OnClick" ? &OnClick : nullptr; }

    TNotifyEvent OnClick;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class Toolkit::RTFLabelAccessible;

    // A left click as the mouse gives it; also the accessible press.
    void click();
    void take(const QByteArray &rtf, const QString &path);
    [[noreturn]] void fail(const QString &why) const;
    QTextDocument *ensureDocument() const;
    void fitWidth() const;

    QByteArray m_rtf;
    mutable std::unique_ptr<QTextDocument> m_document; // read on first need
    mutable int m_laidOutWidth = -1;
    bool m_pressed = false;
};
