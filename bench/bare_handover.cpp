// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

// The hand-overs' yardstick: a bare Qt Widgets program, nothing prepared.
// A click on its first window shows a second one of the first quiz's size
// with the quiz's lesson as rich text on a QLabel and a '>' button, both
// where the quiz has its lesson and its button (Unit2.ui); '>' shows the
// quiz's message box, and its OK the goodbye box. The lesson is the HTML
// that Qt writes for the document we read of it, made by the build.
namespace {

class First : public QWidget
{
public:
    explicit First(QWidget *next) : m_next(next)
    {
        resize(492, 354);
        auto label = new QLabel(QStringLiteral("Символьные переменные"), this);
        label->move(16, 24);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *) override
    {
        hide();
        m_next->show();
    }

private:
    QWidget *m_next;
};

QString lesson()
{
    QFile file(QStringLiteral(":/Form2.RTFLabel1.html"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the lesson is missing");
    return QString::fromUtf8(file.readAll());
}

void showBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Буквоград"), text, QMessageBox::Ok, parent);
    // As the lesson's boxes are drawn: the desktop's icon on OK is not.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QWidget quiz;
    quiz.resize(492, 373);
    QLabel text(&quiz);
    text.setGeometry(16, 16, 465, 145);
    text.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text.setWordWrap(true);
    text.setTextFormat(Qt::RichText);
    text.setText(lesson());
    QPushButton next(QStringLiteral(">"), &quiz);
    next.setGeometry(464, 184, 25, 177);
    QObject::connect(&next, &QPushButton::clicked, &quiz, [&quiz] {
        showBox(&quiz, QStringLiteral("Молодец. Вы справились с заданием."));
        showBox(&quiz, QStringLiteral("Программа закончена. До свидания."));
        QApplication::quit();
    });

    First first(&quiz);
    first.show();
    return app.exec();
}
