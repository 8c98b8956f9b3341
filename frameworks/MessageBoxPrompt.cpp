#include "frameworks/MessageBoxPrompt.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {
// The window icon and the minimise, maximise and close buttons of a title bar, with margins.
constexpr int kTitleBarRoom = 150;

// A short message leaves the box narrower than its caption, which the title bar then cuts
// ("系…统"): the box is kept wide enough for the caption and the title bar's buttons. Added
// last, as the box lays itself out anew when its icon or buttons change.
void keepCaptionWhole(QMessageBox& box)
{
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarRoom, 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}
} // namespace

QString MessageBoxPrompt::displayText(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

Prompt::Answer MessageBoxPrompt::show(const QString& caption, const QString& text, Icon icon, Buttons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    // Plain text: a goods name holding "<" must not turn the message into markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    switch (icon) {
    case Information: box.setIcon(QMessageBox::Information); break;
    case Warning: box.setIcon(QMessageBox::Warning); break;
    case Critical: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    case NoIcon: box.setIcon(QMessageBox::NoIcon); break;
    }
    if (buttons == YesNoButtons) {
        QPushButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        keepCaptionWhole(box);
        box.exec();
        return box.clickedButton() == yes ? Yes : No;
    }
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    keepCaptionWhole(box);
    box.exec();
    return Ok;
}
