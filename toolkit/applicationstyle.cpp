// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/applicationstyle.h"

#include <QFontInfo>
#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <functional>
#include <utility>

namespace {

// An icon whose pictures are read only when it is first drawn or asked
// about: Qt reads a style's standard icons through its image readers, which
// load every image plugin, and most of them are hardly ever shown.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon &icon()
    {
        if (m_make)
            m_icon = std::exchange(m_make, nullptr)();
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

class ApplicationStyle : public QProxyStyle
{
public:
    ApplicationStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *result) const override
    {
        if (hint == SH_MessageBox_CenterButtons)
            return 1;
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, result);
    }

    // With no font file at all, Qt draws text as boxes and reports every
    // font's size as -0.75 pt, which Fusion hands to QFont::setPointSizeF for
    // each menu item and list row, with a warning each time. Such an item is
    // drawn without its boxes.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element == CE_MenuItem && item && QFontInfo(item->font).pointSizeF() <= 0) {
            QStyleOptionMenuItem bare(*item);
            bare.text.clear();
            QProxyStyle::drawControl(element, &bare, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        // An option lives only for this call.
        if (option)
            return QProxyStyle::standardIcon(icon, option, widget);
        // The application's style lives as long as the process.
        const QStyle *base = baseStyle();
        return QIcon(new DeferredIconEngine([base, icon, w = QPointer<const QWidget>(widget)] {
            return base->standardIcon(icon, nullptr, w);
        }));
    }
};

} // namespace

namespace Toolkit {

QStyle *createApplicationStyle()
{
    return new ApplicationStyle;
}

} // namespace Toolkit
