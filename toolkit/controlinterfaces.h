// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/types.h"

#include <QByteArrayView>
#include <QMouseEvent>

namespace Toolkit {

// What a control class of the definitions can do, stated once, in the class
// itself: its load step, whether it is a window of its own, and the events
// it has. A window's load is one loop over its controls through this
// interface, and the binder asks it for events by name, so a new control
// class is written in one place: neither the load nor the binder lists the
// classes.
class Control
{
public:
    virtual ~Control() = default;

    // Applies what the definition stored on the control beyond Qt's own
    // properties, once the whole window is built; raises Exception when it
    // cannot.
    virtual void Loaded() {}
    // A windowed control stands above every windowless one (bevels, labels,
    // images); the windowless keep their creation order.
    virtual bool Windowed() const = 0;
    // The event of that name, or nullptr when the control has none.
    virtual TNotifyEvent *Event(QByteArrayView name)
    {
        Q_UNUSED(name);
        return nullptr;
    }
};

// The window that a control sits in, as far as a control needs it.
class Window
{
public:
    virtual ~Window() = default;
    virtual void SetModalResult(int result) = 0;
};

// A control that keeps every click on it, so that none reaches the window
// behind it: the window's own OnClick is a click on its bare client area.
template<class Base>
class KeepsClicks : public Base
{
public:
    using Base::Base;

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace Toolkit
