#pragma once

#include "toolkit/types.h"

#include <QByteArray>
#include <QWidget>

#include <memory>

class QTextDocument;

// A windowless rich-text label: paints its lesson document opaquely on the
// parent's colour, one pixel in from its left and top edges, wrapped at its
// width and clipped to its rectangle. The definition names the document by
// its resource path in the dynamic property RichText.
class TRTFLabel : public QWidget
{
    Q_OBJECT

public:
    explicit TRTFLabel(QWidget *parent = nullptr);
    ~TRTFLabel() override;

    // Parses once; raises Exception when the bytes are not a rich-text document.
    void SetRichText(const QByteArray &rtf);
    QByteArray RichText() const { return m_rtf; }
    const QTextDocument *document() const { return m_document.get(); }
    void Loaded();

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void take(const QByteArray &rtf, const QString &where);

    QByteArray m_rtf;
    std::unique_ptr<QTextDocument> m_document;
    bool m_pressed = false;
};
