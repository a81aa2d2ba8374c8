#include "platform/gui/qt_shell.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
QMessageBox::Icon ToIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton Positive(QuestionButtons buttons)
{
    return buttons == QuestionButtons::OkCancel ? QMessageBox::Ok : QMessageBox::Yes;
}

QMessageBox::StandardButton Negative(QuestionButtons buttons)
{
    return buttons == QuestionButtons::OkCancel ? QMessageBox::Cancel : QMessageBox::No;
}
}

void QtShell::ShowMessage(const QString& title, const QString& text, MessageIcon icon)
{
    QMessageBox box(ToIcon(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

QMessageBox* MakeQuestionBox(const QString& title, const QString& text, QuestionButtons buttons,
                             SafeAnswer safe, QWidget* parent)
{
    auto* box = new QMessageBox(QMessageBox::Question, title, text, Positive(buttons) | Negative(buttons), parent);
    // Windows shows these two as "OK" and "キャンセル"; they are named here so that they read the
    // same whatever translation of the toolkit is installed.
    if (buttons == QuestionButtons::OkCancel) {
        box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box->button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
    } else {
        box->button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
        box->button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    }
    const QMessageBox::StandardButton safeButton = safe == SafeAnswer::Yes ? Positive(buttons) : Negative(buttons);
    box->setDefaultButton(safeButton);
    box->setEscapeButton(safeButton);
    return box;
}

bool QtShell::Ask(const QString& title, const QString& text, QuestionButtons buttons, SafeAnswer safe)
{
    std::unique_ptr<QMessageBox> box(MakeQuestionBox(title, text, buttons, safe, QApplication::activeWindow()));
    box->exec();
    return box->clickedButton() == box->button(Positive(buttons));
}

void QtShell::EndProgram(int exitCode)
{
    // Every write of the program is closed when its operation ends, so nothing is pending here.
    // The windows are not asked to close first: a pupil screen's close leads back to another
    // screen, which is not what an ending program should do.
    std::fflush(nullptr);
    std::exit(exitCode);
}
