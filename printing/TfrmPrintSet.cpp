/*
 * Shows a modal dialog that lists the given report names. Each name gets a checkbox and a
 * copy-count spin box, and the dialog has select-all, clear-all, print and cancel buttons. Row i's
 * checkbox and spin box sit at index i in checks and copies, and chosen() relies on that to pair
 * them with m_reports[i]. The caller reads chosen() after the dialog is accepted.
 */
#include "printing/TfrmPrintSet.h"

#include "core/Prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmPrintSet::TfrmPrintSet(const QStringList& reports, QWidget* owner) : QDialog(owner), m_reports(reports)
{
    setObjectName(QStringLiteral("frmPrintSet"));
    setWindowTitle(QStringLiteral("打印设置"));
    auto* lay = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < reports.size(); ++i) {
        auto* c = new QCheckBox(reports[i], this);
        // Object names are 1-based, so the first report's widgets are chk1 and spn1.
        c->setObjectName(QStringLiteral("chk%1").arg(i + 1));
        c->setChecked(true);
        auto* n = new QSpinBox(this);
        n->setObjectName(QStringLiteral("spn%1").arg(i + 1));
        n->setRange(1, 500);
        n->setValue(1);
        grid->addWidget(c, i, 0);
        grid->addWidget(new QLabel(QStringLiteral("份数"), this), i, 1);
        grid->addWidget(n, i, 2);
        checks << c;
        copies << n;
    }
    lay->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Turning off auto-default on every button leaves Enter bound only to the print button,
        // which is made default below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("btnAll"), QStringLiteral("全选")), &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(button(QStringLiteral("btnNone"), QStringLiteral("全消")), &QPushButton::clicked, this, [this] { checkAll(false); });
    QPushButton* ok = button(QStringLiteral("btnPrint"), QStringLiteral("打印"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmPrintSet::accept);
    connect(button(QStringLiteral("btnCancel"), QStringLiteral("取消")), &QPushButton::clicked, this, &QDialog::reject);
    lay->addLayout(buttons);
}

QList<QPair<QString, int>> TfrmPrintSet::chosen() const
{
    QList<QPair<QString, int>> out;
    for (int i = 0; i < checks.size(); ++i)
        if (checks[i]->isChecked()) out.append({m_reports[i], copies[i]->value()});
    return out;
}

void TfrmPrintSet::checkAll(bool on)
{
    for (QCheckBox* c : checks) c->setChecked(on);
}

void TfrmPrintSet::accept()
{
    // With nothing checked, the hint is shown and the dialog stays open instead of closing as
    // accepted.
    if (chosen().isEmpty()) {
        Prompt::hint(QStringLiteral("请选择要打印的报表!"));
        return;
    }
    QDialog::accept();
}
